/*
 * Builds the About window from its layout table, then sets colours, texts and connections on the
 * controls it fetches by name, so those names must match the table. The window is brought up
 * through showCentred. Its button only hides it, and the same object can be shown again, whereas a
 * close event ends in its deletion. Both ways emit left(), which does not tell them apart. Opening
 * the readme is left to the receiver of readmeRequested.
 */
#include "info/about_window.h"

#include "forms/clickable_label.h"
#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/window_style.h"
#include "info/about_window_layout.h"
#include "info/project_info.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace morvane {

// The prompts are held by reference and must outlive the window. The opener must hold a function,
// as calling an empty one throws.
AboutWindow::AboutWindow(Prompts& prompts, QString version, WebsiteOpener openWebsite,
                         QWidget* parent)
    : QWidget(parent, kFixedWindow), prompts_(prompts), version_(std::move(version)),
      openWebsite_(std::move(openWebsite)) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("13 - About"));
    const WindowLayout& layout = aboutWindowLayout();
    setFixedSize(twips(layout.clientWidth), twips(layout.clientHeight));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const Form form = buildForm(this, layout);
    banner_ = form.get<QLabel>("Image1");
    versionLabel_ = form.get<QLabel>("Label4");
    closeButton_ = form.get<QPushButton>("Command1");
    auto* readmeButton = form.get<QPushButton>("Command2");
    // White on black, the link blue and underlined, the buttons orange.
    for (int i = 0; i < layout.count; ++i) {
        const ControlSpec& c = layout.controls[i];
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Link) continue;
        auto* label = form.get<QLabel>(c.name);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
    auto* link = form.get<ClickableLabel>("Label6");
    // Must follow the loop above, which also paints the link white.
    QPalette blue = link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(blue);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    // The numbers are the hot spot: the point that clicks lies 8 pixels right and 4 down in the
    // picture.
    link->setCursor(QCursor(QPixmap(QStringLiteral(":/images/pointer.png")), 8, 4));
    connect(link, &ClickableLabel::clicked, this, &AboutWindow::visitWebsite);
    closeButton_->setStyleSheet(orangeButtonStyle());
    readmeButton->setStyleSheet(orangeButtonStyle());
    form.get<QLabel>("Image2")->setScaledContents(false);
    form.get<QLabel>("Label7")->setText(tr(kCreditLine));
    form.get<QLabel>("Label2")->setText(
        tr("My e-mail adress is: %1").arg(QString::fromLatin1(kAuthorEmail)));
    link->setText(QString::fromLatin1(kProjectWebsite));

    // "Close" first in the tab order, so it has the focus.
    QWidget::setTabOrder(closeButton_, readmeButton);
    connect(closeButton_, &QPushButton::clicked, this, &AboutWindow::closeFromButton);
    connect(readmeButton, &QPushButton::clicked, this, &AboutWindow::readmeRequested);
    pressButtonsOnReturn(this);
    closeOnEscape(this, closeButton_);
    showVersion();
}

void AboutWindow::showVersion() {
    banner_->move(0, 0);
    versionLabel_->setText(tr("Version: %1").arg(version_));
}

void AboutWindow::showCentred() {
    show();
    // Centring comes after show(), when the frame's size can be known. It happens once per object,
    // so a window the user has moved reappears where it was left.
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
        closeButton_->setFocus();
    }
    raise();
    activateWindow();
}

void AboutWindow::visitWebsite() {
    if (!openWebsite_())
        prompts_.message(this, tr("Error! Shell32.dll not found!"), tr("Error!"),
                         MessageIcon::Exclamation);
}

void AboutWindow::closeFromButton() {
    // hide() sends no close event, so the signal has to be emitted here.
    hide();
    emit left();
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // Emitted while the window still exists; a receiver must not keep using its pointer
    // afterwards.
    emit left();
    event->accept(); // destroyed on close; the next "About" loads it anew
}

} // namespace morvane
