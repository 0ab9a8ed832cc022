#pragma once

// Helpers for feeding hostile files to the launcher: a record of every file's
// bytes, a guard against hangs, and running a check without root's rights.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvane::test {

// Reproducible random bytes.
inline std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// A well-formed preset's nine values, and the file that holds them after the
// header and version, with the given line ends.
inline const std::vector<std::string> kNine{"mymod", "1", "0",  "+exec a.cfg", "1",
                                            "1",     "0", "60", "srv"};
inline std::string presetWith(const std::vector<std::string>& values,
                              std::string_view lineEnd = "\r\n") {
    std::string text = "\"Morvane Launcher Profile\"";
    text += lineEnd;
    text += "\"1.0\"";
    for (const auto& v : values) {
        text += lineEnd;
        text += "\"" + v + "\"";
    }
    return text;
}

// Every entry under `dir` by relative path: the bytes of regular files (as
// size and hash; for files past a gibibyte, size and time), the target of links, the kind of
// anything else. Pipes and devices are never opened.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto rel = it->path().lexically_relative(dir).string();
        const auto st = it->symlink_status();
        if (fs::is_symlink(st)) {
            out[rel] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(st) &&
                   fs::file_size(it->path(), ec) > (std::uintmax_t{1} << 30)) {
            // A sparse giant: its size and time tell whether it was rewritten.
            out[rel] =
                "file of " + std::to_string(fs::file_size(it->path(), ec)) + " bytes, written " +
                std::to_string(fs::last_write_time(it->path(), ec).time_since_epoch().count());
        } else if (fs::is_regular_file(st)) {
            const std::string bytes = readBytes(it->path().string());
            std::uint64_t h = 1469598103934665603ull; // FNV-1a
            for (const unsigned char c : bytes)
                h = (h ^ c) * 1099511628211ull;
            out[rel] =
                "file of " + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(h);
        } else if (fs::is_directory(st)) {
            out[rel] = "directory";
        } else {
            out[rel] = "other kind " + std::to_string(static_cast<int>(st.type()));
        }
    }
    return out;
}

#ifndef _WIN32

// Ends the test program with a message when a row takes longer than a
// generous bound: a hang must fail, not stall the run.
class HangGuard {
  public:
    HangGuard(const char* what, unsigned seconds) {
        row() = what;
        std::signal(SIGALRM, [](int) {
            const char* text = row();
            ::write(2, "\nhung on hostile input: ", 24);
            ::write(2, text, std::char_traits<char>::length(text));
            ::write(2, "\n", 1);
            ::_exit(124);
        });
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    static const char*& row() {
        static const char* current = "";
        return current;
    }
};

enum class Unprivileged { Passed, Failed, NotPossible };

// Runs `check` as an ordinary user. Root may read any directory, so a check
// about an unlistable one runs, when root, in a child with the rights of
// "nobody"; gtest failures inside it are printed by the child and end it with
// a non-zero status.
inline Unprivileged runUnprivileged(const std::function<void()>& check) {
    if (!runningAsRoot()) {
        check(); // failures are recorded here directly
        return Unprivileged::Passed;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return Unprivileged::NotPossible;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::access("/", R_OK) != 0)
            ::_exit(77);
        check();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return Unprivileged::NotPossible;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Unprivileged::Passed
                                                         : Unprivileged::Failed;
}

#endif

} // namespace morvane::test
