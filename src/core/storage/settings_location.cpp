#include "storage/settings_location.h"

#include "storage/descriptor_walk.h"
#include "storage/text_file.h"
#include "system/long_path.h"
#include "system/paths.h"
#include "system/program_dir.h"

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
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

// Where an installed launcher's readme lies below its prefix, as the build installs it.
#ifndef MORVANE_DOC_SUBDIR
#error "MORVANE_DOC_SUBDIR is set by the build"
#endif

namespace morvane {

namespace {

#ifdef _WIN32
bool isDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
#endif

// Anything at that name, a link or a file that cannot be read included.
bool isThere(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
#endif
}

#ifndef _WIN32
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// PREFIX/bin to PREFIX/`below`, spelled as the program folder is; nothing
// for a folder not named bin.
std::optional<std::string> besidePrefix(const std::string& programDir, const char* below) {
    const std::size_t cut = programDir.find_last_of('/');
    if (cut == std::string::npos || programDir.compare(cut + 1, std::string::npos, "bin") != 0)
        return std::nullopt;
    return programDir.substr(0, cut) + "/" + below;
}

std::optional<std::string> installedDocs(const std::string& programDir) {
    return besidePrefix(programDir, MORVANE_DOC_SUBDIR);
}

// Whether the folder is the player's own as a settings folder must be; one
// that cannot be walked to is not.
bool ownFolder(const std::string& path, FolderTrust trust) {
    try {
        walkToFolder(path, trust, false, "cannot open");
        return true;
    } catch (const FileError&) {
        return false;
    }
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
    // Only paths are read here (APPDATA): one the code page cannot spell is
    // named by its short form, as a look-alike would be another folder.
    return codePagePath(value);
}

std::optional<std::string> passwordDatabaseHome() {
    return std::nullopt;
}

std::optional<std::string> perUserSettingsDirectory(const EnvironmentLookup& env,
                                                    const HomeLookup&) {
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
    // Its name may take a folder the system accepts past MAX_PATH.
    const HANDLE file = CreateFileW(
        unlimitedPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void makeDirectories(const std::string& directory, bool) {
    // Every folder on the way, from the first one below the root or drive;
    // those that cannot be made are told by the last step. The name walks
    // by characters: a double-byte one may end in the byte of a backslash.
    char before = '\0'; // the character before, when it is a single byte
    for (std::size_t at = 0; at < directory.size();) {
        const std::size_t length = characterLength(directory, at);
        const char c = length == 1 ? directory[at] : '\0';
        if ((c == '\\' || c == '/') && at > 0 && before != ':' && before != '\\')
            CreateDirectoryA(directory.substr(0, at).c_str(), nullptr);
        before = c;
        at += length;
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

std::optional<std::string> passwordDatabaseHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(1024);
    int err;
    while ((err = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (err != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return std::nullopt;
    return std::string(found->pw_dir);
}

std::optional<std::string> homeDirectory(const EnvironmentLookup& env,
                                         const HomeLookup& databaseHome) {
    // Started without an environment (env -i, some service managers), the
    // account still has its home.
    if (auto home = env("HOME"); home && !home->empty() && !isRelativePath(*home)) return home;
    return databaseHome ? databaseHome() : std::nullopt;
}

std::optional<std::string> perUserSettingsDirectory(const EnvironmentLookup& env,
                                                    const HomeLookup& databaseHome) {
    // A relative XDG_CONFIG_HOME is invalid and to be ignored, as the base
    // directory rules say.
    if (const auto config = env("XDG_CONFIG_HOME");
        config && !config->empty() && !isRelativePath(*config))
        return childPath(*config, kSettingsFolderName);
    const auto home = homeDirectory(env, databaseHome);
    if (!home) return std::nullopt;
    return childPath(childPath(*home, ".config"), kSettingsFolderName);
}

bool mayWriteIn(const std::string& directory) {
    // Making and renaming a file takes write and search rights on the folder.
    // AT_EACCESS asks for this process's effective rights, which are the ones
    // its saves will have.
    return ::faccessat(AT_FDCWD, directory.empty() ? "/" : directory.c_str(), W_OK | X_OK,
                       AT_EACCESS) == 0;
}

void makeDirectories(const std::string& directory, bool settings) {
    walkToFolder(directory, settings ? FolderTrust::Own : FolderTrust::Any, true, "cannot make");
}

#endif

bool isInstalledLayout(const std::string& programDir) {
#ifdef _WIN32
    const std::string marker = childPath(programDir, kInstalledMarker);
    const DWORD attributes = GetFileAttributesA(marker.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    const auto marker = besidePrefix(programDir, kInstalledMarker);
    return marker && isFile(*marker);
#endif
}

bool isOwnProgramFolder(const std::string& programDir) {
#ifdef _WIN32
    (void)programDir;
    return true;
#else
    return ownFolder(programDir.empty() ? std::string(1, kSeparator) : programDir,
                     FolderTrust::Own);
#endif
}

ProgramFolder programFolder(const std::string& programDir) {
    const std::string folder = programDir.empty() ? std::string(1, kSeparator) : programDir;
    ProgramFolder out;
    out.writable = mayWriteIn(folder);
    out.installed = isInstalledLayout(programDir);
    out.own = isOwnProgramFolder(programDir);
#ifndef _WIN32
    out.readOnlyMedium = !out.own && ownFolder(folder, FolderTrust::OwnOrReadOnly);
#endif
    return out;
}

SettingsLocation settingsLocation(const std::string& programDir, const ProgramFolder& folder,
                                  const EnvironmentLookup& env, const HomeLookup& databaseHome) {
    // Root too: a package's folder never takes a player's files, which its
    // removal would leave behind.
    const bool portable = folder.writable && folder.own && !folder.installed;
    if (!portable) {
        if (auto perUser = perUserSettingsDirectory(env, databaseHome)) {
            SettingsLocation out{std::move(*perUser), true, {}};
#ifndef _WIN32
            // Windows cannot tell who else may write there.
            if ((folder.own || folder.readOnlyMedium) && !folder.installed && !folder.writable)
                out.readFallback = programDir;
#endif
            return out;
        }
    }
    return {programDir, false, {}};
}

SettingsLocation settingsLocation(const std::string& programDir) {
    return settingsLocation(programDir, programFolder(programDir), processEnvironment);
}

std::string directoryToRead(const std::string& settingsDir, const std::string& readFallback,
                            const char* name) {
    if (isThere(joinPath(settingsDir, name)) || !fallbackHas(readFallback, name))
        return settingsDir;
    return readFallback;
}

bool fallbackHas(const std::string& readFallback, const char* name) {
    if (readFallback.empty()) return false;
    const std::string there = joinPath(readFallback, name);
#ifdef _WIN32
    return isThere(there);
#else
    // One that is not the player's own counts as none at all; one that is
    // there but cannot be read is reported by the read.
    try {
        const WalkedName at = walkToName(there, FolderTrust::OwnOrReadOnly, true, "cannot open");
        if (!at.exists) return false;
        const Descriptor file(::openat(at.folder.get(), at.name.c_str(),
                                       O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!file) return true;
        struct stat st {};
        return ::fstat(file.get(), &st) != 0 ||
               !notOwnReason(file.get(), st, FolderTrust::OwnOrReadOnly);
    } catch (const FileError&) {
        return false;
    }
#endif
}

std::string readmeDirectory(const std::string& programDir, const std::string& readmeName,
                            bool perUser) {
#ifdef _WIN32
    (void)readmeName;
    (void)perUser;
    return programDir;
#else
    const auto docs = installedDocs(programDir);
    if (!docs || isFile(joinPath(programDir, readmeName))) return programDir;
    // Spelled as the program folder is, so the window's caption names the real path.
    if (perUser || isFile(joinPath(*docs, readmeName))) return *docs;
    return programDir;
#endif
}

} // namespace morvane
