#include "storage/settings_location.h"

#include "storage/paths.h"
#include "storage/program_dir.h"
#include "storage/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Where an installed launcher's readme lies below its prefix, as the build installs it.
#ifndef MORVANE_DOC_SUBDIR
#error "MORVANE_DOC_SUBDIR is set by the build"
#endif

namespace morvane {

namespace {

bool isDirectory(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

#ifndef _WIN32
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
#endif

} // namespace

#ifdef _WIN32

std::optional<std::string> processEnvironment(const char* name) {
    const std::wstring wide(name, name + std::strlen(name));
    const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
    if (n == 0 || n >= size) return std::nullopt;
    value.resize(n);
    // A folder the code page cannot spell is no folder the launcher can name.
    return codePageText(value);
}

std::optional<std::string> perUserSettingsDirectory(const EnvironmentLookup& env) {
    const std::optional<std::string> appData = env("APPDATA");
    if (!appData || appData->empty() || isRelativePath(*appData)) return std::nullopt;
    return childPath(*appData, kSettingsFolderName);
}

bool mayWriteIn(const std::string& directory) {
    // Rights on Windows come from lists that no single call answers for;
    // making a file is the one sure test. Its name is one of a save's
    // temporaries, so the clearing at start takes it should it ever stay.
    std::random_device rd;
    char random[17];
    std::snprintf(random, sizeof random, "%016llx",
                  static_cast<unsigned long long>((std::uint64_t{rd()} << 32) ^ rd()));
    const std::string probe =
        childPath(directory, std::string(".write-test~") + random + ".saving");
    const HANDLE file = CreateFileA(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void makeDirectories(const std::string& directory) {
    // Every folder on the way, from the first one below the root or drive;
    // those that cannot be made are told by the last step.
    for (std::size_t at = findCharacter(directory, "\\/"); at != std::string::npos;) {
        if (at > 0 && directory[at - 1] != ':' && directory[at - 1] != '\\')
            CreateDirectoryA(directory.substr(0, at).c_str(), nullptr);
        const std::size_t next = findCharacter(std::string_view(directory).substr(at + 1), "\\/");
        at = next == std::string::npos ? next : at + 1 + next;
    }
    if (!CreateDirectoryA(directory.c_str(), nullptr) && !isDirectory(directory)) {
        const DWORD err = GetLastError();
        throw FileError("cannot make " + directory + ": error " + std::to_string(err),
                        err == ERROR_PATH_NOT_FOUND, "error " + std::to_string(err));
    }
}

#else

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> perUserSettingsDirectory(const EnvironmentLookup& env) {
    // A relative XDG_CONFIG_HOME is invalid and to be ignored, as the base
    // directory rules say.
    if (const auto config = env("XDG_CONFIG_HOME");
        config && !config->empty() && !isRelativePath(*config))
        return childPath(*config, kSettingsFolderName);
    const auto home = env("HOME");
    if (!home || home->empty() || isRelativePath(*home)) return std::nullopt;
    return childPath(childPath(*home, ".config"), kSettingsFolderName);
}

bool mayWriteIn(const std::string& directory) {
    // Making and renaming a file takes write and search rights on the folder.
    // AT_EACCESS asks for this process's effective rights, which are the ones
    // its saves will have.
    return ::faccessat(AT_FDCWD, directory.empty() ? "/" : directory.c_str(), W_OK | X_OK,
                       AT_EACCESS) == 0;
}

void makeDirectories(const std::string& directory) {
    for (std::size_t at = directory.find('/', 1); at != std::string::npos;
         at = directory.find('/', at + 1))
        if (directory[at - 1] != '/') ::mkdir(directory.substr(0, at).c_str(), 0700);
    if (::mkdir(directory.c_str(), 0700) != 0 && !(errno == EEXIST && isDirectory(directory))) {
        const int err = errno == EEXIST ? ENOTDIR : errno;
        throw FileError("cannot make " + directory + ": " + std::strerror(err), err == ENOENT,
                        std::strerror(err));
    }
}

#endif

SettingsLocation settingsLocation(const std::string& programDir, bool programDirWritable,
                                  const EnvironmentLookup& env) {
    if (!programDirWritable)
        if (auto perUser = perUserSettingsDirectory(env)) return {std::move(*perUser), true};
    return {programDir, false};
}

SettingsLocation settingsLocation(const std::string& programDir) {
    return settingsLocation(programDir, mayWriteIn(programDir), processEnvironment);
}

std::string readmeDirectory(const std::string& programDir, const std::string& readmeName,
                            bool perUser) {
#ifdef _WIN32
    (void)readmeName;
    (void)perUser;
    return programDir;
#else
    const std::size_t cut = programDir.find_last_of('/');
    if (cut == std::string::npos || programDir.compare(cut + 1, std::string::npos, "bin") != 0)
        return programDir;
    if (isFile(joinPath(programDir, readmeName))) return programDir;
    // PREFIX/bin to PREFIX/share/doc/morvane-launcher, spelled as the
    // program folder is, so the window's caption names the real path.
    const std::string docs = programDir.substr(0, cut) + "/" MORVANE_DOC_SUBDIR;
    if (perUser || isFile(joinPath(docs, readmeName))) return docs;
    return programDir;
#endif
}

} // namespace morvane
