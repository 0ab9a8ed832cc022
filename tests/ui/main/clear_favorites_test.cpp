// "Clear favorite server list" picked from the menu: no file to delete is an
// empty list, said as a success; only a file that stays is an error.
#include "fixtures/ui_fixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace morvane::test {
namespace {

struct ClearRow {
    const char* name;
    void (*before)(const TempDir& programDir); // after the window read the list
    const char* said;
    MessageIcon icon;
    bool listEmptied;
    // What the files hold afterwards, where the row has more to say.
    void (*after)(const TempDir& programDir) = nullptr;
};

#ifndef _WIN32
// The list moved into `folder` beside the program folder (made with `mode`)
// and linked from its place: settings kept in a synced folder.
void linkTheListInto(const TempDir& dir, const char* folder, std::filesystem::perms mode) {
    namespace fs = std::filesystem;
    const fs::path there = dir.path().parent_path() / folder;
    fs::create_directories(there);
    fs::rename(dir / "favorites.lst", there / "favorites.lst");
    fs::permissions(there, mode);
    fs::create_symlink(fs::path("..") / folder / "favorites.lst", dir / "favorites.lst");
}
#endif

void PrintTo(const ClearRow& row, std::ostream* out) {
    *out << row.name;
}

class ClearFavoritesTest : public WindowTest, public ::testing::WithParamInterface<ClearRow> {
  protected:
    // "Options" > "Clear favorite server list" with the mouse.
    void pickClear() const {
        auto* options = window->findChild<QMenu*>(QStringLiteral("options"));
        ASSERT_NE(options, nullptr);
        QMenuBar* bar = window->menuBar();
        // Action geometry is relative to the bar or menu that holds the action, so each click goes
        // to the widget its rectangle came from. The menu has to be up before the second click and
        // gone before the caller checks the prompt.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(options->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        QTest::mouseClick(options, Qt::LeftButton, {},
                          options->actionGeometry(action("clearfav")).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !options->isVisible(); }));
    }
};

TEST_P(ClearFavoritesTest, SaysWhatBecameOfTheList) {
    const ClearRow& row = GetParam();
    writeBytes(programDir / "favorites.lst", "\"a\"\r\n\"b\"");
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(items("Combo2"), (QStringList{"a", "b"}));
    combo("Combo2")->setEditText("typed");
    row.before(programDir);
    pickClear();
    ASSERT_EQ(prompts.calls.size(), 1u) << "one box, and only one";
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Message);
    EXPECT_EQ(prompts.calls[0].text, QLatin1String(row.said));
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(prompts.calls[0].icon, row.icon);
    EXPECT_EQ(items("Combo2").isEmpty(), row.listEmptied);
    EXPECT_EQ(combo("Combo2")->currentText(), row.listEmptied ? "" : "typed");
    if (row.after) row.after(programDir);
    if (row.listEmptied) {
        // The next start finds the list as empty as it was left.
        window.reset();
        open();
        EXPECT_EQ(combo("Combo2")->count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ClearFavoritesTest,
    ::testing::Values(
        ClearRow{"FileThere", [](const TempDir&) {}, "Favorite server list deleted!",
                 MessageIcon::None, true,
                 [](const TempDir& dir) { EXPECT_FALSE(exists(dir / "favorites.lst")); }},
        ClearRow{"FileGoneSinceStart",
                 [](const TempDir& dir) { std::filesystem::remove(dir / "favorites.lst"); },
                 "Favorite server list deleted!", MessageIcon::None, true},
        ClearRow{"FolderInItsPlace",
                 [](const TempDir& dir) {
                     std::filesystem::remove(dir / "favorites.lst");
                     std::filesystem::create_directory(dir / "favorites.lst");
                 },
                 "Error while deleting favorite server list!", MessageIcon::Exclamation, false}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Links, ClearFavoritesTest,
    ::testing::Values(
        // The link stays, as it does for every save, and the list it leads
        // to is emptied: deleting the link would leave the list in place.
        ClearRow{"LinkedList",
                 [](const TempDir& dir) {
                     linkTheListInto(dir, "sync", std::filesystem::perms::owner_all);
                 },
                 "Favorite server list deleted!", MessageIcon::None, true,
                 [](const TempDir& dir) {
                     EXPECT_TRUE(std::filesystem::is_symlink(dir / "favorites.lst"));
                     EXPECT_EQ(readBytes(dir / "../sync/favorites.lst"), "");
                 }},
        // Into a folder anyone may write: a list the saves would not write.
        ClearRow{
            "LinkedIntoAFolderOthersMayWrite",
            [](const TempDir& dir) { linkTheListInto(dir, "open", std::filesystem::perms::all); },
            "Error while deleting favorite server list!", MessageIcon::Exclamation, false,
            [](const TempDir& dir) {
                EXPECT_TRUE(std::filesystem::is_symlink(dir / "favorites.lst"));
                EXPECT_EQ(readBytes(dir / "../open/favorites.lst"), "\"a\"\r\n\"b\"");
            }}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
} // namespace morvane::test
