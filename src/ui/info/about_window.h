#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace morvane {

class Prompts;

// The About window: banner, version, credits and the project's web link.
// "Close" only hides it; closing it from the title bar destroys it. It asks
// for the readme and tells when it went away through its signals.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    using WebsiteOpener = std::function<bool()>;
    AboutWindow(Prompts& prompts, QString version, WebsiteOpener openWebsite, QWidget* parent);
    void showCentred();

  signals:
    void readmeRequested();
    // Hidden by "Close" or closed from the title bar.
    void left();

  private slots:
    void visitWebsite();
    void closeFromButton();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showVersion();

    Prompts& prompts_;
    QString version_;
    WebsiteOpener openWebsite_;
    QLabel* banner_;
    QLabel* versionLabel_;
    QPushButton* closeButton_;
    bool centred_ = false;
};

} // namespace morvane
