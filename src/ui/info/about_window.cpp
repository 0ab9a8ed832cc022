#include "info/about_window.h"

#include "forms/clickable_label.h"
#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/window_style.h"
#include "info/about_window_layout.h"
#include "info/project_info.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

namespace morvane {

namespace {

const QString kOrange = QStringLiteral("#ff8000");

} // namespace

AboutWindow::AboutWindow(Prompts& prompts, QString version, WebsiteOpener openWebsite,
                         QWidget* parent)
    : QWidget(parent, kFixedWindow), prompts_(prompts), version_(std::move(version)),
      openWebsite_(std::move(openWebsite)) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("13 - About"));
    setFixedSize(twips(aboutWindowLayout().clientWidth), twips(aboutWindowLayout().clientHeight));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const Form form = buildForm(this, aboutWindowLayout());
    // White on black, the link blue and underlined, the buttons orange.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) continue;
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
    auto* link = form.get<ClickableLabel>("Label6");
    QPalette blue = link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(blue);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->setCursor(QCursor(QPixmap(QStringLiteral(":/images/pointer.png")), 8, 4));
    connect(link, &ClickableLabel::clicked, this, &AboutWindow::visitWebsite);
    auto* closeButton = form.get<QPushButton>("Command1");
    auto* readmeButton = form.get<QPushButton>("Command2");
    for (QPushButton* button : {closeButton, readmeButton})
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; "
                                             "border: 1px solid #804000; padding: 0; }"
                                             "QPushButton:focus { border: 1px dotted black; }"
                                             "QPushButton:pressed { background: #e07000; }")
                                  .arg(kOrange));
    const auto translated = [](const char* text) {
        return QCoreApplication::translate("Form2", text);
    };
    form.get<QLabel>("Image2")->setScaledContents(false);
    form.get<QLabel>("Label7")->setText(translated(kCreditLine));
    form.get<QLabel>("Label2")->setText(
        translated(QT_TRANSLATE_NOOP("Form2", "My e-mail adress is: %1"))
            .arg(QString::fromLatin1(kAuthorEmail)));
    form.get<QLabel>("Label6")->setText(QString::fromLatin1(kProjectWebsite));

    // "Close" first in the tab order, so it has the focus.
    QWidget::setTabOrder(closeButton, readmeButton);
    connect(closeButton, &QPushButton::clicked, this, &AboutWindow::closeFromButton);
    connect(readmeButton, &QPushButton::clicked, this, &AboutWindow::showReadme);
    pressButtonsOnReturn(this);
    closeOnEscape(this, [this] { closeFromButton(); });
    showVersion();
}

void AboutWindow::showVersion() {
    findChild<QLabel*>(QStringLiteral("Image1"))->move(0, 0);
    findChild<QLabel*>(QStringLiteral("Label4"))->setText(tr("Version: %1").arg(version_));
}

void AboutWindow::showCentred() {
    show();
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
        findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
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
    hide();
    emit left();
}

void AboutWindow::showReadme() {
    emit readmeRequested();
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    emit left();
    event->accept(); // destroyed on close; the next "About" loads it anew
}

} // namespace morvane
