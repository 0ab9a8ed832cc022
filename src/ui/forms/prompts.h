#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace morvane {

enum class MessageIcon { None, Exclamation, Stop };

// The modal boxes the launcher asks and tells through. Tests pass a scripted
// implementation; the program uses QtPrompts.
class Prompts {
  public:
    virtual ~Prompts() = default;
    // An OK box.
    virtual void message(QWidget* parent, const QString& text, const QString& title,
                         MessageIcon icon) = 0;
    // A Yes/No question without an icon, Yes the default. True for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
    // A one-line input box; Cancel gives an empty answer, a null one, which
    // OK on an empty field (an empty answer that is not null) can be told from.
    virtual QString input(QWidget* parent, const QString& prompt, const QString& title,
                          const QString& answer) = 0;
    // A file-open dialog; nothing when cancelled. `filters` uses ";;" between entries.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& filters,
                                            const QString& fileName, const QString& directory) = 0;
};

class QtPrompts final : public Prompts {
  public:
    void message(QWidget* parent, const QString& text, const QString& title,
                 MessageIcon icon) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    QString input(QWidget* parent, const QString& prompt, const QString& title,
                  const QString& answer) override;
    std::optional<QString> openFile(QWidget* parent, const QString& filters,
                                    const QString& fileName, const QString& directory) override;
};

} // namespace morvane
