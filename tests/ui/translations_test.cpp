// Every text a window shows goes through a translation: with a made-up one
// that wraps each text of the translation file in brackets, no caption,
// label, title, menu item, tool tip or message may show up unwrapped. And the
// translation file holds every text the sources mark. Each secondary window
// takes all its texts from one context of its own.
#include "fixtures/ui_fixture.h"
#include "forms/window_style.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace morvane::test {
namespace {

using Message = std::pair<QString, QString>; // context, source

// A source text; lupdate writes a control character as <byte value="xd"/>.
QString sourceText(QXmlStreamReader& xml) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) text += xml.text();
        if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            text +=
                QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        if (xml.isEndElement() && xml.name() == QLatin1String("source")) break;
    }
    return text;
}

QSet<Message> messagesOf(const QString& tsFile, const QString& onlyContext = {}) {
    QSet<Message> out;
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    bool obsolete = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("message")) obsolete = false;
        if (xml.name() == QLatin1String("source")) source = sourceText(xml);
        if (xml.name() == QLatin1String("translation")) {
            obsolete = xml.attributes().value(QLatin1String("type")) == QLatin1String("obsolete") ||
                       xml.attributes().value(QLatin1String("type")) == QLatin1String("vanished");
            if (!obsolete && (onlyContext.isEmpty() || context == onlyContext))
                out.insert({context, source});
        }
    }
    return out;
}

// Wraps every text of the translation file in brackets; any other text it
// leaves alone, so that a text missing from the file shows up unwrapped.
class PseudoTranslator : public QTranslator {
  public:
    explicit PseudoTranslator(QSet<Message> known) : known_(std::move(known)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        const Message m{QString::fromUtf8(context), QString::fromUtf8(source)};
        return known_.contains(m) ? QLatin1Char('[') + m.second + QLatin1Char(']') : QString();
    }

  private:
    QSet<Message> known_;
};

class TranslationsTest : public WindowTest {
  protected:
    void SetUp() override {
        translator_ =
            std::make_unique<PseudoTranslator>(messagesOf(QStringLiteral(MORVANE_TS_FILE)));
        QCoreApplication::installTranslator(translator_.get());
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::removeTranslator(translator_.get());
    }

    // Every text that `window` shows of its own, by what shows it.
    static QStringList textsOf(QWidget* top) {
        QStringList out{QStringLiteral("title: ") + top->windowTitle()};
        const auto add = [&](const char* what, QObject* o, const QString& text) {
            if (!text.isEmpty())
                out.push_back(QString::fromLatin1(what) + QStringLiteral(" ") + o->objectName() +
                              QStringLiteral(": ") + text);
        };
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (w->window() != top) continue;
            if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
                add("label", l, l->text());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) add("button", b, b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) add("frame", g, g->title());
            add("tool tip", w, w->toolTip());
            add("accessible name", w, w->accessibleName());
        }
        for (QMenu* menu : top->findChildren<QMenu*>()) {
            add("menu", menu, menu->title());
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) add("menu item", a, a->text());
        }
        return out;
    }

    // The texts that are not translated; `values` are data, the same in
    // every language (paths, numbers, the web address).
    static std::string untranslated(const QStringList& texts, const QStringList& values = {}) {
        QStringList out;
        for (const QString& t : texts) {
            const QString shown = t.mid(t.indexOf(QStringLiteral(": ")) + 2);
            if (!shown.startsWith(QLatin1Char('[')) && !values.contains(shown)) out.push_back(t);
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<PseudoTranslator> translator_;
};

TEST_F(TranslationsTest, NoWindowShowsAnUntranslatedText) {
    ASSERT_FALSE(messagesOf(QStringLiteral(MORVANE_TS_FILE)).isEmpty());
    TempDir game;
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(programDir / "readme.txt", "readme");
    writeBytes(programDir / "exepath.set", programDir / "morvane");
    writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "\"\r\n\"\"");
    writeBytes(programDir / "p.lpr", "not a preset");
    open();
    window->show();
    const QString website = QStringLiteral("https://morvane-launcher.example.org/");

    EXPECT_EQ(untranslated(textsOf(window.get())), "");

    press("Command10");
    auto* about = window->findChild<QWidget*>(QStringLiteral("Form2"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(untranslated(textsOf(about), {website}), "");
    ReadmeViewer* viewer = openReadme();
    ASSERT_NE(viewer, nullptr);
    // The viewer's caption is the readme's path: a value.
    EXPECT_EQ(untranslated(textsOf(viewer), {viewer->windowTitle()}), "");
    press("Command14");
    auto* form5 = window->findChild<GameDirectoryWindow*>(QStringLiteral("Form5"));
    ASSERT_NE(form5, nullptr);
    EXPECT_EQ(untranslated(textsOf(form5), {QStringLiteral("C:\\")}), "");

    // The boxes a player meets: every message, question and input box.
    prompts.calls.clear();
    press("Command13"); // the scan's result
    press("Command2");  // no preset selected
    get<FileList>("File1")->setCurrentIndex(get<FileList>("File1")->model()->index(0, 0));
    press("Command2"); // not a preset
    press("Command6"); // the delete question
    prompts.inputAnswers = {QStringLiteral("bad|name")};
    press("Command3");  // the name prompt, then its error
    press("Command4");  // the directory prompt
    press("Command15"); // no web browser
    press("Command11"); // "Quit?", answered No
    urlOpenerWorks = false;
    press("Command15");
    action("clearfav")->trigger();
    std::filesystem::remove(programDir / "readme.txt");
    openReadme();
    QStringList texts;
    for (const PromptCall& c : prompts.calls) {
        texts.push_back(QStringLiteral("box text: ") + c.text);
        texts.push_back(QStringLiteral("box title: ") + c.title);
    }
    EXPECT_GE(prompts.calls.size(), 10u);
    EXPECT_EQ(untranslated(texts), "");
    // A value stays a value: the pre-filled preset name reaches the file as it is.
    bool namePrompt = false;
    for (const PromptCall& c : prompts.calls)
        if (c.kind == PromptCall::Input && c.title == QStringLiteral("[Preset name]")) {
            namePrompt = true;
            EXPECT_EQ(c.answer, QStringLiteral("My Morvane Preset"));
        }
    EXPECT_TRUE(namePrompt);
}

// A window, its title, controls, menus and boxes, speaks from one context:
// with only that context translated, none of its texts is left unwrapped.
enum class SecondaryWindow { Main, About, Readme, GameDirectory };

struct OneContextCase {
    const char* name;
    SecondaryWindow which;
    const char* context;
};

void PrintTo(const OneContextCase& c, std::ostream* os) {
    *os << c.name;
}

class OneContextTest : public TranslationsTest,
                       public ::testing::WithParamInterface<OneContextCase> {
  protected:
    void SetUp() override {
        translator_ = std::make_unique<PseudoTranslator>(
            messagesOf(QStringLiteral(MORVANE_TS_FILE), QString::fromLatin1(GetParam().context)));
        QCoreApplication::installTranslator(translator_.get());
    }

    static QStringList boxTexts(const std::vector<PromptCall>& calls) {
        QStringList out;
        for (const PromptCall& c : calls) {
            out.push_back(QStringLiteral("box text: ") + c.text);
            out.push_back(QStringLiteral("box title: ") + c.title);
        }
        return out;
    }
};

TEST_P(OneContextTest, EveryTextOfTheWindowComesFromItsOwnContext) {
    writeBytes(programDir / "readme.txt", "readme");
    open();
    window->show();
    QStringList texts;
    QStringList values;
    switch (GetParam().which) {
    case SecondaryWindow::Main:
        texts = textsOf(window.get());
        // The program's name, shared by every window, is its title and the
        // title of its boxes.
        values.push_back(window->windowTitle());
        values.push_back(programTitle());
        // A box of its own: Load with no preset picked.
        prompts.calls.clear();
        press("Command2");
        EXPECT_FALSE(prompts.calls.empty());
        break;
    case SecondaryWindow::About: {
        press("Command10");
        auto* about = window->findChild<QWidget*>(QStringLiteral("Form2"));
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
        prompts.calls.clear();
        urlOpenerWorks = false;
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Label6")), Qt::LeftButton);
        texts = textsOf(about);
        values.push_back(QStringLiteral("https://morvane-launcher.example.org/"));
        break;
    }
    case SecondaryWindow::Readme: {
        ReadmeViewer* viewer = openReadme();
        ASSERT_NE(viewer, nullptr);
        texts = textsOf(viewer);
        values.push_back(viewer->windowTitle()); // the readme's path
        prompts.calls.clear();
        viewer->findChild<QAction*>(QStringLiteral("find"))->trigger();
        std::filesystem::remove(programDir / "readme.txt");
        openReadme();
        break;
    }
    case SecondaryWindow::GameDirectory: {
        press("Command14");
        auto* form5 = window->findChild<GameDirectoryWindow*>(QStringLiteral("Form5"));
        ASSERT_NE(form5, nullptr);
        texts = textsOf(form5);
        values.push_back(QStringLiteral("C:\\"));
        prompts.calls.clear();
        break;
    }
    }
    texts += boxTexts(prompts.calls);
    // Not only the title: the controls' texts are in the list.
    EXPECT_GT(texts.size(), 3);
    EXPECT_EQ(untranslated(texts, values), "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OneContextTest,
    ::testing::Values(OneContextCase{"Main", SecondaryWindow::Main, "morvane::MainWindow"},
                      OneContextCase{"About", SecondaryWindow::About, "morvane::AboutWindow"},
                      OneContextCase{"Readme", SecondaryWindow::Readme, "morvane::ReadmeViewer"},
                      OneContextCase{"GameDirectory", SecondaryWindow::GameDirectory,
                                     "morvane::GameDirectoryWindow"}),
    [](const ::testing::TestParamInfo<OneContextCase>& info) { return info.param.name; });

// The file in the repository holds every text the sources mark, so that a
// translator working from it misses none.
TEST_F(TranslationsTest, TheTranslationFileIsComplete) {
#ifdef _WIN32
    GTEST_SKIP() << "lupdate is a host program; the same file is checked by the Linux run";
#endif
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString fresh = work.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(MORVANE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral(MORVANE_UI_SOURCES),
                   QStringLiteral("-ts"), fresh});
    ASSERT_TRUE(lupdate.waitForFinished(60000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const QSet<Message> marked = messagesOf(fresh);
    ASSERT_FALSE(marked.isEmpty());
    QStringList missing;
    for (const Message& m : marked - messagesOf(QStringLiteral(MORVANE_TS_FILE)))
        missing.push_back(m.first + QStringLiteral(": ") + m.second);
    EXPECT_EQ(missing.join(QLatin1Char('\n')).toStdString(), "")
        << "run: cmake --build <dir> --target update_translations";
}

} // namespace
} // namespace morvane::test
