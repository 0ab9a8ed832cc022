// A launcher whose settings live in a per-user folder apart from its program
// folder, as an installed one's do: every settings file and the default
// preset folder go there, the defaults still come from the program folder.
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "session/startup_read_ahead.h"
#include "system/paths.h"

#include <QAbstractButton>
#include <chrono>
#include <filesystem>

namespace morvane::test {
namespace {

class SettingsFolderTest : public WindowTest {
  protected:
    TempDir base;
    void SetUp() override {
        // Two folders that are not there yet, as on a first start in a fresh account.
        settingsDir = joinPath(base / "config", "morvane-launcher");
    }
    std::string setting(const char* name) const { return readBytes(joinPath(settingsDir, name)); }
};

TEST_F(SettingsFolderTest, EveryFileGoesToThePerUserFolderMadeOnTheFirstWrite) {
    const QString program = q(programDir.str());
    open();
    // The first start's save made the folder and its parent, for its owner only.
    EXPECT_EQ(setting("exepath.set"), programDir / "morvane.exe");
#ifdef _WIN32
    // There the per-user folder's rights come from the account's folder.
    EXPECT_TRUE(std::filesystem::is_directory(settingsDir));
#else
    EXPECT_EQ(std::filesystem::status(settingsDir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
#endif
    EXPECT_EQ(shownPresetDirectory(), q(settingsDir));

    combo("Combo2")->setEditText("srv");
    press("Command9");
    prompts.inputAnswers = {"p"};
    press("Command3");
    EXPECT_TRUE(exists(joinPath(settingsDir, "p.lpr")));
    EXPECT_EQ(setting("favorites.lst"), "\"srv\"");

    // The executable dialog still opens in the program folder.
    press("Command12");
    ASSERT_EQ(prompts.calls.back().kind, PromptCall::OpenFile);
    EXPECT_EQ(prompts.calls.back().extra, program + nativeSep());

#ifndef _WIN32
    prompts.inputAnswers = {"wine"};
    action("runner")->trigger();
#endif
    action("quit")->trigger();
    EXPECT_EQ(setting("other.set"), "\"0\"\r\n\"\"\r\n\"" + settingsDir + "\"");
#ifndef _WIN32
    EXPECT_EQ(setting("runner.set"), "wine");
#endif
    EXPECT_EQ(entryCount(programDir.str()), 0u) << "nothing in the program folder";

    // The next start reads everything back from there.
    window.reset();
    prompts.calls.clear();
    open();
    EXPECT_EQ(text("Text1")->text(), program + nativeSep() + "morvane.exe");
    EXPECT_EQ(items("Combo2"), QStringList{"srv"});
    EXPECT_EQ(shownPresetDirectory(), q(settingsDir));
    EXPECT_EQ(items("File1"), QStringList{"p.lpr"});
    EXPECT_EQ(prompts.messages(), QStringList{"Game path not set!"});
#ifndef _WIN32
    EXPECT_EQ(shownCommandLine().left(5), "wine ") << "the runner came back too";
#endif

    // "Clear favorite server list" deletes the per-user file.
    action("clearfav")->trigger();
    EXPECT_FALSE(exists(joinPath(settingsDir, "favorites.lst")));
}

TEST_F(SettingsFolderTest, ResetPresetDirectoryGoesToTheSettingsFolder) {
    TempDir presets;
    open();
    prompts.inputAnswers = {q(presets.str())};
    press("Command4");
    ASSERT_EQ(shownPresetDirectory(), q(presets.str()));
    action("ResetPRDir")->trigger();
    EXPECT_EQ(shownPresetDirectory(), q(settingsDir));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A per-user folder that was never made (nothing could be written yet)
// is still where presets go: the first preset saved makes it.
TEST_F(SettingsFolderTest, PresetSavedIntoASettingsFolderNotMadeYetMakesIt) {
    writeBytes(base / "config", "a file where the folder's parent should be");
    open();
    EXPECT_FALSE(exists(settingsDir));
    EXPECT_EQ(shownPresetDirectory(), q(settingsDir));
    std::filesystem::remove(base / "config");
    prompts.inputAnswers = {"p"};
    press("Command3");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(items("File1"), QStringList{"p.lpr"});
    EXPECT_TRUE(exists(joinPath(settingsDir, "p.lpr")));
}

// The reading ahead at start reads the per-user folder too, and clears the
// temporaries a crashed save left there.
TEST_F(SettingsFolderTest, ReadingAheadReadsTheSettingsFolder) {
    writeBytes(joinPath(settingsDir, "exepath.set"), "/games/morvane");
    writeBytes(joinPath(settingsDir, "favorites.lst"), "\"srv1\"\r\n\"srv2\"");
    writeBytes(joinPath(settingsDir, "a.lpr"), "x");
    const std::string stale = joinPath(settingsDir, ".other.set~0123456789abcdef.saving");
    writeBytes(stale, "torn");
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() -
                                                std::chrono::hours(2));
    // The program folder holds files of its own that must not be taken.
    writeBytes(programDir / "favorites.lst", "\"not this\"");
    writeBytes(programDir / "b.lpr", "x");
    {
        StartupReadAhead readAhead(settingsDir);
        open(false);
        session->setReadAhead(&readAhead);
        window->load();
    }
    EXPECT_EQ(items("Combo2"), (QStringList{"srv1", "srv2"}));
    EXPECT_EQ(shownPresetDirectory(), q(settingsDir));
    EXPECT_EQ(items("File1"), QStringList{"a.lpr"});
    EXPECT_FALSE(exists(stale));
}

#ifndef _WIN32
// Where "View readme.txt" looks: beside the program, except for a launcher
// installed as PREFIX/bin/morvane-launcher without a readme beside it.
TEST_F(SettingsFolderTest, ReadmeOfAnInstalledLauncherLiesInTheSharedDocFolder) {
    struct Case {
        const char* what;
        const char* programFolder;
        bool perUser;
        bool docReadme;    // PARENT/share/doc/morvane-launcher/readme.txt is there
        bool besideReadme; // readme.txt lies beside the program
        bool shown;
        const char* named; // the folder the caption or the message names
    };
    const char* docs = "usr/share/doc/morvane-launcher";
    const Case cases[] = {
        {"installed", "usr/bin", true, true, false, true, docs},
        {"installed, readme left out", "usr/bin", true, false, false, false, docs},
        {"installed, run by an owner of the folder", "usr/bin", false, true, false, true, docs},
        {"portable folder named bin", "usr/bin", true, true, true, true, "usr/bin"},
        {"portable folder named bin, readme gone", "usr/bin", false, false, false, false,
         "usr/bin"},
        {"portable folder", "games/launcher", true, true, false, false, "games/launcher"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const std::filesystem::path bin = root.path() / c.programFolder;
        std::filesystem::create_directories(bin);
        if (c.docReadme)
            writeBytes((bin.parent_path() / "share/doc/morvane-launcher/readme.txt").string(),
                       "installed readme");
        if (c.besideReadme) writeBytes((bin / "readme.txt").string(), "beside readme");
        prompts.calls.clear();
        build(bin.string(), c.perUser ? root / "config" : bin.string());
        const QString path = q(root / c.named) + "/readme.txt";
        ReadmeViewer* viewer = openReadme();
        if (c.shown) {
            ASSERT_NE(viewer, nullptr);
            EXPECT_EQ(viewer->windowTitle(), path);
            EXPECT_EQ(viewer->findChild<QPlainTextEdit*>("rtb")->toPlainText(),
                      c.besideReadme ? "beside readme" : "installed readme");
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            EXPECT_EQ(viewer, nullptr);
            EXPECT_EQ(prompts.messages(), QStringList{"Error! " + path + " not found"});
        }
        window.reset();
    }
}
#endif

} // namespace
} // namespace morvane::test
