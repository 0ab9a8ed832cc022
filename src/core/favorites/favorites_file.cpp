#include "favorites/favorites_file.h"

#include "storage/field_reader.h"
#include "storage/paths.h"
#include "storage/quoted_lines.h"
#include "storage/text_file.h"

namespace morvane {

std::string favoritesFileOf(const std::string& programDir) {
    return joinPath(programDir, kFavoritesFile);
}

std::vector<std::string> readFavorites(const std::string& programDir) {
    std::string text;
    try {
        text = loadFileHead(favoritesFileOf(programDir), kFavoritesCap);
    } catch (const FileError&) {
        return {};
    }
    return favoritesFromText(std::move(text));
}

std::vector<std::string> favoritesFromText(std::string text) {
    std::vector<std::string> entries;
    FieldReader reader(std::move(text));
    while (auto field = reader.next()) {
        // A file cut off inside an entry: that entry is not a server name.
        if (reader.endedInsideQuote()) break;
        entries.push_back(std::move(*field));
    }
    return entries;
}

void appendFavorite(const std::string& programDir, const std::string& server) {
    const std::string path = favoritesFileOf(programDir);
    std::string text;
    try {
        text = loadFile(path, kFavoritesCap);
    } catch (const FileError& e) {
        if (!e.missing()) throw;
    }
    appendQuotedLine(text, server);
    // A file past the cap could not be read whole next time.
    if (text.size() > kFavoritesCap)
        throw FileError("cannot save " + path + ": File too large", false, "File too large");
    saveFile(path, text);
}

void clearFavorites(const std::string& programDir) {
    deleteFile(favoritesFileOf(programDir));
}

} // namespace morvane
