// Every caption of every window fits its place in the font the windows get:
// the face they are drawn for, or, where it is missing, the wider one that
// fontconfig picks instead (ctest runs these once more with DejaVu Sans
// alone, and MORVANE_EXPECT_FONT names the face that must then be in use).
#include "fixtures/ui_fixture.h"
#include "info/about_window.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace morvane::test {
namespace {

using CaptionsTest = WindowTest;

// The pixels a caption needs beside its text, by kind of control, as the
// style draws it; empty for a control without a caption of its own.
std::optional<int> room(QWidget* w) {
    const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->wordWrap() || label->text().isEmpty() ? std::nullopt
                                                            : std::optional(w->width());
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
        return w->width() - 2 * frame;
    return std::nullopt;
}

QString caption(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return {};
}

void expectCaptionsFit(QWidget* window) {
    const std::string where = window->objectName().toStdString();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const std::string name = where + "/" + w->objectName().toStdString();
        const QFont font = w->font();
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            EXPECT_LE(box->sizeHint().width(), w->width()) << name;
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(frame->title()) + 12, w->width())
                << name;
        } else if (const auto space = room(w)) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(caption(w)), *space)
                << name << ": " << caption(w).toStdString();
        } else {
            continue;
        }
        // Fitted, but still a face to read.
        EXPECT_TRUE(font.stretch() == 0 || font.stretch() >= 75) << name << " " << font.stretch();
        EXPECT_GE(font.pointSizeF(), 6.0) << name;
    }
}

TEST_F(CaptionsTest, EveryCaptionOfEveryWindowFits) {
    const char* expected = std::getenv("MORVANE_EXPECT_FONT");
#ifdef MORVANE_TEST_FONT
    if (!expected) expected = MORVANE_TEST_FONT; // the faces beside the test programs
#endif
    if (expected) {
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), QString::fromUtf8(expected))
            << "the face these captions are measured in";
    }
    writeBytes(programDir / "readme.txt", "readme");
    open();
    expectCaptionsFit(window.get());

    ReadmeViewer* readme = openReadme();
    ASSERT_NE(readme, nullptr);
    expectCaptionsFit(readme);
    readme->close();
    auto* about = window->findChild<AboutWindow*>(QStringLiteral("Form2"));
    ASSERT_NE(about, nullptr);
    expectCaptionsFit(about);
    about->close();

    press("Command14");
    auto* directory = window->findChild<GameDirectoryWindow*>(QStringLiteral("Form5"));
    ASSERT_NE(directory, nullptr);
    expectCaptionsFit(directory);
    directory->hide();
}

} // namespace
} // namespace morvane::test
