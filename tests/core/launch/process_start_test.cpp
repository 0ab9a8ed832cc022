#include "launch/process_start.h"

#ifdef _WIN32
#include "launch/windows_start.h"

#include <shellapi.h>
#endif

#include "fixtures/game_helper.h"
#include "launch/command_line.h"
#include "system/paths.h"

#include <algorithm>
#include <climits>
#include <optional>
#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>

namespace morvane {
namespace {

using V = std::vector<std::string>;

// Blanks and tabs separate, quotes group and vanish, and a doubled quote inside a quoted part is
// one literal quote. Backslashes matter just before a quote: two of them give one backslash and
// the quote still opens a group, so a\\"b c" becomes a\b c, while three give one backslash and a
// literal quote. Elsewhere they stay as they are, as in a\\b.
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

// Quoting has to be the exact inverse of splitting, including for the empty argument, which would
// vanish without its quotes.
TEST(QuoteArgument, SplitsBackUnchanged) {
    const char* const cases[] = {"",       "plain",  "two words", "say \"hi\"",    "ends in \\",
                                 "a\\\"b", "\\\\\"", "tab\there", "%f $HOME `id`", "\"\""};
    for (const std::string arg : cases) {
        const std::string quoted = quoteArgument<char>(arg);
        EXPECT_EQ(splitArguments(quoted), V{arg}) << quoted;
        // Neighbours on both sides show quoting that leaks. If the backslash at the end of an
        // argument were not doubled, it would escape the closing quote and pull the x into the
        // same argument.
        EXPECT_EQ(splitArguments("--preset " + quoted + " x"), (V{"--preset", arg, "x"})) << quoted;
    }
    EXPECT_EQ(quoteArgument<char>("a\\\"b\\"), "\"a\\\\\\\"b\\\\\"");
}

TEST(ResolveCommandLine, ShortestExecutablePrefixIsTheProgram) {
    static std::string executable;
    const auto isExe = [](const std::string& p) {
        return p == executable ? ProgramCheck::Executable : ProgramCheck::NotExecutable;
    };
    executable = "/opt/My Games/morvane";
    auto r = resolveCommandLine("/opt/My Games/morvane +set fs_game x", isExe);
    EXPECT_EQ(r.program, "/opt/My Games/morvane");
    EXPECT_EQ(r.arguments, (V{"+set", "fs_game", "x"}));

    // Without any executable prefix, the text before the first blank.
    executable = "none";
    r = resolveCommandLine("/opt/My Games/morvane +x", isExe);
    EXPECT_EQ(r.program, "/opt/My");
    EXPECT_EQ(r.arguments, (V{"Games/morvane", "+x"}));

    r = resolveCommandLine(" +seta x 1", isExe);
    EXPECT_EQ(r.program, "");

    // An empty executable box: nothing in front of the options is a program,
    // not even a file of that name another user put in the working folder.
    executable = " +seta";
    r = resolveCommandLine(" +seta x 1", isExe, "");
    EXPECT_EQ(r.program, "");
    EXPECT_FALSE(r.found);
}

// The executable box's whole value, when it names a program, is the program:
// a file named like its path up to a blank (another user's, in a folder all
// may write) never takes over. Else the shortest prefix that names one.
TEST(ResolveCommandLine, TheWholeExePathGoesBeforeAnyShorterPrefix) {
    static V programs;
    const auto check = [](const std::string& p) {
        return std::find(programs.begin(), programs.end(), p) != programs.end()
                   ? ProgramCheck::Executable
                   : ProgramCheck::NotExecutable;
    };
    const std::string game = "/u/My Games/morvane.exe";
    const struct {
        const char* what;
        std::string line;
        std::string exePath;
        V programs;
        std::string program;
        bool found;
    } cases[] = {
        {"both name programs", game + " +a", game, {"/u/My", game}, game, true},
        {"the box's path names none", game + " +a", game, {"/u/My"}, "/u/My", true},
        {"no box path given", game + " +a", "", {"/u/My", game}, "/u/My", true},
        {"a line that does not begin with it", "/u/other +a", game, {game}, "/u/other", false},
        {"a closing blank is the box's",
         "/u/game  +a",
         "/u/game ",
         {"/u/game", "/u/game "},
         "/u/game ",
         true},
        {"the line is the path alone", game, game, {"/u/My", game}, game, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programs = c.programs;
        const ProgramAndArguments r = resolveCommandLine(c.line, check, c.exePath);
        EXPECT_EQ(r.program, c.program);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.arguments, splitArguments(std::string_view(c.line).substr(r.program.size())));
    }
}

TEST(ResolveCommandLine, AsksEachPrefixBeforeABlankInTurnUntilOneIsTooLong) {
    static V asked;
    static std::size_t tooLong;
    const auto check = [](const std::string& p) {
        asked.push_back(p);
        return p.size() >= tooLong ? ProgramCheck::TooLong : ProgramCheck::NotExecutable;
    };
    const struct {
        const char* line;
        std::size_t tooLong;
        V asked;
        const char* program;
    } cases[] = {
        {"/opt/My  Games/x +y ", 100,
         V{"/opt/My", "/opt/My ", "/opt/My  Games/x", "/opt/My  Games/x +y",
           "/opt/My  Games/x +y "},
         "/opt/My"},
        {" a b", 100, V{}, ""},
        {"a b c d e", 5, V{"a", "a b", "a b c"}, "a"},
        {"long b c", 1, V{"long"}, "long"},
    };
    for (const auto& c : cases) {
        asked.clear();
        tooLong = c.tooLong;
        const ProgramAndArguments r = resolveCommandLine(c.line, check);
        EXPECT_EQ(asked, c.asked) << c.line;
        EXPECT_EQ(r.program, c.program) << c.line;
        const std::string_view rest = std::string_view(c.line).substr(r.program.size());
        EXPECT_EQ(r.arguments, splitArguments(rest)) << c.line;
    }
}

#ifndef _WIN32
TEST(CheckProgramFile, TellsPathsTooLongForTheSystemApart) {
    test::TempDir dir;
    const std::string game = dir / "morvane";
    test::installGame(game);
    const std::string overlong(NAME_MAX + 1, 'n');
    std::filesystem::create_symlink(dir / overlong, dir.path() / "link");
    std::string deep = dir.str();
    while (deep.size() < PATH_MAX)
        deep += "/d";
    const struct {
        std::string path;
        ProgramCheck expected;
    } cases[] = {
        {game, ProgramCheck::Executable},
        {dir / "missing", ProgramCheck::NotExecutable},
        {dir.str(), ProgramCheck::NotExecutable},
        {"", ProgramCheck::NotExecutable},
        {dir / overlong, ProgramCheck::TooLong},
        {dir / (overlong + "/morvane"), ProgramCheck::TooLong},
        {deep, ProgramCheck::TooLong},
        // The name is short; only the link's target is too long.
        {dir / "link", ProgramCheck::NotExecutable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkProgramFile(c.path), c.expected) << c.path.substr(0, 200);
}

// The game in "u/My Games" of a folder all may write, and another user's
// program "u/My" beside it: the game runs, not "My" with "Games/morvane.exe"
// for its first argument.
TEST(StartDetached, AProgramWhereTheGamesPathHasABlankNeverTakesOver) {
    test::TempDir dir;
    test::GameRecorder recorder;
    const std::string shared = dir / "u";
    std::filesystem::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string planted = shared + "/My";
    test::installGame(planted);
    if (test::runningAsRoot()) {
        ASSERT_EQ(::chown(planted.c_str(), 65533, 65533), 0);
    }
    const std::string game = shared + "/My Games/morvane.exe";
    test::installGame(game);
    startDetached(game + " +seta a 1", "", game);
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (V{"+seta", "a", "1"}));
}

TEST(StartDetached, ProgramIsFoundPastALinkToANameTooLong) {
    test::TempDir dir;
    test::GameRecorder recorder;
    // The first prefix asked about is this link. If its overlong target were reported as TooLong,
    // the search would stop there and never reach "game x".
    std::filesystem::create_symlink(dir / std::string(NAME_MAX + 1, 'n'), dir.path() / "game");
    test::installGame(dir / "game x");
    startDetached(dir / "game x +seta a 1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (V{"+seta", "a", "1"}));
}
#endif

TEST(StartDetached, LongLinesOfAMissingProgramFailAsUsual) {
    test::TempDir dir;
    constexpr std::size_t kLength = 32767; // the longest line a Windows start takes
    // Repeats the piece and then cuts, so a line has exactly the full length even if its last
    // piece is broken off.
    const auto filled = [&](std::string line, const std::string& piece) {
        while (line.size() < kLength)
            line += piece;
        line.resize(kLength);
        return line;
    };
    // The lines are built to strain the search. " +seta a 1" has three blanks in ten characters,
    // which gives nearly ten thousand places where a program name could end, while the one-word
    // line has none beyond its end.
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"arguments after a missing program", filled(dir / "no-such-game", " +seta a 1")},
        {"one word", filled(dir.str(), "a")},
        {"a name too long, then blanks", filled(dir / std::string(300, 'n'), " x")},
        {"short names past the path limit", filled(dir.str(), "/d d")},
        {"blanks only", std::string(kLength, ' ')},
    };
    for (const auto& c : cases)
        EXPECT_THROW(startDetached(c.line), StartError) << c.what;
#ifndef _WIN32
    // A start that fails must also collect any child process it made for the attempt.
    EXPECT_EQ(test::zombieChildren(), 0);
#endif
}

TEST(StartDetached, GameReceivesTheWorkedExampleArgumentsInOrder) {
    test::TempDir dir;
    test::GameRecorder recorder;
    // Both folder names hold a blank, so the program is found only by trying prefixes beyond the
    // first one.
    const std::string game = joinPath(joinPath(joinPath(dir.str(), "My Games"), "Morvane Folder"),
                                      std::string("morvane") + test::kProgramSuffix);
    test::installGame(game);

    // Fields left alone keep their defaults and still reach the game: net_allowCheats and
    // g_skipIntro arrive as 1 below although they are not set here.
    LaunchOptions o;
    o.exePath = game;
    o.mod = "mymod";
    o.enableConsole = CheckState::Ticked;
    o.fullscreen = CheckState::Unticked;
    o.additional = "+exec custom.cfg";
    o.setMaxFps = CheckState::Ticked;
    o.maxFps = "120";
    o.server = "myserver";
    startDetached(buildCommandLine(o));

    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    V expected{"+set",
               "fs_game",
               "mymod",
               "+seta",
               "com_allowConsole",
               "1",
               "+seta",
               "r_fullscreen",
               "0",
               "+vid_restart",
               "+seta",
               "net_allowCheats",
               "1",
               "+exec",
               "custom.cfg",
               "+seta",
               "g_skipIntro",
               "1",
               "+seta",
               "com_unlock_timingMethod",
               "1",
               "+seta",
               "com_unlock_maxFPS",
               "120",
               "+seta",
               "com_unlockFPS",
               "1",
               "+connect",
               "myserver"};
#ifdef _WIN32
    // The path goes unquoted, so a Windows program reads the words after its
    // first blank as arguments of their own.
    expected.insert(expected.begin(), {"Games\\Morvane", "Folder\\morvane.exe"});
#endif
    EXPECT_EQ(runs[0].args, expected);
    // The game runs in the launcher's current directory, not in the folder that holds the program.
    EXPECT_EQ(runs[0].cwd, std::filesystem::current_path().string()) << "no working directory set";
}

// The line must go to the program without a shell in between. If one read it, one of the commands
// in the text would create the marker file.
TEST(StartDetached, ShellSyntaxArrivesAsPlainArguments) {
    test::TempDir dir;
    test::GameRecorder recorder;
    const std::string game = dir / (std::string("morvane") + test::kProgramSuffix);
    test::installGame(game);
    const std::string marker = dir / "touched";
#ifdef _WIN32
    const std::string extra =
        "& echo x > " + marker + " | type nul > " + marker + " && %COMSPEC% /c echo x > " + marker;
    const char* first = "&";
#else
    const std::string extra = "; touch " + marker + " $(touch " + marker + ") | cat `touch " +
                              marker + "` && touch " + marker;
    const char* first = ";";
#endif
    startDetached(game + " " + extra);
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, splitArguments(extra));
    // Names the first word outright, so that the check does not rest on the splitter alone.
    EXPECT_EQ(runs[0].args.front(), first);
    EXPECT_FALSE(test::exists(marker));
}

TEST(StartDetached, FailuresAreReportedAndLeaveNoZombie) {
    test::TempDir dir;
    EXPECT_THROW(startDetached(dir / "no-such-game +x"), StartError);
    // An empty line and one that begins with a blank both leave the program name empty, which has
    // to be an error rather than a start of something else.
    EXPECT_THROW(startDetached(""), StartError);
    EXPECT_THROW(startDetached(" +seta a 1"), StartError);
    // Windows tells a program by its name and contents, POSIX by the execute bit.
    const std::string data = dir / (std::string("not-executable") + test::kProgramSuffix);
    test::writeBytes(data, "data");
    EXPECT_THROW(startDetached(data), StartError);
    EXPECT_THROW(startDetached(dir.str()), StartError) << "a directory is no program";

    test::GameRecorder recorder;
    const std::string game = dir / (std::string("morvane") + test::kProgramSuffix);
    test::installGame(game);
    // The starts follow one another without waiting, so several games can be running or ending
    // while the launcher goes on.
    for (int i = 0; i < 5; ++i)
        startDetached(game + " run" + std::to_string(i));
    const auto runs = recorder.wait(5);
    EXPECT_EQ(runs.size(), 5u);
#ifdef _WIN32
    // The Windows counterpart of a zombie: a process object kept alive by a
    // handle the launcher never closed.
    for (const auto& run : runs)
        EXPECT_FALSE(test::processObjectLingers(run.pid)) << run.pid;
#else
    // Counted after five failed starts and five real ones, so neither path may leave a child
    // uncollected.
    EXPECT_EQ(test::zombieChildren(), 0);
#endif
}

#ifndef _WIN32
// The game outlives the launcher and its terminal: a session of its own, and
// none of the launcher's blocked or ignored signals, so that it ends on a
// signal as any program started afresh does.
TEST(StartDetached, GameRunsInASessionOfItsOwnWithDefaultSignals) {
    test::TempDir dir;
    test::GameRecorder recorder;
    const std::string game = dir / "morvane";
    test::installGame(game);

    sigset_t blocked, before;
    sigemptyset(&blocked);
    // A signal mask is inherited through both fork and exec, so without a reset in the child the
    // game would begin with these blocked.
    for (const int signo : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGCHLD})
        sigaddset(&blocked, signo);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    struct sigaction ignore {
    }, oldPipe{}, oldUsr2{}, oldQuit{};
    // Exec puts handled signals back to their default but keeps ignored ones ignored, so ignoring
    // is the state that would leak into the game.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    ::sigaction(SIGUSR2, &ignore, &oldUsr2);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    // The start has to fall between changing and restoring the signals. They are put back before
    // the first assertion, since a failed ASSERT returns at once and would leave the changes to
    // later tests.
    startDetached(game + " +x");
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ::sigaction(SIGUSR2, &oldUsr2, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);

    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GT(runs[0].session, 0);
    EXPECT_NE(runs[0].session, static_cast<long>(::getsid(0))) << "the launcher's session";
    // This is the text of Linux's process status, a mask of sixteen hexadecimal digits with one
    // bit for a signal. All zeros means that none is blocked.
    EXPECT_EQ(runs[0].blockedSignals, "SigBlk:\t0000000000000000");
    EXPECT_EQ(runs[0].ignoredSignals, "SigIgn:\t0000000000000000");
}
#endif

#ifdef _WIN32
// Converts in two calls, the first with no buffer to learn the length, the second to fill it. The
// length of the text is passed explicitly, so no terminating null is counted into the result.
std::wstring widen(const std::string& text) {
    const int n =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// The reverse of widen, measured and filled in the same way. A character that the ANSI code page
// lacks is replaced by the system's default character.
std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// The arguments a Windows program takes from its command line, by the
// system's own rules: the first word (the program) runs to the first blank
// unless quoted.
V windowsArguments(const std::string& line) {
    int count = 0;
    // The widened text is a temporary that lives until the call is over, which is enough because
    // the words come back in a block of their own. An empty line would yield the path of the
    // running program instead of no words.
    LPWSTR* words = CommandLineToArgvW(widen(line).c_str(), &count);
    V out;
    for (int i = 0; i < count; ++i)
        out.push_back(narrow(words[i]));
    // The array and the strings it points to are one allocation, so a single call frees both, and
    // only after the words have been copied.
    LocalFree(words);
    return out;
}

// What one start handed CreateProcess.
struct CreateCall {
    bool named = false; // whether lpApplicationName was given
    std::string application;
    std::string commandLine;
    // From here the flags and start values begin as the opposite of what the tests expect, so a
    // value the recorder forgot to fill in shows up as a failure.
    bool inherits = true;
    DWORD creationFlags = ~0u;
    bool ownEnvironment = true;
    bool workingDirectory = true;
    DWORD startFlags = 0;
    WORD showWindow = 0;
    // Kept as plain values to ask later whether the launcher closed them. The record does not own
    // them.
    HANDLE process = nullptr;
    HANDLE thread = nullptr;
};
// Shared because a plain function pointer has no room for a context. A test empties the list
// before a start and then reads what was added.
std::vector<CreateCall> createCalls;
DWORD createError = 0; // the failure the stand-in reports; 0 for success

// Has the signature of CreateProcessA so that startDetachedThrough can call it instead. It copies
// the texts during the call, since the pointers belong to the caller.
BOOL WINAPI recordCreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                                LPSECURITY_ATTRIBUTES, BOOL inherits, DWORD flags,
                                LPVOID environment, LPCSTR directory, LPSTARTUPINFOA si,
                                LPPROCESS_INFORMATION pi) {
    CreateCall call;
    call.named = application != nullptr;
    if (application) call.application = application;
    // Copied before the first character is overwritten below, so the record holds the line as it
    // was passed.
    call.commandLine = commandLine;
    // The system may write into the line: the caller's text must not change.
    if (*commandLine) commandLine[0] = '#';
    call.inherits = inherits;
    call.creationFlags = flags;
    call.ownEnvironment = environment != nullptr;
    call.workingDirectory = directory != nullptr;
    call.startFlags = si->dwFlags;
    call.showWindow = si->wShowWindow;
    // On a reported failure the process information stays untouched, as there are no handles for
    // the caller to close.
    if (createError == 0) {
        // Real handles, so that a test sees them closed.
        pi->hProcess = call.process = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        pi->hThread = call.thread = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    createCalls.push_back(call);
    // Set last, because creating the events changes the thread's last error too.
    SetLastError(createError);
    return createError == 0;
}

// The query fails for a handle that has been closed, and that failure is the answer wanted here.
// The flags it returns are not used.
bool handleOpen(HANDLE h) {
    DWORD info = 0;
    return GetHandleInformation(h, &info) != 0;
}

// CreateProcess is told the program the executable box's path names, so that
// Windows' own search cannot take "Program.exe" or "Program Files\Morvane.exe"
// for it,
// and gets the line exactly as the preview shows it, unquoted. A program then
// splits that line by the system's rules: an unquoted path with blanks comes
// apart into words before the game's own arguments.
TEST(StartDetached, WindowsNamesTheProgramAndPassesTheLineUnquoted) {
    test::TempDir dir;
    const std::string folder = joinPath(joinPath(dir.str(), "Program Files"), "Morvane Game");
    const std::string deep = joinPath(folder, "morvane.exe");
    const std::string plain = joinPath(dir.str(), "game.exe");
    for (const std::string& file : {deep, plain, dir / "Program.exe",
                                    joinPath(joinPath(dir.str(), "Program Files"), "Morvane.exe")})
        test::writeBytes(file, "MZ");
    // A folder named like the path up to a blank is no program.
    std::filesystem::create_directories(dir / "Program");
    const std::string rest = " +set fs_game mymod +exec \"my config.cfg\" +say a\\\"b";
    const std::string missing = joinPath(dir.str(), "missing.exe");
    const std::string quoted = "\"" + deep + "\"";
    const struct {
        const char* name;
        std::string exePath; // the line is this and `rest`
        bool alone;          // the line is the path alone
        std::string program; // empty: none named, the system searches
    } cases[] = {
        {"blanks in the path", deep, false, deep},   {"no blank in the path", plain, false, plain},
        {"program alone", deep, true, deep},         {"no such file", missing, false, ""},
        {"quoted by the player", quoted, false, ""},
    };
    for (const auto& c : cases) {
        createCalls.clear();
        createError = 0;
        const std::string line = c.alone ? c.exePath : c.exePath + rest;
        startDetachedThrough(line, &recordCreateProcess, c.exePath);
        ASSERT_EQ(createCalls.size(), 1u) << c.name;
        const CreateCall& call = createCalls[0];
        EXPECT_EQ(call.named, !c.program.empty()) << c.name;
        EXPECT_EQ(call.application, c.program) << c.name;
        EXPECT_EQ(call.commandLine, line) << c.name;
        EXPECT_FALSE(call.inherits) << c.name;
        EXPECT_EQ(call.creationFlags, 0u) << c.name;
        EXPECT_FALSE(call.ownEnvironment) << c.name;
        EXPECT_FALSE(call.workingDirectory) << c.name;
        EXPECT_TRUE(call.startFlags & STARTF_USESHOWWINDOW) << c.name;
        EXPECT_EQ(call.showWindow, SW_SHOWMINIMIZED) << c.name;
        EXPECT_FALSE(handleOpen(call.process)) << c.name;
        EXPECT_FALSE(handleOpen(call.thread)) << c.name;
    }

    // What the game reads from the line: its own arguments after the words
    // of an unquoted path, the first of them taken as the program.
    const V tail = splitArguments(rest);
    V expected{dir / "Program", "Files\\Morvane", "Game\\morvane.exe"};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(windowsArguments(deep + rest), expected);
    expected = V{plain};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(windowsArguments(plain + rest), expected);

    createCalls.clear();
    createError = ERROR_FILE_NOT_FOUND;
    EXPECT_THROW(startDetachedThrough(plain + rest, &recordCreateProcess), StartError);
    EXPECT_EQ(createCalls.size(), 1u);
    createError = 0;

    // An empty executable box: the system is never asked, as it would take
    // the first option for a program and look for it in the working folder.
    createCalls.clear();
    EXPECT_THROW(startDetachedThrough(rest, &recordCreateProcess, ""), StartError);
    EXPECT_TRUE(createCalls.empty());
}

TEST(WindowsProgramFile, ExeIsAddedToANameWithoutAnExtension) {
    const struct {
        const char* name;
        std::optional<std::string> file;
    } cases[] = {
        {"C:\\Games\\Morvane", "C:\\Games\\Morvane.exe"},
        {"C:\\Games\\Morvane Game\\morvane.exe", "C:\\Games\\Morvane Game\\morvane.exe"},
        {"C:\\Games\\Morvane.txt", "C:\\Games\\Morvane.txt"},
        {"C:\\My.Games\\Morvane", "C:\\My.Games\\Morvane.exe"},
        {"C:/My.Games/Morvane", "C:/My.Games/Morvane.exe"},
        {"C:morvane", "C:morvane.exe"},
        {"morvane", "morvane.exe"},
        // The system would open "Morvane", which has no extension.
        {"C:\\Games\\Morvane.", std::nullopt},
        {"C:\\Games\\Morvane ", std::nullopt},
        {"C:\\Games\\", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowsProgramFile(c.name), c.file) << c.name;
}

// C:\Games\Morvane beside C:\Games\Morvane Game\morvane.exe: a text file or a
// program file without an extension is no program, for the box's path and
// for a prefix alike, as CreateProcess never runs such a name. A Morvane.exe
// there is one, but the box's whole path comes first.
TEST(StartDetached, WindowsNamesTheBoxsProgramWithExeAddedAndNoShorterFile) {
    test::TempDir dir;
    const std::string games = dir / "Games";
    const std::string game = joinPath(joinPath(games, "Morvane Game"), "morvane.exe");
    const std::string withoutExe = joinPath(joinPath(games, "Morvane Game"), "morvane");
    const std::string planted = joinPath(games, "Morvane");
    test::writeBytes(game, "MZ");
    const std::string rest = " +seta a 1";
    const struct {
        const char* what;
        const char* plantedBytes; // of Games\Morvane
        bool plantedExe;          // Games\Morvane.exe too
        std::string line;
        std::string exePath;
        std::string application;
    } cases[] = {
        {"a text file", "text", false, game + rest, game, game},
        {"a program file", "MZ", false, game + rest, game, game},
        {"a text file, the prefix rule alone", "text", false, game + rest, "", game},
        {"a program file, the prefix rule alone", "MZ", false, game + rest, "", game},
        {"the box's path without .exe", "MZ", false, withoutExe + rest, withoutExe, game},
        {"a Morvane.exe too", "MZ", true, game + rest, game, game},
        {"a Morvane.exe, the prefix rule alone", "MZ", true, game + rest, "", planted + ".exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeBytes(planted, c.plantedBytes);
        if (c.plantedExe)
            test::writeBytes(planted + ".exe", "MZ");
        else
            std::filesystem::remove(planted + ".exe");
        createCalls.clear();
        createError = 0;
        startDetachedThrough(c.line, &recordCreateProcess, c.exePath);
        ASSERT_EQ(createCalls.size(), 1u);
        EXPECT_TRUE(createCalls[0].named);
        EXPECT_EQ(createCalls[0].application, c.application);
        EXPECT_EQ(createCalls[0].commandLine, c.line);
    }
}

// A real start: the game gets the whole line as it stands, minimised, and
// splits it as any Windows program does.
TEST(StartDetached, WindowsGameGetsTheLineAsItStandsMinimised) {
    test::TempDir dir;
    const std::string folder = joinPath(joinPath(dir.str(), "Program Files"), "Morvane Game");
    const std::string games[] = {joinPath(folder, "morvane.exe"), joinPath(dir.str(), "game.exe")};
    for (const std::string& game : games)
        test::installGame(game);
    // Another program where Windows' own search would look first: the box's
    // path is named instead.
    test::installGame(dir / "Program.exe");
    const std::string rests[] = {
        " +set fs_game mymod +seta r_fullscreen 1 +vid_restart",
        "  +exec \"my config.cfg\" +say a\\\"b e\\\\\"f g\"",
        "",
    };
    for (const std::string& game : games) {
        for (const std::string& rest : rests) {
            test::GameRecorder recorder;
            const std::string line = game + rest;
            startDetached(line, "", game);
            const auto runs = recorder.wait(1);
            ASSERT_EQ(runs.size(), 1u) << line;
            const test::GameRun& run = runs[0];
            EXPECT_EQ(run.program, game) << line;
            EXPECT_EQ(run.commandLine, line);
            const V split = windowsArguments(line);
            EXPECT_EQ(run.args, V(split.begin() + 1, split.end())) << line;
            EXPECT_TRUE(run.startFlags & STARTF_USESHOWWINDOW) << line;
            EXPECT_EQ(run.showWindow, static_cast<unsigned>(SW_SHOWMINIMIZED)) << line;
            EXPECT_EQ(run.cwd, std::filesystem::current_path().string()) << line;
        }
    }
}
#endif

#ifdef _WIN32
// The same with real programs: another program file named Morvane, without
// an extension, beside the game's folder never runs in its place.
TEST(StartDetached, WindowsGameRunsBesideAProgramNamedAsItsPathUpToABlank) {
    test::TempDir dir;
    const std::string games = dir / "Games";
    const std::string game = joinPath(joinPath(games, "Morvane Game"), "morvane.exe");
    test::installGame(game);
    test::installGame(joinPath(games, "Morvane"));
    for (const std::string& exePath : {game, std::string()}) {
        SCOPED_TRACE(exePath.empty() ? "the prefix rule alone" : "the box's path");
        test::GameRecorder recorder;
        startDetached(game + " +seta a 1", "", exePath);
        const auto runs = recorder.wait(1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].program, game);
    }
}
#endif

} // namespace
} // namespace morvane
