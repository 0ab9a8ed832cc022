// Filling the preset list from a directory of many presets, against listing
// the same directory with std::filesystem alone (filter on ".lpr", sort).
// Each fill goes into a fresh, empty list, as at startup. Both run in turns,
// after one unmeasured run each.
//
// Usage: preset_list_bench [RUNS]   (sets QT_QPA_PLATFORM=offscreen unless given)
#include "bench_support.h"
#include "forms/widgets.h"

#include <QApplication>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

constexpr int kPresets = 10000;

void makePresets(const fs::path& dir) {
    for (int i = 1; i <= kPresets; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Preset %05d.lpr", i);
        std::ofstream(dir / name, std::ios::binary) << "\"1.0\"";
    }
    for (const char* other : {"notes.txt", "Preset list.txt", "old.lpx", "backup.zip"})
        std::ofstream(dir / other, std::ios::binary) << "x";
}

std::vector<std::string> listWithFilesystem(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.find(".lpr") != std::string::npos) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsFrom(argc > 1 ? argv[1] : nullptr, 15);
    try {
        TempDir work("morvane-presets");
        makePresets(work.path());
        const QString dir = QString::fromStdString(work.path().string());

        std::vector<double> fill, plain;
        for (int i = -1; i < runs; ++i) {
            auto list = std::make_unique<morvane::FileList>();
            const auto start = Clock::now();
            if (!list->setDirectory(dir))
                throw std::runtime_error("the list did not take the directory");
            const double ms = msBetween(start, Clock::now());
            const int shown = list->count();
            list.reset();

            const auto start2 = Clock::now();
            const auto names = listWithFilesystem(work.path());
            const double ms2 = msBetween(start2, Clock::now());
            if (shown != kPresets || names.size() != static_cast<std::size_t>(kPresets))
                throw std::runtime_error("the list and std::filesystem disagree on the presets");
            if (i >= 0) {
                fill.push_back(ms);
                plain.push_back(ms2);
            }
        }
        std::printf("preset list: %d presets and 4 other files in one directory\n", kPresets);
        printComparison("FileList::setDirectory", fill, "std::filesystem list (baseline)", plain,
                        "setDirectory / std::filesystem", 2.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "preset_list_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
