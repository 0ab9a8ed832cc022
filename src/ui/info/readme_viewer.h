#pragma once

#include <QMainWindow>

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

    Prompts& prompts_;
    QString programDir_;
    QPlainTextEdit* rtb_;
};

} // namespace morvane
