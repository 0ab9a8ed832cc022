// The main window at its longest values: every box holds 32,767 characters,
// loaded from a preset by the Load button. Three actions, each beside the same
// action on a bare Qt widget with the same text, in turns:
//
//   a key press in "Additional" (Backspace, then a letter back), painted, against
//   a bare QLineEdit of the same size receiving the same keys;
//   opening the command-line preview, painted, against a bare QPlainTextEdit of
//   the same size given the same line, shown and painted, wrapping as the
//   launcher's preview does (anywhere in a line with a word of more than 1,024
//   characters, else at word boundaries);
//   a failed start ("Run game!" in the window, and the start of a 32,767-character
//   line alone) against posix_spawn of the same missing program with the same
//   arguments. The launcher forks twice, so that the game is never its zombie,
//   and a fork copies the page tables of a process that holds the window;
//   posix_spawn copies none. That ratio has no target; the limit is what counts.
//
// Each action also faces its interactive limit: a frame (16 ms) for a key
// press, 100 ms for the others. Three kinds of text: short words; words of
// 1,000 characters, the longest the preview still wraps at word boundaries,
// where that wrapping costs most; and one word filling each box.
//
// Usage: long_values_bench [RUNS]   (sets QT_QPA_PLATFORM=offscreen unless given)
#include "bench_support.h"
#include "fixtures/scripted_prompts.h"
#include "fixtures/test_support.h"
#include "forms/file_list.h"
#include "forms/fonts.h"
#include "forms/text_conversion.h"
#include "launch/process_start.h"
#include "main/main_window.h"
#include "storage/quoted_lines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

using morvane::test::writeBytes;

constexpr std::size_t kLength = 32767;

std::string filled(std::string text, const std::string& unit) {
    while (text.size() < kLength)
        text += unit;
    text.resize(kLength);
    return text;
}

template <typename W> W* child(QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    if (!w) throw std::runtime_error(std::string("no control ") + name);
    return w;
}

// The variant being measured, for the summary table.
const char* currentVariant = "";

// Runs `subject` and `baseline` in turns, one unmeasured run of each first.
void compare(const char* heading, int runs, const std::function<double()>& subject,
             const char* subjectLabel, const std::function<double()>& baseline,
             const char* baselineLabel, double limitMs, double target) {
    std::vector<double> a, b;
    inTurns(runs, a, b, subject, baseline);
    std::printf("%s\n", heading);
    printComparison(subjectLabel, a, baselineLabel, b, "launcher / bare", target);
    printLimit("launcher against its limit", a, limitMs);
    std::printf("\n");
    std::fflush(stdout);
    std::string baselineName = baselineLabel;
    if (const auto cut = baselineName.find(" (baseline)"); cut != std::string::npos)
        baselineName.erase(cut);
    addSummaryRow(std::string(heading) + " [" + currentVariant + "]", baselineName, a, b);
}

// The missing program started the way posix_spawn does it: no fork of this
// process, the same argument vector as the launcher's start.
double spawnMissing(const std::string& line) {
    const morvane::ProgramAndArguments resolved =
        morvane::resolveCommandLine(line, &morvane::checkProgramFile);
    std::vector<std::string> storage{resolved.program};
    storage.insert(storage.end(), resolved.arguments.begin(), resolved.arguments.end());
    const auto start = Clock::now();
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, resolved.program.c_str(), nullptr, nullptr, argv.data(), environ);
    const double ms = msBetween(start, Clock::now());
    if (rc == 0) throw std::runtime_error("the missing program started");
    return ms;
}

struct Variant {
    const char* name;
    std::string unit; // what each box repeats
};

void run(const Variant& variant, const fs::path& work, int runs) {
    const fs::path programDir = work / variant.name;
    fs::create_directories(programDir);
    const std::string missing = (work / "missing" / "morvane").string();
    const std::string exePath = filled(missing, variant.unit);
    const std::string full = filled({}, variant.unit);
    writeBytes(programDir / "exepath.set", exePath);
    // The game directory ends in its separator, so the start-up scan leaves it.
    std::string gameDir = filled((work / "game").string() + "/", "g");
    gameDir.back() = '/';
    writeBytes(programDir / "other.set", morvane::quotedLines({"0", gameDir, ""}));
    writeBytes(programDir / "full.lpr",
               morvane::quotedLines({"Morvane Launcher Profile", "1.0", full, "1", "1", full, "1",
                                     "1", "1", full, full}));

    morvane::test::ScriptedPrompts prompts;
    morvane::Session session(programDir.string(), programDir.string());
    morvane::MainWindow window(session, prompts);
    window.setProgramEnd([] {});
    window.load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("window not shown");
    auto* list = child<morvane::FileList>(window, "File1");
    const int row = list->row(QStringLiteral("full.lpr"));
    if (row < 0) throw std::runtime_error("preset not listed");
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::mouseClick(child<QAbstractButton>(window, "Command2"), Qt::LeftButton);
    auto* text2 = child<QLineEdit>(window, "Text2");
    if (!prompts.messages().isEmpty() || text2->text().size() != static_cast<qsizetype>(kLength))
        throw std::runtime_error("the full preset did not load");
    for (const char* name : {"Text1", "Text3", "Text5"})
        if (child<QLineEdit>(window, name)->text().size() != static_cast<qsizetype>(kLength))
            throw std::runtime_error(std::string(name) + " is not full");

    std::printf("--- every box at 32,767 characters: %s ---\n\n", variant.name);
    currentVariant = variant.name;

    // A key press in Additional.
    QWidget bareKeyWindow;
    auto* bareEdit = new QLineEdit(&bareKeyWindow);
    bareEdit->setMaxLength(static_cast<int>(kLength));
    bareEdit->setGeometry(0, 0, text2->width(), text2->height());
    bareEdit->setText(text2->text());
    bareKeyWindow.resize(text2->size());
    bareKeyWindow.show();
    if (!QTest::qWaitForWindowExposed(&bareKeyWindow)) throw std::runtime_error("not shown");
    const auto keyPress = [](QWidget* top, QLineEdit* edit, bool& deleteNext) {
        // Both windows take turns at being active: the change must be over
        // before the timing, or one side would pay for the other's repaint.
        top->activateWindow();
        edit->setFocus();
        if (!QTest::qWaitForWindowActive(top) || !edit->hasFocus())
            throw std::runtime_error("the box did not take the focus");
        QCoreApplication::processEvents();
        const qsizetype before = edit->text().size();
        const auto start = Clock::now();
        QTest::keyClick(edit, deleteNext ? Qt::Key_Backspace : Qt::Key_X);
        edit->repaint();
        const double ms = msBetween(start, Clock::now());
        if (edit->text().size() != before + (deleteNext ? -1 : 1))
            throw std::runtime_error("the key press changed nothing");
        deleteNext = !deleteNext;
        return ms;
    };
    text2->end(false);
    bareEdit->end(false);
    bool launcherDeletes = true, bareDeletes = true;
    compare(
        "key press in Additional (32,767 characters), painted", runs * 2,
        [&] { return keyPress(&window, text2, launcherDeletes); }, "launcher Text2",
        [&] { return keyPress(&bareKeyWindow, bareEdit, bareDeletes); },
        "bare QLineEdit (baseline)", 16, 1.2);
    bareKeyWindow.hide();

    // Opening the preview.
    auto* frame3 = child<QGroupBox>(window, "Frame3");
    auto* text4 = child<QPlainTextEdit>(window, "Text4");
    auto* command7 = child<QAbstractButton>(window, "Command7");
    auto* command8 = child<QAbstractButton>(window, "Command8");
    // The line the preview shows, taken from it once before the timing.
    command7->click();
    const QString line = text4->toPlainText();
    // The launcher picks the wrapping from the line; the bare view wraps the
    // same way, or it would lay out a different text.
    const QTextOption::WrapMode wrap = text4->wordWrapMode();
    command8->click();
    QWidget barePreviewWindow;
    auto* barePreview = new QPlainTextEdit(&barePreviewWindow);
    barePreview->setReadOnly(true);
    barePreview->setWordWrapMode(wrap);
    barePreview->setGeometry(text4->geometry());
    barePreview->hide();
    barePreviewWindow.resize(frame3->size());
    barePreviewWindow.show();
    if (!QTest::qWaitForWindowExposed(&barePreviewWindow)) throw std::runtime_error("not shown");
    compare(
        "opening the command-line preview, painted", runs,
        [&] {
            QTest::mouseClick(command8, Qt::LeftButton);
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            QTest::mouseClick(command7, Qt::LeftButton);
            frame3->repaint();
            const double ms = msBetween(start, Clock::now());
            if (text4->toPlainText().size() != line.size() || text4->wordWrapMode() != wrap)
                throw std::runtime_error("the preview does not show the whole line as before");
            return ms;
        },
        "launcher Command7",
        [&] {
            // Not emptied first: the launcher's preview keeps its line while
            // closed and replaces it when opened. A view emptied while hidden
            // lays the line out once more on show, but only when another
            // view laid it out since, so its time would hang on the order.
            barePreview->hide();
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            barePreview->setPlainText(line);
            barePreview->show();
            barePreview->repaint();
            return msBetween(start, Clock::now());
        },
        "bare QPlainTextEdit (baseline)", 100, 1.5);
    std::printf("  (the line is %lld characters long, both wrap %s)\n\n",
                static_cast<long long>(line.size()),
                wrap == QTextOption::WrapAnywhere ? "anywhere" : "at word boundaries");
    barePreviewWindow.hide();
    QTest::mouseClick(command8, Qt::LeftButton);

    // A failed start.
    const std::string localLine = morvane::toLocal(line);
    auto* command1 = child<QAbstractButton>(window, "Command1");
    compare(
        "Run game! with a missing program, every box full", runs,
        [&] {
            const auto before = prompts.messages().size();
            const auto start = Clock::now();
            QTest::mouseClick(command1, Qt::LeftButton);
            const double ms = msBetween(start, Clock::now());
            if (prompts.messages().size() != before + 1)
                throw std::runtime_error("the start did not fail");
            return ms;
        },
        "launcher Command1", [&] { return spawnMissing(localLine); },
        "posix_spawn of it (baseline)", 100, 0);
    compare(
        "start of a 32,767-character line, missing program", runs,
        [&] {
            const auto start = Clock::now();
            try {
                morvane::startDetached(exePath);
            } catch (const morvane::StartError&) {
                return msBetween(start, Clock::now());
            }
            throw std::runtime_error("the missing program started");
        },
        "startDetached", [&] { return spawnMissing(exePath); }, "posix_spawn of it (baseline)", 100,
        0);
    window.hide();
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
    const int runs = runsFrom(argc > 1 ? argv[1] : nullptr, 15);
    try {
        TempDir work("morvane-long");
        for (const Variant& variant :
             {Variant{"words", " +seta x 1"},
              Variant{"words of 1,000", " " + std::string(1000, 'w')}, Variant{"one word", "a"}})
            run(variant, work.path(), runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "long_values_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
