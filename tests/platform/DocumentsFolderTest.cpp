// The documents folder: the desktop's user-dirs configuration, else $HOME/Documents.
#include "framework/platform/DocumentsFolder.h"
#include "framework/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

TEST(DocumentsFolder, ParsesTheUserDirsFile) {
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
  EXPECT_EQ(ParseXdgDocumentsDir("XDG_DOCUMENTS_DIR=\"$HOME/D\"", ""), "");
  EXPECT_EQ(ParseXdgDocumentsDir(std::string("XDG_DOCUMENTS_DIR=\"/a\0b\"", 24), "/h"),
            std::string("/a\0b", 4));
}

class DocumentsFolderEnv : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("tressel-docs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / ".config");
    Save("HOME");
    Save("XDG_CONFIG_HOME");
    setenv("HOME", root.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::filesystem::remove_all(root);
  }
  void Save(const char* name) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  std::filesystem::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DocumentsFolderEnv, FallsBackToHomeDocuments) {
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Documents");
  setenv("HOME", (root.string() + "///").c_str(), 1);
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
  EXPECT_EQ(PosixDocumentsFolder(), "/srv/docs");

  // A file that configures nothing usable falls back to $HOME/Documents.
  Write(root / "cfg" / "user-dirs.dirs", std::string(200000, 'x'));
  EXPECT_EQ(PosixDocumentsFolder(), root.string() + "/Documents");
}

} // namespace
