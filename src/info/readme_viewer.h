#pragma once

#include <QMainWindow>

class QPlainTextEdit;

namespace morvane {

class MainWindow;

// Shows readme.txt from the program directory, read-only, with copy and find.
class ReadmeViewer : public QMainWindow {
    Q_OBJECT
  public:
    // Opens the viewer (the one already open, or a new one) and loads the
    // readme. When the readme cannot be read it says so and the viewer closes;
    // the result is then null.
    static ReadmeViewer* open(MainWindow& main);

    QString FindText;

    void clipboard_Click();
    void find_Click();
    void close_Click();
    void Command1_Click();

  private:
    ReadmeViewer(MainWindow& main, QWidget* parent);
    bool load();

    MainWindow& main_;
    QPlainTextEdit* rtb_;
};

} // namespace morvane
