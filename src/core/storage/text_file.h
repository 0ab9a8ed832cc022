#pragma once

#include "storage/descriptor_walk.h"
#include "system/name_list.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane {

// A file operation that failed. `missing` tells a file that does not exist
// apart from one that exists but cannot be read or written; `reason` is the
// system's own words for the failure ("Permission denied").
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& what, bool missing, std::string reason = {})
        : std::runtime_error(what), missing_(missing), reason_(std::move(reason)) {}
    bool missing() const { return missing_; }
    const std::string& reason() const { return reason_; }

  private:
    bool missing_;
    std::string reason_;
};

// A settings file that is there but not the player's own (see descriptor_walk.h).
class NotOwnFileError : public FileError {
  public:
    NotOwnFileError(const std::string& path, const std::string& reason)
        : FileError("cannot read " + path + ": " + reason, false, reason) {}
};

// How much of a file the launcher reads at most. The settings files and the
// presets hold a few values of at most 32,767 characters each (up to three
// bytes per character); a mebibyte holds nine such values with room to spare.
inline constexpr std::size_t kValueFileCap = std::size_t{1} << 20;
// A million favourites of about 130 bytes each.
inline constexpr std::size_t kFavoritesCap = std::size_t{128} << 20;
inline constexpr std::size_t kReadmeCap = std::size_t{64} << 20;

// The whole file as bytes. Throws FileError when it cannot be read, is not a
// regular file (a pipe or a device in its place) or holds more than `cap`
// bytes. Memory grows with what is read, never with the size the file claims.
std::string loadFile(const std::string& path, std::size_t cap);

// The first `cap` bytes of the file at most; `cut` tells whether more
// followed. Throws FileError as loadFile does, except for the size.
std::string loadFileHead(const std::string& path, std::size_t cap, bool* cut = nullptr);

// The same for a settings file: the player's own, reached through folders
// and links that no one else could have changed (see descriptor_walk.h). One
// that is not throws NotOwnFileError with the reason why. `readOnlyMedium`:
// the file is read from a read-only program folder (the read fallback), where
// a file system no one can write counts as the player's own.
std::string loadOwnFile(const std::string& path, std::size_t cap, bool readOnlyMedium = false);
std::string loadOwnFileHead(const std::string& path, std::size_t cap, bool* cut = nullptr,
                            bool readOnlyMedium = false);

// Replaces the file with exactly `bytes`, atomically: the bytes go to a hidden
// temporary of their own beside the target (created exclusively, so saves of
// the same file by two launchers never share one), are flushed, and the
// temporary is renamed over the target. A new file gets 0666 less the umask,
// a replaced one keeps its mode; a file the user may not write is not
// replaced, nor anything that is not a regular file (a device, a pipe, a
// socket). A symbolic link stays: the file it points to (through a chain of
// links, each relative one from its own folder) is the one replaced, with the
// temporary beside it; a link to nothing yet makes that file. A link is
// followed only when it is the player's or root's and its folder lets no one
// else replace it. On failure the old file is untouched and the temporary
// removed. Throws FileError. The file holds `bytes` and then `more`: a long
// text with a little appended is written without a copy of the whole.
void saveFile(const std::string& path, std::string_view bytes, std::string_view more = {});
// The same for a settings file: every folder on its way must also be the
// player's own, as loadOwnFile asks; NotOwnFileError when one is not.
void saveOwnFile(const std::string& path, std::string_view bytes, std::string_view more = {});

#ifndef _WIN32
// Tests only: told of each descriptor saveFile flushes, just before the
// flush: the temporary's, then after the rename its folder's. Null otherwise.
inline void (*saveSyncHook)(int fd) = nullptr;
#endif

// An advisory lock on the settings files of one folder, held while it lives:
// two launchers that read a file, change it and save it (a favourite
// appended) take turns instead of one saving over the other's change. A save
// renames a new file over the old one, so the lock is not on the file itself
// but on a hidden lock file of the player's own in the folder, which no one
// else may open (on Windows, open for one process at a time and gone with
// the last handle). Where the system has no such locks the work goes on
// without one. Throws FileError when the lock is held for longer than a save
// could take (a moment), or the folder is not the player's own.
class FolderLock {
  public:
    explicit FolderLock(const std::string& directory);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
#ifdef _WIN32
    void* handle_;
#else
    int fd_;
    Descriptor folder_;
#endif
};

// True for the name of a temporary that saveFile makes.
bool isSaveTemporaryName(std::string_view name);

// Removes the temporaries that a save killed part-way left in `directory`,
// once they are older than `age`: a younger one may belong to a save that is
// still running in another launcher. Never throws.
void removeStaleTemporaries(const std::string& directory,
                            std::chrono::seconds age = std::chrono::hours(1));
// The same for the temporaries a listing of `directory` already found, so
// that a large directory is not read a second time for them.
void removeStaleTemporaries(const std::string& directory, const NameList& temporaries,
                            std::chrono::seconds age = std::chrono::hours(1));

// Deletes one file; a link is deleted itself, not what it leads to. Throws
// FileError when it cannot: missing, a directory, a file the user may not
// write, or a folder that keeps its files.
void deleteFile(const std::string& path);

// Deletes a settings file, as loadOwnFile reaches it. A link stays, as for a
// save, and the file it leads to is emptied instead; a link the save would
// not follow is refused.
void clearOwnFile(const std::string& path);

} // namespace morvane
