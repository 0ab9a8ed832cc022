// Saving, loading and managing presets through the main window.
#include "fixtures/code_page.h"
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "forms/text_conversion.h"
#include "storage/quoted_lines.h"

#include <QAbstractButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace morvane::test {
namespace {

// Each test starts with a window built from files the test controls: SetUp writes both settings
// files, then opens the window. The tests drive controls by name and queue answers in prompts
// before the click that asks for them. A prompt with no queued answer counts as cancelled.
class PresetsTest : public WindowTest {
  protected:
    // The files must exist before open(), because the window takes its start values from them. The
    // three quoted lines of other.set end with an empty one, the preset folder, and with that left
    // empty the list shows the .lpr files of programDir.
    void SetUp() override {
        writeBytes(programDir / "exepath.set", "x");
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "/\"\r\n\"\"");
        open();
    }
    // Looked up on every call rather than kept, because some tests destroy the window and open
    // another, which would leave a stored pointer dangling.
    FileList* list() const { return get<FileList>("File1"); }
    // Fails when the name is not listed, so a file written after open() needs a re-read of the
    // list (Command5) first. The ASSERT leaves only this helper, which therefore returns void.
    void select(const QString& name) const {
        const int row = list()->row(name);
        ASSERT_GE(row, 0) << name.toStdString();
        list()->setCurrentIndex(list()->model()->index(row, 0));
    }
    // The nine preset values as the controls show them.
    QStringList values() const {
        // The order is that of the value lines in a preset file, so index 0 here is the file's
        // third line, after header and version. Check boxes appear as Qt's numbers (0 clear, 1
        // greyed, 2 ticked), while the file writes 1 for ticked and 2 for greyed. Compare these
        // lists only with other results of values(), not with file text.
        return {combo("Combo1")->currentText(),
                QString::number(check("Check1")->checkState()),
                QString::number(check("Check2")->checkState()),
                text("Text2")->text(),
                QString::number(check("Check3")->checkState()),
                QString::number(check("Check4")->checkState()),
                QString::number(check("Check5")->checkState()),
                text("Text3")->text(),
                combo("Combo2")->currentText()};
    }
    // Puts every control in a state that the preset files of these tests do not hold where a
    // change is expected: clear boxes and the text "before". A value that differs after a load was
    // then changed by that load. Check5 ends up clear, so a test that types into Text3 has to tick
    // it again.
    void setDistinctValues() const {
        combo("Combo1")->setEditText("before");
        check("Check1")->setCheckState(Qt::Unchecked);
        check("Check2")->setCheckState(Qt::Unchecked);
        text("Text2")->setText("before");
        check("Check3")->setCheckState(Qt::Unchecked);
        check("Check4")->setCheckState(Qt::Unchecked);
        check("Check5")->setCheckState(Qt::Unchecked);
        text("Text3")->setText("before");
        combo("Combo2")->setEditText("before");
    }
    // Constructed with the fixture, before SetUp runs, so its path is already there to be written
    // into other.set.
    TempDir game;
};

// Eleven quoted lines joined by CRLF, with none after the last: header, version, then the nine
// values in the order of values(). The save test compares bytes with it, so a change here is a
// change of the file format.
const std::string kPreset =
    "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"mymod\"\r\n\"1\"\r\n\"1\"\r\n"
    "\"+exec a.cfg, +b\"\r\n\"1\"\r\n\"1\"\r\n\"1\"\r\n\"144\"\r\n\"srv\"";

// Only two of the five check boxes are ticked here, yet kPreset holds 1 for all five, so the test
// also relies on Check2, Check3 and Check4 being ticked in a fresh window.
TEST_F(PresetsTest, SaveWritesTheKnownBytesAndLoadRestoresAllNine) {
    combo("Combo1")->setEditText("mymod");
    check("Check1")->setCheckState(Qt::Checked);
    text("Text2")->setText("+exec a.cfg, +b");
    check("Check5")->setCheckState(Qt::Checked);
    text("Text3")->setText("144");
    combo("Combo2")->setEditText("srv");
    // Taken before the save, so the comparison after the load covers the whole round trip and not
    // just the reading half.
    const QStringList saved = values();
    prompts.inputAnswers = {"mine"};
    get<QAbstractButton>("Command3")->click();

    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "Type the name of the new preset!\r\nNote: Don't use the following characters: "
              "\\ / : * ? \" < > |");
    EXPECT_EQ(prompts.calls[0].title, "Preset name");
    EXPECT_EQ(prompts.calls[0].answer, "My Morvane Preset");
    EXPECT_EQ(file("mine.lpr"), kPreset);
    EXPECT_EQ(items("File1"), QStringList{"mine.lpr"}) << "listed at once";

    // Without this the controls would still hold the saved values, and the comparison below would
    // pass even if the load did nothing.
    setDistinctValues();
    select("mine.lpr");
    get<QAbstractButton>("Command2")->click();
    EXPECT_EQ(values(), saved);
    EXPECT_TRUE(text("Text3")->isEnabled()) << "loading a ticked max-FPS box enables the box";
    // The one call is still the name prompt of the save. The load added neither a message nor a
    // question.
    EXPECT_EQ(prompts.calls.size(), 1u) << "a good load shows nothing";
}

TEST_F(PresetsTest, FailedLoadsShowOneMessageAndApplyOnlyTheLinesRead) {
    // A load applies values as it reads them and stops at the first bad or absent one, without
    // undoing the earlier ones. In "check box 3" the values m, 1, 1 and a are applied and the 3 is
    // refused, since a box takes 0 to 2, so applied is 4. In "check box x" the third value fails,
    // which leaves 2.
    const std::string head = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
        int applied; // how many of the nine values the file changed
    } cases[] = {
        {"wrong header case", "\"morvane launcher profile\"\r\n\"1.0\"\r\n\"m\"",
         "Invalid or corrupted preset file!", 0},
        {"version 1.1", "\"Morvane Launcher Profile\"\r\n\"1.1\"\r\n\"m\"", "Invalid version!", 0},
        {"header only", "\"Morvane Launcher Profile\"", "Error while loading preset!", 0},
        {"header and version only", head, "Error while loading preset!", 0},
        {"empty file", "", "Error while loading preset!", 0},
        {"ends after line 6", head + "\"m\"\r\n\"1\"\r\n\"1\"\r\n\"extra\"",
         "Error while loading preset!", 4},
        {"check box x", head + "\"m\"\r\n\"1\"\r\n\"x\"", "Error while loading preset!", 2},
        {"check box 3", head + "\"m\"\r\n\"1\"\r\n\"1\"\r\n\"a\"\r\n\"3\"",
         "Error while loading preset!", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(programDir / "case.lpr", c.bytes);
        // Re-reads the folder, as case.lpr was written behind the window's back and could not be
        // selected otherwise.
        press("Command5");
        setDistinctValues();
        const QStringList before = values();
        prompts.calls.clear();
        select("case.lpr");
        press("Command2");
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(prompts.calls[0].title, kTitle);
        const QStringList after = values();
        // Values below c.applied must have changed and the rest must not, which pins the exact
        // line where the load stopped. This works only while each applied value in the table
        // differs from what setDistinctValues() set.
        for (int i = 0; i < 9; ++i) {
            if (i < c.applied)
                EXPECT_NE(after[i], before[i]) << "value " << i << " should be applied";
            else
                EXPECT_EQ(after[i], before[i]) << "value " << i << " should be untouched";
        }
    }
    // No entry selected.
    list()->clearSelection();
    // In Qt, clearSelection() keeps the current index, so the load has to go by the selection and
    // not by the current row to end in the message below.
    prompts.calls.clear();
    press("Command2");
    EXPECT_EQ(prompts.messages(), QStringList{"Error while loading preset!"});
}

// The nine values of kPreset, and a preset file holding them.
const std::vector<std::string> kNineValues{"mymod", "1",   "1",  "+exec a.cfg, +b", "1", "1",
                                           "1",     "144", "srv"};
// Takes the vector by value because it puts the header and version in front, and the caller's nine
// values must stay as they are.
std::string presetOf(std::vector<std::string> values) {
    values.insert(values.begin(), {"Morvane Launcher Profile", "1.0"});
    return quotedLines(values);
}

// The longest text a box of the window holds, as long as a Windows command line.
constexpr int kBoxLength = 32767;

// Setting an over-long text on a line edit cuts it to maxLength without a word, so these limits
// decide which values the load test below expects to be refused.
TEST_F(PresetsTest, EveryBoxHoldsAWindowsCommandLine) {
    for (const char* name : {"Text1", "Text2", "Text3", "Text5"})
        EXPECT_EQ(text(name)->maxLength(), kBoxLength) << name;
    for (const char* name : {"Combo1", "Combo2"})
        EXPECT_EQ(combo(name)->lineEdit()->maxLength(), kBoxLength) << name;
}

// The limit counts characters, not bytes: at 32767 the two-byte unit gives a value of 65534 bytes,
// which still has to load whole. One character more fails the load at that value. For "server" the
// first eight values are then applied and the ninth keeps "before"; for "mod" nothing is applied.
TEST_F(PresetsTest, AValueLongerThanItsBoxFailsTheLoadAndOneAtTheLimitLoadsWhole) {
    const struct {
        const char* what;
        int line;         // which of the nine values is long
        std::string unit; // what the value repeats; "é" (UTF-8) or "表" (932) is two
                          // bytes but one character
    } rows[] = {
        {"additional", 3, "a"}, {"additional, not ASCII", 3, wideCharacter().bytes},
        {"mod", 0, "m"},        {"max FPS", 7, "9"},
        {"server", 8, "s"},
    };
    for (const auto& row : rows) {
        for (const int length : {kBoxLength, kBoxLength + 1}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(length) + " characters");
            std::string value;
            // Repeats the unit once per character, so length counts characters even where a unit
            // takes two bytes.
            for (int i = 0; i < length; ++i)
                value += row.unit;
            std::vector<std::string> nine = kNineValues;
            nine[static_cast<std::size_t>(row.line)] = value;
            writeBytes(programDir / "long.lpr", presetOf(nine));
            get<QAbstractButton>("Command5")->click();
            setDistinctValues();
            const QStringList before = values();
            prompts.calls.clear();
            select("long.lpr");
            get<QAbstractButton>("Command2")->click();
            const QStringList after = values();
            if (length == kBoxLength) {
                EXPECT_TRUE(prompts.messages().isEmpty());
                EXPECT_EQ(toLocal(after[row.line]), value) << "loaded whole";
                // The last value shows that the load went on to the end after the long one. In the
                // "server" row the last value is the long one itself.
                EXPECT_EQ(after[8], row.line == 8 ? fromLocal(value) : QStringLiteral("srv"));
                continue;
            }
            EXPECT_EQ(prompts.messages(), QStringList{"Error while loading preset!"});
            for (int i = 0; i < 9; ++i) {
                if (i < row.line)
                    EXPECT_NE(after[i], before[i]) << "value " << i << " should be applied";
                else
                    EXPECT_EQ(after[i], before[i]) << "value " << i << " should be untouched";
            }
        }
    }
}

// The preview of the longest values: every box full, the line some 160,000
// characters long. It shows the whole line, wrapped at the box's width, and
// ordinary words are not broken.
TEST_F(PresetsTest, PreviewOfTheLongestValuesShowsTheWholeLineWrapped) {
    // The units need not divide 32767: "+seta x 1 " is 10 characters, so the loop stops at 32770
    // and the resize cuts the text to 32767, ending in "+seta x". The unit "w" has no blank at
    // all, so its lines can only be wrapped inside a word.
    const struct {
        const char* what;
        std::string unit;
        bool breaksAtBlanks;
    } rows[] = {
        {"words", "+seta x 1 ", true},
        {"one word in each box", "w", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string full;
        while (full.size() < static_cast<std::size_t>(kBoxLength))
            full += row.unit;
        full.resize(static_cast<std::size_t>(kBoxLength));
        writeBytes(programDir / "exepath.set", full);
        writeBytes(programDir / "full.lpr",
                   presetOf({full, "1", "1", full, "1", "1", "1", full, full}));
        // exepath.set is one of the five long texts, and a new window is needed to pick up the one
        // just written. The other four come from full.lpr.
        window.reset();
        open();
        window->show();
        // The wrapped lines and the viewport width measured below belong to a window that is
        // really on screen, so the test waits for that first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        select("full.lpr");
        get<QAbstractButton>("Command2")->click();
        ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();

        get<QAbstractButton>("Command7")->click();
        auto* preview = get<QPlainTextEdit>("Text4");
        const QString shown = preview->toPlainText();
        EXPECT_EQ(shown, shownCommandLine());
        // Five stands for the exepath.set text, the mod, the additional line, the max FPS and the
        // server. QString::count() also counts overlapping matches, so in the "w" row two runs
        // that touched would give far more than five.
        EXPECT_EQ(shown.count(fromLocal(full)), 5) << "every box whole";
        EXPECT_EQ(preview->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        const QTextLayout* layout = preview->document()->firstBlock().layout();
        // Also keeps the loop below from passing on a layout with no wrapped lines to look at.
        ASSERT_GT(layout->lineCount(), 100);
        int brokenWords = 0;
        // The last line is left out because it ends where the text ends, not at a wrap, so its
        // final character says nothing about a broken word.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            EXPECT_LE(line.naturalTextWidth(), preview->viewport()->width()) << "line " << i;
            // Adds one for each line whose last character is not a blank, which means the wrap
            // fell inside a word.
            brokenWords += shown[line.textStart() + line.textLength() - 1] != QLatin1Char(' ');
        }
        if (row.breaksAtBlanks)
            EXPECT_EQ(brokenWords, 0);
        else
            EXPECT_GT(brokenWords, 0);
        window->hide();
    }
}

// A 2 in the file means greyed, which is Qt::PartiallyChecked although Qt numbers that state 1. A
// load that cast the number straight to Qt's type would tick the box instead.
TEST_F(PresetsTest, GreyedValueFromAPresetGreysTheBox) {
    writeBytes(programDir / "grey.lpr",
               "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"\"\r\n\"2\"\r\n"
               "\"2\"\r\n\"\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"60\"\r\n\"\"");
    press("Command5");
    select("grey.lpr");
    press("Command2");
    EXPECT_EQ(check("Check2")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(shownCommandLine().contains("r_fullscreen")) << "a greyed box adds nothing";
}

TEST_F(PresetsTest, NamesAndOverwrites) {
    text("Text2")->setText("say hi, there");
    // The first two answers serve the two saves that follow, and the third waits for the
    // overwriting save further down. The extension is added even to a name that already has it, so
    // "twice.lpr" becomes twice.lpr.lpr.
    prompts.inputAnswers = {"quoted", "twice.lpr", "quoted"};
    press("Command3");
    press("Command3");
    EXPECT_EQ(items("File1"), (QStringList{"quoted.lpr", "twice.lpr.lpr"}));
    text("Text2")->setText("changed");
    select("twice.lpr.lpr");
    press("Command2");
    // The comma comes back too: the quotes hold the value together, so a comma inside it does not
    // split it.
    EXPECT_EQ(text("Text2")->text(), "say hi, there");

    // An existing preset is replaced without a question.
    text("Text2")->setText("replaced");
    press("Command3");
    EXPECT_NE(file("quoted.lpr").find("\"replaced\""), std::string::npos);
    for (const auto& c : prompts.calls)
        EXPECT_NE(c.kind, PromptCall::Question);

    // Cancel writes nothing but re-reads the list.
    writeBytes(programDir / "dropped-in.lpr", "x");
    // Counted after dropped-in.lpr was written, so an unchanged count means the cancelled save
    // made no file, while the new name in the list shows that the folder was read again.
    const auto before = entryCount(programDir.str());
    prompts.calls.clear();
    press("Command3"); // no answer queued: cancelled
    EXPECT_EQ(entryCount(programDir.str()), before);
    EXPECT_TRUE(items("File1").contains("dropped-in.lpr"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Each of the nine characters is refused and nothing is written.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) {
        prompts.calls.clear();
        prompts.inputAnswers = {QStringLiteral("bad") + c + QStringLiteral("name")};
        press("Command3");
        EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"}) << c.toLatin1();
    }
    // Still the count from before the cancelled save, so it covers all nine refused names at once.
    EXPECT_EQ(entryCount(programDir.str()), before);
}

// A preset file has no escape for a double quote, which would end its value
// early: a save whose values hold one, typed into any of the text boxes,
// fails with its message, writes nothing and leaves the boxes as they are.
TEST_F(PresetsTest, AValueHoldingADoubleQuoteFailsTheSaveAndWritesNothing) {
    check("Check5")->setCheckState(Qt::Checked); // the frame-rate box takes typing
    const struct {
        const char* box;
        const char* typed;
    } cases[] = {
        {"Text2", "+exec \"my cfg.cfg\""},
        {"Combo1", "my\"mod"},
        {"Text3", "6\"0"},
        {"Combo2", "say \"hi\" there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Clears the quote left by the case before, so only one box holds one at a time. It also
        // clears Check5, which disables Text3, hence the tick on the next line.
        setDistinctValues();
        check("Check5")->setCheckState(Qt::Checked);
        // The two editable combo boxes take their typing in an inner line edit, so both kinds of
        // box can be driven the same way.
        QLineEdit* box =
            std::string_view(c.box).starts_with("Combo") ? combo(c.box)->lineEdit() : text(c.box);
        QTest::mouseClick(box, Qt::LeftButton);
        // Selects the text "before", so the typed keys replace it instead of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Makes sure the quote really reached the box. If the box had swallowed it, the save would
        // have nothing to refuse.
        ASSERT_EQ(box->text(), QString::fromLatin1(c.typed));
        const QStringList before = values();
        const auto entries = entryCount(programDir.str());
        prompts.calls.clear();
        prompts.inputAnswers = {"mine"};
        press("Command3");
        // messages() leaves out the name prompt, which is also in prompts.calls. The message comes
        // after that prompt, so calls.back() is the message.
        EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});
        EXPECT_EQ(prompts.calls.back().title, kTitle);
        EXPECT_FALSE(exists(programDir / "mine.lpr"));
        EXPECT_EQ(entryCount(programDir.str()), entries) << "no temporary left";
        EXPECT_EQ(values(), before);
    }
    // Without the quote the same values are saved.
    text("Text2")->setText("+exec my.cfg");
    // The last case left its quoted text in Combo2, so without this line the save would be refused
    // again.
    combo("Combo2")->setEditText("srv");
    prompts.inputAnswers = {"mine"};
    press("Command3");
    EXPECT_NE(file("mine.lpr").find("\"+exec my.cfg\""), std::string::npos);
}

// The folder has to exist when it is set, because an answer naming a missing folder is refused
// with "Invalid directory!". It is removed only afterwards, so the error comes from the save
// itself.
TEST_F(PresetsTest, SaveIntoAVanishedDirectoryReportsTheError) {
    TempDir presets;
    prompts.inputAnswers = {q(presets.str())};
    press("Command4");
    std::filesystem::remove_all(presets.path());
    prompts.inputAnswers = {"p"};
    press("Command3");
    EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});
}

// A load that gave up halfway must let go of the file. A handle still open could keep Windows from
// replacing or deleting it.
TEST_F(PresetsTest, FileAfterAFailedLoadCanBeDeletedAndSavedOver) {
    writeBytes(programDir / "bad.lpr", "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"m\"\r\n\"x\"");
    press("Command5");
    select("bad.lpr");
    press("Command2");
    prompts.inputAnswers = {"bad"};
    press("Command3");
    // 26 is the header's 24 characters plus its two quotes.
    EXPECT_EQ(file("bad.lpr").substr(0, 26), "\"Morvane Launcher Profile\"");
    select("bad.lpr");
    prompts.questionAnswers = {true};
    press("Command6");
    EXPECT_FALSE(exists(programDir / "bad.lpr"));
}

TEST_F(PresetsTest, DoubleClickLoadsThatPreset) {
    writeBytes(programDir / "a.lpr", kPreset);
    press("Command5");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // a.lpr is the only preset in the folder, so it is row 0. The click needs its place on screen,
    // which is why the window is shown first.
    const QRect r = list()->visualRect(list()->model()->index(0, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod");
    EXPECT_EQ(text("Text3")->text(), "144");
    window->hide();
}

TEST_F(PresetsTest, SetDirectoryResetAndRefresh) {
    TempDir other;
    writeBytes(other / "o.lpr", "x");
    writeBytes(programDir / "home.lpr", "x");
    // home.lpr was written after the window opened, so seeing it without a refresh shows that the
    // reset reads the folder again.
    action("ResetPRDir")->trigger();
    EXPECT_EQ(items("File1"), QStringList{"home.lpr"});

    prompts.inputAnswers = {q(other.str())};
    press("Command4");
    EXPECT_EQ(prompts.calls.back().text, "Set preset directory!");
    EXPECT_EQ(prompts.calls.back().title, "Set directory");
    // The prompt is filled in with the folder in use, here that of the program.
    EXPECT_EQ(prompts.calls.back().answer, q(programDir.str()));
    EXPECT_EQ(items("File1"), QStringList{"o.lpr"});
    EXPECT_EQ(shownPresetDirectory(), q(other.str()));

    // OK on the pre-filled answer leaves the list as it was.
    prompts.inputAnswers = {q(other.str())};
    action("changedir")->trigger();
    EXPECT_EQ(prompts.calls.back().answer, q(other.str()));
    EXPECT_EQ(items("File1"), QStringList{"o.lpr"});

    prompts.inputAnswers = {q(other / "missing")};
    action("changedir")->trigger();
    // The calls were not cleared in this test, so this also shows that the earlier folder changes
    // gave no message.
    EXPECT_EQ(prompts.messages(), QStringList{"Invalid directory!"});
    EXPECT_EQ(items("File1"), QStringList{"o.lpr"});

    press("Command4"); // cancelled: nothing changes
    EXPECT_EQ(items("File1"), QStringList{"o.lpr"});

    // A name with .lpr in the middle is listed and can be loaded, while one that begins with a dot
    // is left out although it ends in .lpr.
    writeBytes(other / "later.lpr.bak", kPreset);
    writeBytes(other / ".hidden.lpr", kPreset);
    get<QAbstractButton>("Command5")->click();
    EXPECT_EQ(items("File1"), (QStringList{"later.lpr.bak", "o.lpr"}));
    select("later.lpr.bak");
    press("Command2");
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod");

    action("ResetPRDir")->trigger();
    EXPECT_EQ(items("File1"), QStringList{"home.lpr"});
}

// The preset folder has one holder: after "Set directory" (answered with a
// closing separator) Load, Delete, Save, Refresh and other.set all name the
// new folder, never the one the list showed before, though both hold a file
// of the same name.
TEST_F(PresetsTest, SetDirectoryMovesLoadDeleteSaveAndOtherSetAlike) {
    TempDir other;
    // Ends after its first value on purpose: a load from the wrong folder would set "homemod" and
    // also fail with a message, so both checks after the load would notice.
    writeBytes(programDir / "same.lpr", "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"homemod\"");
    writeBytes(other / "same.lpr", kPreset);
    writeBytes(other / "gone.lpr", "x");
    // The closing separator is dropped when the folder is kept: the delete question below has a
    // single separator before the name, and other.set ends without one.
    prompts.inputAnswers = {q(other.str()) + nativeSep()};
    press("Command4");
    ASSERT_EQ(items("File1"), (QStringList{"gone.lpr", "same.lpr"}));

    select("same.lpr");
    press("Command2");
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod");
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();

    prompts.inputAnswers = {"new"};
    press("Command3");
    EXPECT_TRUE(exists(other / "new.lpr"));
    EXPECT_FALSE(exists(programDir / "new.lpr"));
    EXPECT_EQ(items("File1"), (QStringList{"gone.lpr", "new.lpr", "same.lpr"}));

    select("same.lpr");
    prompts.questionAnswers = {true};
    press("Command6");
    EXPECT_EQ(prompts.calls.back().text,
              "Delete file? (" + q(other.str()) + nativeSep() + "same.lpr)");
    EXPECT_FALSE(exists(other / "same.lpr"));
    EXPECT_TRUE(exists(programDir / "same.lpr"));
    EXPECT_EQ(items("File1"), (QStringList{"gone.lpr", "new.lpr"}));

    std::filesystem::remove(other / "gone.lpr");
    press("Command5");
    EXPECT_EQ(items("File1"), QStringList{"new.lpr"});
    EXPECT_EQ(shownPresetDirectory(), q(other.str()));

    action("quit")->trigger();
    // On Windows "/" closes no folder: the load's scan gave the game folder its "\".
    const std::string native = nativeSep().toStdString();
    // With G for the game folder, the stored text is G/ where the native separator is "/", and G/
    // followed by a backslash on Windows.
    const std::string stored = game.str() + "/" + (native == "/" ? "" : native);
    // Quitting is what writes other.set, so the file is read only after the action.
    EXPECT_EQ(file("other.set"), "\"0\"\r\n\"" + stored + "\"\r\n\"" + other.str() + "\"");
}

TEST_F(PresetsTest, DeleteAsksAndAlwaysReReadsTheList) {
    writeBytes(programDir / "a.lpr", "x");
    writeBytes(programDir / "b.lpr", "x");
    press("Command5");

    press("Command6");
    EXPECT_EQ(prompts.messages(), QStringList{"No file selected!"});

    select("a.lpr");
    prompts.questionAnswers = {false};
    press("Command6");
    EXPECT_EQ(prompts.calls.back().text,
              "Delete file? (" + q(programDir.str()) + nativeSep() + "a.lpr)");
    EXPECT_TRUE(exists(programDir / "a.lpr"));

    select("a.lpr");
    prompts.questionAnswers = {true};
    // Nothing tells the list about c.lpr, so its presence after the delete shows that the folder
    // was read again and not just the one row removed.
    writeBytes(programDir / "c.lpr", "x");
    get<QAbstractButton>("Command6")->click();
    EXPECT_FALSE(exists(programDir / "a.lpr"));
    EXPECT_EQ(items("File1"), (QStringList{"b.lpr", "c.lpr"}));
}

TEST_F(PresetsTest, ChangedPresetDirectoryComesBackAfterQuitAndStart) {
    TempDir other;
    writeBytes(other / "o.lpr", "x");
    prompts.inputAnswers = {q(other.str())};
    press("Command4");
    action("quit")->trigger();
    // The old window goes after quit has written other.set. The new one can know the folder only
    // from that file, as nothing else is passed on.
    window.reset();
    open();
    EXPECT_EQ(items("File1"), QStringList{"o.lpr"});
}

// A relative answer names the folder under the working directory of the
// moment; the list, other.set and the next start, from elsewhere, agree.
TEST_F(PresetsTest, RelativeDirectoryAnswerIsKeptWithTheWorkingDirectory) {
    TempDir work;
    writeBytes(work / "rel/r.lpr", "x");
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that run later.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(q(work.str())));
    prompts.inputAnswers = {"rel"};
    get<QAbstractButton>("Command4")->click();
    EXPECT_EQ(items("File1"), QStringList{"r.lpr"});
    EXPECT_EQ(shownPresetDirectory(), q(work / "rel"));
    action("quit")->trigger();
    // Cuts from the last line break, which leaves the third value, the preset folder. It must be
    // the full path and not the "rel" that was typed.
    EXPECT_EQ(file("other.set").substr(file("other.set").rfind("\r\n")),
              "\r\n\"" + (work / "rel") + "\"");
    // The program folder has no "rel" in it, so a stored relative name would not find r.lpr on the
    // next start.
    ASSERT_TRUE(QDir::setCurrent(q(programDir.str())));
    window.reset();
    open();
    EXPECT_EQ(items("File1"), QStringList{"r.lpr"});
    QDir::setCurrent(before);
}

#ifdef _WIN32
// "\folder" and "C:folder" name a place only with the current drive and that
// drive's current folder; they are kept with them, so the next start, from
// another folder, lists the same presets.
TEST_F(PresetsTest, DriveRelativeDirectoryAnswersAreKeptWithTheirDrive) {
    TempDir work;
    writeBytes(work / "rel/r.lpr", "x");
    const std::string full = work / "rel";
    // The answers below are cut out of the path by position, which needs a drive letter and a
    // colon in front.
    ASSERT_EQ(full[1], ':');
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(q(work.str())));
    // If full is C:\t\rel and the working directory is C:\t, the answers are \t\rel and C:rel.
    // Both mean the same folder as long as the drive and its current folder stay the same.
    const QString answers[] = {q(full.substr(2)), q(full.substr(0, 2) + "rel")};
    for (const QString& answer : answers) {
        // Goes back to the program folder, which lists nothing, before each answer. Otherwise the
        // second answer could pass on the list left by the first.
        action("ResetPRDir")->trigger();
        EXPECT_EQ(items("File1"), QStringList{}) << answer.toStdString();
        prompts.inputAnswers = {answer};
        press("Command4");
        EXPECT_EQ(items("File1"), QStringList{"r.lpr"}) << answer.toStdString();
        EXPECT_EQ(shownPresetDirectory().toStdString(), full);
    }
    EXPECT_EQ(prompts.messages(), QStringList{});
    action("quit")->trigger();
    EXPECT_EQ(file("other.set").substr(file("other.set").rfind("\r\n")), "\r\n\"" + full + "\"");
    // Moves away from work before the restart, so a stored C:rel would now point into the program
    // folder and list nothing.
    ASSERT_TRUE(QDir::setCurrent(q(programDir.str())));
    window.reset();
    open();
    EXPECT_EQ(items("File1"), QStringList{"r.lpr"});
    QDir::setCurrent(before);
}
#endif

} // namespace
} // namespace morvane::test
