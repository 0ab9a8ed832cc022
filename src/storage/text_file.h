#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

// A file operation that failed. `missing` tells a file that does not exist
// apart from one that exists but cannot be read or written.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& what, bool missing)
        : std::runtime_error(what), missing_(missing) {}
    bool missing() const { return missing_; }

  private:
    bool missing_;
};

// The whole file as bytes. Throws FileError when it cannot be read or is not
// a regular file (a pipe or a device in its place).
std::string loadFile(const std::string& path);

// Replaces the file with exactly `bytes`, atomically: the bytes go to a hidden
// temporary beside the target, are flushed, and the temporary is renamed over
// the target. On failure the old file is untouched and the temporary removed.
// A temporary left behind by a crash has a fixed name and is reused by the
// next save of the same file. Throws FileError.
void saveFile(const std::string& path, const std::string& bytes);

// The name of the temporary that saveFile uses for `path`.
std::string temporaryPathFor(const std::string& path);

// Deletes one file. Throws FileError when it cannot (missing, no rights).
void deleteFile(const std::string& path);

} // namespace morvane
