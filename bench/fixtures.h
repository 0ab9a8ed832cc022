#pragma once

// Files as a player's would be, at any scale: presets, favourites and mods in
// the launcher's own formats. Standard library and POSIX only, so programs
// that do not link the launcher's code can lay them out too.
#include "fixtures/test_support.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane::bench {

// The tests' own.
using morvane::test::writeBytes;

// Quoted lines: CR LF between them, none after the last.
inline std::string quotedText(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "\r\n\"" : "\"") + values[i] + "\"";
    return text;
}

// The name of preset number i: mixed case, so that the list's order (without
// regard to case) differs from plain byte order.
inline std::string presetName(int i) {
    static const char* const kinds[] = {"duel", "Team", "ctf", "Coop", "deathmatch", "Tourney"};
    char name[64];
    std::snprintf(name, sizeof name, "%s %06d.lpr", kinds[i % 6], i);
    return name;
}

// `count` presets of eleven quoted lines each, and a few files that are not
// presets: the list shows exactly `count` names.
inline void makePresets(const std::filesystem::path& dir, int count) {
    for (int i = 0; i < count; ++i)
        writeBytes(dir / presetName(i),
                   quotedText({"Morvane Launcher Profile", "1.0",
                               i % 3 ? "" : "mod" + std::to_string(i % 97), "0", "1",
                               "+set r_mode " + std::to_string(i % 9), "0", "1", i % 2 ? "1" : "0",
                               "125", i % 5 ? "" : "10.0.0.1:27666"}));
    for (const char* other : {"notes.txt", "Preset list.txt", "old.lpx", "backup.zip"})
        writeBytes(dir / other, "x");
    // Hidden: a save that was cut off.
    writeBytes(dir / ".duel 000001.lpr~0123456789abcdef.saving", "x");
}

// The address of favourite number i; every one differs.
inline std::string favouriteServer(int i) {
    return "10." + std::to_string(i >> 16 & 255) + "." + std::to_string(i >> 8 & 255) + "." +
           std::to_string(i & 255) + ":" + std::to_string(27660 + i % 7);
}

inline std::string favouritesText(int count) {
    std::vector<std::string> servers;
    servers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        servers.push_back(favouriteServer(i));
    return quotedText(servers);
}

// A game directory: the game's own files and `count` mods, each a folder
// holding one archive beside a description.
inline void makeGameDirectory(const std::filesystem::path& game, int count) {
    std::filesystem::create_directories(game);
    for (const char* file : {"morvane.exe", "readme.txt", "morvane.cfg", "license.txt"})
        writeBytes(game / file, "x");
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "mod%05d", i);
        const std::filesystem::path dir = game / name;
        if (::mkdir(dir.c_str(), 0755) != 0)
            throw std::runtime_error("cannot create " + dir.string());
        writeBytes(dir / "description.txt", "x");
        writeBytes(dir / ("pak" + std::to_string(i % 10) + ".pk4"), "");
    }
}

} // namespace morvane::bench
