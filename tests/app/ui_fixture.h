#pragma once

// A main window in a fresh program directory, with scripted prompts.
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/widgets.h"
#include "info/readme_viewer.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {

struct PromptCall {
    enum Kind { Message, Question, Input, OpenFile } kind;
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    QString answer; // the pre-filled answer of an input box, or the file name of a dialog
    QString extra;  // the dialog's filters and directory
};

// Records every box and answers from queues; an unscripted question is
// answered No, an unscripted input box is cancelled.
class ScriptedPrompts : public Prompts {
  public:
    std::vector<PromptCall> calls;
    std::deque<bool> questionAnswers;
    std::deque<QString> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;

    void message(QWidget*, const QString& text, const QString& title, MessageIcon icon) override {
        calls.push_back({PromptCall::Message, text, title, icon, {}, {}});
    }
    bool question(QWidget*, const QString& text, const QString& title) override {
        calls.push_back({PromptCall::Question, text, title, MessageIcon::None, {}, {}});
        if (questionAnswers.empty()) return false;
        const bool a = questionAnswers.front();
        questionAnswers.pop_front();
        return a;
    }
    QString input(QWidget*, const QString& prompt, const QString& title,
                  const QString& answer) override {
        calls.push_back({PromptCall::Input, prompt, title, MessageIcon::None, answer, {}});
        if (inputAnswers.empty()) return {};
        const QString a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    std::optional<QString> openFile(QWidget*, const QString& filters, const QString& fileName,
                                    const QString& directory) override {
        calls.push_back(
            {PromptCall::OpenFile, filters, {}, MessageIcon::None, fileName, directory});
        if (fileAnswers.empty()) return std::nullopt;
        // Not a copy of the whole optional: gcc 12 at -O2 wrongly warns that
        // it may be uninitialised, depending on the test program.
        std::optional<QString> out;
        if (fileAnswers.front()) out = *fileAnswers.front();
        fileAnswers.pop_front();
        return out;
    }

    // The texts of the message boxes shown so far.
    QStringList messages() const {
        QStringList out;
        for (const auto& c : calls)
            if (c.kind == PromptCall::Message) out.push_back(c.text);
        return out;
    }
};

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}
inline const QString kTitle = QStringLiteral("Morvane Launcher");
inline QString nativeSep() {
    return QDir::separator();
}

class WindowTest : public ::testing::Test {
  protected:
    TempDir programDir;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;
    int programEnds = 0;
    QStringList openedUrls;
    bool urlOpenerWorks = true;

    void TearDown() override { window.reset(); }

    MainWindow& open(bool load = true) {
        window = std::make_unique<MainWindow>(q(programDir.str()), prompts);
        window->setProgramEnd([this] { ++programEnds; });
        window->setUrlOpener([this](const QString& url) {
            openedUrls.push_back(url);
            return urlOpenerWorks;
        });
        if (load) window->Form_Load();
        return *window;
    }

    template <typename T = QWidget> T* get(const char* name) const {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* action(const char* name) const { return get<QAction>(name); }
    QLineEdit* text(const char* name) const { return get<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return get<QCheckBox>(name); }
    QComboBox* combo(const char* name) const { return get<QComboBox>(name); }
    QStringList items(const char* name) const {
        QStringList out;
        if (auto* c = window->findChild<QComboBox*>(QString::fromLatin1(name)))
            for (int i = 0; i < c->count(); ++i)
                out.push_back(c->itemText(i));
        else if (auto* f = window->findChild<FileList*>(QString::fromLatin1(name)))
            for (int i = 0; i < f->count(); ++i)
                out.push_back(f->name(i));
        else if (auto* l = window->findChild<QListWidget*>(QString::fromLatin1(name)))
            for (int i = 0; i < l->count(); ++i)
                out.push_back(l->item(i)->text());
        return out;
    }
    std::string file(const char* name) const { return readBytes(programDir / name); }

    // Presses a button of the main window as a player does.
    void press(const char* name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
    // Opens the readme as a player does: "About", then "View readme.txt".
    // Null when the readme could not be shown.
    ReadmeViewer* openReadme() const {
        press("Command10");
        auto* about = window->findChild<QWidget*>(QStringLiteral("Form2"));
        EXPECT_NE(about, nullptr);
        if (!about) return nullptr;
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Command2")), Qt::LeftButton);
        auto* viewer =
            window->findChild<ReadmeViewer*>(QStringLiteral("Form3"), Qt::FindDirectChildrenOnly);
        return viewer && viewer->isVisible() ? viewer : nullptr;
    }
};

} // namespace morvane::test
