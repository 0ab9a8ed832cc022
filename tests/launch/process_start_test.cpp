#include "launch/process_start.h"

#include "game_helper.h"
#include "launch/command_line.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using V = std::vector<std::string>;

// Backslashes are special only in front of a double quote: each pair there becomes one, and an odd
// one left over makes the quote literal. So two before a quote give one backslash and an opening
// quote, three give a backslash and a plain quote, and two before a letter stay two.
TEST(SplitArguments, SplitsAsTheWindowsRuntimeDoes) {
    const struct {
        const char* text;
        V expected;
    } cases[] = {
        {" +seta a 1  +vid_restart ", V{"+seta", "a", "1", "+vid_restart"}},
        {"\"two words\" x", V{"two words", "x"}},
        {"a\"b c\"d", V{"ab cd"}},
        {"\"\"", V{""}},
        {"\"a\"\"b\"", V{"a\"b"}},
        {"a\\\\b", V{"a\\\\b"}},
        {"a\\\"b", V{"a\"b"}},
        {"a\\\\\"b c\"", V{"a\\b c"}},
        {"a\\\\\\\"b", V{"a\\\"b"}},
        {"\"unclosed rest", V{"unclosed rest"}},
        {"tab\tseparated", V{"tab", "separated"}},
        {"", V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitArguments(c.text), c.expected) << c.text;
}

TEST(ResolveCommandLine, ShortestExecutablePrefixIsTheProgram) {
    // Static, so the lambda can read it without a capture; assigning it changes which path counts
    // as executable.
    static std::string executable;
    const auto isExe = [](const std::string& p) { return p == executable; };
    executable = "/opt/My Games/morvane";
    auto r = resolveCommandLine("/opt/My Games/morvane +set fs_game x", isExe);
    EXPECT_EQ(r.program, "/opt/My Games/morvane");
    EXPECT_EQ(r.arguments, (V{"+set", "fs_game", "x"}));

    // Without any executable prefix, the text before the first blank.
    executable = "none";
    r = resolveCommandLine("/opt/My Games/morvane +x", isExe);
    EXPECT_EQ(r.program, "/opt/My");
    EXPECT_EQ(r.arguments, (V{"Games/morvane", "+x"}));

    // The line starts with a blank, so the text before the first blank is empty. startDetached
    // must reject such a line, as tested below.
    r = resolveCommandLine(" +seta x 1", isExe);
    EXPECT_EQ(r.program, "");
}

TEST(StartDetached, GameReceivesTheWorkedExampleArgumentsInOrder) {
    test::TempDir dir;
    test::GameRecorder recorder;
    const std::string game = dir / "My Games/Morvane Folder/morvane";
    test::installGame(game);

    LaunchOptions o;
    o.exePath = game;
    o.mod = "mymod";
    o.enableConsole = 1;
    o.fullscreen = 0;
    // Goes into the line unquoted, so it reaches the game as two arguments.
    o.additional = "+exec custom.cfg";
    o.setMaxFps = 1;
    o.maxFps = "120";
    o.server = "myserver";
    startDetached(buildCommandLine(o));

    const auto runs = recorder.wait(1);
    // ASSERT, because runs[0] below would be out of range if wait() timed out with no record.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args,
              (V{"+set", "fs_game", "mymod", "+seta", "com_allowConsole", "1", "+seta",
                 "r_fullscreen", "0", "+vid_restart", "+seta", "net_allowCheats", "1", "+exec",
                 "custom.cfg", "+seta", "g_skipIntro", "1", "+seta", "com_unlock_timingMethod",
                 "1", "+seta", "com_unlock_maxFPS", "120", "+seta", "com_unlockFPS", "1",
                 "+connect", "myserver"}));
    EXPECT_EQ(runs[0].cwd, std::filesystem::current_path().string()) << "no working directory set";
}

TEST(StartDetached, ShellSyntaxArrivesAsPlainArguments) {
    test::TempDir dir;
    test::GameRecorder recorder;
    const std::string game = dir / "morvane";
    test::installGame(game);
    const std::string marker = dir / "touched";
    const std::string extra = "; touch " + marker + " $(touch " + marker + ") | cat `touch " +
                              marker + "` && touch " + marker;
    startDetached(game + " " + extra);
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    // The expected list comes from the splitter itself, so the next line also pins the first
    // argument to a literal.
    EXPECT_EQ(runs[0].args, splitArguments(extra));
    EXPECT_EQ(runs[0].args.front(), ";");
    EXPECT_FALSE(test::exists(marker));
}

TEST(StartDetached, FailuresAreReportedAndLeaveNoZombie) {
    test::TempDir dir;
    EXPECT_THROW(startDetached(dir / "no-such-game +x"), StartError);
    EXPECT_THROW(startDetached(""), StartError);
    EXPECT_THROW(startDetached(" +seta a 1"), StartError);
    test::writeBytes(dir / "not-executable", "data");
    EXPECT_THROW(startDetached(dir / "not-executable"), StartError);
    EXPECT_THROW(startDetached(dir.str()), StartError) << "a directory is no program";

    // Created only now, as the starts above must fail and record nothing.
    test::GameRecorder recorder;
    const std::string game = dir / "morvane";
    test::installGame(game);
    for (int i = 0; i < 5; ++i)
        startDetached(game + " run" + std::to_string(i));
    // Records are named by process id, so five starts give five files.
    EXPECT_EQ(recorder.wait(5).size(), 5u);
    // Counts ended children of this process that nobody has waited for, including any left by the
    // failed starts above.
    EXPECT_EQ(test::zombieChildren(), 0);
}

} // namespace
} // namespace morvane
