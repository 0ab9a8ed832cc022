// Files another program put in the launcher's way: a preset that links to a
// pipe, settings files that became pipes while the window was open. A save
// refuses them with its own answer and leaves them as they are.
#include "fixtures/ui_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>

namespace morvane::test {
namespace {

using PlantedFilesTest = WindowTest;

bool isPipe(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

TEST_F(PlantedFilesTest, SaveOntoALinkToAPipeSaysSoAndLeavesThePipe) {
    writeBytes(programDir / "exepath.set", "x");
    const std::string pipe = programDir.path().parent_path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink("../pipe", programDir / "z.lpr");
    open();
    prompts.calls.clear();
    prompts.inputAnswers = {"z"};
    get<QAbstractButton>("Command3")->click();
    EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});
    EXPECT_TRUE(isPipe(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "z.lpr"));
}

TEST_F(PlantedFilesTest, TheWayOutLeavesPipesInTheSettingsFilesPlaces) {
    writeBytes(programDir / "exepath.set", "x");
    writeBytes(programDir / "other.set", "\"0\"\r\n\"\"\r\n\"\"");
    open();
    prompts.calls.clear();
    for (const char* name : {"exepath.set", "other.set"}) {
        std::filesystem::remove(programDir / name);
        ASSERT_EQ(::mkfifo((programDir / name).c_str(), 0644), 0);
    }
    window->close();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(prompts.calls.empty()) << "the way out says nothing of what it could not write";
    EXPECT_TRUE(isPipe(programDir / "exepath.set"));
    EXPECT_TRUE(isPipe(programDir / "other.set"));
    EXPECT_EQ(entryCount(programDir.str()), 2u) << "no temporary left";
}

} // namespace
} // namespace morvane::test

#endif
