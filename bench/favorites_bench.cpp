// "Save to favorites" with 100,000 favourites: the button clicked in a main
// window loaded from its program folder (the address typed first, untimed),
// which appends the address to favorites.lst and adds it to the list, against
// the floor: the same file work done directly on a copy of the same file, in
// C++ on the same thread, as the launcher's append does it (the folder's lock
// file taken, the file read whole, the old bytes and the new line written to
// a new temporary, fsync, renamed over the file, the folder fsynced) and
// nothing else. Both run in turns, the one that goes first alternating, after
// one unmeasured run each; both files must come out the same. Then the
// launcher's own append (appendFavorite, no window) against the same floor,
// which tells the file work apart from the window's. Each round
// takes a few milliseconds, most of them in fsync, which moves with whatever
// else writes to the disk: four times as many rounds as asked.
//
// Usage: favorites_bench [RUNS]   (sets QT_QPA_PLATFORM=offscreen unless given)
#include "bench_support.h"
#include "favorites/favorites_file.h"
#include "fixtures.h"
#include "fixtures/scripted_prompts.h"
#include "forms/fonts.h"
#include "main/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

constexpr int kFavourites = 100000;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(int fd, std::string_view bytes, const char* what) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) fail(std::string("cannot write ") + what);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The floor: what appending one favourite needs, with the launcher's locking
// and durability. Left out, as work the launcher adds for its own reasons:
// the walk to the folder one openat at a time with the owner and mode of each
// folder and of the file judged, the check that the file may be written, the
// digests of what was read and written, the temporary's random name, and the
// list taking the new entry.
void appendDirectly(const std::string& dir, const std::string& server) {
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) fail("cannot open " + dir);
    // Another launcher's append between the read and the rename would be
    // lost: the lock file is held throughout, made anew if its holder
    // deleted it meanwhile.
    int lock = -1;
    for (;;) {
        lock = ::openat(folder, ".settings.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock < 0 || ::flock(lock, LOCK_EX) != 0) fail("cannot lock " + dir);
        struct stat held {};
        struct stat there {};
        if (::fstat(lock, &held) == 0 &&
            ::fstatat(folder, ".settings.lock", &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            break;
        ::close(lock);
    }

    int fd = ::openat(folder, "favorites.lst", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) fail("cannot open favorites.lst");
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat favorites.lst");
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n <= 0) fail("cannot read favorites.lst");
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const std::string line = (text.empty() ? "\"" : "\r\n\"") + server + "\"";

    const char* tmp = ".favorites.lst~floor.saving";
    fd = ::openat(folder, tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail("cannot create the temporary");
    // The old bytes and the new line as they are, never copied together.
    writeAll(fd, text, tmp);
    writeAll(fd, line, tmp);
    if (::fchmod(fd, st.st_mode & 07777) != 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
        fail("cannot write the temporary");
    if (::renameat(folder, tmp, folder, "favorites.lst") != 0) fail("cannot rename");
    ::fsync(folder);

    ::unlinkat(folder, ".settings.lock", 0);
    ::close(lock);
    ::close(folder);
}

template <typename W> W* child(QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    if (!w) fail(std::string("no control ") + name);
    return w;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
    const int runs = runsFrom(argc > 1 ? argv[1] : nullptr, 11);
    try {
        TempDir work("morvane-favourites");
        const fs::path programDir = work.path() / "launcher";
        const fs::path floorDir = work.path() / "floor";
        const fs::path coreDir = work.path() / "core";
        const fs::path coreFloorDir = work.path() / "core floor";
        const fs::path game = work.path() / "game";
        for (const fs::path& dir : {programDir, floorDir, coreDir, coreFloorDir})
            fs::create_directories(dir);
        makeGameDirectory(game, 0);
        writeBytes(programDir / "exepath.set", (game / "morvane.exe").string());
        writeBytes(programDir / "other.set",
                   quotedText({"0", game.string() + "/", programDir.string()}));
        const std::string favourites = favouritesText(kFavourites);
        writeBytes(programDir / "favorites.lst", favourites);
        for (const fs::path& dir : {floorDir, coreDir, coreFloorDir})
            writeBytes(dir / "favorites.lst", favourites);

        morvane::test::ScriptedPrompts prompts;
        morvane::Session session(programDir.string(), programDir.string());
        morvane::MainWindow window(session, prompts);
        window.setProgramEnd([] {});
        window.load();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) fail("the window was not shown");
        auto* combo = child<QComboBox>(window, "Combo2");
        auto* save = child<QAbstractButton>(window, "Command9");
        if (!prompts.calls.empty() || combo->count() != kFavourites)
            fail("the window did not load the favourites quietly");

        // Each side appends the same addresses in the same order.
        int added = 0, floorAdded = 0;
        const std::string floorFile = (floorDir / "favorites.lst").string();
        std::vector<double> launcher, floor;
        inTurns(
            runs * 4, launcher, floor,
            [&] {
                const QString server = QString::fromStdString(favouriteServer(kFavourites + added));
                combo->setFocus();
                QTest::keyClicks(combo->lineEdit(), server);
                if (combo->currentText() != server) fail("the address was not typed");
                const int before = combo->count();
                const auto start = Clock::now();
                QTest::mouseClick(save, Qt::LeftButton);
                const double ms = msBetween(start, Clock::now());
                if (combo->count() != before + 1 || combo->itemText(before) != server ||
                    !prompts.calls.empty())
                    fail("Save to favorites did not add the address");
                ++added;
                return ms;
            },
            [&] {
                const std::string server = favouriteServer(kFavourites + floorAdded);
                const auto start = Clock::now();
                appendDirectly(floorDir.string(), server);
                const double ms = msBetween(start, Clock::now());
                ++floorAdded;
                return ms;
            });
        if (readWhole(programDir / "favorites.lst") != readWhole(floorFile))
            fail("the launcher and the floor wrote different files");

        int coreAdded = 0, coreFloorAdded = 0;
        std::vector<double> core, coreFloor;
        inTurns(
            runs * 4, core, coreFloor,
            [&] {
                const std::string server = favouriteServer(kFavourites + coreAdded++);
                const auto start = Clock::now();
                morvane::appendFavorite(coreDir.string(), server);
                return msBetween(start, Clock::now());
            },
            [&] {
                const std::string server = favouriteServer(kFavourites + coreFloorAdded++);
                const auto start = Clock::now();
                appendDirectly(coreFloorDir.string(), server);
                return msBetween(start, Clock::now());
            });
        if (readWhole(coreDir / "favorites.lst") != readWhole(coreFloorDir / "favorites.lst"))
            fail("appendFavorite and the floor wrote different files");

        std::printf("Save to favorites with %d favourites (the list takes the new entry)\n",
                    kFavourites);
        printComparison("launcher Command9 click", launcher, "lock, read, append, save (floor)",
                        floor, "launcher / floor", 0);
        printComparison("appendFavorite alone, no window", core, "lock, read, append, save (floor)",
                        coreFloor, "appendFavorite / floor", 0);
        std::printf("\n");
        addSummaryRow("Save to favorites, 100,000 favourites", "lock, read, append, fsync, rename",
                      launcher, floor);
        addSummaryRow("appendFavorite alone, 100,000 favourites",
                      "lock, read, append, fsync, rename", core, coreFloor);
        window.hide();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "favorites_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
