/*
 * Asks programDirectory for its answer while the process stands in a temporary folder, then checks
 * that it is absolute, lacks a closing separator and holds the core_tests program.
 */
#include "system/program_dir.h"

#include "fixtures/game_helper.h"
#include "system/paths.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ProgramDirectory, IsTheFolderThatHoldsTheRunningProgram) {
    // Not the working directory: the test runs from another one.
    test::TempDir elsewhere;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    const std::optional<std::string> dir = programDirectory();
    // Put back before the checks, because a failing ASSERT_TRUE leaves the test at once.
    std::filesystem::current_path(cwd);

    ASSERT_TRUE(dir.has_value());
    EXPECT_FALSE(endsWithSeparator(*dir));
    EXPECT_TRUE(std::filesystem::path(*dir).is_absolute()) << *dir;
    EXPECT_TRUE(std::filesystem::is_regular_file(
        joinPath(*dir, std::string("core_tests") + test::kProgramSuffix)))
        << *dir;
}

} // namespace
} // namespace morvane
