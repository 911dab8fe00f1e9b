// The per-user folder: its path, its creation with owner-only access, and the cases without a
// usable documents folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/UserFolder.h"
#include "tests/core/CoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using coretest::PlatformFixture;

mode_t Mode(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(UserFolderPath, FormsThePathOrNothing) {
  char out[1028];
  ASSERT_TRUE(tressel::FormUserFolderPath("/home/ann/Documents", out, sizeof(out)));
  EXPECT_STREQ(out, "/home/ann/Documents/Orvanta Tressel");

  // 1011 characters of documents folder + "/Orvanta Tressel" = 1027: the most that fits.
  const std::string longest(1011, 'd');
  ASSERT_TRUE(tressel::FormUserFolderPath(longest, out, sizeof(out)));
  EXPECT_EQ(std::string(out).size(), 1027u);

  for (const std::string& docs : {std::string(), std::string(1012, 'd'), std::string(5000, 'd')}) {
    out[0] = 'x';
    EXPECT_FALSE(tressel::FormUserFolderPath(docs, out, sizeof(out))) << docs.size();
    EXPECT_STREQ(out, "");
  }
}

TEST_F(PlatformFixture, ConstructionCreatesTheFolderForTheOwnerOnly) {
  const std::string folder = mDocs.Path() + "/Orvanta Tressel";
  {
    IPlugEffect plug(IPlugInstanceInfo{});
    EXPECT_EQ(std::string(plug.UserPresetFolder), folder);
  }
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Mode(folder), 0700u);

  // A second instance changes nothing in a folder that exists.
  std::ofstream(folder + "/keep.hdp") << "x";
  ASSERT_EQ(chmod(folder.c_str(), 0750), 0);
  {
    IPlugEffect plug(IPlugInstanceInfo{});
    EXPECT_EQ(std::string(plug.UserPresetFolder), folder);
  }
  EXPECT_EQ(Mode(folder), 0750u);
  EXPECT_TRUE(fs::exists(folder + "/keep.hdp"));
  EXPECT_TRUE(mPlatform.Notices().empty());
}

TEST_F(PlatformFixture, MissingParentIsNotCreated) {
  const std::string docs = mDocs.Path() + "/no/such/Documents";
  mPlatform.SetDocumentsFolder(docs);
  IPlugEffect plug(IPlugInstanceInfo{});
  EXPECT_EQ(std::string(plug.UserPresetFolder), docs + "/Orvanta Tressel");
  EXPECT_FALSE(fs::exists(mDocs.Path() + "/no"));
}

// No documents folder known (no home folder), or one too long for the path buffer: the path
// stays empty and nothing is created.
TEST_F(PlatformFixture, WithoutAUsableDocumentsFolderThePathStaysEmpty) {
  for (const std::string& docs : {std::string(), mDocs.Path() + "/" + std::string(1100, 'x')}) {
    mPlatform.SetDocumentsFolder(docs);
    IPlugEffect plug(IPlugInstanceInfo{});
    EXPECT_STREQ(plug.UserPresetFolder, "");
    EXPECT_TRUE(fs::is_empty(mDocs.Path()));
  }
}

} // namespace
