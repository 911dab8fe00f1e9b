// The per-user folder: its path, its creation with owner-only access, and the cases without a
// usable documents folder.
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/UserFolder.h"
#include "framework/platform/DocumentsFolder.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Environment.h"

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

// A documents folder too long for the path buffer: the path stays empty and nothing is created.
TEST_F(PlatformFixture, WithATooLongDocumentsFolderThePathStaysEmpty) {
  mPlatform.SetDocumentsFolder(mDocs.Path() + "/" + std::string(1100, 'x'));
  IPlugEffect plug(IPlugInstanceInfo{});
  EXPECT_STREQ(plug.UserPresetFolder, "");
  EXPECT_TRUE(fs::is_empty(mDocs.Path()));
}

// The folder is made owner-only by the one call that creates it: its mode is never changed
// afterwards, so there is no moment at which others may read it.
TEST_F(PlatformFixture, TheFolderIsCreatedOwnerOnlyInOneStep) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, mDocs.Path().c_str(), IN_CREATE | IN_ATTRIB), 0);
  const mode_t oldMask = umask(0);
  { IPlugEffect plug(IPlugInstanceInfo{}); }
  umask(oldMask);
  std::vector<std::string> events;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = read(watch, buf, sizeof(buf))) > 0;)
    for (char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      events.push_back(std::string(e->mask & IN_CREATE ? "create " : "attrib ") + e->name);
      p += sizeof(inotify_event) + e->len;
    }
  close(watch);
  EXPECT_EQ(events, std::vector<std::string>{"create Orvanta Tressel"});
  EXPECT_EQ(Mode(mDocs.Path() + "/Orvanta Tressel"), 0700u);
}

// Without HOME the Linux platform takes the home folder from the password database. Runs as
// ordinary users, with the real platform: one whose account names a home folder that does not
// exist (nothing is created: parents are not made), and one without an account (no folder at
// all, and no notice).
TEST(UserFolderWithoutHome, FollowsThePasswordDatabase) {
  if (!testsupport::CanSwitchUser()) {
    // Only the lookup, as this user: nothing may be created in the real home folder.
    std::string found;
    {
      const testsupport::ScopedEnv noHome("HOME", nullptr);
      found = PosixHomeFolder();
    }
    const passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir[0] == '/') {
      EXPECT_EQ(found, fs::path(pw->pw_dir).string());
    }
    GTEST_SKIP() << "the plug-in without HOME needs to run as other users";
  }
  const int nobody = testsupport::UidOf("nobody");
  const passwd* pw = getpwnam("nobody");
  ASSERT_TRUE(nobody >= 0 && pw) << "no account to run as";
  const std::string home = pw->pw_dir;
  ASSERT_FALSE(fs::exists(home)) << "the account's home folder exists: " << home;
  const auto construct = [](const char* homeValue) {
    return [homeValue]() -> std::string {
      if (homeValue)
        setenv("HOME", homeValue, 1);
      else
        unsetenv("HOME");
      unsetenv("XDG_CONFIG_HOME");
      IPlatform::SetCurrent(nullptr); // the built-in platform
      IPlugEffect plug(IPlugInstanceInfo{});
      return plug.UserPresetFolder;
    };
  };
  // No HOME, and a HOME that is no absolute path: the account's home folder.
  for (const char* homeValue : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    SCOPED_TRACE(homeValue ? homeValue : "(unset)");
    EXPECT_EQ(testsupport::RunInChild(construct(homeValue), nobody),
              home + "/Documents/Orvanta Tressel");
  }
  EXPECT_FALSE(fs::exists(home));

  // No account: no per-user folder, and nothing is shown.
  const int stranger = testsupport::UidWithoutAccount();
  ASSERT_GE(stranger, 0);
  EXPECT_EQ(testsupport::RunInChild(
                []() -> std::string {
                  unsetenv("HOME");
                  unsetenv("XDG_CONFIG_HOME");
                  HeadlessPlatform platform; // the real documents-folder lookup
                  IPlatform::SetCurrent(&platform);
                  IPlugEffect plug(IPlugInstanceInfo{});
                  IPlatform::SetCurrent(nullptr);
                  std::string result = "folder '" + std::string(plug.UserPresetFolder) + "'";
                  for (const HeadlessPlatform::Notice& n : platform.Notices())
                    result += ", notice " + n.mText;
                  return result;
                },
                stranger),
            "folder ''");
}

} // namespace
