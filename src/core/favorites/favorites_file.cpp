#include "favorites/favorites_file.h"

#include "storage/digest.h"
#include "storage/field_reader.h"
#include "storage/quoted_lines.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <new>
#include <string_view>

namespace morvane {

std::string favoritesFileOf(const std::string& programDir) {
    return joinPath(programDir, kFavoritesFile);
}

std::uint64_t favoritesDigest(std::string_view text) {
    return digestOf(text);
}

NameList readFavorites(const std::string& programDir) {
    return readFavoritesSnapshot(programDir).entries;
}

FavoritesSnapshot readFavoritesSnapshot(const std::string& programDir, bool fallback) {
    FavoritesSnapshot out;
    std::string text;
    bool past = false;
    try {
        text = loadOwnFileHead(favoritesFileOf(programDir), kFavoritesCap, &past, fallback);
    } catch (const NotOwnFileError& e) {
        out.digest = favoritesDigest({});
        out.notOwn = e.reason();
        return out;
    } catch (const FileError& e) {
        // A missing file is an empty one; an unreadable one takes no entry.
        out.appendable = e.missing();
        out.digest = favoritesDigest({});
        return out;
    }
    out.digest = favoritesDigest(text);
    bool cut = false;
    try {
        out.entries = favoritesFromText(std::move(text), &cut);
    } catch (const std::bad_alloc&) {
        // No room for the entries: as a file that cannot be read, it takes
        // none and is never saved over.
        out.entries = {};
        out.appendable = false;
        return out;
    }
    out.appendable = !cut && !past;
    return out;
}

NameList favoritesFromText(std::string text, bool* cut) {
    NameList entries;
    // The entries take fewer bytes than the text that quotes them.
    entries.reserve(0, text.size());
    FieldReader reader(std::move(text));
    while (auto field = reader.next()) {
        // A file cut off inside an entry: that entry is not a server name.
        if (reader.endedInsideQuote()) break;
        entries.push_back(*field);
    }
    if (cut) *cut = reader.endedInsideQuote();
    return entries;
}

FavoritesAppend appendFavorite(const std::string& programDir, const std::string& server) {
    const std::string path = favoritesFileOf(programDir);
    // From the read to the rename: another launcher's append in between
    // would be saved over.
    const FolderLock lock(programDir);
    std::string text;
    try {
        text = loadOwnFile(path, kFavoritesCap);
    } catch (const FileError& e) {
        if (!e.missing()) throw;
    }
    // One pass over the bytes for both digests: the one after follows from
    // the one before and the line appended.
    Digest digest;
    FavoritesAppend digests;
    digests.before = digest.update(text).value();
    std::string line;
    appendQuotedLine(line, server);
    if (!text.empty()) line.insert(0, kLineBreak);
    // A file past the cap could not be read whole next time.
    if (text.size() + line.size() > kFavoritesCap)
        throw FileError("cannot save " + path + ": File too large", false, "File too large");
    saveOwnFile(path, text, line);
    digests.after = digest.update(line).value();
    return digests;
}

void clearFavorites(const std::string& programDir) {
    // Not in the middle of an append, which would bring the old list back.
    const FolderLock lock(programDir);
    clearOwnFile(favoritesFileOf(programDir));
}

} // namespace morvane
