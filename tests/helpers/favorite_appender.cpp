// Appends favourites as "Save to favorites" does, for tests of several
// launchers saving at once: favorite_appender DIR TAG COUNT DONE appends
// TAG-0 to TAG-(COUNT-1) to DIR's favorites.lst, one save each, then writes
// to the file DONE how many of the saves failed.
#include "favorites/favorites_file.h"
#include "storage/text_file.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const std::string dir = argv[1];
    const std::string tag = argv[2];
    const int count = std::atoi(argv[3]);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        try {
            morvane::appendFavorite(dir, tag + "-" + std::to_string(i));
        } catch (const morvane::FileError&) {
            ++failed;
        }
    }
    morvane::saveFile(argv[4], std::to_string(failed));
    return 0;
}
