// "Save to favorites" with 100,000 favourites: the button clicked in a main
// window loaded from its program folder (the address typed first, untimed),
// which appends the address to favorites.lst and fills the list again from the
// file, against the floor: the same file work done directly on a copy of the
// same file (read it whole, append one quoted line, write a new temporary,
// fsync it, rename it over the file, fsync the directory as the launcher does
// to make the rename durable) and nothing else. Both run in turns, the one
// that goes first alternating, after one unmeasured run each; both files
// must come out the same.
//
// Usage: favorites_bench [RUNS]   (sets QT_QPA_PLATFORM=offscreen unless given)
#include "bench_support.h"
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

// The floor: what appending one favourite needs, with the same durability.
void appendDirectly(const std::string& path, const std::string& dir, const std::string& server) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat " + path);
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n <= 0) fail("cannot read " + path);
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!text.empty()) text += "\r\n";
    text += "\"" + server + "\"";

    const std::string tmp = dir + "/.favorites.lst~floor.saving";
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create " + tmp);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) fail("cannot write " + tmp);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) fail("cannot write " + tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot rename " + tmp);
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
        const fs::path game = work.path() / "game";
        fs::create_directories(programDir);
        fs::create_directories(floorDir);
        makeGameDirectory(game, 0);
        writeBytes(programDir / "exepath.set", (game / "morvane.exe").string());
        writeBytes(programDir / "other.set",
                   quotedText({"0", game.string() + "/", programDir.string()}));
        const std::string favourites = favouritesText(kFavourites);
        writeBytes(programDir / "favorites.lst", favourites);
        writeBytes(floorDir / "favorites.lst", favourites);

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
            runs, launcher, floor,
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
                appendDirectly(floorFile, floorDir.string(), server);
                const double ms = msBetween(start, Clock::now());
                ++floorAdded;
                return ms;
            });
        if (readWhole(programDir / "favorites.lst") != readWhole(floorFile))
            fail("the launcher and the floor wrote different files");

        std::printf("Save to favorites with %d favourites (then filled again from the file)\n",
                    kFavourites);
        printComparison("launcher Command9 click", launcher, "read, append, save (floor)", floor,
                        "launcher / floor", 0);
        std::printf("\n");
        addSummaryRow("Save to favorites, 100,000 favourites", "read, append, fsync, rename",
                      launcher, floor);
        window.hide();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "favorites_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
