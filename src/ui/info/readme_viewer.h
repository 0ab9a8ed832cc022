#pragma once

#include <QMainWindow>
#include <QString>
#include <vector>

class QPlainTextEdit;

namespace morvane {

class Prompts;

// Shows readme.txt from the program directory, read-only, with copy and find.
class ReadmeViewer : public QMainWindow {
    Q_OBJECT
  public:
    // Opens the viewer (the one already open, or a new one) and loads the
    // readme. When the readme cannot be read it says so and the viewer closes;
    // the result is then null.
    // The viewer is a window of `parent` and reads readme.txt in `programDir`.
    static ReadmeViewer* open(QWidget* parent, Prompts& prompts, const QString& programDir);

  private slots:
    void copyAll();
    void findText();

  private:
    ReadmeViewer(Prompts& prompts, QString programDir, QWidget* parent);
    bool load();
    // Between the text as loaded and the places of the box, which shows
    // each CR LF as one line end.
    qsizetype shownStart(qsizetype index) const;
    qsizetype shownEnd(qsizetype index) const;
    qsizetype loadedIndex(qsizetype shown) const;

    Prompts& prompts_;
    QString programDir_;
    QPlainTextEdit* readmeText_;
    // The readme's text exactly as read, which copy and find use: the box's
    // own text has no-break spaces and line separators turned into blanks
    // and line ends.
    QString text_;
    // Where each CR LF of text_ begins.
    std::vector<qsizetype> crlf_;
};

} // namespace morvane
