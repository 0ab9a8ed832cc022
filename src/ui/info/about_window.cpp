#include "info/about_window.h"

#include "forms/form_layout.h"
#include "forms/prompts.h"
#include "forms/widgets.h"
#include "info/project_info.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

namespace morvane {

namespace {

enum class Look { Picture, Label, Link, Button };

struct AboutControl {
    const char* name;
    Look look;
    const char* text;
    int left, top, width, height; // twips
    Qt::Alignment align;
    double points;
    bool bold;
};

const QString kOrange = QStringLiteral("#ff8000");

// Later rows are drawn over earlier ones: the banner lies behind everything.
// clang-format off
const AboutControl kForm2[] = {
    {"Image1", Look::Picture, ":/images/banner.png", 0, 0, 8820, 3615, {}, 0, false},
    {"Image2", Look::Picture, ":/images/badge.png", 8760, 2640, 825, 450, {}, 0, false},
    {"Label7", Look::Label, nullptr, 5880, 3120, 3615, 255, Qt::AlignRight, 8.25, true},
    {"Label4", Look::Label, QT_TRANSLATE_NOOP("Form2", "Version: unknown"), 6600, 3360, 2895, 255, Qt::AlignRight, 8.25, true},
    {"Label1", Look::Label, QT_TRANSLATE_NOOP("Form2", "Welcome to Morvane - Launcher!"), 45, 3840, 9615, 255, Qt::AlignHCenter, 9.75, true},
    {"Label2", Look::Label, nullptr, 0, 4080, 9615, 255, Qt::AlignHCenter, 9.75, true},
    {"Label3", Look::Label, QT_TRANSLATE_NOOP("Form2", "And the website of this project is: "), 240, 4320, 4335, 255, Qt::AlignRight, 9.75, true},
    {"Label6", Look::Link, nullptr, 4560, 4320, 4455, 255, Qt::AlignLeft, 9.75, false},
    {"Command2", Look::Button, QT_TRANSLATE_NOOP("Form2", "View readme.txt"), 120, 4800, 9495, 255, {}, 9.75, true},
    {"Command1", Look::Button, QT_TRANSLATE_NOOP("Form2", "Close"), 120, 5160, 9495, 255, {}, 9.75, true},
};
// clang-format on

} // namespace

AboutWindow::AboutWindow(Prompts& prompts, QString version, WebsiteOpener openWebsite,
                         QWidget* parent)
    : QWidget(parent, kFixedWindow), prompts_(prompts), version_(std::move(version)),
      openWebsite_(std::move(openWebsite)) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("13 - About"));
    setFixedSize(twips(9705), twips(5610));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const auto translated = [](const char* text) {
        return QCoreApplication::translate("Form2", text);
    };
    QWidget* closeButton = nullptr;
    QWidget* readmeButton = nullptr;
    for (const AboutControl& c : kForm2) {
        QWidget* w = nullptr;
        QFont font = this->font();
        if (c.points > 0) font.setPointSizeF(c.points);
        font.setBold(c.bold);
        switch (c.look) {
        case Look::Picture: {
            auto* picture = new QLabel(this);
            picture->setPixmap(QPixmap(QString::fromLatin1(c.text)));
            picture->setScaledContents(true);
            w = picture;
            break;
        }
        case Look::Label:
        case Look::Link: {
            auto* label = c.look == Look::Link ? new ClickableLabel(this) : new QLabel(this);
            label->setAlignment(c.align | Qt::AlignVCenter);
            // The version and a translation's texts come from outside: never markup.
            label->setTextFormat(Qt::PlainText);
            label->setAttribute(Qt::WA_TranslucentBackground);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, c.look == Look::Link ? QColor(0, 0, 255) : Qt::white);
            label->setPalette(p);
            if (c.look == Look::Link) {
                font.setUnderline(true);
                label->setCursor(QCursor(QPixmap(QStringLiteral(":/images/pointer.png")), 8, 4));
                connect(static_cast<ClickableLabel*>(label), &ClickableLabel::clicked, this,
                        [this] { visitWebsite(); });
            }
            if (c.text) label->setText(translated(c.text));
            w = label;
            break;
        }
        case Look::Button: {
            auto* button = new QPushButton(translated(c.text), this);
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; "
                                                 "border: 1px solid #804000; padding: 0; }"
                                                 "QPushButton:focus { border: 1px dotted black; }"
                                                 "QPushButton:pressed { background: #e07000; }")
                                      .arg(kOrange));
            w = button;
            (c.name == std::string_view("Command1") ? closeButton : readmeButton) = button;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setFont(font);
        w->setGeometry(twips(c.left), twips(c.top), twips(c.width), twips(c.height));
    }
    findChild<QLabel*>(QStringLiteral("Image2"))->setScaledContents(false);
    findChild<QLabel*>(QStringLiteral("Label7"))->setText(translated(kCreditLine));
    findChild<QLabel*>(QStringLiteral("Label2"))
        ->setText(translated(QT_TRANSLATE_NOOP("Form2", "My e-mail adress is: %1"))
                      .arg(QString::fromLatin1(kAuthorEmail)));
    findChild<QLabel*>(QStringLiteral("Label6"))->setText(QString::fromLatin1(kProjectWebsite));

    // "Close" first in the tab order, so it has the focus.
    QWidget::setTabOrder(closeButton, readmeButton);
    connect(static_cast<QPushButton*>(closeButton), &QPushButton::clicked, this,
            [this] { closeFromButton(); });
    connect(static_cast<QPushButton*>(readmeButton), &QPushButton::clicked, this,
            [this] { showReadme(); });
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
