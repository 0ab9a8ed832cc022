// Favourite servers and the mod scan through the main window.
#include "favorites/favorites_file.h"
#include "fixtures/name_list_support.h"
#include "fixtures/ui_fixture.h"
#include "forms/text_conversion.h"

#include <QAbstractButton>

namespace morvane::test {
namespace {

using FavoritesTest = WindowTest;
using ModScanTest = WindowTest;

// The first save makes the file with one quoted entry and no line break after it; each later save
// puts CRLF before its own entry, so the last line stays open.
TEST_F(FavoritesTest, SaveAddsTheServerLastAndBlanksTheBox) {
    open();
    combo("Combo2")->setEditText("10.0.0.1");
    get<QAbstractButton>("Command9")->click();
    EXPECT_EQ(file("favorites.lst"), "\"10.0.0.1\"");
    EXPECT_EQ(items("Combo2"), QStringList{"10.0.0.1"});
    EXPECT_TRUE(combo("Combo2")->currentText().isEmpty());

    // A duplicate, an empty name and a name with a comma are each saved as typed. Entries are not
    // merged or dropped, so four saves give four lines, the third being just two quotes.
    for (const char* server : {"10.0.0.1", "", "host, with comma"}) {
        combo("Combo2")->setEditText(server);
        press("Command9");
    }
    EXPECT_EQ(file("favorites.lst"),
              "\"10.0.0.1\"\r\n\"10.0.0.1\"\r\n\"\"\r\n\"host, with comma\"");
    // The drop-down follows the file entry for entry, with the repeated and the empty one too.
    EXPECT_EQ(items("Combo2"), (QStringList{"10.0.0.1", "10.0.0.1", "", "host, with comma"}));
    EXPECT_TRUE(combo("Combo2")->currentText().isEmpty());
    EXPECT_TRUE(prompts.calls.empty());
}

// After "Save to favorites" the list is what the file holds, also when the
// file changed since the list was read (another launcher, an editor) or
// ended inside an entry.
TEST_F(FavoritesTest, ListAfterASaveIsWhatTheFileHolds) {
    const struct {
        const char* what;
        // Empty means that there is no file at all, not a file of zero bytes.
        std::string before;    // the file when the window opens
        std::string meanwhile; // written between the load and the save; empty: none
    } rows[] = {
        {"unchanged", "\"a\"\r\n\"b\"", ""},
        {"no file", "", ""},
        {"another launcher added one", "\"a\"", "\"a\"\r\n\"other\""},
        {"edited to hold fewer", "\"a\"\r\n\"b\"", "\"b\""},
        {"ends inside an entry", "\"a\"\r\n\"cut", ""},
        {"ends after a comma", "\"a\",", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one program folder, so the list left by the row before has to go first.
        std::filesystem::remove(programDir / "favorites.lst");
        if (!row.before.empty()) writeBytes(programDir / "favorites.lst", row.before);
        open();
        // The window has read its list by now, so a save that only added to the list in memory
        // would miss this change.
        if (!row.meanwhile.empty()) writeBytes(programDir / "favorites.lst", row.meanwhile);
        // The first save meets the file as the row left it, the other three the file as the save
        // before wrote it.
        for (const char* server : {"new", "", "with, comma", "last one"}) {
            QTest::mouseClick(combo("Combo2")->lineEdit(), Qt::LeftButton);
            QTest::keyClicks(combo("Combo2")->lineEdit(), QString::fromLatin1(server));
            press("Command9");
            // The expected list is read back from the file, so this holds the two to each other
            // without fixing how an entry cut short is joined to the next.
            EXPECT_EQ(items("Combo2"), fromLocal(readFavorites(programDir.str()))) << server;
            EXPECT_TRUE(combo("Combo2")->currentText().isEmpty());
        }
        window.reset();
    }
}

// favorites.lst has no escape for a double quote, which would end the entry
// early: a server typed with one is not saved, and the box keeps it.
TEST_F(FavoritesTest, AServerHoldingADoubleQuoteIsNotSavedAndStaysInTheBox) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a list there" : "no list yet");
        std::filesystem::remove(programDir / "favorites.lst");
        if (withFile) writeBytes(programDir / "favorites.lst", "\"a\"\r\n\"b\"");
        open();
        prompts.calls.clear();
        // Counted once the window is open, so that what opening it may write is not taken for a
        // leftover of the save.
        const auto entries = entryCount(programDir.str());
        QTest::mouseClick(combo("Combo2")->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(combo("Combo2")->lineEdit(), QStringLiteral("say \"hi\" there"));
        press("Command9");
        EXPECT_EQ(combo("Combo2")->currentText(), "say \"hi\" there");
        EXPECT_EQ(items("Combo2"), withFile ? (QStringList{"a", "b"}) : QStringList{});
        EXPECT_TRUE(prompts.calls.empty());
        EXPECT_EQ(entryCount(programDir.str()), entries) << "no temporary left";
        if (withFile)
            EXPECT_EQ(file("favorites.lst"), "\"a\"\r\n\"b\"");
        else
            EXPECT_FALSE(exists(programDir / "favorites.lst"));

        // With the quote taken out, the server is saved.
        QTest::keyClick(combo("Combo2")->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        // The select-all before this makes the keys replace the refused text; without it they
        // would be added to it, quotes and all.
        QTest::keyClicks(combo("Combo2")->lineEdit(), QStringLiteral("say hi there"));
        press("Command9");
        // The new entry is last in both passes: third after "a" and "b", or the only one where
        // there was no list.
        EXPECT_EQ(items("Combo2").back(), "say hi there");
        EXPECT_TRUE(combo("Combo2")->currentText().isEmpty());
        window.reset();
    }
}

// Outside quotes a comma parts entries as a line end does, and an entry needs no quotes to be
// read. Inside quotes, as in "host, with comma", it belongs to the name.
TEST_F(FavoritesTest, HandMadeLineWithAnUnquotedCommaGivesTwoEntries) {
    writeBytes(programDir / "favorites.lst", "\"a.example\",b.example\r\n\"c\"");
    open();
    EXPECT_EQ(items("Combo2"), (QStringList{"a.example", "b.example", "c"}));
}

TEST_F(FavoritesTest, EntryLongerThanTheBoxIsLeftOutAndKeptInTheFile) {
    // 32767 characters is the default limit of a Qt line edit: an entry of that length still fits
    // whole, while one of 32768 would be cut when picked.
    const std::string atLimit(32767, 'a');
    const std::string bytes =
        "\"first\"\r\n\"" + std::string(32768, 'o') + "\"\r\n\"" + atLimit + "\"\r\n\"last\"";
    writeBytes(programDir / "favorites.lst", bytes);
    open();
    EXPECT_EQ(items("Combo2"), (QStringList{"first", q(atLimit), "last"}));
    // Index 1 is the file's third entry, because the overlong second one has no place in the list.
    combo("Combo2")->setCurrentIndex(1);
    EXPECT_EQ(combo("Combo2")->currentText(), q(atLimit)) << "picked whole";

    combo("Combo2")->setEditText("new");
    get<QAbstractButton>("Command9")->click();
    // The save adds to the file's own bytes. Writing the file anew from the list would lose the
    // overlong entry, which the list does not hold.
    EXPECT_EQ(file("favorites.lst"), bytes + "\r\n\"new\"");
    EXPECT_EQ(items("Combo2"), (QStringList{"first", q(atLimit), "last", "new"}));
}

// A folder by that name cannot be opened as a file, so the save has to fail without removing or
// replacing it.
TEST_F(FavoritesTest, FolderInTheFilesPlaceSurvivesSaveToFavorites) {
    std::filesystem::create_directory(programDir / "favorites.lst");
    open();
    combo("Combo2")->setEditText("new");
    press("Command9");
    EXPECT_TRUE(std::filesystem::is_directory(programDir / "favorites.lst"));
}

TEST_F(ModScanTest, ScanListsModsAndCompletesTheDirectoryOnce) {
    TempDir game;
    // Of the five folders two count, "base" and "mymod". The others hold only an upper-case
    // DATA.PK4, a file whose name starts with a dot, or a pack one level further down.
    writeBytes(game / "mymod/data.pk4", "x");
    writeBytes(game / "base/pak.pk4", "x");
    writeBytes(game / "caps/DATA.PK4", "x");
    writeBytes(game / "hidden/.h.pk4", "x");
    writeBytes(game / "deep/sub/data.pk4", "x");
    open();
    const QString dir = q(game.str());
    text("Text5")->setText(dir);
    // A mod name typed before the scan does not outlast it: the box is blank afterwards, though
    // its list is filled.
    combo("Combo1")->setEditText("typed");
    get<QAbstractButton>("Command13")->click();
    EXPECT_EQ(text("Text5")->text(), dir + nativeSep());
    EXPECT_EQ(text("Text5")->text(), dir + nativeSep());
    EXPECT_EQ(items("Combo1"), (QStringList{"base", "mymod"}));
    EXPECT_TRUE(combo("Combo1")->currentText().isEmpty());
    EXPECT_EQ(prompts.messages(),
              QStringList{"2 folders found in " + dir + nativeSep() + " directory"});
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    // The directory is stored with the separator the scan added, as the second of three quoted
    // lines, again with no line break at the end.
    EXPECT_EQ(file("other.set"), "\"0\"\r\n\"" + game.str() + toLocal(nativeSep()) + "\"\r\n\"" +
                                     programDir.str() + "\"");

    // Already complete: nothing is added and other.set is not written again.
    std::filesystem::remove(programDir / "other.set");
    press("Command13");
    EXPECT_EQ(text("Text5")->text(), dir + nativeSep());
    EXPECT_FALSE(exists(programDir / "other.set"));
    EXPECT_EQ(items("Combo1"), (QStringList{"base", "mymod"})) << "a second scan does not double";
}

// With no directory set the scan stops at a message and writes no settings, yet still blanks the
// mod box. A directory that does not exist is scanned as one with no mods.
TEST_F(ModScanTest, EmptyOrMissingGameDirectory) {
    open();
    combo("Combo1")->setEditText("typed mod");
    press("Command13");
    EXPECT_EQ(prompts.messages(), QStringList{"Game path not set!"});
    EXPECT_TRUE(combo("Combo1")->currentText().isEmpty());
    EXPECT_FALSE(exists(programDir / "other.set"));

    // It ends in a separator already, so the message must show it as typed, without a second one.
    const QString missing = q(programDir / "no-such-game") + nativeSep();
    text("Text5")->setText(missing);
    press("Command13");
    // The message from the first press is still recorded, so only the last one belongs to this
    // scan.
    EXPECT_EQ(prompts.messages().last(), "0 folders found in " + missing + " directory");
    EXPECT_EQ(combo("Combo1")->count(), 0);
}

} // namespace
} // namespace morvane::test
