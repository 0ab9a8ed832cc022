#pragma once

#include <QWidget>

namespace morvane {

class MainWindow;

// The About window: banner, version, credits and the project's web link.
// "Close" only hides it; closing it from the title bar destroys it.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    AboutWindow(MainWindow& main, QWidget* parent);
    void showCentred();

    void Form_Load();
    void Label6_Click();
    void Command1_Click(); // Close
    void Command2_Click(); // View readme.txt

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    MainWindow& main_;
    bool centred_ = false;
};

} // namespace morvane
