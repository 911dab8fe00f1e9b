// The Windows file access (core/files/win32/FileIO.cpp) on real files in a temporary folder.
#include "core/files/FileIO.h"
#include "core/files/FileMessages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Environment.h"

namespace fs = std::filesystem;
using namespace tressel;

namespace {

// Runs whole-file reads and replacing writes on real files, checking both the returned message and
// what is left on disk. SetUp gives each test a temporary folder, Put and Get prepare and inspect
// files through plain streams, and Write passes text to the function under test. A null result
// means success, anything else is the message to show. TearDown runs before folder_ is destroyed,
// so the attributes are reset in time for the removal.
class FileIOWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
  }
  // Read-only files would stay behind: the folder's removal needs them writable.
  void TearDown() override {
    // With an error_code, exists reports a failed lookup as false instead of throwing. dir_ is
    // still empty if SetUp stopped at its assertion, because TearDown runs even then.
    std::error_code ec;
    if (dir_.empty() || !fs::exists(dir_, ec)) return;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the file is written out and free
    // before the next line opens it.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Get(const std::string& path) {
    // A file that cannot be opened also comes back as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const char* Write(const std::string& path, const std::string& text) {
    return WriteFileReplacing(path.c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                              text.size());
  }
  std::vector<std::string> Names() const {
    // Directory order is unspecified, so a caller that expects more than one name must sort.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  testsupport::TempFolder folder_;
  fs::path dir_;
};

TEST_F(FileIOWinTest, ReadsWholeFilesAndRefusesWhatIsNoFileOrTooLong) {
  // The length 5 is given because the literal alone would end at its leading NUL.
  Put(Path("a.hdp"), std::string("\0\1abc", 5));
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadWholeFile(Path("a.hdp").c_str(), out), nullptr);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 1, 'a', 'b', 'c'}));
  // Five bytes against a limit of 4. out still holds the earlier contents here, so the next check
  // shows that a refusal clears it.
  EXPECT_STREQ(ReadWholeFile(Path("a.hdp").c_str(), out, 4), kMsgFileOpenError);
  EXPECT_TRUE(out.empty());
  EXPECT_STREQ(ReadWholeFile(Path("missing.hdp").c_str(), out), kMsgFileOpenError);
  EXPECT_STREQ(ReadWholeFile(dir_.string().c_str(), out), kMsgFileOpenError);
  EXPECT_STREQ(ReadWholeFile("", out), kMsgFileOpenError);
  EXPECT_STREQ(ReadWholeFile(nullptr, out), kMsgFileOpenError);
}

TEST_F(FileIOWinTest, ReplacesAnExistingFileWholeAndLeavesNoTemporaryFile) {
  // The old text is longer, so overwriting without truncating would leave a visible tail.
  Put(Path("Warm.hdp"), "old contents, longer than the new ones");
  EXPECT_EQ(Write(Path("Warm.hdp"), "new"), nullptr);
  EXPECT_EQ(Get(Path("Warm.hdp")), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"Warm.hdp"});
  // A new file, written with a backslash path as the dialogs give them.
  EXPECT_EQ(Write(dir_.string() + "\\Cold.hdp", "cold"), nullptr);
  EXPECT_EQ(Get(Path("Cold.hdp")), "cold");
}

TEST_F(FileIOWinTest, RefusesWhereTheFileCannotBeOpenedForWritingAndTouchesNothing) {
  Put(Path("ReadOnly.hdp"), "kept");
  ASSERT_TRUE(SetFileAttributesA(Path("ReadOnly.hdp").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_STREQ(Write(Path("ReadOnly.hdp"), "new"), kMsgSaveOpenError);
  EXPECT_EQ(Get(Path("ReadOnly.hdp")), "kept");
  // A folder, a missing folder, an empty path.
  EXPECT_STREQ(Write(dir_.string(), "x"), kMsgSaveOpenError);
  EXPECT_STREQ(Write(Path("no\\such\\folder.hdp"), "x"), kMsgSaveOpenError);
  EXPECT_STREQ(Write("", "x"), kMsgSaveOpenError);
  // A file held open by someone else without write sharing.
  Put(Path("Held.hdp"), "held");
  // This handle shares reading only, so an open for writing fails until it is closed.
  const HANDLE held = CreateFileA(Path("Held.hdp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(Write(Path("Held.hdp"), "new"), kMsgSaveOpenError);
  CloseHandle(held);
  EXPECT_EQ(Get(Path("Held.hdp")), "held");
}

TEST_F(FileIOWinTest, RemovesTheTemporaryFilesOfKilledSavesButNotOfRunningOnes) {
  const std::string stale = std::string(kSaveTempPrefix) + "abc123";
  const std::string running = std::string(kSaveTempPrefix) + "run123";
  Put(Path(stale.c_str()), "left by a killed save");
  Put(Path(running.c_str()), "being written");
  // Share mode 0 keeps out other opens and deletion while the handle lives, as during a save in
  // progress. Nothing holds the stale file.
  const HANDLE open = CreateFileA(Path(running.c_str()).c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  Put(Path("Warm.hdp"), "old");
  EXPECT_EQ(Write(Path("Warm.hdp"), "new"), nullptr);
  CloseHandle(open);
  EXPECT_FALSE(fs::exists(Path(stale.c_str())));
  EXPECT_TRUE(fs::exists(Path(running.c_str())));
  // That save ended without its rename; a new file, written in place, clears its leftover too.
  EXPECT_EQ(Write(Path("New.hdp"), "new"), nullptr);
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"New.hdp", "Warm.hdp"}));
}

} // namespace
