/*
 * Pins the exact bytes of the small settings files and what their readers make of them. other.set
 * is three quoted fields with CR LF between them and none after the last, while exepath.set and
 * runner.set each hold one bare value. Saves are compared with the raw bytes and read back; odd or
 * short files are written by hand.
 */
#include "storage/settings_files.h"

#include "fixtures/test_support.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::TempDir;

TEST(SettingsFiles, OtherSetBytesAndReadBack) {
    // Nothing is escaped: the backslash before a closing quote is part of the folder, and blanks
    // and commas stay as they are.
    const struct {
        OtherSettings s;
        std::string bytes;
    } cases[] = {
        {{false, "", ""}, "\"0\"\r\n\"\"\r\n\"\""},
        {{true, "C:\\Games\\Morvane\\", "C:\\Presets"},
         "\"1\"\r\n\"C:\\Games\\Morvane\\\"\r\n\"C:\\Presets\""},
        {{false, " lead, comma/", "/p, q "}, "\"0\"\r\n\" lead, comma/\"\r\n\"/p, q \""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        saveOtherSettings(dir.str(), c.s);
        EXPECT_EQ(test::readBytes(dir / "other.set"), c.bytes);
        const OtherSettingsRead back = readOtherSettings(dir.str());
        EXPECT_EQ(back.closeAfterStart, c.s.closeAfterStart);
        EXPECT_EQ(back.gameDirectory, c.s.gameDirectory);
        EXPECT_EQ(back.presetDirectory, c.s.presetDirectory);
        // The second save meets an existing file, which it must replace and not append to.
        saveOtherSettings(dir.str(), c.s);
        EXPECT_EQ(test::readBytes(dir / "other.set"), c.bytes) << "second save differs";
    }
}

TEST(SettingsFiles, OtherSetFirstLineOtherThanOneOrZeroIsIgnored) {
    // The whole field has to match, so " 1x" is no 1 although it contains one.
    for (const char* first : {"2", "", " 1x", "yes"}) {
        TempDir dir;
        test::writeBytes(dir / "other.set", std::string("\"") + first + "\"\r\n\"g\"\r\n\"p\"");
        const auto read = readOtherSettings(dir.str());
        // No value is not the same as false: the caller can tell that the file gave no usable
        // answer, and the other fields are still read.
        EXPECT_FALSE(read.closeAfterStart.has_value()) << first;
        EXPECT_EQ(read.gameDirectory, "g");
    }
}

TEST(SettingsFiles, MissingOrShortOtherSetGivesEmptyFields) {
    TempDir dir;
    // A missing other.set is no error, unlike a missing exepath.set, for which readExePath throws.
    auto read = readOtherSettings(dir.str());
    EXPECT_FALSE(read.closeAfterStart);
    EXPECT_EQ(read.gameDirectory, "");
    EXPECT_EQ(read.presetDirectory, "");

    test::writeBytes(dir / "other.set", "\"1\"\r\n\"game\"");
    read = readOtherSettings(dir.str());
    EXPECT_EQ(read.closeAfterStart, true);
    EXPECT_EQ(read.gameDirectory, "game");
    EXPECT_EQ(read.presetDirectory, "") << "a missing field must not repeat the one before";
}

TEST(SettingsFiles, ExePathIsTheWholeFile) {
    for (const std::string value :
         {"C:\\Games\\Morvane\\morvane.exe", "", "a\r\nb", " x, \"y\" "}) {
        TempDir dir;
        saveExePath(dir.str(), value);
        EXPECT_EQ(test::readBytes(dir / "exepath.set"), value);
        EXPECT_EQ(readExePath(dir.str()), value);
    }
    TempDir empty;
    // An empty file gives an empty path, as above; only a missing one throws.
    EXPECT_THROW(readExePath(empty.str()), FileError);
}

// A runner.set made with echo ends in a line end; exepath.set keeps its own.
TEST(SettingsFiles, RunnerLosesTheLineEndsAtItsEndOnly) {
    // "wine --x" loses all six closing CR and LF characters in whatever order they come, but a
    // line end in the middle and a closing blank stay.
    const struct {
        const char* bytes;
        const char* runner;
    } cases[] = {
        {"wine\n", "wine"}, {"wine\r\n", "wine"},           {"wine --x\r\n\r\n\n\r", "wine --x"},
        {"\r\n", ""},       {"wine\r\n--x", "wine\r\n--x"}, {"wine ", "wine "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir dir;
        test::writeBytes(dir / "runner.set", c.bytes);
        test::writeBytes(dir / "exepath.set", c.bytes);
        EXPECT_EQ(readRunner(dir.str()), c.runner);
        EXPECT_EQ(readExePath(dir.str()), c.bytes);
    }
}

} // namespace
} // namespace morvane
