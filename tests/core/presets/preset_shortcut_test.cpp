// A preset's shortcut: a desktop entry that any desktop reads back as the
// launcher, --preset and the preset's exact file name, and that never
// replaces a file the launcher did not make.
#include "presets/preset_shortcut.h"

#include "fixtures/desktop_entry_reader.h"
#include "fixtures/game_helper.h"
#include "fixtures/test_support.h"
#include "storage/text_file.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#ifdef _WIN32
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>
#endif

namespace morvane {
namespace {

using test::TempDir;
using V = std::vector<std::string>;

// One extension at most is dropped, and it must close the name: "p1.lpr.lpr" keeps its first,
// "p1.lpr.bak" stays whole. A name that is nothing but the extension is kept, as it would
// otherwise be shown empty.
TEST(PresetShortcut, DisplayNameDropsOneClosingLprInAnyCase) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"p1.lpr", "p1"},       {"p1.lpr.lpr", "p1.lpr"}, {"p1.lpr.bak", "p1.lpr.bak"},
        {".lpr", ".lpr"},       {"B.LPR", "B"},           {"c.Lpr", "c"},
        {"B.LPR.lpr", "B.LPR"}, {"e.LPRX", "e.LPRX"},     {".LPR", ".LPR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetDisplayName(c.file), c.name) << c.file;
}

#ifdef _WIN32

// The second call, with the same arguments, finds its own link and must replace it without an
// error. The file "theirs" holds plain text instead of a shell link, so it does not count as the
// launcher's: the call throws and the bytes stay as they were.
TEST(PresetShortcut, ShellLinkIsMadeOnceThenReplacedOnlyWhenTheLauncherMadeIt) {
    TempDir dir;
    const std::string link = dir / "Morvane - my preset.lnk";
    EXPECT_EQ(createPresetShortcut(dir.str(), "C:\\Games\\morvane-launcher.exe", "my preset.lpr"),
              link);
    EXPECT_TRUE(test::exists(link));
    EXPECT_EQ(createPresetShortcut(dir.str(), "C:\\Games\\morvane-launcher.exe", "my preset.lpr"),
              link);
    test::writeBytes(dir / "Morvane - theirs.lnk", "theirs");
    EXPECT_THROW(createPresetShortcut(dir.str(), "C:\\m.exe", "theirs.lpr"), FileError);
    EXPECT_EQ(test::readBytes(dir / "Morvane - theirs.lnk"), "theirs");
}

// A preset copied from an 8.3 name goes by its name without ".LPR".
TEST(PresetShortcut, ShellLinkIsNamedWithoutTheExtensionInAnyCase) {
    // The tilde and digit of a short name are kept; just the closing ".LPR" goes.
    TempDir dir;
    EXPECT_EQ(createPresetShortcut(dir.str(), "C:\\Games\\morvane-launcher.exe", "MYPRES~1.LPR"),
              dir / "Morvane - MYPRES~1.lnk");
    EXPECT_TRUE(test::exists(dir / "Morvane - MYPRES~1.lnk"));
}

// What the shell reads back from a .lnk: its program, arguments and
// working folder.
struct ShellLinkFields {
    std::wstring path;
    std::wstring arguments;
    std::wstring workingDirectory;
};

// Turns bytes in the system code page into UTF-16. The first call measures and the second fills.
// The length is passed explicitly, so no closing null is counted; empty or failing input gives n =
// 0 and an empty string.
std::wstring wide(const std::string& bytes) {
    const int n =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// Returns nothing because ASSERT macros need a void function. The result goes out through fields,
// and a caller has to check for a fatal failure before using it.
void readShellLink(const std::string& file, ShellLinkFields& fields) {
    // This also succeeds when COM is already running on the thread, and each success needs its own
    // CoUninitialize. A failure, such as a different threading mode, must not be balanced.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    wchar_t path[MAX_PATH] = L"";
    wchar_t arguments[INFOTIPSIZE] = L"";
    wchar_t folder[MAX_PATH] = L"";
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    // From here each step runs only if the one before succeeded, so hr keeps the first error up to
    // the assertion below.
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(hr)) hr = persist->Load(wide(file).c_str(), STGM_READ);
    // The raw path is the one stored in the link, without variables expanded, so it can be
    // compared with the launcher text.
    if (SUCCEEDED(hr)) hr = link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH);
    if (SUCCEEDED(hr)) hr = link->GetArguments(arguments, INFOTIPSIZE);
    if (SUCCEEDED(hr)) hr = link->GetWorkingDirectory(folder, MAX_PATH);
    // Both interfaces are released before COM is closed, and before the assertion, which would
    // leave the function early and skip the cleanup.
    if (persist) persist->Release();
    if (link) link->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    ASSERT_TRUE(SUCCEEDED(hr)) << "reading " << file << ": " << std::hex << hr;
    fields = {path, arguments, folder};
}

// A folder name beyond ASCII in the code page, as its bytes and as its
// characters (in 932 one whose second byte is "\"): the folder read back is
// the characters those bytes stand for.
struct CodePageName {
    std::string bytes;
    std::wstring text;
};
// In code page 932 the character is the two bytes 95 5C, and 5C alone is a backslash. Code that
// looks for the last separator byte by byte would cut the folder name inside this character.
CodePageName codePageName() {
    if (GetACP() == 932) return {"\x95\x5c", L"\u8868"};
    return {"caf\xe9", L"caf\u00e9"};
}

// Cutting the program name off gives the working folder. At the root of a drive the backslash has
// to stay: "C:\" is the root, whereas "C:" means the current folder on that drive. The quotes
// around the preset keep "co-op night.lpr" one argument despite its blank.
TEST(PresetShortcut, ShellLinkStartsTheLauncherInItsOwnFolder) {
    const CodePageName name = codePageName();
    const struct {
        std::string launcher;
        std::wstring folder;
    } cases[] = {
        {"C:\\Games\\Morvane Launcher\\morvane-launcher.exe", L"C:\\Games\\Morvane Launcher"},
        {"C:\\morvane-launcher.exe", L"C:\\"},
        {"C:\\Games\\" + name.bytes + "\\morvane-launcher.exe", L"C:\\Games\\" + name.text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcher);
        TempDir dir;
        const std::string link = createPresetShortcut(dir.str(), c.launcher, "co-op night.lpr");
        ShellLinkFields fields;
        // Carries a fatal failure of the helper into this test; without it the checks below would
        // compare empty fields.
        ASSERT_NO_FATAL_FAILURE(readShellLink(link, fields));
        EXPECT_EQ(fields.workingDirectory, c.folder);
        EXPECT_EQ(fields.path, wide(c.launcher));
        EXPECT_EQ(fields.arguments, L"--preset \"co-op night.lpr\"");
    }
}

#else

// Names that mean something to a desktop entry, a shell or a field code.
const char* const kHostile[] = {
    "B.lpr",          "B.LPR",           "B.LPR.lpr",          "c.Lpr",
    "say \"hi\".lpr", "$HOME $(id).lpr", "back\\slash.lpr",    "back\\n not a newline.lpr",
    "100% %f %u.lpr", "tick `id`.lpr",   " leading blank.lpr", "a=b;c&d|e.lpr",
    "ä ö €.lpr",      "&|\"$`\\%.lpr",   "tab\there.lpr",      "it's (a) <b> ~x #y *?.lpr",
    "-n.lpr",         "_5F.lpr",         "plain.lpr"};

// Each name goes through the writer and then through an independent reader, which must give back
// exactly three arguments. That proves the escaping of the Exec line as a whole, without pinning
// how each character is written.
TEST(PresetShortcut, EntryReadsBackAsTheLauncherAndTheExactPresetName) {
    TempDir dir;
    // The launcher path holds a variable, quotes and a percent sign as well, so the first argument
    // needs the same escaping as the last.
    const std::string launcher = dir / "Launcher $HOME \"x\" 100%/morvane-launcher";
    std::set<std::string> fileNames;
    for (const std::string name : kHostile) {
        SCOPED_TRACE(name);
        const auto text = desktopEntryText(launcher, name);
        ASSERT_TRUE(text);
        auto keys = test::desktopEntryKeys(*text);
        const auto args = test::execArguments(keys["Exec"]);
        ASSERT_TRUE(args) << keys["Exec"];
        EXPECT_EQ(*args, (V{launcher, "--preset", name}));
        EXPECT_EQ(test::unescapeString(keys["Name"]), "Morvane: " + presetDisplayName(name));
        // The marker keeps the full file name, extension included, since the displayed name is the
        // same for "B.lpr" and "B.LPR". Replacing an entry later depends on this value.
        EXPECT_EQ(test::unescapeString(keys[std::string(kShortcutMarkerKey)]), name);

        const std::string file = desktopEntryFileName(name);
        EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789-._"),
                  std::string::npos)
            << file;
        // insert reports false for a name already present. This holds for the names in the table;
        // some other pairs do share a file name, and there the marker tells them apart.
        EXPECT_TRUE(fileNames.insert(file).second) << "one file per preset: " << file;

#ifdef DESKTOP_FILE_VALIDATE
        const std::string path = dir / file;
        test::writeBytes(path, *text);
        // Joins error output to normal output, so the report read below contains both.
        FILE* out =
            ::popen((std::string(DESKTOP_FILE_VALIDATE) + " '" + path + "' 2>&1").c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string report;
        char buffer[512];
        // Reads until the program closes its output, so it cannot stall on a full pipe while
        // pclose waits for it.
        while (std::fgets(buffer, sizeof buffer, out))
            report += buffer;
        EXPECT_EQ(::pclose(out), 0) << report;
        EXPECT_EQ(report.find(": error: "), std::string::npos) << report;
#endif
    }
    EXPECT_EQ(desktopEntryFileName("plain.lpr"), "morvane-launcher-preset-plain.desktop");
    // Characters outside the plain set become an underscore and two hex digits: the blank is 20,
    // giving "_20". The underscore itself is 5F and is written "_5F", so "_5F.lpr" turns into
    // "_5F5F" and cannot be mistaken for "_.lpr".
    EXPECT_EQ(desktopEntryFileName("a b_c.lpr"), "morvane-launcher-preset-a_20b_5Fc.desktop");
    // Three presets on Linux, three entries; the menu shows "Morvane: B" for
    // the first two.
    EXPECT_EQ(desktopEntryFileName("B.lpr"), "morvane-launcher-preset-B.desktop");
    // A closing ".LPR" in capitals is kept, with its dot written as "_2E". Left as a plain dot, it
    // would give the same file name as "B.LPR.lpr" in the next line.
    EXPECT_EQ(desktopEntryFileName("B.LPR"), "morvane-launcher-preset-B_2ELPR.desktop");
    EXPECT_EQ(desktopEntryFileName("B.LPR.lpr"), "morvane-launcher-preset-B.LPR.desktop");
    const auto upper = desktopEntryText(launcher, "B.LPR");
    ASSERT_TRUE(upper);
    EXPECT_EQ(test::desktopEntryKeys(*upper)["Name"], "Morvane: B");
}

// Text that is not UTF-8 or holds a control character such as BEL, ESC or DEL is refused, in the
// preset name and in the launcher path alike. In "\xc3(" the first byte opens a two-byte character
// that the bracket does not continue. A tab is the exception: the names above include one.
TEST(PresetShortcut, NamesNoEntryCanHoldAreRefusedAndNothingIsWritten) {
    TempDir dir;
    const std::string launcher = dir / "morvane-launcher";
    const struct {
        std::string launcher;
        std::string name;
    } cases[] = {
        {launcher, "not utf-8 \xff\xfe.lpr"},
        {launcher, "bell \a.lpr"},
        {launcher, "escape \x1b[1m.lpr"},
        {dir / "\xc3(/morvane-launcher", "p.lpr"},
        {dir / "del \x7f/morvane-launcher", "p.lpr"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(desktopEntryText(c.launcher, c.name)) << c.name;
        EXPECT_THROW(createPresetShortcut(dir / "apps", c.launcher, c.name), FileError);
    }
    // The folder would be made on demand, so its absence shows that the refusal comes before
    // anything is created.
    EXPECT_FALSE(test::exists(dir / "apps"));
}

TEST(PresetShortcut, CreatedOnceThenReplacedOnlyWhenTheLauncherMadeItForThisPreset) {
    TempDir dir;
    const std::string folder = dir / "data/applications";
    const std::string entry = folder + "/morvane-launcher-preset-p1.desktop";
    // A missing folder is made, private as the desktop's own.
    EXPECT_EQ(createPresetShortcut(folder, "/old/morvane-launcher", "p1.lpr"), entry);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask leaves the permission bits: all rights for the owner, none for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(test::readBytes(entry), *desktopEntryText("/old/morvane-launcher", "p1.lpr"));

    // Made again from a launcher that moved: replaced.
    EXPECT_EQ(createPresetShortcut(folder, "/new/morvane-launcher", "p1.lpr"), entry);
    EXPECT_EQ(test::readBytes(entry), *desktopEntryText("/new/morvane-launcher", "p1.lpr"));

    // An entry of that name that another program made, or one made for
    // another preset ("p1.lprx.lpr" and "p1.lprx" share a name): kept.
    const std::string foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
    // The first text has no marker; the second has one that names another preset. Finding the
    // marker is therefore not enough: its value must match too.
    for (const std::string& bytes :
         {foreign, foreign + std::string(kShortcutMarkerKey) + "=other.lpr\n"}) {
        test::writeBytes(entry, bytes);
        EXPECT_THROW(createPresetShortcut(folder, "/new/morvane-launcher", "p1.lpr"), FileError);
        EXPECT_EQ(test::readBytes(entry), bytes);
    }
    // Nor a link or a folder in its place.
    std::filesystem::remove(entry);
    // The link points at nothing, so a check that follows links would find no file here and a
    // write could go through to its target. The call must throw and leave the target absent.
    std::filesystem::create_symlink(dir / "elsewhere", entry);
    EXPECT_THROW(createPresetShortcut(folder, "/new/morvane-launcher", "p1.lpr"), FileError);
    EXPECT_FALSE(test::exists(dir / "elsewhere"));
}

TEST(PresetShortcut, ApplicationsFolderFollowsXdgDataHomeOnlyWhenAbsolute) {
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // Copies are taken because the pointers from getenv may not stay valid once the environment
    // changes. Afterwards the pointers serve just to tell a variable that was unset from one that
    // was empty.
    const std::string savedHome = home ? home : "", savedData = data ? data : "";
    test::setInheritedVariable("HOME", "/home/player");
    // The closing slash must not be doubled in the result.
    test::setInheritedVariable("XDG_DATA_HOME", "/data/");
    EXPECT_EQ(applicationsFolder(), "/data/applications");
    // A relative value is treated like an unset one, and the folder under HOME is used instead.
    test::setInheritedVariable("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(applicationsFolder(), "/home/player/.local/share/applications");
    test::setInheritedVariable("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(applicationsFolder(), "/home/player/.local/share/applications");
    // Puts both variables back for the tests that follow in the same process; one that was unset
    // before is passed as null, not as empty text.
    test::setInheritedVariable("HOME", home ? savedHome.c_str() : nullptr);
    test::setInheritedVariable("XDG_DATA_HOME", data ? savedData.c_str() : nullptr);
}

#endif

} // namespace
} // namespace morvane
