// The preset list on Windows, where a name the code page cannot spell has
// a look-alike that names another file.
#include "presets/preset_list.h"

#include "fixtures/test_support.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#ifdef _WIN32
#include <cstring>
#include <windows.h>
#endif

namespace morvane {
namespace {

using test::TempDir;

#ifdef _WIN32
// A file of the given wide name and content in `folder`.
void makeWide(const std::filesystem::path& folder, const std::wstring& name, const char* bytes) {
    const HANDLE h = CreateFileW((folder.wstring() + L"\\" + name).c_str(), GENERIC_WRITE, 0,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes, static_cast<DWORD>(std::strlen(bytes)), &written, nullptr);
    CloseHandle(h);
}

// A look-alike would list "\u0142ad.lpr" as the "lad.lpr" beside it, which Load
// would read and Delete remove, and "\u0436.lpr" as "?.lpr", which names no
// file. Each name is listed as one that reaches its own file.
TEST(PresetList, NamesTheCodePageCannotSpellNameTheirOwnFiles) {
    TempDir dir;
    makeWide(dir.path(), L"\u0142ad.lpr", "polish");
    makeWide(dir.path(), L"lad.lpr", "latin");
    makeWide(dir.path(), L"\u0436.lpr", "cyrillic");
    const auto names = listPresets(dir.str());
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 3u);
    std::set<std::string> reached;
    for (const std::string_view name : *names) {
        EXPECT_EQ(std::string(name).find('?'), std::string::npos) << name;
        reached.insert(loadFile(dir.str() + "\\" + std::string(name), kValueFileCap));
    }
    EXPECT_EQ(reached, (std::set<std::string>{"polish", "latin", "cyrillic"}));
    // Deleting the listed "\u0142ad.lpr" leaves "lad.lpr".
    for (const std::string_view name : *names)
        if (name != "lad.lpr" &&
            loadFile(dir.str() + "\\" + std::string(name), kValueFileCap) == "polish")
            deleteFile(dir.str() + "\\" + std::string(name));
    EXPECT_EQ(loadFile(dir / "lad.lpr", kValueFileCap), "latin");
    EXPECT_EQ(listPresets(dir.str())->size(), 2u);
}
#endif

} // namespace
} // namespace morvane
