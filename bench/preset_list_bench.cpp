// The preset list filled and shown: a FileList of the launcher's size, given a
// directory of 10,000 or 100,000 presets, shown, mapped and painted, against
// the floor: the names read with opendir/readdir and sorted in the list's order,
// shown in a plain QListView over a QStringListModel with uniform item sizes,
// shown and painted the same way. Each fill starts from a new, empty list, as
// at startup; the time ends when the list's first paint has been drawn. Then
// Refresh: FileList::refresh on a list of 100,000 already shown, until it is
// painted again, against the floor's view given the names read again.
// All run in turns, the one that goes first alternating, after one unmeasured
// run each.
//
// Usage: preset_list_bench [RUNS]   (sets QT_QPA_PLATFORM=offscreen unless
// given; bench/run.sh runs it on xcb under its Xvfb, so the lists are mapped)
#include "bench_support.h"
#include "fixtures.h"
#include "forms/file_list.h"
#include "forms/fonts.h"
#include "main/main_window_layout.h"
#include "presets/preset_list.h"
#include "system/name_order.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QTimer>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

// Notes when its paint has been drawn; nothing else differs from its base.
template <typename List> class Painted : public List {
  public:
    std::optional<Clock::time_point> painted;

  protected:
    void paintEvent(QPaintEvent* event) override {
        List::paintEvent(event);
        painted = Clock::now();
    }
};

using LauncherList = Painted<morvane::FileList>;
using PlainList = Painted<QListView>;

// Waits for the paint without polling: the event loop sleeps until X or a
// posted event wakes it.
template <typename List> Clock::time_point waitForPaint(List& list) {
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
    limit.start(60000);
    while (!list.painted && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!list.painted) throw std::runtime_error("the list was not painted within 60 s");
    return *list.painted;
}

QSize launcherListSize() {
    const auto& layout = morvane::mainWindowLayout();
    for (int i = 0; i < layout.count; ++i)
        if (std::string_view(layout.controls[i].name) == "File1")
            return {morvane::twips(layout.controls[i].width),
                    morvane::twips(layout.controls[i].height)};
    throw std::runtime_error("the layout has no File1");
}

// The floor's names: what the list must show, read in one pass, in its order.
QStringList readNames(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) throw std::runtime_error("cannot list " + dir);
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (e->d_type == DT_REG && e->d_name[0] != '.' && std::strstr(e->d_name, ".lpr"))
            names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end(), morvane::nameLess);
    QStringList out;
    out.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& n : names)
        out.push_back(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
    return out;
}

QStringList itemsOf(const morvane::FileList& list) {
    QStringList out;
    for (int i = 0; i < list.model()->rowCount(); ++i)
        out.push_back(list.model()->index(i, 0).data().toString());
    return out;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What the main window does to show a folder: the core lists it, the list
// takes the names.
bool showFolder(morvane::FileList& list, const fs::path& dir) {
    auto names = morvane::listPresets(dir.string());
    if (!names) return false;
    list.setNames(std::move(*names));
    return true;
}

void fillAndShow(const fs::path& dir, int presets, int runs) {
    const QSize size = launcherListSize();
    // The two must show the same names in the same order.
    {
        morvane::FileList list;
        if (!showFolder(list, dir)) throw std::runtime_error("the list did not take the directory");
        const QStringList names = readNames(dir.string());
        if (list.model()->rowCount() != presets || itemsOf(list) != names)
            throw std::runtime_error("the list and the readdir floor disagree on the presets");
    }
    std::vector<double> launcher, plain;
    inTurns(
        runs, launcher, plain,
        [&] {
            auto list = std::make_unique<LauncherList>();
            list->resize(size);
            settle();
            const auto start = Clock::now();
            if (!showFolder(*list, dir)) throw std::runtime_error("the folder was not listed");
            list->show();
            const double ms = msBetween(start, waitForPaint(*list));
            list.reset();
            settle();
            return ms;
        },
        [&] {
            auto view = std::make_unique<PlainList>();
            auto* model = new QStringListModel(view.get());
            view->setModel(model);
            view->setUniformItemSizes(true);
            view->resize(size);
            settle();
            const auto start = Clock::now();
            model->setStringList(readNames(dir.string()));
            view->show();
            const double ms = msBetween(start, waitForPaint(*view));
            view.reset();
            settle();
            return ms;
        });
    std::printf("preset list filled, shown and painted: %d presets and 5 other files\n", presets);
    printComparison("listPresets + FileList + show", launcher, "readdir + QListView (floor)", plain,
                    "FileList / floor", 0);
    std::printf("\n");
    std::fflush(stdout);
    addSummaryRow("preset list shown, " + std::to_string(presets / 1000) + ",000 presets",
                  "readdir + uniform QListView", launcher, plain);
}

void refresh(const fs::path& dir, int presets, int runs) {
    const QSize size = launcherListSize();
    LauncherList list;
    list.resize(size);
    if (!showFolder(list, dir)) throw std::runtime_error("the folder was not listed");
    list.show();
    waitForPaint(list);
    PlainList view;
    auto* model = new QStringListModel(&view);
    view.setModel(model);
    view.setUniformItemSizes(true);
    view.resize(size);
    model->setStringList(readNames(dir.string()));
    view.show();
    waitForPaint(view);

    std::vector<double> launcher, plain;
    inTurns(
        runs, launcher, plain,
        [&] {
            settle();
            list.painted.reset();
            const auto start = Clock::now();
            if (!showFolder(list, dir)) throw std::runtime_error("the folder was not listed");
            const double ms = msBetween(start, waitForPaint(list));
            if (list.model()->rowCount() != presets)
                throw std::runtime_error("refresh lost presets");
            return ms;
        },
        [&] {
            settle();
            view.painted.reset();
            const auto start = Clock::now();
            model->setStringList(readNames(dir.string()));
            return msBetween(start, waitForPaint(view));
        });
    std::printf("preset list Refresh on a shown list of %d presets, until painted\n", presets);
    printComparison("FileList::refresh", launcher, "readdir + QListView (floor)", plain,
                    "refresh / floor", 0);
    std::printf("\n");
    std::fflush(stdout);
    addSummaryRow("preset list Refresh, " + std::to_string(presets / 1000) + ",000 presets",
                  "readdir + uniform QListView", launcher, plain);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
    const int runs = runsFrom(argc > 1 ? argv[1] : nullptr, 11);
    try {
        TempDir work("morvane-presets");
        for (const int presets : {10000, 100000}) {
            const fs::path dir = work.path() / std::to_string(presets);
            fs::create_directory(dir);
            makePresets(dir, presets);
            fillAndShow(dir, presets, runs);
            if (presets == 100000) refresh(dir, presets, runs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "preset_list_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
