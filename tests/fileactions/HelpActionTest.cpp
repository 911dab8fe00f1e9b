// The Help button: the twelve help pages written into the user's data folder, then the index
// page opened; a folder that cannot be written reports each file it could not write.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/HelpFiles.h"
#include "tests/fileactions/FileActionsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Environment.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testsupport::ScopedEnv;

} // namespace

TEST_F(FileActionsTest, HelpWritesTheTwelvePagesAndOpensTheIndex) {
  const fs::path data = mDir / "data";
  ScopedEnv xdg("XDG_DATA_HOME", data.c_str()); // the data folder itself is missing too
  const fs::path folder = data / "Orvanta" / "Tressel VST";
  const fs::path source = fs::path(std::getenv("TRESSEL_SOURCE_DIR")) / "resources" / "help";
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    if (press == 1) std::ofstream(folder / "2.htm") << "stale copy"; // replaced on the next press
    platform.ClearRecords();
    Press(action::Help);
    EXPECT_TRUE(platform.Notices().empty());
    for (const tressel::HelpFile& f : tressel::kHelpFiles) {
      SCOPED_TRACE(f.mName);
      const std::string written = ReadText(folder / f.mName);
      EXPECT_FALSE(written.empty());
      EXPECT_EQ(written, ReadText(source / f.mName));
    }
    EXPECT_EQ(platform.OpenedDocuments(), std::vector<std::string>{(folder / "1.htm").string()});
  }
  EXPECT_TRUE(platform.FilePrompts().empty());
}

TEST_F(FileActionsTest, HelpFolderThatCannotBeWrittenShowsItsNotices) {
  // A file where the vendor folder should be: no folder can be made, no page written.
  const fs::path data = mDir / "data";
  fs::create_directories(data);
  std::ofstream(data / "Orvanta") << "not a folder";
  ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
  const fileactionstest::Snapshot before = Take();
  Press(action::Help);
  std::vector<std::string> expected(tressel::kHelpFileCount, "AppData Error!");
  expected.push_back("Help file not found");
  EXPECT_EQ(NoticeTexts(), expected);
  EXPECT_TRUE(platform.OpenedDocuments().empty());
  EXPECT_EQ(Diff(Take(), before), "");
}

TEST_F(FileActionsTest, HelpFolderWithoutXdgDataHomeIsBelowHome) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", mDir.c_str());
  Press(action::Help);
  EXPECT_TRUE(platform.Notices().empty());
  EXPECT_EQ(platform.OpenedDocuments(),
            std::vector<std::string>{(mDir / ".local/share/Orvanta/Tressel VST/1.htm").string()});
  // A relative XDG_DATA_HOME is not used.
  ScopedEnv relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(tressel::HelpFolderPath(), (mDir / ".local/share/Orvanta/Tressel VST/").string());
}

// Neither HOME nor an entry in the password database: no folder for the pages can be told. One
// notice, and nothing is written or opened. Runs as a user without an account.
TEST_F(FileActionsTest, HelpWithoutAnyHomeFolderShowsOneNotice) {
  if (!testsupport::CanSwitchUser()) GTEST_SKIP() << "needs to run as a user without an account";
  const int uid = testsupport::UidWithoutAccount();
  ASSERT_GE(uid, 0);
  const fileactionstest::Snapshot before = Take();
  EXPECT_EQ(testsupport::RunInChild(
                [&]() -> std::string {
                  unsetenv("HOME");
                  unsetenv("XDG_DATA_HOME");
                  std::string failures;
                  if (!tressel::HelpFolderPath().empty())
                    failures += "help folder " + tressel::HelpFolderPath() + "; ";
                  Press(action::Help);
                  for (const std::string& text : NoticeTexts())
                    failures += "notice " + text + "; ";
                  for (const std::string& doc : platform.OpenedDocuments())
                    failures += "opened " + doc + "; ";
                  if (Diff(Take(), before) != "") failures += "state changed; ";
                  return failures;
                },
                uid),
            "notice Help not found: no home folder.; ");
}
