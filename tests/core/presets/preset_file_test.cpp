/*
 * Checks the text form of a launch preset and the listing of the folder that holds such files.
 * Options are formatted to bytes, written into a temporary folder and loaded again through a
 * callback, which receives the values one at a time in file order and can stop the load by
 * refusing one. Much of the checking concerns how far a load gets: values handed over before a
 * failure stay handed over, so tests compare both the outcome and the recorded values. The listing
 * tests fill a folder with matching, hidden and unrelated names and compare the result with a
 * sorted list.
 */
#include "presets/preset_file.h"

#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "presets/preset_list.h"
#include "storage/text_file.h"
#include "system/name_order.h"
#include "system/paths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace morvane {
namespace {

using test::TempDir;

// Records what a load hands over. A value is stored before it is judged, so a refused one is still
// the last entry in values.
struct Applied {
    std::vector<std::pair<PresetField, std::string>> values;
    std::optional<PresetField> refused; // the field whose value the receiver refuses
    // The callback holds this, so the object has to stay in place until the load is over. It also
    // means that refused is read at the time of each call.
    PresetApply sink() {
        return [this](PresetField f, const std::string& text, CheckState check) {
            // Check boxes are recorded as their number, so Ticked becomes "1" and one list of
            // strings can hold both kinds of field.
            values.emplace_back(f, isCheckField(f) ? std::to_string(checkNumber(check)) : text);
            // An empty optional equals no field, so with refused unset each value is accepted.
            return f != refused;
        };
    }
};

// Pins the format byte for byte: header, version and nine values, each in quotes, parted by CRLF
// with no line break after the last. The two "1" lines after the additional text are enableCheats
// and skipIntro, left at their defaults. A change of order or default here changes what saved
// files mean.
TEST(PresetFile, KnownOptionsGiveKnownBytes) {
    LaunchOptions v;
    v.mod = "mymod";
    v.enableConsole = CheckState::Ticked;
    v.fullscreen = CheckState::Unticked;
    v.additional = "+exec a.cfg, +set b 1";
    v.maxFps = "120";
    v.setMaxFps = CheckState::Ticked;
    v.server = "10.0.0.1";
    EXPECT_EQ(formatPreset(v), "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"mymod\"\r\n\"1\"\r\n"
                               "\"0\"\r\n\"+exec a.cfg, +set b 1\"\r\n\"1\"\r\n\"1\"\r\n\"1\"\r\n"
                               "\"120\"\r\n\"10.0.0.1\"");
}

// Blanks at the ends and commas inside a value must survive the round trip. The fields not set
// here also pin the defaults: fullscreen and skipIntro 1, setMaxFps 0, maxFps 60.
TEST(PresetFile, SavedValuesLoadBackInOrder) {
    TempDir dir;
    LaunchOptions v;
    v.mod = " my mod";
    v.additional = " +a, b ,c ";
    v.enableCheats = CheckState::Unticked;
    v.server = "srv, 2";
    saveFile(dir / "p.lpr", formatPreset(v));
    Applied got;
    ASSERT_EQ(loadPreset(dir / "p.lpr", "1.0", got.sink()), PresetLoad::Loaded);
    using F = PresetField;
    const decltype(got.values) expected{
        {F::Mod, " my mod"},           {F::EnableConsole, "0"}, {F::Fullscreen, "1"},
        {F::Additional, " +a, b ,c "}, {F::EnableCheats, "0"},  {F::SkipIntro, "1"},
        {F::SetMaxFps, "0"},           {F::MaxFps, "60"},       {F::Server, "srv, 2"}};
    EXPECT_EQ(got.values, expected);
}

TEST(PresetFile, FailuresApplyExactlyTheValuesReadBeforeThem) {
    // Ends in a line break with nothing behind it; taken alone it must give no value at all, not
    // an empty mod.
    const std::string head = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        PresetLoad outcome;
        std::size_t applied;
    } cases[] = {
        {"empty file", "", PresetLoad::Failed, 0},
        {"header only", "\"Morvane Launcher Profile\"", PresetLoad::Failed, 0},
        {"header and version only", head, PresetLoad::Failed, 0},
        {"header in other case", "\"morvane launcher profile\"\r\n\"1.0\"", PresetLoad::BadHeader,
         0},
        {"version 1.1", "\"Morvane Launcher Profile\"\r\n\"1.1\"\r\n\"m\"", PresetLoad::BadVersion,
         0},
        {"ends after line 6", head + "\"m\"\r\n\"1\"\r\n\"0\"\r\n\"+x\"", PresetLoad::Failed, 4},
        {"check box x", head + "\"m\"\r\n\"x\"", PresetLoad::Failed, 1},
        {"check box 3", head + "\"m\"\r\n\"1\"\r\n\"3\"", PresetLoad::Failed, 2},
        {"greyed 2 is taken", head + "\"m\"\r\n\"2\"", PresetLoad::Failed, 2},
        {"more than eleven lines",
         head + "\"\"\r\n\"0\"\r\n\"1\"\r\n\"\"\r\n\"1\"\r\n\"1\"\r\n"
                "\"0\"\r\n\"60\"\r\n\"\"\r\n\"extra\"",
         PresetLoad::Loaded, 9},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::writeBytes(dir / "p.lpr", c.bytes);
        Applied got;
        EXPECT_EQ(loadPreset(dir / "p.lpr", "1.0", got.sink()), c.outcome) << c.what;
        EXPECT_EQ(got.values.size(), c.applied) << c.what;
    }
}

// Check-box fields are converted to whole numbers the way number text
// usually reads; what is not exactly 0, 1 or 2 is refused.
TEST(PresetFile, CheckBoxFieldsTakeWholeNumberText) {
    // The accepted form shown by the rows is an optional sign, at least one digit and, if there is
    // a point, nothing but zeros after it, with a blank allowed at either end. Thus "1.0" and
    // "002" pass, while "1.5" is refused instead of rounded and ".0" fails for want of a digit
    // before the point. Exponents and hexadecimal forms are refused too.
    const struct {
        const char* field;
        int value; // -1: refused
    } cases[] = {
        {"1", 1},    {"+1", 1},   {"01", 1},   {" 1", 1},   {"1 ", 1},  {"1.0", 1},  {"1.", 1},
        {"0", 0},    {"-0", 0},   {"00", 0},   {"0.0", 0},  {"2", 2},   {"2.0", 2},  {"1.5", -1},
        {"0.6", -1}, {"1e0", -1}, {"0x1", -1}, {"&H1", -1}, {"3", -1},  {"-1", -1},  {"", -1},
        {".0", -1},  {"+", -1},   {"1 1", -1}, {"10", -1},  {"002", 2}, {"1.00", 1}, {"- 1", -1},
    };
    const std::string head = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"m\"\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.field + "\"");
        Applied got;
        const auto outcome = loadPresetText(head + "\"" + c.field + "\"", "1.0", got.sink());
        // Only the mod and this one field: the file ends after it.
        EXPECT_EQ(outcome, PresetLoad::Failed);
        // Both kinds of row end in Failed, so the outcome cannot tell them apart. The number of
        // values does: 1 when the field was refused, 2 when it was taken and the text then ran
        // out.
        if (c.value < 0) {
            EXPECT_EQ(got.values.size(), 1u) << "refused, the mod before it applied";
        } else {
            // Stops the test here if the second value is absent, since the next line indexes it.
            ASSERT_EQ(got.values.size(), 2u);
            EXPECT_EQ(got.values[1].second, std::to_string(c.value));
        }
    }
}

// A refusal ends the load at once, so offered is the field's place in the file order: Additional
// is fourth and gives 4. Refusing Server, the last value, must still turn the load into Failed,
// although nothing is left to read.
TEST(PresetFile, ARefusedValueStopsTheLoadThere) {
    TempDir dir;
    saveFile(dir / "p.lpr", formatPreset({}));
    using F = PresetField;
    const struct {
        PresetField refused;
        std::size_t offered; // values handed over, the refused one included
    } cases[] = {{F::Mod, 1}, {F::Additional, 4}, {F::SetMaxFps, 7}, {F::Server, 9}};
    for (const auto& c : cases) {
        Applied got;
        got.refused = c.refused;
        EXPECT_EQ(loadPreset(dir / "p.lpr", "1.0", got.sink()), PresetLoad::Failed);
        ASSERT_EQ(got.values.size(), c.offered);
        EXPECT_EQ(got.values.back().first, c.refused);
    }
}

// Covers a path with no file, a path that is a folder, and a load given up halfway through an
// opened file.
TEST(PresetFile, MissingFileOrDirectoryFailsAndLeavesNothingOpen) {
    TempDir dir;
    Applied got;
    EXPECT_EQ(loadPreset(dir / "none.lpr", "1.0", got.sink()), PresetLoad::Failed);
    EXPECT_EQ(loadPreset(dir.str() + "/", "1.0", got.sink()), PresetLoad::Failed);
    // The "x" is no check box value, so this load stops after the mod with the file already open.
    test::writeBytes(dir / "bad.lpr", "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"m\"\r\n\"x\"");
    EXPECT_EQ(loadPreset(dir / "bad.lpr", "1.0", got.sink()), PresetLoad::Failed);
    // Right after the failed load the file can be replaced and deleted.
    saveFile(dir / "bad.lpr", formatPreset({}));
    // Windows does not delete a file that is open without delete sharing, so a handle left by the
    // failed load would show up here.
    deleteFile(dir / "bad.lpr");
    EXPECT_FALSE(test::exists(dir / "bad.lpr"));
}

// A quote inside a value ends it on reading. The rest of that line is skipped and the load still
// reaches Loaded, so the fields after it stay in step. Index 3 is the additional text, after mod,
// console and fullscreen.
TEST(PresetFile, ValueWithAQuoteReadsBackCutThere) {
    TempDir dir;
    LaunchOptions v;
    v.additional = "say \"hi\" now";
    saveFile(dir / "q.lpr", formatPreset(v));
    Applied got;
    EXPECT_EQ(loadPreset(dir / "q.lpr", "1.0", got.sink()), PresetLoad::Loaded);
    EXPECT_EQ(got.values[3].second, "say ");
}

TEST(PresetFile, NamesWithAnyOfTheNineCharactersAreRefused) {
    // The std::string matters: a loop over the bare literal would also visit its closing null
    // character.
    for (char c : std::string("\\/:*?\"<>|"))
        EXPECT_FALSE(isValidPresetName(std::string("a") + c + "b")) << c;
    EXPECT_TRUE(isValidPresetName("My Morvane Preset"));
    EXPECT_TRUE(isValidPresetName("x.lpr"));
#ifndef _WIN32
    // Hidden from the list, so never to be loaded or deleted again.
    for (const char* hidden : {".x", ".", "..", ".lpr"})
        EXPECT_FALSE(isValidPresetName(hidden)) << hidden;
#endif
    EXPECT_TRUE(isValidPresetName("a.b"));
    // The extension is appended even to a name that already ends in it. Cutting it off first would
    // make the presets "x" and "x.lpr" share one file.
    EXPECT_EQ(presetPathFor("d", "x.lpr"),
              std::string("d") + std::string(1, kSeparator) + "x.lpr.lpr");
}

// "x.lpr.bak" counts because text may follow the extension, while "lpr" and "zlpr" lack the dot. A
// folder is left out even when its name matches.
TEST(PresetList, ListsMatchingVisibleFilesSortedByName) {
    TempDir dir;
    for (const char* name :
         {"b.lpr", "A.lpr", "x.lpr.bak", "c.lpr.lpr", "notes.txt", ".hidden.lpr", "lpr", "zlpr"})
        test::writeBytes(dir / name, "x");
    ASSERT_TRUE(test::markHidden(dir / ".hidden.lpr"));
    std::filesystem::create_directory(dir / "folder.lpr");
    const auto names = listPresets(dir.str());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"A.lpr", "b.lpr", "c.lpr.lpr", "x.lpr.bak"}));
    // A folder that cannot be listed gives an empty optional, which callers can tell from a list
    // with no names.
    EXPECT_FALSE(listPresets(dir / "missing"));
    EXPECT_FALSE(listPresets(dir / "b.lpr")) << "a file is no directory";
    EXPECT_FALSE(listPresets(""));
}

// The pattern "*.lpr*" without regard to case, as Windows matches it, on
// every platform: a B.LPR copied in from an 8.3 name is listed.
TEST(PresetList, TheExtensionMatchesInAnyCase) {
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"a.lpr", true},  {"B.LPR", true},   {"c.Lpr", true},    {"d.lpr.bak", true},
        {"e.LPRX", true}, {"f.txt", false},  {"g.lp", false},    {"hLPR", false},
        {".LPR", true},   {"i.lPr.1", true}, {"j.l.p.r", false}, {"k..LPR", true},
    };
    TempDir dir;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // Tests the pattern apart from the listing, so ".LPR" matches here even though a listing
        // may hide it.
        EXPECT_EQ(matchesPresetPattern(c.name), c.listed) << c.name;
        if (std::string_view(c.name).front() == '.') continue; // hidden on POSIX
        test::writeBytes(dir / c.name, "x");
        // The expected names are taken in table order and not sorted, so listed rows must stay in
        // the order listPresets gives: "B.LPR" stands between "a.lpr" and "c.Lpr".
        if (c.listed) expected.push_back(c.name);
    }
    const auto names = listPresets(dir.str());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, expected);
}

#ifdef _WIN32
// Windows leaves out hidden and system files by attribute, whatever the name,
// and matches the pattern without regard to case.
TEST(PresetList, WindowsAttributesAndCaseDecideWhatIsListed) {
    // Hidden or system, alone or together, keeps a file out; read-only and archive do not.
    const struct {
        const char* name;
        DWORD attributes;
    } files[] = {
        {"hidden.lpr", FILE_ATTRIBUTE_HIDDEN},
        {"system.lpr", FILE_ATTRIBUTE_SYSTEM},
        {"both.lpr", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"readonly.lpr", FILE_ATTRIBUTE_READONLY},
        {"archive.lpr", FILE_ATTRIBUTE_ARCHIVE},
        {".dotname.lpr", FILE_ATTRIBUTE_NORMAL},
        {"CAPITALS.LPR", FILE_ATTRIBUTE_NORMAL},
    };
    TempDir dir;
    for (const auto& f : files) {
        test::writeBytes(dir / f.name, "x");
        ASSERT_TRUE(SetFileAttributesA((dir / f.name).c_str(), f.attributes)) << f.name;
    }
    const auto names = listPresets(dir.str());
    ASSERT_TRUE(names);
    // Wine reports Unix dot files as hidden; Windows itself goes by the attribute alone.
    std::vector<std::string> expected{"archive.lpr", "CAPITALS.LPR", "readonly.lpr"};
    // Asks the file itself whether it is hidden, so the expectation fits either system. The name
    // goes to the front because the dot sorts before the letters.
    if (!(GetFileAttributesA((dir / ".dotname.lpr").c_str()) & FILE_ATTRIBUTE_HIDDEN))
        expected.insert(expected.begin(), ".dotname.lpr");
    EXPECT_EQ(*names, expected);
}
#endif

} // namespace
// A folder of many presets, kept by the file system in more than one block,
// is listed whole: every preset once, sorted, and the temporaries it passed.
TEST(PresetList, LargeFolderIsListedWhole) {
    TempDir dir;
    std::vector<std::string> presets;
    for (int i = 0; i < 14000; ++i) {
        presets.push_back("Preset number " + std::to_string(i) + ".lpr");
        test::writeBytes(dir / presets.back(), "");
    }
    test::writeBytes(dir / ".hidden.lpr", "");
    test::writeBytes(dir / ".p.lpr~0123456789abcdef.saving", "");
    std::filesystem::create_directory(dir / "folder.lpr");
    // Passing this list makes the same pass over the folder also collect leftover ".saving" names,
    // which are kept out of the presets.
    NameList temporaries;
    const auto listed = listPresets(dir.str(), &temporaries);
    ASSERT_TRUE(listed);
    // Sorted with nameLess, the order the listing is expected to use, since the names were made in
    // order of their numbers.
    std::sort(presets.begin(), presets.end(), nameLess);
    EXPECT_EQ(*listed, presets);
    EXPECT_EQ(temporaries, std::vector<std::string>{".p.lpr~0123456789abcdef.saving"});
}

} // namespace morvane
