// The environment every test program runs in (tressel_add_test): a home folder of its own beside
// the program, and none of the desktop's folder variables, so that what the plug-in writes into
// the user's folders stays in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(TestEnvironment, HomeIsTheProgramsOwnFolder) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(fs::path(home), program.parent_path() / (program.filename().string() + ".home"));
  EXPECT_TRUE(fs::is_directory(home)) << home;
}

TEST(TestEnvironment, NoDesktopFolderVariables) {
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
    EXPECT_EQ(std::getenv(name), nullptr) << name;
}

TEST(TestEnvironment, SourceFolderIsGiven) {
  const char* source = std::getenv("TRESSEL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(fs::exists(fs::path(source) / "CMakeLists.txt")) << source;
}
