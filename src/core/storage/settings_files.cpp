#include "storage/settings_files.h"

#include "storage/field_reader.h"
#include "storage/quoted_lines.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace morvane {

std::string exePathFileOf(const std::string& programDir) {
    return joinPath(programDir, kExePathFile);
}

void saveExePath(const std::string& programDir, const std::string& exePath) {
    saveOwnFile(exePathFileOf(programDir), exePath);
}

std::string readExePath(const std::string& programDir, bool fallback) {
    return loadOwnFile(exePathFileOf(programDir), kValueFileCap, fallback);
}

std::string runnerFileOf(const std::string& programDir) {
    return joinPath(programDir, kRunnerFile);
}

void saveRunner(const std::string& programDir, const std::string& runner) {
    saveOwnFile(runnerFileOf(programDir), runner);
}

std::string readRunner(const std::string& programDir) {
    std::string runner = loadOwnFile(runnerFileOf(programDir), kValueFileCap);
    // Written by hand (echo wine > runner.set), the file ends in a line end
    // that no command means.
    while (!runner.empty() && (runner.back() == '\n' || runner.back() == '\r'))
        runner.pop_back();
    return runner;
}

std::string otherSettingsFileOf(const std::string& programDir) {
    return joinPath(programDir, kOtherSettingsFile);
}

std::string formatOtherSettings(const OtherSettings& settings) {
    return quotedLines(
        {settings.closeAfterStart ? "1" : "0", settings.gameDirectory, settings.presetDirectory});
}

void saveOtherSettings(const std::string& programDir, const OtherSettings& settings) {
    saveOwnFile(otherSettingsFileOf(programDir), formatOtherSettings(settings));
}

OtherSettingsRead readOtherSettings(const std::string& programDir, bool fallback) {
    std::string text;
    try {
        text = loadOwnFile(otherSettingsFileOf(programDir), kValueFileCap, fallback);
    } catch (const FileError& e) {
        if (!e.missing()) throw;
        return {}; // every field empty
    }
    try {
        return otherSettingsFromText(std::move(text));
    } catch (const std::bad_alloc&) {
        // Unread for want of memory: kept, as any file that cannot be read.
        const std::string reason = std::strerror(ENOMEM);
        throw FileError("cannot read " + otherSettingsFileOf(programDir) + ": " + reason, false,
                        reason);
    }
}

OtherSettingsRead otherSettingsFromText(std::string text) {
    OtherSettingsRead out;
    FieldReader reader(std::move(text));
    // A field the file does not have reads as empty rather than keeping the
    // value of the field before it.
    const std::string first = reader.next().value_or("");
    if (first == "1")
        out.closeAfterStart = true;
    else if (first == "0")
        out.closeAfterStart = false;
    out.gameDirectory = reader.next().value_or("");
    out.presetDirectory = reader.next().value_or("");
    return out;
}

} // namespace morvane
