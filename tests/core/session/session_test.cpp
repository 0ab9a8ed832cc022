// The session's rules without any window: the load sequence's order, what
// is kept and what is written, the close sequence, presets and the start,
// through a scripted view.
#include "session/session.h"

#include "fixtures/game_helper.h"
#include "fixtures/test_support.h"
#include "presets/preset_file.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

using test::exists;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The text returned here becomes the first word after "tell " in a recorded event, so the
// expectations further down spell messages as these strings do. The switch has no default label,
// which lets a compiler that checks enum switches point out an enumerator without a case. A value
// that no case handles comes out as "?".
const char* nameOf(SessionMessage m) {
    switch (m) {
    case SessionMessage::CannotRead:
        return "CannotRead";
    case SessionMessage::GamePathNotSet:
        return "GamePathNotSet";
    case SessionMessage::ModsFound:
        return "ModsFound";
    case SessionMessage::BadStart:
        return "BadStart";
    case SessionMessage::BadStartOfWindowsProgram:
        return "BadStartOfWindowsProgram";
    case SessionMessage::InvalidPreset:
        return "InvalidPreset";
    case SessionMessage::InvalidPresetVersion:
        return "InvalidPresetVersion";
    case SessionMessage::PresetNotLoaded:
        return "PresetNotLoaded";
    case SessionMessage::PresetNotSaved:
        return "PresetNotSaved";
    case SessionMessage::NoPreset:
        return "NoPreset";
    case SessionMessage::FavoritesNotDeleted:
        return "FavoritesNotDeleted";
    case SessionMessage::FavoritesDeleted:
        return "FavoritesDeleted";
    }
    return "?";
}

// These short tags are part of the recorded lines, as in "text game=/g/" or "[typed game]". A tag
// changed here has to be changed in the expected event lists too.
const char* nameOf(SessionText t) {
    switch (t) {
    case SessionText::ExePath:
        return "exe";
    case SessionText::GameDirectory:
        return "game";
    case SessionText::Mod:
        return "mod";
    case SessionText::Additional:
        return "additional";
    case SessionText::MaxFps:
        return "maxfps";
    case SessionText::Server:
        return "server";
    case SessionText::Runner:
        return "runner";
    }
    return "?";
}

// Records what the session shows and tells, in order, as one line each, and
// answers its questions from a queue (No when it runs dry).
class ScriptedView : public SessionView {
  public:
    std::vector<std::string> events;
    // The same messages as in events, but with their arguments still apart. Clearing events leaves
    // this list alone, so a test that clears one and then counts notes relies on no message having
    // come earlier.
    std::vector<SessionNote> notes;
    std::deque<bool> answers;
    // Runs while a message is "open", as what happens before it is answered.
    std::function<void(const SessionNote&)> whileTold;
    // Characters per byte as the code page counts them; bytes by default.
    std::function<std::size_t(std::string_view)> measure;
    std::string presetDirectory;
    NameList presets;
    NameList favorites;
    NameList mods;

    // Builds one line from the message, its arguments in brackets and, where the note names a box,
    // that box: a scan that finds nothing in a folder without bytes gives "tell ModsFound [0]
    // [typed game]".
    void tell(const SessionNote& note) override {
        std::string line = std::string("tell ") + nameOf(note.message);
        for (const std::string& a : note.args)
            line += " [" + a + "]";
        if (note.typed) line += std::string(" [typed ") + nameOf(*note.typed) + "]";
        events.push_back(line);
        notes.push_back(note);
        // The hook runs last, once the message is in both lists. A hook that closes the session
        // and then takes the number of events therefore counts the message it was called for.
        if (whileTold) whileTold(note);
    }
    bool ask(SessionQuestion) override {
        // Recorded before the answer is looked up, so that a test can see what had already been
        // done when the question came. The kind of question is not looked at.
        events.push_back("ask Quit");
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::size_t shownLength(std::string_view text) const override {
        return measure ? measure(text) : text.size();
    }
    // The boxes' text the code page cannot spell, as the window holds it.
    std::map<SessionText, Typed> typedText;
    // Answers with what the test put into typedText for the box, or with a default Typed when it
    // put nothing there.
    Typed typed(SessionText f) const override {
        const auto it = typedText.find(f);
        return it == typedText.end() ? Typed{} : it->second;
    }
    void addSeparatorAsTyped(SessionText f) override {
        events.push_back(std::string("separator as typed ") + nameOf(f));
    }
    void showText(SessionText f, const std::string& text) override {
        // The value is cut to 40 characters, so expected lines must cut theirs the same way. With
        // a temporary folder whose path has 40 characters or more, the line is the same with and
        // without the closing separator. Tests that care about the end therefore look at the
        // session's text or the stored file as well.
        events.push_back(std::string("text ") + nameOf(f) + "=" + text.substr(0, 40));
    }
    // Both the box and its state are written as numbers: "check 2=2" is the check with enumerator
    // value 2, shown greyed.
    void showCheck(SessionCheck f, CheckState v) override {
        events.push_back("check " + std::to_string(static_cast<int>(f)) + "=" +
                         std::to_string(checkNumber(v)));
    }
    void showCloseAfterStart(bool close) override {
        events.push_back(std::string("closeif=") + (close ? "1" : "0"));
    }
    void showPresets(const std::string& directory, const NameList& names) override {
        events.push_back("presets " + directory);
        presetDirectory = directory;
        presets = names;
    }
    void showFavorites(NameList entries) override {
        // The size has to be taken before the move below, which may leave the parameter empty. The
        // same order holds in showMods.
        events.push_back("favorites " + std::to_string(entries.size()));
        favorites = std::move(entries);
    }
    void addFavorite(std::optional<std::string_view> entry) override {
        // Uses a line of its own, different from that of showFavorites, so that a test can tell
        // one entry added from a whole list shown again. An entry without bytes is recorded as
        // "(none)" and leaves the list as it was.
        events.push_back("add favorite " + std::string(entry.value_or("(none)")));
        if (entry) favorites.push_back(*entry);
    }
    void showMods(NameList list) override {
        events.push_back("mods " + std::to_string(list.size()));
        mods = std::move(list);
    }

    // Picks the messages out of the events: rfind with position 0 tests whether the line starts
    // with "tell ", and substr(5) drops those five characters. Since it reads events, clearing
    // them also clears what this returns.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("tell ", 0) == 0) out.push_back(e.substr(5));
        return out;
    }
};

// A string rather than a character, so that it can stand first in a concatenation with other
// strings.
std::string sep() {
    return std::string(1, kSeparator);
}

// Builds the bytes of other.set: three quoted values parted by CR LF, with no line end after the
// last. They are the close-after-start flag, the game folder and the preset folder, so
// otherSet("/g/", "/p", false) holds "0", "/g/" and "/p" on three lines. Tests compare files with
// this byte for byte.
std::string otherSet(const std::string& game, const std::string& presets, bool close = true) {
    return std::string("\"") + (close ? "1" : "0") + "\"\r\n\"" + game + "\"\r\n\"" + presets +
           "\"";
}

class SessionTest : public ::testing::Test {
  protected:
    TempDir programDir{"program"};
    ScriptedView view;
    // Declared after the folder and the view, so it is destroyed before them. The session goes on
    // calling the view after it was constructed and needs it for as long as it lives.
    std::unique_ptr<Session> session;

    // Starts a new session over the same files and the same view, as a second run of the program
    // would. An earlier session is destroyed by the assignment, so references to it end here.
    // Events and lists in the view stay, and a test that looks at the second run alone has to
    // clear them first. Without an argument the settings live in the program folder.
    Session& open(const std::string& settingsDir = {}) {
        session = std::make_unique<Session>(
            programDir.str(), settingsDir.empty() ? programDir.str() : settingsDir, view);
        return *session;
    }
    // Reads from the program folder whatever settings folder was given to open, so tests with a
    // separate settings folder read their files directly.
    std::string file(const char* name) const { return readBytes(programDir / name); }
};

// ---- the load sequence ----

TEST_F(SessionTest, LoadReadsFavoritesExePathOtherSetRunnerThenScansQuietly) {
    TempDir game, presets;
    // A subfolder that holds a .pk4 file is what the scan is expected to list as a mod, under the
    // folder's name.
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(presets / "a.lpr", "x");
    writeBytes(programDir / "favorites.lst", "\"srv1\"\r\n\"srv2\"");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    // The game folder is stored without its closing separator here, so that the load has one to
    // add.
    writeBytes(programDir / "other.set", otherSet(game.str(), presets.str()));
#ifndef _WIN32
    writeBytes(programDir / "runner.set", "wine");
#endif
    open().load();
    const std::string defaultPath = joinPath(programDir.str(), "morvane.exe");
    // The order matters as much as the lines. The default path is shown first and then replaced by
    // the stored one, and the favourites and mods are each shown empty before they are filled. The
    // game folder comes twice: as read, and again with the separator the scan adds. No "tell" line
    // stands here, because a scan during the load that finds mods reports nothing.
    std::vector<std::string> expected = {
        "text exe=" + defaultPath.substr(0, 40),
        "favorites 0",
        "favorites 2",
        "text exe=/games/morvane",
        "closeif=1",
        "text game=" + game.str().substr(0, 40),
        "presets " + presets.str(),
#ifndef _WIN32
        "text runner=wine",
#endif
        "mods 0",
        "text game=" + (game.str() + sep()).substr(0, 40),
        "mods 1",
    };
    EXPECT_EQ(view.events, expected);
    EXPECT_EQ(view.mods, NameList{"mymod"});
    EXPECT_EQ(session->text(SessionText::GameDirectory), game.str() + sep());
    // No close has happened yet at this point, so the file can hold the separator only because the
    // load itself stored it.
    EXPECT_EQ(file("other.set"), otherSet(game.str() + sep(), presets.str()))
        << "the scan's closing separator is stored at once";
    EXPECT_TRUE(session->closeAfterStart());
    EXPECT_FALSE(session->ended());
}

TEST_F(SessionTest, FirstStartWritesTheDefaultPathAndGoesNoFurther) {
    // What makes this a first start is that exepath.set is absent. The game folder written here is
    // a marker: it would show up in the box if other.set were read after all.
    writeBytes(programDir / "other.set", otherSet("/games/", ""));
    open().load();
    EXPECT_EQ(file("exepath.set"), joinPath(programDir.str(), "morvane.exe"));
    // With other.set unread there is no stored preset folder, and the program folder takes its
    // place.
    EXPECT_EQ(view.presetDirectory, programDir.str());
    EXPECT_TRUE(view.messages().empty()) << "no scan, no message";
    EXPECT_EQ(session->text(SessionText::GameDirectory), "") << "other.set is not read";
    // other.set was not read, and the first way out writes it.
    session->close();
    // The marker "/games/" is gone: the file now holds what the controls held, which is an empty
    // game folder, the program folder for presets and the close flag off.
    EXPECT_EQ(file("other.set"), otherSet("", programDir.str(), false));
}

#ifndef _WIN32
// A program folder that is not the player's own (one others may write): a
// program another user put there as morvane.exe would be started, so the
// first start takes no game path from it and "Run game!" fails until the
// player names the game; nor does a file named as the options begin, in
// the working folder, ever run.
TEST_F(SessionTest, FirstStartInAFolderNotThePlayersOwnTakesNoGamePath) {
    test::GameRecorder recorder;
    TempDir settings, work;
    test::installGame(programDir / "morvane.exe");
    // These are the permissions of a shared temporary folder, mode 1777: others may create files
    // in it, while the sticky bit keeps them from removing those of another owner.
    std::filesystem::permissions(programDir.path(),
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    // The settings go to a folder of their own, so that the check below for exepath.set looks at a
    // different place than the shared program folder.
    Session& s = open(settings.str());
    s.load();
    EXPECT_EQ(s.text(SessionText::ExePath), "");
    EXPECT_FALSE(exists(settings / "exepath.set")) << "no path to store";
    const std::string line = s.previewLine().value_or("");
    // With no game path the preview starts with the blank that would part the path from the first
    // option. This is asserted because the next line relies on it.
    ASSERT_EQ(line.substr(0, 2), " +");
    // The search starts at 1 to step over that leading blank. For a line " +seta x 1" it finds the
    // blank at 6 and gives " +seta", blank included. Programs are then planted under that name and
    // under the name without its blank, so that neither reading of the line can start one
    // unnoticed.
    const std::string first = line.substr(0, line.find(' ', 1));
    test::installGame(work / first);
    test::installGame(work / first.substr(1));
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    EXPECT_FALSE(s.startGame());
    // The working folder belongs to the whole process, so it is put back before anything else is
    // checked. Otherwise later tests would run inside a temporary folder that is about to be
    // deleted.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(view.messages(), std::vector<std::string>{"BadStart"});
    EXPECT_TRUE(recorder.collect().empty()) << "a planted program ran";
    s.close();
    EXPECT_EQ(readBytes(settings / "exepath.set"), "") << "the way out stores the empty path";
}
#endif

TEST_F(SessionTest, AScriptReadsAsTheLoadDoesButWritesNothing) {
    writeBytes(programDir / "favorites.lst", "\"srv\"");
    // loadSettings is the way in for a script. Unlike load it does not store the default path on a
    // first start.
    open().loadSettings();
    EXPECT_FALSE(exists(programDir / "exepath.set")) << "a first start of a script";
    EXPECT_EQ(view.favorites.size(), 0u) << "the server list plays no part";
    // A full load shows an empty favourites list before it reads the file. Here not even that line
    // may appear.
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "favorites 0"), 0);

    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet("/nowhere/", ""));
    // The view is shared with the first session, so its events must go before the second one is
    // judged.
    view.events.clear();
    open().loadSettings();
    EXPECT_EQ(session->text(SessionText::ExePath), "/games/morvane");
    EXPECT_EQ(session->text(SessionText::GameDirectory), "/nowhere/");
    EXPECT_TRUE(view.messages().empty()) << "no mod scan";
    EXPECT_EQ(file("other.set"), otherSet("/nowhere/", ""));
}

TEST_F(SessionTest, UnreadableFilesAreToldInTheLoadsOrderAndTheLoadGoesOn) {
    // One byte over the cap is the smallest file that is refused for its size.
    writeBytes(programDir / "exepath.set", std::string(kValueFileCap + 1, 'x'));
    writeBytes(programDir / "other.set", std::string(kValueFileCap + 1, 'x'));
    open().load();
    // The messages come in the order the files are read. The third follows from the second:
    // other.set gave no game folder, so the scan has none to look in. The first two carry the
    // file's path and the system's words for the error.
    const std::vector<std::string> expected = {
        "CannotRead [" + programDir / "exepath.set" + "] [" + std::strerror(EFBIG) + "]",
        "CannotRead [" + programDir / "other.set" + "] [" + std::strerror(EFBIG) + "]",
        "GamePathNotSet"};
#ifndef _WIN32
    EXPECT_EQ(view.messages(), expected);
#else
    ASSERT_EQ(view.messages().size(), 3u); // the system's own words for the size
    EXPECT_EQ(view.messages()[2], "GamePathNotSet");
#endif
    EXPECT_EQ(session->text(SessionText::ExePath), "") << "not the default over the player's";
    session->close();
    // The size is enough to tell: a file written back from the empty box would be shorter than the
    // cap.
    EXPECT_EQ(readBytes(programDir / "exepath.set").size(), kValueFileCap + 1) << "kept";
    EXPECT_EQ(readBytes(programDir / "other.set").size(), kValueFileCap + 1) << "kept";
}

// A value longer than its box, as the code page counts it, makes the file one
// that cannot be read; the count of bytes alone does not.
TEST_F(SessionTest, ValuesLongerThanTheirBoxMakeTheFileKept) {
    // Exactly as many bytes as the box takes characters. Whether a value built from it fits then
    // depends on how view.measure counts.
    const std::string wide(kTextBoxLength, '\xc3');
    writeBytes(programDir / "exepath.set", wide);
    // One byte longer than the box already, and the scan adds a closing separator, which makes
    // two. Counted two bytes to a character, it still fits.
    writeBytes(programDir / "other.set", otherSet(sep() + wide, ""));
    // Every two bytes one character: the values fit.
    view.measure = [](std::string_view t) { return t.size() / 2; };
    open().load();
    EXPECT_EQ(session->text(SessionText::ExePath), wide);
    EXPECT_EQ(session->text(SessionText::GameDirectory), sep() + wide + sep());
    EXPECT_TRUE(view.messages().empty());

    // One character a byte: both are one over.
    view.measure = nullptr;
    // The notes are not cleared, yet the indexes below start at 0, because the first load was just
    // shown to have told nothing.
    view.events.clear();
    writeBytes(programDir / "exepath.set", wide + "x");
    writeBytes(programDir / "other.set", otherSet(wide + "xy", ""));
    open().load();
    ASSERT_EQ(view.notes.size(), 3u);
    EXPECT_EQ(view.notes[0].args,
              (std::vector<std::string>{programDir / "exepath.set", std::strerror(EFBIG)}));
    EXPECT_EQ(view.notes[1].args[0], programDir / "other.set");
    // Closing writes the values the session has read. Neither file counts as read, so both must
    // keep their overlong contents.
    session->close();
    EXPECT_EQ(file("exepath.set"), wide + "x");
    EXPECT_EQ(file("other.set"), otherSet(wide + "xy", ""));
}

// ---- the close sequence at any moment of the load ----

struct LoadMoment {
    const char* name;
    // The file that the first message of the load must name.
    const char* unreadable;
    std::function<void(const TempDir& program)> prepare;
    // Whether the session already has a value for exepath.set when that message opens, and so
    // writes the file on the way out. The default path of a first start counts too, although no
    // file was read.
    bool exePathRead;
    // The same for other.set. It is false in the rows where exepath.set is the unreadable file,
    // since the load had not reached other.set by then.
    bool otherSetRead;
};

// Each row makes one file unreadable and leaves the files before it in the load's order readable
// or, on a first start, absent. The flags follow from that order, exepath.set, then other.set,
// then runner.set: a failure at one file means the later ones have not been read.
const LoadMoment kLoadMoments[] = {
    {"ExePathTooLarge", "exepath.set",
     [](const TempDir& d) {
         writeBytes(d / "exepath.set", std::string(kValueFileCap + 1, 'x'));
         writeBytes(d / "other.set", otherSet("/g/", d.str()));
         writeBytes(d / "runner.set", "wine");
     },
     false, false},
    {"ExePathLongerThanItsBox", "exepath.set",
     [](const TempDir& d) {
         writeBytes(d / "exepath.set", std::string(kTextBoxLength + 1, 'x'));
         writeBytes(d / "other.set", otherSet("/g/", d.str()));
     },
     false, false},
    {"OtherSetTooLarge", "other.set",
     [](const TempDir& d) {
         writeBytes(d / "exepath.set", "/games/morvane");
         writeBytes(d / "other.set", std::string(kValueFileCap + 1, 'x'));
         writeBytes(d / "runner.set", "wine");
     },
     true, false},
    {"OtherSetLongerThanItsBox", "other.set",
     [](const TempDir& d) {
         writeBytes(d / "exepath.set", "/games/morvane");
         // The separator and a full box of letters make one character more than the box takes,
         // while the file stays a well-formed other.set.
         writeBytes(d / "other.set", otherSet(sep() + std::string(kTextBoxLength, 'g'), d.str()));
     },
     true, false},
#ifndef _WIN32
    {"RunnerSetAFolder", "runner.set",
     [](const TempDir& d) {
         writeBytes(d / "exepath.set", "/games/morvane");
         writeBytes(d / "other.set", otherSet("/g/", d.str()));
         // A folder in the file's place exists but cannot be read as a file. This makes runner.set
         // the first trouble, after the two files before it were read.
         std::filesystem::create_directory(d / "runner.set");
     },
     true, true},
    {"FirstStartRunnerSetAFolder", "runner.set",
     [](const TempDir& d) {
         // No exepath.set is written, which makes this a first start. The default path then counts
         // as a value the session has, while other.set is present but left unread, hence true and
         // false below.
         writeBytes(d / "other.set", otherSet("/g/", d.str()));
         std::filesystem::create_directory(d / "runner.set");
     },
     true, false},
#endif
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it the struct would
// be printed as raw bytes.
void PrintTo(const LoadMoment& moment, std::ostream* out) {
    *out << moment.name;
}

// The moment, and whether the session is closed there (the window closed, a
// signal) or only asked for its files (the desktop session ending), after
// which the load goes on.
class SessionEndingAtALoadMessage
    : public SessionTest,
      public ::testing::WithParamInterface<std::tuple<LoadMoment, bool>> {};

// The session records what it read before it tells: a way out from inside
// the message writes exactly the files read, and after a close the load goes
// no further.
TEST_P(SessionEndingAtALoadMessage, WritesOnlyWhatTheLoadHasRead) {
    const auto& [moment, closes] = GetParam();
    moment.prepare(programDir);
    // Takes the state of the three files as text, so that whole states can be compared at once.
    // Existence and folder are tested before the content, because a folder in the file's place has
    // no bytes to read.
    const auto snapshot = [&] {
        std::map<std::string, std::string> out;
        for (const char* f : {"exepath.set", "other.set", "runner.set"})
            out[f] = !exists(programDir / f)                         ? "absent"
                     : std::filesystem::is_directory(programDir / f) ? "folder"
                                                                     : file(f);
        return out;
    };
    const auto before = snapshot();
    // What the way out is expected to write. No row of the table gets past runner.set without a
    // message, so that one stays false throughout.
    const std::map<std::string, bool> read = {{"exepath.set", moment.exePathRead},
                                              {"other.set", moment.otherSetRead},
                                              {"runner.set", false}};
    std::map<std::string, std::string> after;
    std::size_t eventsAtClose = 0;
    int told = 0;
    view.whileTold = [&](const SessionNote& note) {
        // The hook acts on the first message alone. When the session is not closed, the load goes
        // on and may tell more, and those messages must not save a second time.
        if (told++ > 0) return;
        ASSERT_EQ(note.message, SessionMessage::CannotRead);
        EXPECT_EQ(note.args.at(0), programDir / moment.unreadable);
        // Files that were read are removed first, so that finding them again proves they were
        // written by the way out. Unread ones stay in place, where a changed content would show
        // that they were overwritten.
        for (const auto& [f, wasRead] : read)
            if (wasRead) std::filesystem::remove(programDir / f);
        if (closes)
            EXPECT_TRUE(session->close());
        else
            session->saveOnTheWayOut();
        // Taken while the message is still open, so that it holds the work of the way out and
        // nothing the load does afterwards.
        after = snapshot();
        eventsAtClose = view.events.size();
    };
    open().load();
    // Three outcomes are possible. A file absent before but counted as read is the first start's,
    // and now holds the default path. One that was there and was read comes back with the same
    // bytes. One that was not read is as it was, whether absent, a folder or a file.
    for (const auto& [f, wasRead] : read) {
        SCOPED_TRACE(f);
        if (wasRead && before.at(f) == "absent")
            EXPECT_EQ(after[f], joinPath(programDir.str(), "morvane.exe"));
        else if (wasRead)
            EXPECT_EQ(after[f], before.at(f)) << "written back";
        else
            EXPECT_EQ(after[f], before.at(f)) << "kept";
    }
    // These checks hold after a close only. When the session was merely asked for its files, the
    // load is expected to continue, so more messages, events and writes are in order.
    if (closes) {
        EXPECT_EQ(told, 1) << "the load goes no further";
        EXPECT_EQ(view.events.size(), eventsAtClose) << "nor shows anything more";
        EXPECT_EQ(snapshot(), after) << "and writes nothing more";
        EXPECT_FALSE(session->close()) << "the close sequence runs once";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionEndingAtALoadMessage,
                         ::testing::Combine(::testing::ValuesIn(kLoadMoments), ::testing::Bool()),
                         [](const auto& info) {
                             // Joins the row's name and the way out, as in
                             // "OtherSetTooLargeClosed". GoogleTest accepts just letters, digits
                             // and underscores here and needs the names to be unique, which also
                             // binds the names in the table.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Closed" : "FilesAsked");
                         });

// ---- what is kept and what is written ----

TEST_F(SessionTest, TheWayOutWritesTheValuesAsTheControlsLastHeldThem) {
    writeBytes(programDir / "exepath.set", "/old");
    writeBytes(programDir / "other.set", otherSet("", ""));
    open().load();
    // The comma and the blank in this path, and the leading blank in the next, are there to show
    // that values are stored byte for byte, neither trimmed nor split.
    session->setText(SessionText::ExePath, "C:\\x, y\\morvane.exe");
    session->setText(SessionText::GameDirectory, " D:\\Games, Morvane\\");
    session->setCloseAfterStart(false);
    view.answers = {false};
    EXPECT_FALSE(session->askToQuit());
    EXPECT_EQ(view.events.back(), "ask Quit");
    EXPECT_EQ(file("exepath.set"), "C:\\x, y\\morvane.exe") << "saved before the question";
    // other.set named no preset folder, so the program folder that the load put in its place is
    // what gets stored.
    EXPECT_EQ(file("other.set"), otherSet(" D:\\Games, Morvane\\", programDir.str(), false));
    EXPECT_FALSE(session->ended());
    view.answers = {true};
    EXPECT_TRUE(session->askToQuit());
}

// A box that holds text the code page cannot spell holds no bytes: the file
// it would go to keeps what it held.
TEST_F(SessionTest, TextWithoutBytesIsNeverWritten) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet("/g/", ""));
    open().load();
    // Read after the load rather than taken from the strings written above, because a load may
    // itself rewrite other.set, for instance to fill in the closing separator.
    const std::string exe = file("exepath.set");
    const std::string other = file("other.set");
    // nullopt stands for a box whose text has no bytes, which is different from an empty box: an
    // empty text would be written to the file.
    session->setText(SessionText::ExePath, std::nullopt);
    session->setText(SessionText::GameDirectory, std::nullopt);
    view.events.clear();
    EXPECT_FALSE(session->startGame());
    EXPECT_EQ(view.messages(), std::vector<std::string>{"BadStart"});
    // Rather than leaving a gap where the value belongs, the preview, the preset text and the
    // launch options are each missing as a whole.
    EXPECT_EQ(session->previewLine(), std::nullopt);
    EXPECT_EQ(session->presetText(), std::nullopt);
    EXPECT_EQ(session->launchOptions(), std::nullopt);
    session->close();
    EXPECT_EQ(file("exepath.set"), exe);
    EXPECT_EQ(file("other.set"), other);
}

#ifndef _WIN32
TEST_F(SessionTest, RunnerSetIsWrittenOnlyWhenFoundOrSet) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    open().load();
    session->close();
    EXPECT_FALSE(exists(programDir / "runner.set")) << "no runner writes none";

    open().load();
    session->setText(SessionText::Runner, "wine");
    session->close();
    EXPECT_EQ(file("runner.set"), "wine");

    // The third session differs from the first in that it finds the file. An emptied runner
    // therefore has to be stored, or the old "wine" would be back at the next start.
    open().load();
    EXPECT_EQ(session->text(SessionText::Runner), "wine");
    session->setText(SessionText::Runner, "");
    session->close();
    EXPECT_EQ(file("runner.set"), "") << "found at start: cleared, it is written empty";
}
#endif

TEST_F(SessionTest, AFallbackFolderIsReadUntilTheSettingsFolderHasItsOwn) {
    TempDir fallback, settings;
    writeBytes(fallback / "exepath.set", "/shared/morvane");
    writeBytes(fallback / "favorites.lst", "\"shared\"");
    // The test does not create the folder "own". It comes into being when the session first stores
    // something there.
    Session& s = open(settings / "own");
    // The fallback has to be named before the load, which is when the files are looked for.
    s.setReadFallback(fallback.str());
    s.load();
    EXPECT_EQ(s.text(SessionText::ExePath), "/shared/morvane");
    EXPECT_EQ(view.favorites, NameList{"shared"});
    s.setText(SessionText::Server, "mine");
    s.saveFavorite();
    EXPECT_EQ(readBytes(settings / "own/favorites.lst"), "\"shared\"\r\n\"mine\"")
        << "the own list starts from the one read";
    s.clearFavoriteList();
    EXPECT_EQ(view.messages().back(), "FavoritesDeleted");
    // The file stays, with nothing in it. As the fallback is read while the settings folder has no
    // file of its own, an absent list would bring the shared entries back.
    EXPECT_EQ(readBytes(settings / "own/favorites.lst"), "") << "an empty list of its own";
    s.close();
    EXPECT_EQ(readBytes(settings / "own/exepath.set"), "/shared/morvane");
    // Reading from the fallback never turns into writing to it: the close above stored the path in
    // the settings folder.
    EXPECT_EQ(readBytes(fallback / "exepath.set"), "/shared/morvane");
}

TEST_F(SessionTest, ASavedFavoriteJoinsTheListWithoutAReadAndEmptiesTheBox) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "favorites.lst", "\"one\"");
    open().load();
    session->setText(SessionText::Server, "two");
    view.events.clear();
    session->saveFavorite();
    // The single event shows that the entry was appended to the shown list. A list read again
    // would have given a "favorites" line instead.
    EXPECT_EQ(view.events, std::vector<std::string>{"add favorite two"});
    EXPECT_EQ(session->text(SessionText::Server), "");
    EXPECT_EQ(file("favorites.lst"), "\"one\"\r\n\"two\"");

    // Changed behind the list's back: read again whole.
    writeBytes(programDir / "favorites.lst", "\"other\"");
    session->setText(SessionText::Server, "three");
    session->saveFavorite();
    // "one" and "two" are gone because the file no longer holds them. Appending to the shown list
    // would have kept entries that are not on the disk.
    EXPECT_EQ(view.favorites, (NameList{"other", "three"}));
}

// ---- presets ----

std::string preset(const std::vector<std::string>& values) {
    // Writes the two header lines and then the values in the order given, each quoted, with no
    // line end after the last. The number of values is not checked, so a test can also build a
    // preset that stops early.
    std::string text = "\"Morvane Launcher Profile\"\r\n\"1.0\"";
    for (const std::string& v : values)
        text += "\r\n\"" + v + "\"";
    return text;
}

TEST_F(SessionTest, APresetIsAppliedValueByValueAndKeepsWhatCameBeforeAFailure) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    // In the file's order these are the mod, the console check, fullscreen, the additional
    // options, the cheats check, one more check, the frame limit's check, its number and the
    // server. A check is stored as 0 for unticked, 1 for ticked and 2 for greyed.
    writeBytes(programDir / "good.lpr",
               preset({"mymod", "1", "0", "+set a", "2", "0", "1", "120", "srv"}));
    // The fourth value is one character over its box. The three before it are new and should be
    // applied, and the one after it should not be reached, so the cheats check keeps the greyed
    // state that the first preset gave it.
    writeBytes(programDir / "cut.lpr",
               preset({"other", "0", "1", std::string(kTextBoxLength + 1, 'a'), "1"}));
    writeBytes(programDir / "header.lpr", "\"Another\"\r\n\"1.0\"");
    writeBytes(programDir / "version.lpr", "\"Morvane Launcher Profile\"\r\n\"2.0\"");
    open().load();
    EXPECT_TRUE(session->loadNamedPreset("good"));
    std::optional<LaunchOptions> o = session->launchOptions();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mod, "mymod");
    EXPECT_EQ(o->enableConsole, CheckState::Ticked);
    EXPECT_EQ(o->fullscreen, CheckState::Unticked);
    EXPECT_EQ(o->additional, "+set a");
    EXPECT_EQ(o->enableCheats, CheckState::Greyed);
    EXPECT_EQ(o->setMaxFps, CheckState::Ticked);
    EXPECT_EQ(o->maxFps, "120");
    EXPECT_EQ(o->server, "srv");
    EXPECT_NE(std::find(view.events.begin(), view.events.end(), "check 2=2"), view.events.end())
        << "the greyed box is shown";

    view.events.clear();
    EXPECT_FALSE(session->loadNamedPreset("cut.lpr"));
    o = session->launchOptions();
    EXPECT_EQ(o->mod, "other");
    EXPECT_EQ(o->fullscreen, CheckState::Ticked);
    EXPECT_EQ(o->additional, "+set a") << "refused whole, never cut";
    EXPECT_EQ(o->enableCheats, CheckState::Greyed) << "after the failure, not applied";
    EXPECT_EQ(view.messages(), std::vector<std::string>{"PresetNotLoaded"});

    view.events.clear();
    EXPECT_FALSE(session->loadNamedPreset("header"));
    // A full path works as well as a bare name. This file has the right first line, so it fails at
    // the version rather than at the header.
    EXPECT_FALSE(session->loadNamedPreset(programDir / "version.lpr"));
    EXPECT_FALSE(session->loadNamedPreset("missing"));
    EXPECT_FALSE(session->loadNamedPreset(""));
    // One message for each of the four calls above, in their order. A preset that was not found is
    // told with the name as it was asked for, even an empty one, and the folder it was looked for
    // in.
    EXPECT_EQ(view.messages(),
              (std::vector<std::string>{"InvalidPreset", "InvalidPresetVersion",
                                        "NoPreset [missing] [" + programDir.str() + "]",
                                        "NoPreset [] [" + programDir.str() + "]"}));
}

// A name without its extension finds the preset whose ".lpr" is in any
// case, as the list shows it; ".lpr" as saves write it first.
TEST_F(SessionTest, ANameWithoutItsExtensionFindsItInAnyCase) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "B.LPR", preset({"upper", "1", "0", "", "0", "0", "0", "60", ""}));
    writeBytes(programDir / "c.Lpr", preset({"mixed", "1", "0", "", "0", "0", "0", "60", ""}));
    writeBytes(programDir / "d.lpr.bak", preset({"bak", "1", "0", "", "0", "0", "0", "60", ""}));
    open().load();
    // The name itself is matched with its case, so "b" does not find "B.LPR". The free case
    // applies to an extension that was left out: "B.lpr" spells one out and must then match
    // exactly. "d" finds nothing, because ".lpr.bak" is not the extension, while the full name
    // "d.lpr.bak" does.
    const struct {
        const char* name;
        const char* mod; // nothing: "No preset"
    } cases[] = {
        {"B", "upper"}, {"B.LPR", "upper"}, {"c", "mixed"},     {"d.lpr.bak", "bak"},
        {"d", nullptr}, {"b", nullptr},     {"B.lpr", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every case, so that a mod left by the previous one cannot pass for a preset
        // that was loaded or left alone.
        session->setText(SessionText::Mod, "before");
        view.events.clear();
        EXPECT_EQ(session->loadNamedPreset(c.name), c.mod != nullptr);
        EXPECT_EQ(session->text(SessionText::Mod), c.mod ? c.mod : "before");
        EXPECT_EQ(view.messages().size(), c.mod ? 0u : 1u);
    }
    // Both spellings, as Linux holds them apart, find the one saves write (on
    // Windows the same file under its first name).
    writeBytes(programDir / "B.lpr", preset({"lower", "1", "0", "", "0", "0", "0", "60", ""}));
    // The file was written behind the session's back. Names are looked up in the list the session
    // keeps, so the folder has to be listed again before the new file can be found.
    session->refreshPresets();
    EXPECT_TRUE(session->loadNamedPreset("B"));
    EXPECT_EQ(session->text(SessionText::Mod), "lower");
}

TEST_F(SessionTest, ASavedPresetReadsBackAsTheValuesItWasSavedFrom) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    open().load();
    session->setText(SessionText::Mod, "m");
    session->setCheck(SessionCheck::EnableConsole, CheckState::Ticked);
    session->setText(SessionText::Server, "s");
    const std::optional<std::string> text = session->presetText();
    view.events.clear();
    EXPECT_TRUE(session->savePreset(std::string("mine")));
    EXPECT_EQ(file("mine.lpr"), *text);
    // A colon cannot stand in a Windows file name, and the name is refused on every platform this
    // test runs on. The call after it has a name without bytes.
    EXPECT_FALSE(session->savePreset(std::string("bad:name")));
    EXPECT_FALSE(session->savePreset(std::nullopt));
    // A value without bytes: the file cannot hold it.
    session->setText(SessionText::Additional, std::nullopt);
    EXPECT_FALSE(session->savePreset(std::string("other")));
    session->setText(SessionText::Additional, "");
    // One message for each of the three refused saves, and none for the save that went through,
    // since the events were cleared just before it.
    EXPECT_EQ(view.messages(), std::vector<std::string>(3, "PresetNotSaved"));
    EXPECT_FALSE(exists(programDir / "other.lpr"));

    session->setText(SessionText::Mod, "changed");
    ASSERT_TRUE(session->openPresetDirectory(programDir.str()));
    EXPECT_TRUE(session->loadNamedPreset("mine"));
    EXPECT_EQ(session->text(SessionText::Mod), "m");
}

// The session keeps the preset list it shows, and a save lists the folder
// again: a name is looked up in the session's list, whatever the view keeps.
TEST_F(SessionTest, TheSessionKeepsThePresetListItShows) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    open().load();
    session->setText(SessionText::Mod, "m");
    EXPECT_TRUE(session->savePreset(std::string("mine")));
    EXPECT_EQ(view.presets, NameList{"mine.lpr"}) << "saved, then listed";
    // Emptying the view's copy shows that the lookup below does not ask the view for its list.
    view.presets = {};
    session->setText(SessionText::Mod, "changed");
    EXPECT_TRUE(session->loadNamedPreset("mine"));
    EXPECT_EQ(session->text(SessionText::Mod), "m");
}

// ---- the start ----

TEST_F(SessionTest, TheStartWritesTheExePathAndTheFailureSaysSo) {
    test::GameRecorder recorder;
    // The folder's name has a blank in it, so the start also has to keep the path in one piece.
    const std::string game =
        programDir / (std::string("Game Folder") + sep() + "morvane" + test::kProgramSuffix);
    test::installGame(game);
    writeBytes(programDir / "exepath.set", "/old");
    open().load();
    session->setText(SessionText::ExePath, game);
    session->setText(SessionText::Mod, "mymod");
    EXPECT_EQ(session->previewLine()->substr(0, game.size()), game);
    view.events.clear();
    EXPECT_TRUE(session->startGame());
    EXPECT_EQ(file("exepath.set"), game);
    // The game runs as a separate process, so the recorder waits for one run to report before its
    // arguments are looked at.
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(std::find(runs[0].args.begin(), runs[0].args.end(), "mymod"), runs[0].args.end());

    const std::string missing = programDir / "no game here";
    session->setText(SessionText::ExePath, missing);
    EXPECT_FALSE(session->startGame());
    // The events were not cleared after the successful start, so this single message also shows
    // that the first start told nothing.
    EXPECT_EQ(view.messages(), std::vector<std::string>{"BadStart"});
    EXPECT_EQ(file("exepath.set"), missing) << "written before the start";
}

// The game in "My Games" of a folder all may write, beside programs of
// another user's named as its path up to the blank ("My", and on Windows
// "My.exe" too): the preview shows the box's whole path and the start runs it.
TEST_F(SessionTest, TheStartRunsTheBoxsWholePathNotAProgramWhereItHasABlank) {
    test::GameRecorder recorder;
    TempDir shared;
    const std::string game =
        shared / (std::string("My Games") + sep() + "morvane" + test::kProgramSuffix);
    test::installGame(game);
    for (const char* planted : {"My", "My.exe"})
        test::installGame(shared / planted);
#ifndef _WIN32
    ASSERT_EQ(::chmod(shared.str().c_str(), 01777), 0);
#endif
    // There is no exepath.set here, so the load fills in the default path, which the next line
    // replaces.
    open().load();
    session->setText(SessionText::ExePath, game);
    session->setText(SessionText::Mod, "mymod");
    // The mod is the one value set by hand. The remaining options come from the checks as a new
    // session holds them.
    EXPECT_EQ(session->previewLine(), game + " +set fs_game mymod +seta r_fullscreen 1 "
                                             "+vid_restart +seta net_allowCheats 1 +seta "
                                             "g_skipIntro 1");
    EXPECT_TRUE(session->startGame());
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
#ifdef _WIN32
    // The platforms look at different ends of the same rule: here the program that ran, in the
    // other branch its arguments. A path split at its blank would start "My" and pass it the rest
    // of the path as the first argument.
    EXPECT_EQ(runs[0].program, game);
#else
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{"+set", "fs_game", "mymod", "+seta", "r_fullscreen", "1",
                                        "+vid_restart", "+seta", "net_allowCheats", "1", "+seta",
                                        "g_skipIntro", "1"}));
#endif
}

// The load may leave its listing for later: its message still comes with the
// load, and the list is that of the folder the load found.
TEST_F(SessionTest, AListingLeftForLaterListsTheFolderTheLoadFound) {
    TempDir game, other;
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(other / "othermod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet(game.str(), ""));
    open().load(ModListing::Later);
    EXPECT_TRUE(session->loadScanPending());
    EXPECT_EQ(view.events.back(), "text game=" + (game.str() + sep()).substr(0, 40))
        << "the closing separator comes with the load";
    // Twelve characters are compared because the preset folder was given empty and may be stored
    // filled in. They cover the flag in its quotes (3), the line end (2), the opening quote (1)
    // and the first six characters of the game folder.
    EXPECT_EQ(file("other.set").substr(0, 12), otherSet(game.str() + sep(), "").substr(0, 12));
    // Changes the box between the load and its late listing. The result must still be "mymod",
    // from the folder the load found, and not "othermod".
    session->setText(SessionText::GameDirectory, other.str());
    EXPECT_TRUE(session->finishLoadScan());
    EXPECT_EQ(view.mods, NameList{"mymod"});
    EXPECT_FALSE(session->finishLoadScan()) << "once";
    EXPECT_TRUE(view.messages().empty());

    // A scan of the player's own replaces it.
    open().load(ModListing::Later);
    session->setText(SessionText::GameDirectory, other.str() + sep());
    // This scan reads the folder in the box at this moment and drops the listing still pending,
    // which would otherwise put the older folder's mods over the newer list.
    session->scanMods(false);
    EXPECT_FALSE(session->loadScanPending());
    EXPECT_EQ(view.mods, NameList{"othermod"});

    // No folder: the message comes with the load and nothing is left.
    writeBytes(programDir / "other.set", otherSet("", ""));
    view.events.clear();
    open().load(ModListing::Later);
    EXPECT_EQ(view.messages(), std::vector<std::string>{"GamePathNotSet"});
    EXPECT_FALSE(session->loadScanPending());
}

// The listing left for later brings the list and nothing else: a mod set
// before it stays, and is the one the game would get.
TEST_F(SessionTest, AListingLeftForLaterKeepsTheModSetBeforeIt) {
    TempDir game;
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet(game.str(), ""));
    open().load(ModListing::Later);
    session->setText(SessionText::Mod, "mine");
    view.events.clear();
    EXPECT_TRUE(session->finishLoadScan());
    // There is no "text mod=" line here, although a scan by the player does show one: that scan
    // empties the mod box, and a late listing must not.
    EXPECT_EQ(view.events, std::vector<std::string>{"mods 1"});
    EXPECT_EQ(session->text(SessionText::Mod), "mine");
    // The blanks around the option make the search match "mine" as a whole value and not as the
    // start of a longer name.
    EXPECT_NE(session->previewLine().value_or("").find(" +set fs_game mine "), std::string::npos);
}

// A game folder the code page cannot spell: the scan finds nothing there and
// says so with the folder as the box holds it, which takes its closing
// separator by the same rule as any other; other.set keeps what it held.
TEST_F(SessionTest, AScanOfAFolderWithoutBytesFindsNothingAndNamesItAsTyped) {
    // The typed pair is the length of the box's text and whether it already ends in a separator.
    // One is added when it is missing and there is room: at kTextBoxLength - 1 characters it just
    // fits, and at kTextBoxLength it does not.
    const struct {
        const char* name;
        SessionView::Typed typed;
        bool takesSeparator;
    } rows[] = {
        {"short", {12, false}, true},
        {"one short of a full box", {kTextBoxLength - 1, false}, true},
        {"a full box", {kTextBoxLength, false}, false},
        {"closed already", {12, true}, false},
    };
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet("/games/", ""));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        open().load();
        // Taken after the load, so that what the load may have stored is not mistaken for a write
        // by the scan.
        const std::string stored = file("other.set");
        session->setText(SessionText::Mod, "typed mod");
        session->setText(SessionText::GameDirectory, std::nullopt);
        view.typedText[SessionText::GameDirectory] = row.typed;
        view.events.clear();
        session->scanMods(false);
        // The mod box and the list are emptied before the scan reports. The separator has to come
        // before the message, because the message names the folder as the box then holds it.
        std::vector<std::string> expected = {"text mod=", "mods 0"};
        if (row.takesSeparator) expected.push_back("separator as typed game");
        expected.push_back("tell ModsFound [0] [typed game]");
        EXPECT_EQ(view.events, expected);
        EXPECT_EQ(session->text(SessionText::Mod), "");
        EXPECT_EQ(session->text(SessionText::GameDirectory), std::nullopt);
        EXPECT_EQ(file("other.set"), stored);
    }
}

// ---- the read-ahead ----

class CountingReadAhead : public SessionReadAhead {
  public:
    std::string presetDir, gameDir;
    int asked = 0;
    FavoritesSnapshot favorites() override {
        // Counts requests for lists, whether or not one is given. A test keeps the number and
        // compares it after a later scan to show that the read-ahead was not asked again.
        ++asked;
        FavoritesSnapshot s;
        s.entries = NameList{"ahead"};
        return s;
    }
    std::optional<NameList> presets(const std::string& directory) override {
        ++asked;
        // A list belongs to one folder. For another folder there is no answer, and the session has
        // to read the disk itself.
        if (directory != presetDir) return std::nullopt;
        return NameList{"ahead.lpr"};
    }
    std::optional<NameList> mods(const std::string& gameDirectory) override {
        ++asked;
        if (gameDirectory != gameDir) return std::nullopt;
        return NameList{"aheadmod"};
    }
    void startMods() override { started = true; }
    // Replaces whatever call was set before, so an empty function takes it back. Tests look at
    // onRead to see whether a call is still waiting.
    void whenModsRead(std::function<void()> done) override { onRead = std::move(done); }
    bool started = false;
    std::function<void()> onRead;
};

TEST_F(SessionTest, TheReadAheadIsTakenForTheSameFoldersAndNotAfterAMessage) {
    TempDir presets, game;
    writeBytes(presets / "disk.lpr", "x");
    writeBytes(game / "diskmod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet(game.str(), presets.str()));
    CountingReadAhead ahead;
    ahead.presetDir = presets.str();
    // With the closing separator, although other.set has none: the load adds it before it asks for
    // the mods, and the folders are compared as plain strings.
    ahead.gameDir = game.str() + sep();
    Session& s = open();
    // Set before the load, which is the step that asks for the lists.
    s.setReadAhead(&ahead);
    s.load();
    EXPECT_EQ(view.favorites, NameList{"ahead"});
    EXPECT_EQ(view.presets, NameList{"ahead.lpr"});
    EXPECT_EQ(view.mods, NameList{"aheadmod"});

    // After a message the folders may have changed: the lists are read afresh.
    writeBytes(programDir / "runner.set", "");
    // An exepath.set over the cap makes the load open a message before it gets to the preset and
    // mod lists.
    writeBytes(programDir / "exepath.set", std::string(kValueFileCap + 1, 'x'));
    Session& again = open();
    again.setReadAhead(&ahead);
    again.load();
    EXPECT_EQ(view.presets, NameList{"disk.lpr"});
    EXPECT_EQ(view.mods, NameList{"diskmod"});
    // The number is taken after the load and compared after a scan of the player's, which must
    // leave it as it is.
    const int asked = ahead.asked;
    again.scanMods(false);
    EXPECT_EQ(ahead.asked, asked) << "used by the load only";
}

// A listing left for after the first show takes the read-ahead's mods, and
// nothing else: a favourite saved before it reads the file as it is then.
TEST_F(SessionTest, ALateListingTakesOnlyTheModsReadAhead) {
    TempDir game;
    writeBytes(game / "diskmod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet(game.str(), ""));
    writeBytes(programDir / "favorites.lst", "\"disk1\"\r\n\"disk2\"");
    CountingReadAhead ahead;
    ahead.gameDir = game.str() + sep();
    Session& s = open();
    s.setReadAhead(&ahead);
    s.load(ModListing::Later);
    EXPECT_EQ(view.favorites, NameList{"ahead"});
    // The file changed behind the list's back, so the save reads it whole.
    writeBytes(programDir / "favorites.lst", "\"disk1\"\r\n\"disk2\"\r\n\"disk3\"");
    s.setText(SessionText::Server, "mine");
    s.saveFavorite();
    // "ahead" is gone and "disk3" is there, so the list came from the file as it stood at the save
    // and not from the snapshot taken for the load.
    EXPECT_EQ(view.favorites, (NameList{"disk1", "disk2", "disk3", "mine"}));
    EXPECT_TRUE(s.finishLoadScan());
    EXPECT_EQ(view.mods, NameList{"aheadmod"});
    const int asked = ahead.asked;
    s.scanMods(false);
    // The read-ahead would still answer "aheadmod" for this folder, so "diskmod" shows that the
    // player's scan went to the disk.
    EXPECT_EQ(view.mods, NameList{"diskmod"});
    EXPECT_EQ(ahead.asked, asked) << "used by the load only";
}

// The two ends of a listing left for later: its own listing, or a scan of
// the player's that replaces it.
struct LateListingEnd {
    const char* name;
    // True when the player's scan ends the wait, false when the pending listing is finished.
    bool ownScan;
    // The mods expected in the view. They also tell the source, since the read-ahead and the disk
    // give different names.
    NameList mods;
};

void PrintTo(const LateListingEnd& end, std::ostream* out) {
    *out << end.name;
}

class SessionEndingALateListing : public SessionTest,
                                  public ::testing::WithParamInterface<LateListingEnd> {};

// Either way the read-ahead forgets the call it was to make when read, so
// that it never calls into a window that has gone on without it.
TEST_P(SessionEndingALateListing, TheReadAheadCallsNothingMore) {
    TempDir game;
    writeBytes(game / "diskmod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", otherSet(game.str(), ""));
    CountingReadAhead ahead;
    ahead.gameDir = game.str() + sep();
    Session& s = open();
    s.setReadAhead(&ahead);
    s.load(ModListing::Later);
    int called = 0;
    // Asks to be called once the mods are read. The session passes this on: it starts the reading
    // and leaves a call with the read-ahead, which the next two checks confirm.
    s.whenLoadScanReady([&called] { ++called; });
    EXPECT_TRUE(ahead.started);
    ASSERT_TRUE(ahead.onRead);
    if (GetParam().ownScan)
        s.scanMods(false);
    else
        EXPECT_TRUE(s.finishLoadScan());
    // Both ends must take the call back from the read-ahead. One left there could run later, when
    // the listing it announces is no longer wanted.
    EXPECT_FALSE(ahead.onRead);
    EXPECT_FALSE(s.loadScanPending());
    EXPECT_FALSE(s.finishLoadScan());
    EXPECT_EQ(view.mods, GetParam().mods);
    // The read-ahead here does not run its call by itself, so a count of 0 means that ending the
    // listing did not call the function either.
    EXPECT_EQ(called, 0);
}

// The late listing may use what was read ahead, while a scan by the player reads the disk, hence
// the two different lists.
const LateListingEnd kLateListingEnds[] = {
    {"ItsOwnListing", false, NameList{"aheadmod"}},
    {"AScanOfThePlayers", true, NameList{"diskmod"}},
};

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndingALateListing, ::testing::ValuesIn(kLateListingEnds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane
