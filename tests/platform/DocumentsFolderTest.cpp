// The documents folder: the desktop's user-dirs configuration, else $HOME/Documents.
#include "framework/platform/DocumentsFolder.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(DocumentsFolder, ParsesTheUserDirsFile) {
  // An empty expected value means the text sets no usable folder. The rows fix these rules: the
  // last valid assignment wins, a trailing slash is dropped, escaped quotes are unescaped, the
  // value must be quoted and absolute, and $HOME counts only as a whole path component, so
  // $HOMEWORK is rejected.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/u/Dokumente"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR = \"/data/docs/\"",
       "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/home/u/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/u/B"},
      {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"/unterminated\n", ""},
      {"XDG_DOCUMENTS_DIR=/no/quotes\n", ""},
      {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", ""},
      {"XDG_DOCUMENTS_DIRX=\"/other\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"trailing\\", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseXdgDocumentsDir(c.text, "/home/u"), c.expected) << c.text;
  // With no home folder a $HOME path gives no result, rather than "/D" at the root.
  EXPECT_EQ(ParseXdgDocumentsDir("XDG_DOCUMENTS_DIR=\"$HOME/D\"", ""), "");
  // The explicit length of 24 (18 up to the equals sign, 6 for the quoted value) carries the zero
  // byte into the string; without it the text would end there.
  EXPECT_EQ(ParseXdgDocumentsDir(std::string("XDG_DOCUMENTS_DIR=\"/a\0b\"", 24), "/h"),
            std::string("/a\0b", 4));
}

// HOME at a fresh folder with an empty ".config", XDG_CONFIG_HOME unset (each test may set it).
class DocumentsFolderEnv : public ::testing::Test {
protected:
  // An empty path would make root / ".config" relative and create it in the working directory, so
  // that is ruled out first.
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::create_directories(root / ".config");
  }
  // Replaces earlier content, and the stream closes within the statement, so the next lookup reads
  // the whole new text.
  void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // Must stay the first member: root and home are initialised from its path, and it is destroyed
  // after them.
  testsupport::TempFolder folder;
  const std::filesystem::path root = folder.Path();
  testsupport::ScopedEnv home{"HOME", folder.Path().c_str()};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
};

TEST_F(DocumentsFolderEnv, FallsBackToHomeDocuments) {
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Documents");
  setenv("HOME", (root.string() + "///").c_str(), 1);
  // Slashes at the end of HOME are dropped before "/Documents" is added.
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Documents");
  HeadlessPlatform p;
  EXPECT_EQ(p.DocumentsFolder(), root.string() + "/Documents");
}

TEST_F(DocumentsFolderEnv, FollowsTheUserDirsFile) {
  Write(root / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Papiere");

  // XDG_CONFIG_HOME moves the file.
  std::filesystem::create_directories(root / "cfg");
  Write(root / "cfg" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  // The file under .config still names Papiere, so this result shows that XDG_CONFIG_HOME takes
  // precedence.
  EXPECT_EQ(PosixDocumentsFolder(), "/srv/docs");

  // A file that configures nothing usable falls back to $HOME/Documents.
  Write(root / "cfg" / "user-dirs.dirs", std::string(200000, 'x'));
  // Getting Documents and not Papiere shows that the file under .config is not tried as a second
  // choice.
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Documents");
}

} // namespace
