// Typed text that the system's code page cannot spell: every operation that
// would name a file or start the game with it fails in its own way, and the
// files keep what they held.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "forms/text_conversion.h"
#include "main/command_line_mode.h"
#include "session/session.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace morvane::test {
namespace {

// "Łódź" has no bytes in 1252 or 932; UTF-8 spells every character, and
// there only a lone surrogate has none.
QString unspellable() {
#ifdef _WIN32
    return u"\u0141\u00f3d\u017a"_qs;
#else
    return u"d"_qs + QChar(0xD800);
#endif
}

// What the system's lossy conversion made of it: the other file it named.
QString lookAlike() {
    return QString::fromLocal8Bit(unspellable().toLocal8Bit());
}

bool writeText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

class CodePageTextTest : public WindowTest {
  protected:
    // other.set as the load left it.
    std::string other;
    void SetUp() override {
        ASSERT_FALSE(localText(unspellable()));
        writeBytes(programDir / "exepath.set", "C:\\Games\\morvane.exe");
        writeBytes(programDir / "other.set", "\"0\"\r\n\"C:\\Games\\\"\r\n\"\"");
        open();
        other = file("other.set");
    }
    QString dir() const { return q(programDir.str()); }
    // Pastes into a box as a player does: the text comes whole, as from a
    // keyboard of another language or a file name copied elsewhere.
    void paste(const char* box, const QString& text) const {
        QLineEdit* edit = window->findChild<QLineEdit*>(QString::fromLatin1(box));
        if (!edit) edit = combo(box)->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(edit->text(), text);
    }
};

TEST_F(CodePageTextTest, SavingAPresetNamedSoOverwritesNoOtherPreset) {
    const QString other = joinPath(dir(), lookAlike() + u".lpr"_qs);
    const bool hasLookAlike = !lookAlike().contains(u'?') && writeText(other, "kept");
    prompts.inputAnswers = {unspellable()};
    press("Command3");
    EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});
    if (hasLookAlike) {
        EXPECT_EQ(readText(other), "kept");
    }
    EXPECT_EQ(QDir(dir()).entryList({u"*.lpr"_qs}).size(), hasLookAlike ? 1 : 0);

    // A value the code page cannot spell fails the save as well, whatever the name.
    paste("Text2", u"+name "_qs + unspellable());
    prompts.calls.clear();
    prompts.inputAnswers = {u"plain"_qs};
    press("Command3");
    EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});
    EXPECT_FALSE(exists(programDir / "plain.lpr"));
}

TEST_F(CodePageTextTest, RunGameAndThePreviewRefuseAGamePathSpelledSo) {
    GameRecorder recorder;
    // The program the lossy conversion would have started.
    const QString folder = joinPath(dir(), lookAlike());
    if (!lookAlike().contains(u'?')) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(FAKE_GAME),
                                joinPath(folder, u"morvane"_qs + kProgramSuffix)));
    }
    paste("Text1", joinPath(joinPath(dir(), unspellable()), u"morvane"_qs + kProgramSuffix));
    press("Command1");
    EXPECT_EQ(prompts.messages(), QStringList{"Error! Bad exe filename, or invalid values!"});
    EXPECT_EQ(file("exepath.set"), "C:\\Games\\morvane.exe") << "not written for a failed start";

    prompts.calls.clear();
    press("Command7");
    EXPECT_EQ(prompts.messages(), QStringList{"Error! Bad exe filename, or invalid values!"});
    EXPECT_TRUE(get("Frame3")->isHidden());
    EXPECT_FALSE(get("Frame1")->isHidden());
    EXPECT_EQ(window->previewLine(), std::nullopt);
    EXPECT_TRUE(recorder.collect().empty());
}

// The scan's closing separator for a folder spelled so, by the session's
// rule: one short of a full box takes it, a full box does not.
TEST_F(CodePageTextTest, ScanGivesAFolderSpelledSoItsSeparatorUnlessTheBoxIsFull) {
    const QString start = joinPath(dir(), unspellable());
    for (const int room : {1, 0}) {
        const QString typed =
            start + QString(static_cast<qsizetype>(kTextBoxLength) - start.size() - room, u'g');
        paste("Text5", typed);
        prompts.calls.clear();
        press("Command13");
        const QString after = room ? typed + nativeSep() : typed;
        EXPECT_EQ(get<QLineEdit>("Text5")->text(), after) << "room " << room;
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("0 folders found in %1 directory").arg(after)});
    }
    EXPECT_EQ(file("other.set"), other);
}

TEST_F(CodePageTextTest, FilesWrittenWithoutAMessageKeepWhatTheyHeld) {
    // The scan adds its closing separator and writes other.set.
    paste("Text5", joinPath(dir(), unspellable()));
    press("Command13");
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("0 folders found in %1 directory")
                                                  .arg(get<QLineEdit>("Text5")->text())});
    EXPECT_EQ(file("other.set"), other);

    // A favourite is not added, and nothing is said.
    prompts.calls.clear();
    writeBytes(programDir / "favorites.lst", "\"one\"");
    paste("Combo2", unspellable());
    press("Command9");
    EXPECT_EQ(file("favorites.lst"), "\"one\"");
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Nor does the close sequence write either file.
    paste("Text1", unspellable());
    window->close();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(file("exepath.set"), "C:\\Games\\morvane.exe");
    EXPECT_EQ(file("other.set"), other);
}

TEST_F(CodePageTextTest, DirectoryAndPresetNamesSpelledSoNameNothing) {
    prompts.inputAnswers = {joinPath(dir(), unspellable())};
    press("Command4");
    EXPECT_EQ(prompts.messages(), QStringList{"Invalid directory!"});
    EXPECT_EQ(shownPresetDirectory(), dir());
}

// The session a command line's preset is named to, with its preset list.
class ListedPresets : public SessionView {
  public:
    void tell(const SessionNote& note) override { told.push_back(note.message); }
    bool ask(SessionQuestion) override { return false; }
    std::size_t shownLength(std::string_view text) const override {
        return morvane::shownLength(text);
    }
    std::vector<SessionMessage> told;
};

TEST_F(CodePageTextTest, PresetNamedSoOnACommandLineNamesNothing) {
    ListedPresets view;
    Session session(programDir.str(), programDir.str(), view);
    session.showDefaultPresets();
    QStringList shown;
    const auto message = [&](const QString& text) { shown.push_back(text); };
    // A path, with a separator after the character that has no bytes too.
    for (const QString& path :
         {joinPath(dir(), unspellable() + u".lpr"_qs), unspellable() + nativeSep() + u"a.lpr"_qs}) {
        shown.clear();
        EXPECT_FALSE(loadNamedPreset(session, path, message));
        EXPECT_EQ(shown, QStringList{"Error while loading preset!"}) << path.toStdString();
    }
    shown.clear();
    EXPECT_FALSE(loadNamedPreset(session, unspellable(), message));
    EXPECT_EQ(shown, QStringList{QStringLiteral("No preset %1 in %2").arg(unspellable(), dir())});
    EXPECT_TRUE(view.told.empty());
}

} // namespace
} // namespace morvane::test
