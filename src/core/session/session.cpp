#include "session/session.h"

#include "launch/command_line.h"
#include "launch/process_start.h"
#include "mods/mod_scan.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "presets/preset_shortcut.h"
#include "storage/quoted_lines.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace morvane {

namespace {
// An operation on a text the ui could not convert fails as a file operation does.
FileError noBytes() {
    return FileError("text the code page cannot spell", false);
}

// Whether the mod scan gives a game directory of `shownLength` characters its
// closing separator: not an empty one, nor one that has it, nor a full box.
bool takesClosingSeparator(std::size_t shownLength, bool endsWithSeparator) {
    return shownLength > 0 && !endsWithSeparator && shownLength < kTextBoxLength;
}
} // namespace

bool isPresetPath(std::string_view name) {
    if (findCharacter(name, std::string_view(&kSeparator, 1)) != std::string_view::npos)
        return true;
#ifdef _WIN32
    return findCharacter(name, "/") != std::string_view::npos;
#else
    return false;
#endif
}

Session::Session(std::string programDir, std::string settingsDir, SessionView& view)
    : Session(std::move(programDir), std::move(settingsDir)) {
    view_ = &view;
}

Session::Session(std::string programDir, std::string settingsDir)
    : programDir_(std::move(programDir)), settingsDir_(std::move(settingsDir)),
      perUser_(settingsDir_ != programDir_), view_(&noView_) {}

std::string Session::readmeDirectory(const std::string& readmeName) const {
    return morvane::readmeDirectory(programDir_, readmeName, perUser_);
}

// ---- the values ----

Session::Text& Session::field(SessionText f) {
    return const_cast<Text&>(std::as_const(*this).field(f));
}

const Session::Text& Session::field(SessionText f) const {
    switch (f) {
    case SessionText::ExePath:
        return exePath_;
    case SessionText::GameDirectory:
        return gameDirectory_;
    case SessionText::Mod:
        return mod_;
    case SessionText::Additional:
        return additional_;
    case SessionText::MaxFps:
        return maxFps_;
    case SessionText::Server:
        return server_;
    case SessionText::Runner:
        break;
    }
    return runner_;
}

CheckState& Session::checkField(SessionCheck f) {
    switch (f) {
    case SessionCheck::EnableConsole:
        return checks_.enableConsole;
    case SessionCheck::Fullscreen:
        return checks_.fullscreen;
    case SessionCheck::EnableCheats:
        return checks_.enableCheats;
    case SessionCheck::SkipIntro:
        return checks_.skipIntro;
    case SessionCheck::SetMaxFps:
        break;
    }
    return checks_.setMaxFps;
}

void Session::setText(SessionText f, std::optional<std::string> text) {
    Text& t = field(f);
    t.spelled = text.has_value();
    t.bytes = text ? std::move(*text) : std::string();
}

std::optional<std::string> Session::text(SessionText f) const {
    const Text& t = field(f);
    if (!t.spelled) return std::nullopt;
    return t.bytes;
}

void Session::setCheck(SessionCheck f, CheckState value) {
    checkField(f) = value;
}

CheckState Session::check(SessionCheck f) const {
    return const_cast<Session*>(this)->checkField(f);
}

std::optional<LaunchOptions> Session::launchOptions() const {
    for (const Text* t : {&exePath_, &gameDirectory_, &mod_, &additional_, &maxFps_, &server_})
        if (!t->spelled) return std::nullopt;
    LaunchOptions o = checks_;
    o.exePath = exePath_.bytes;
    o.gameDirectory = gameDirectory_.bytes;
    o.mod = mod_.bytes;
    o.additional = additional_.bytes;
    o.maxFps = maxFps_.bytes;
    o.server = server_.bytes;
    return o;
}

bool Session::fits(std::string_view text) const {
    // Text never takes more characters than bytes: only a longer one is measured.
    return text.size() <= kTextBoxLength || view_->shownLength(text) <= kTextBoxLength;
}

bool Session::setWhole(SessionText f, std::string text) {
    if (!fits(text)) return false;
    Text& t = field(f);
    t = {std::move(text), true};
    view_->showText(f, t.bytes);
    return true;
}

void Session::tell(SessionMessage message, std::vector<std::string> args) {
    view_->tell({message, std::move(args)});
}

void Session::cannotRead(const std::string& file, const std::string& reason) {
    // The folders may change while the box is open: what was read ahead when
    // the program started is no longer what the load would find.
    listsReadAheadStale_ = true;
    tell(SessionMessage::CannotRead, {file, reason});
}

SessionReadAhead* Session::listsReadAhead() const {
    return listsReadAheadStale_ ? nullptr : readAhead_;
}

std::string Session::settingsDirForWriting() const {
    if (perUser_) {
        try {
            makeDirectories(settingsDir_, true);
        } catch (const FileError&) {
            // The write that follows fails, and is handled as any failed write.
        }
    }
    return settingsDir_;
}

std::string Session::readDirFor(const char* name) const {
    return directoryToRead(settingsDir_, readFallback_, name);
}

// ---- the load sequence ----

void Session::load(ModListing listing) {
    if (readSettings(Start::Window) && prepareScan()) {
        if (listing == ModListing::Later) {
            // The folder as the load found it, whatever the box holds by
            // then; the read-ahead stays for that listing only.
            loadScan_ = LoadScan{gameDirectory_.bytes, listsReadAhead()};
        } else {
            listMods(gameDirectory_.bytes, true, listsReadAhead());
        }
    }
    // Whatever comes after the load (a favourite saved, a list refreshed)
    // reads the files as they are now.
    readAhead_ = nullptr;
}

Session::LoadScan Session::takeLoadScan() {
    LoadScan scan = std::move(*loadScan_);
    loadScan_.reset();
    // Whatever was to be called when it was read is not called now.
    if (scan.readAhead) scan.readAhead->whenModsRead(nullptr);
    return scan;
}

bool Session::finishLoadScan() {
    if (!loadScan_) return false;
    const LoadScan scan = takeLoadScan();
    listMods(scan.gameDirectory, true, scan.readAhead);
    return true;
}

void Session::whenLoadScanReady(std::function<void()> ready) {
    if (!loadScan_) return;
    SessionReadAhead* readAhead = loadScan_->readAhead;
    if (!readAhead) {
        // Nothing read ahead: the listing is done when it is finished.
        if (ready) ready();
        return;
    }
    if (ready) readAhead->startMods();
    readAhead->whenModsRead(std::move(ready));
}

void Session::loadSettings() {
    readSettings(Start::Script);
}

bool Session::readSettings(Start start) {
    const bool window = start == Start::Window;
    // A program folder that is not the player's own (others may write there)
    // gives no first path: a morvane.exe another user put there would run.
    const bool ownProgramFolder = isOwnProgramFolder(programDir_);
    setWhole(SessionText::ExePath,
             ownProgramFolder ? joinPath(programDir_, kDefaultExeName) : std::string());
    // No way out writes a file the load has not read: the session may end
    // while one of its messages is open. A file that was there but could
    // not be read stays kept for the whole session.
    keepExePathFile_ = keepOtherSettingsFile_ = keepRunnerFile_ = true;
    // The server list plays no part in a script's start.
    if (window) fillFavorites();
    try {
        readExePathSetting();
        keepExePathFile_ = false;
    } catch (const FileError& e) {
        if (e.missing()) {
            // First start: the default path stays; store it and go no
            // further. The preset list shows the default preset directory,
            // which the save has just made if it was not there. A program
            // folder that is not the player's own gives no path to store.
            keepExePathFile_ = false;
            if (window && ownProgramFolder) {
                try {
                    saveExePathFile();
                } catch (const FileError&) {
                    // A folder that cannot be written: the launcher still opens.
                }
            }
            showDefaultPresets();
            readRunnerSetting();
            if (ended_) return false;
            // Not read at a first start; the first way out writes it.
            keepOtherSettingsFile_ = false;
            if (window && !readAhead_) removeStaleTemporaries(settingsDir_);
            return false;
        }
        // A file that is there but cannot be read is no first start: taking it
        // for one would write the default over the player's path.
        cannotRead(exePathFileOf(readDirFor(kExePathFile)), e.reason());
        // The session ended while the box was open: the load ends with it.
        if (ended_) return false;
        setWhole(SessionText::ExePath, {});
    }
    readOtherSettingsSetting();
    if (ended_) return false;
    readRunnerSetting();
    if (ended_) return false;
    // The read-ahead clears them on its threads; a script writes nothing before its start.
    if (window && !readAhead_) {
        removeStaleTemporaries(settingsDir_);
        if (presetDirectory_ != settingsDir_) removeStaleTemporaries(presetDirectory_);
    }
    return true;
}

void Session::readExePathSetting() {
    const std::string dir = readDirFor(kExePathFile);
    std::string path = readExePath(dir, dir == readFallback_);
    // Cut to fit the box, the path would be saved back shortened.
    if (!fits(path)) throw FileError("exepath.set: too long", false, std::strerror(EFBIG));
    setWhole(SessionText::ExePath, std::move(path));
}

void Session::readOtherSettingsSetting() {
    OtherSettingsRead read;
    bool readable = true;
    try {
        const std::string dir = readDirFor(kOtherSettingsFile);
        read = readOtherSettings(dir, dir == readFallback_);
    } catch (const FileError& e) {
        // Read as if it held nothing, and never written over in this session.
        cannotRead(otherSettingsFileOf(readDirFor(kOtherSettingsFile)), e.reason());
        readable = false;
    }
    // A game directory too long for its box would come back shortened or
    // empty on the way out: the file counts as one that cannot be read.
    if (!fits(read.gameDirectory)) {
        cannotRead(otherSettingsFileOf(readDirFor(kOtherSettingsFile)), std::strerror(EFBIG));
        readable = false;
        read = {};
    }
    if (ended_) return;
    if (read.closeAfterStart) {
        closeAfterStart_ = *read.closeAfterStart;
        view_->showCloseAfterStart(closeAfterStart_);
    }
    setWhole(SessionText::GameDirectory, std::move(read.gameDirectory));
    // The list starts at the default preset directory and moves on to the
    // stored one when it accepts it; it is listed once, at the place it ends up.
    const std::string& stored = read.presetDirectory;
    const std::string first = stored.empty() ? settingsDir_ + kSeparator : stored;
    SessionReadAhead* ahead = listsReadAhead();
    if (auto names = ahead ? ahead->presets(first) : std::nullopt)
        showPresetsAt(first, std::move(*names));
    else if (stored.empty() || !openPresetDirectory(stored))
        showDefaultPresets();
    if (readable) keepOtherSettingsFile_ = false;
}

void Session::readRunnerSetting() {
#ifndef _WIN32
    try {
        runner_ = {readRunner(settingsDir_), true};
        view_->showText(SessionText::Runner, runner_.bytes);
        runnerFileFound_ = true;
    } catch (const FileError& e) {
        // Read as if it held nothing, and never written over in this session.
        if (!e.missing()) {
            cannotRead(runnerFileOf(settingsDir_), e.reason());
            return;
        }
    }
    keepRunnerFile_ = false;
#endif
}

// ---- the way out ----

void Session::saveExePathFile() {
    // A file that could not be read at start is kept as it is.
    if (keepExePathFile_) return;
    if (!exePath_.spelled) throw noBytes();
    saveExePath(settingsDirForWriting(), exePath_.bytes);
}

void Session::saveOtherSettingsFile() {
    // A game directory the code page cannot spell leaves the file as it was.
    if (keepOtherSettingsFile_ || !gameDirectory_.spelled) return;
    try {
        OtherSettings s;
        s.closeAfterStart = closeAfterStart_;
        s.gameDirectory = gameDirectory_.bytes;
        s.presetDirectory = presetDirectory_;
        saveOtherSettings(settingsDirForWriting(), s);
    } catch (const FileError&) {
        // A settings file that cannot be written is ignored without a message.
    }
}

void Session::saveRunnerFile() {
#ifndef _WIN32
    if (keepRunnerFile_ || !runner_.spelled || (runner_.bytes.empty() && !runnerFileFound_)) return;
    try {
        saveRunner(settingsDirForWriting(), runner_.bytes);
    } catch (const FileError&) {
        // As other.set: a settings file that cannot be written is ignored.
    }
#endif
}

void Session::saveOnTheWayOut() {
    try {
        saveExePathFile();
    } catch (const FileError&) {
        // Quitting never stops for a file that cannot be written.
    }
    saveOtherSettingsFile();
    saveRunnerFile();
}

bool Session::askToQuit() {
    saveOnTheWayOut();
    return view_->ask(SessionQuestion::Quit);
}

bool Session::close() {
    if (ended_) return false;
    ended_ = true;
    saveOnTheWayOut();
    return true;
}

// ---- presets ----

void Session::showPresetsAt(const std::string& directory, NameList names) {
    presetDirectory_ = withoutClosingSeparator(directory);
    presets_ = std::move(names);
    view_->showPresets(presetDirectory_, presets_);
}

bool Session::listsPreset(std::string_view name) const {
    return presets_.find(name) != presets_.size();
}

bool Session::openPresetDirectory(const std::string& directory) {
    auto names = listPresets(directory);
    if (!names) return false;
    showPresetsAt(directory, std::move(*names));
    return true;
}

bool Session::openTypedPresetDirectory(const std::optional<std::string>& typed) {
    // Kept as typed, a relative answer (on Windows also "\folder" and
    // "C:folder") would name another folder at the next start, from another
    // working directory or drive.
    return typed && openPresetDirectory(fromWorkingDirectory(*typed, workingDirectory()));
}

void Session::refreshPresets() {
    showPresetsAt(presetDirectory_, listPresets(presetDirectory_).value_or(NameList()));
}

void Session::deletePreset(const std::optional<std::string>& name) {
    try {
        if (name) deleteFile(joinPath(presetDirectory_, *name));
    } catch (const FileError&) {
        // The list is read again below, so a file that stayed is still shown.
    }
    refreshPresets();
}

std::optional<std::string>
Session::createPresetShortcut(const std::optional<std::string>& name,
                              const std::optional<std::string>& launcher) {
    const std::optional<std::string> folder = presetShortcutFolder();
    if (!name || !folder || !launcher || launcher->empty()) return std::nullopt;
    // A shortcut to a launcher that is gone (removed since it started)
    // would start nothing.
    if (checkProgramFile(*launcher) != ProgramCheck::Executable) return std::nullopt;
    try {
        return morvane::createPresetShortcut(*folder, *launcher, *name);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void Session::showDefaultPresets() {
    const std::string home = settingsDir_ + kSeparator;
    // A per-user folder that could not be made yet is still where presets go.
    if (!openPresetDirectory(home) && perUser_) showPresetsAt(home, {});
}

bool Session::applyPreset(const std::string& path) {
    const auto apply = [this](PresetField f, const std::string& text, CheckState check) {
        const auto setCheckShown = [&](SessionCheck c) {
            checkField(c) = check;
            view_->showCheck(c, check);
            return true;
        };
        switch (f) {
        case PresetField::Mod:
            return setWhole(SessionText::Mod, text);
        case PresetField::EnableConsole:
            return setCheckShown(SessionCheck::EnableConsole);
        case PresetField::Fullscreen:
            return setCheckShown(SessionCheck::Fullscreen);
        case PresetField::Additional:
            return setWhole(SessionText::Additional, text);
        case PresetField::EnableCheats:
            return setCheckShown(SessionCheck::EnableCheats);
        case PresetField::SkipIntro:
            return setCheckShown(SessionCheck::SkipIntro);
        case PresetField::SetMaxFps:
            return setCheckShown(SessionCheck::SetMaxFps);
        case PresetField::MaxFps:
            return setWhole(SessionText::MaxFps, text);
        case PresetField::Server:
            return setWhole(SessionText::Server, text);
        }
        return true;
    };
    // No selection names the directory itself, which cannot be read as a file.
    switch (loadPreset(path, kPresetFormatVersion, apply)) {
    case PresetLoad::Loaded:
        return true;
    case PresetLoad::BadHeader:
        tell(SessionMessage::InvalidPreset);
        break;
    case PresetLoad::BadVersion:
        tell(SessionMessage::InvalidPresetVersion);
        break;
    case PresetLoad::Failed:
        tell(SessionMessage::PresetNotLoaded);
        break;
    }
    return false;
}

bool Session::applyListedPreset(const std::optional<std::string>& name) {
    // An empty name (no selection) is the directory itself, which fails as
    // a file that cannot be read.
    return name && applyPreset(joinPath(presetDirectory_, *name));
}

bool Session::loadNamedPreset(const std::string& name) {
    if (isPresetPath(name)) return applyPreset(name);
    if (!name.empty()) {
        if (listsPreset(name)) return applyPreset(joinPath(presetDirectory_, name));
        // Without its extension a name finds it in any case, as the list
        // takes it: an 8.3 short name ends in ".LPR".
        for (const std::string& extension : presetExtensionSpellings())
            if (const std::string listed = name + extension; listsPreset(listed))
                return applyPreset(joinPath(presetDirectory_, listed));
    }
    tell(SessionMessage::NoPreset, {name, presetDirectory_});
    return false;
}

std::optional<std::string> Session::presetText() const {
    const std::optional<LaunchOptions> o = launchOptions();
    // A value cut short at its quote would load as another preset.
    if (!o || !presetCanHold(*o)) return std::nullopt;
    return formatPreset(*o);
}

bool Session::savePreset(const std::optional<std::string>& name) {
    // Text the code page cannot spell fails the save as any write that fails.
    const std::optional<std::string> text = presetText();
    bool saved = text && name && isValidPresetName(*name);
    // The default preset directory may be a per-user folder not made yet.
    if (presetDirectory_ == settingsDir_) settingsDirForWriting();
    try {
        if (saved) saveFile(presetPathFor(presetDirectory_, *name), *text);
    } catch (const FileError&) {
        saved = false;
    }
    if (!saved) {
        tell(SessionMessage::PresetNotSaved);
        return false;
    }
    refreshPresets();
    return true;
}

// ---- game start ----

std::optional<std::string> Session::previewLine() const {
    const std::optional<LaunchOptions> o = launchOptions();
    // No line: "Run game!" would start nothing.
    if (!o || !runner_.spelled) return std::nullopt;
    return lineThrough(runner_.bytes, buildCommandLine(*o));
}

bool Session::startGame() {
    SessionMessage failure = SessionMessage::BadStart;
    try {
        // Text the code page cannot spell fails the start before anything is written.
        const std::optional<LaunchOptions> o = launchOptions();
        if (o && runner_.spelled) {
            const std::string line = buildCommandLine(*o);
            saveExePathFile();
            try {
                // The box's whole path comes first: the line alone cannot
                // tell where a path with blanks ends.
                startDetached(line, runner_.bytes, o->exePath);
                return true;
            } catch (const StartError&) {
#ifndef _WIN32
                // A Windows program started without a runner: the message
                // says how it can be.
                if (!namesRunner(runner_.bytes) && namesWindowsProgram(line, o->exePath))
                    failure = SessionMessage::BadStartOfWindowsProgram;
#endif
            }
        }
    } catch (const FileError&) {
        // exepath.set could not be written: nothing is started.
    } catch (const std::bad_alloc&) {
        // No room for the line, the start or the look at the program.
    }
    tell(failure);
    return false;
}

// ---- favourites ----

NameList Session::fittingFavorites(NameList entries) const {
    if (std::all_of(entries.begin(), entries.end(), [this](std::string_view e) { return fits(e); }))
        return entries;
    NameList fitting;
    fitting.reserve(entries.size(), entries.byteSize());
    for (const std::string_view entry : entries)
        if (fits(entry)) fitting.push_back(entry);
    return fitting;
}

void Session::fillFavorites() {
    server_ = {};
    view_->showFavorites({});
    try {
        const std::string dir = readDirFor(kFavoritesFile);
        FavoritesSnapshot read =
            readAhead_ ? readAhead_->favorites() : readFavoritesSnapshot(dir, dir == readFallback_);
        if (!read.notOwn.empty()) {
            // Kept as it is, neither appended to nor deleted, for the whole session.
            cannotRead(favoritesFileOf(readDirFor(kFavoritesFile)), read.notOwn);
            keepFavoritesFile_ = true;
        }
        favoritesDigest_ = read.digest;
        favoritesAppendable_ = read.appendable;
        // An entry too long for the box could only be picked cut short; the file keeps it.
        view_->showFavorites(fittingFavorites(std::move(read.entries)));
    } catch (const std::bad_alloc&) {
        // No room for the list: it stays empty, as for a file that cannot
        // be read, and the next save reads the file again.
        view_->showFavorites({});
        favoritesAppendable_ = false;
    }
    server_ = {};
}

void Session::saveFavorite() {
    if (keepFavoritesFile_) return;
    // Text the code page cannot spell is written nowhere: the list is filled
    // again from the unchanged file.
    if (!server_.spelled) {
        fillFavorites();
        return;
    }
    try {
        const std::string entry = server_.bytes;
        // The file cannot hold a quote inside an entry: nothing is written,
        // and the box keeps what was typed.
        if (!fitsQuotedLine(entry)) return;
        const std::string dir = settingsDirForWriting();
        // The list read from a read-only program folder is where the
        // settings folder's own list starts.
        if (const std::string from = readDirFor(kFavoritesFile); from != dir)
            saveOwnFile(favoritesFileOf(dir),
                        loadOwnFile(favoritesFileOf(from), kFavoritesCap, from == readFallback_));
        const FavoritesAppend written = appendFavorite(dir, entry);
        // The file held just what the list shows: the list takes the one new
        // entry, as reading the whole file again would give it.
        if (favoritesAppendable_ && written.before == favoritesDigest_) {
            favoritesDigest_ = written.after;
            server_ = {};
            view_->addFavorite(fits(entry) ? std::optional<std::string_view>(entry) : std::nullopt);
            return;
        }
    } catch (const FileError&) {
        // Nothing is reported; the list is filled again from the unchanged file.
    } catch (const std::bad_alloc&) {
        // The same when memory ran out on the way.
    }
    fillFavorites();
}

void Session::clearFavoriteList() {
    // A list kept as it is for the whole session is not deleted either.
    if (keepFavoritesFile_) {
        tell(SessionMessage::FavoritesNotDeleted);
        return;
    }
    try {
        // With none of its own, the settings folder would show the read-only
        // program folder's list again: it gets an empty one instead.
        if (fallbackHas(readFallback_, kFavoritesFile))
            saveOwnFile(favoritesFileOf(settingsDirForWriting()), {});
        else
            clearFavorites(settingsDir_);
    } catch (const FileError& e) {
        // No file to delete is the same as an empty list; a file that stays
        // would bring the servers back at the next start.
        if (!e.missing()) {
            tell(SessionMessage::FavoritesNotDeleted);
            return;
        }
    }
    server_ = {};
    view_->showFavorites({});
    favoritesDigest_ = favoritesDigest({});
    favoritesAppendable_ = true;
    tell(SessionMessage::FavoritesDeleted);
}

// ---- mods ----

void Session::scanMods(bool quiet) {
    // A scan of its own replaces what the load left to list.
    if (loadScan_) takeLoadScan();
    if (!gameDirectory_.spelled)
        scanUnspelledFolder(quiet);
    else if (prepareScan())
        listMods(gameDirectory_.bytes, quiet, nullptr);
}

void Session::clearMods() {
    if (!mod_.spelled || !mod_.bytes.empty()) setWhole(SessionText::Mod, {});
    view_->showMods({});
}

void Session::scanUnspelledFolder(bool quiet) {
    clearMods();
    // The box takes its closing separator as typed; other.set keeps what it held.
    const SessionView::Typed typed = view_->typed(SessionText::GameDirectory);
    if (takesClosingSeparator(typed.shownLength, typed.endsWithSeparator))
        view_->addSeparatorAsTyped(SessionText::GameDirectory);
    if (!quiet) view_->tell({SessionMessage::ModsFound, {"0"}, SessionText::GameDirectory});
}

bool Session::prepareScan() {
    clearMods();
    // Only the player's own scan meets a folder the code page cannot spell.
    if (!gameDirectory_.spelled) return false;
    const std::string& game = gameDirectory_.bytes;
    if (takesClosingSeparator(view_->shownLength(game), endsWithSeparator(game)) &&
        setWhole(SessionText::GameDirectory, game + kSeparator))
        saveOtherSettingsFile();
    if (game.empty()) {
        tell(SessionMessage::GamePathNotSet);
        return false;
    }
    return true;
}

void Session::listMods(const std::string& game, bool quiet, SessionReadAhead* readAhead) {
    std::optional<NameList> ahead = readAhead ? readAhead->mods(game) : std::nullopt;
    NameList mods = ahead ? std::move(*ahead) : findMods(game);
    const std::size_t found = mods.size();
    // The list only: a listing left for later finds the box as the player left it.
    view_->showMods(std::move(mods));
    if (!quiet) tell(SessionMessage::ModsFound, {std::to_string(found), game});
}

} // namespace morvane
