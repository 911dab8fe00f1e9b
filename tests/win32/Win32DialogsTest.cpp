// The Windows platform's notices, file dialogs and help, through the real USER32, COMDLG32 and
// SHELL32 calls: the plug-in's editor presses Save, Load, Import and Help on the built-in
// platform while a watcher thread finds each window the press opens, checks its title and text,
// types a path into a file dialog and confirms it.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GuiAction.h"
#include "core/HelpFiles.h"
#include "core/IPlugEffect.h"
#include "core/PlugFactory.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/IPlatform.h"
#include "framework/platform/win32/KnownFolder.h"
#include "tests/fileactions/FileButtons.h"
#include "tests/support/Environment.h"

namespace fs = std::filesystem;
using fileactionstest::PressFileButton;

namespace {

// A top-level window of this process with the title, once it is visible.
struct Search {
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      std::string(title) == search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForWindow(const char* title, int seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    Search search{title, nullptr};
    EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

// The buttons of a window, by their texts.
BOOL CALLBACK CollectButton(HWND child, LPARAM param) {
  char name[64] = {};
  GetClassNameA(child, name, sizeof(name));
  if (std::string(name) == "Button" && IsWindowVisible(child)) {
    char text[64] = {};
    GetWindowTextA(child, text, sizeof(text));
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(text);
  }
  return TRUE;
}

std::vector<std::string> Buttons(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, &CollectButton, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

void Confirm(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// What the watcher saw of a notice.
struct SeenNotice {
  bool found = false;
  std::string text;
  std::vector<std::string> buttons;
};

// Waits for a message box with the title, reads it and presses its OK button.
SeenNotice AnswerNotice(const char* title) {
  SeenNotice seen;
  HWND box = WaitForWindow(title);
  if (!box) return seen;
  seen.found = true;
  char text[512] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof(text)); // the message box's text control
  seen.text = text;
  seen.buttons = Buttons(box);
  Confirm(box);
  return seen;
}

// Waits for a file dialog with the title, types the path into its file name field and
// confirms it. False when no such dialog appeared.
bool AnswerFileDialog(const char* title, const std::string& path) {
  HWND dialog = WaitForWindow(title);
  if (!dialog) return false;
  // The file name field: the combo box cmb13 of the Explorer-style dialog, or edt1.
  if (!SetDlgItemTextA(dialog, 0x47C, path.c_str())) SetDlgItemTextA(dialog, 0x480, path.c_str());
  Confirm(dialog);
  return true;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Win32DialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    IPlatform::SetCurrent(nullptr); // the built-in platform: the real Win32 calls
    ASSERT_FALSE(mFolder.Path().empty());
    mDir = mFolder.Path();
  }
  testsupport::TempFolder mFolder;
  fs::path mDir;
};

TEST_F(Win32DialogsTest, NoticesAreMessageBoxesWithTheirTitleTextAndOneOkButton) {
  for (ENoticeKind kind : {ENoticeKind::kInfo, ENoticeKind::kError}) {
    const char* title = kind == ENoticeKind::kInfo ? "Info" : "Error";
    SCOPED_TRACE(title);
    SeenNotice seen;
    std::thread watcher([&] { seen = AnswerNotice(title); });
    IPlatform::Current()->ShowNotice(title, "File Open Error 1.", kind);
    watcher.join();
    ASSERT_TRUE(seen.found) << "no message box appeared";
    EXPECT_EQ(seen.text, "File Open Error 1.");
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
  }
}

TEST_F(Win32DialogsTest, SaveLoadAndImportRunEndToEndThroughTheDialogs) {
  std::unique_ptr<IPlugEffect> plug(tressel::TryMakePlug(IPlugInstanceInfo{}));
  ASSERT_TRUE(plug && plug->GetGUI());
  // The per-user folder in the prefix's documents folder, with the trailing backslash.
  std::string documents;
  ASSERT_TRUE(KnownFolderPath(FOLDERID_Documents, documents));
  EXPECT_EQ(std::string(plug->UserPresetFolder), documents + "\\Orvanta Tressel\\");
  EXPECT_TRUE(fs::is_directory(plug->UserPresetFolder));

  // Save: a name typed without its extension receives ".hdp".
  const double gain = plug->mFilterGain[0];
  bool answered = false;
  std::thread saver([&] { answered = AnswerFileDialog("Save Preset", (mDir / "Warm").string()); });
  PressFileButton(*plug, action::Save);
  saver.join();
  ASSERT_TRUE(answered) << "no save dialog appeared";
  const std::string saved = Contents(mDir / "Warm.hdp");
  EXPECT_FALSE(saved.empty());

  // Import: a filter list changes the first filter.
  std::ofstream(mDir / "list.txt") << "PK Fc 1000 Gain 6 Q 2\n";
  std::thread importer(
      [&] { answered = AnswerFileDialog("Import", (mDir / "list.txt").string()); });
  PressFileButton(*plug, action::Import);
  importer.join();
  ASSERT_TRUE(answered) << "no import dialog appeared";
  EXPECT_NE(plug->mFilterGain[0], gain);

  // Load: the saved preset brings the first filter back; its name is the text after the last
  // backslash of the path.
  std::thread loader(
      [&] { answered = AnswerFileDialog("Load Preset", (mDir / "Warm.hdp").string()); });
  PressFileButton(*plug, action::Load);
  loader.join();
  ASSERT_TRUE(answered) << "no load dialog appeared";
  EXPECT_EQ(plug->mFilterGain[0], gain);
  EXPECT_STREQ(plug->mPresetName, "Warm.hdp");
}

// The documents folder's entry of the prefix's user shell folders pointed at a folder that does
// not exist, for the test's time: the known-folder lookup fails then.
class MissingDocumentsFolder {
public:
  MissingDocumentsFolder() {
    mOpen = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &mKey) ==
            ERROR_SUCCESS;
    if (!mOpen) return;
    DWORD size = sizeof(mSaved);
    mHadValue = RegQueryValueExA(mKey, "Personal", nullptr, &mType, reinterpret_cast<BYTE*>(mSaved),
                                 &size) == ERROR_SUCCESS;
    mSavedSize = size;
    static const char kMissing[] = "Z:\\nonexistent-tressel\\Documents";
    mSet =
        RegSetValueExA(mKey, "Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(kMissing),
                       sizeof(kMissing)) == ERROR_SUCCESS;
  }
  ~MissingDocumentsFolder() {
    if (!mOpen) return;
    if (mHadValue)
      RegSetValueExA(mKey, "Personal", 0, mType, reinterpret_cast<const BYTE*>(mSaved), mSavedSize);
    else
      RegDeleteValueA(mKey, "Personal");
    RegCloseKey(mKey);
  }
  bool Ok() const { return mSet; }

private:
  static constexpr const char* kKey =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY mKey = nullptr;
  bool mOpen = false, mHadValue = false, mSet = false;
  DWORD mType = REG_EXPAND_SZ, mSavedSize = 0;
  char mSaved[1024] = {};
};

// (The program runs alone in its wine prefix: no other sees the documents folder go.)
TEST_F(Win32DialogsTest, WithoutADocumentsFolderTheNewInstanceSaysSoAndWorksWithoutItsFolder) {
  std::unique_ptr<IPlugEffect> plug;
  SeenNotice seen;
  {
    MissingDocumentsFolder missing;
    ASSERT_TRUE(missing.Ok());
    std::string documents;
    ASSERT_FALSE(KnownFolderPath(FOLDERID_Documents, documents));
    std::thread watcher([&] { seen = AnswerNotice("Error"); });
    plug.reset(tressel::TryMakePlug(IPlugInstanceInfo{}));
    watcher.join();
  }
  ASSERT_TRUE(seen.found) << "no notice appeared";
  EXPECT_EQ(seen.text, "SHGetKnownFolderPath Error1.");
  // The instance is made all the same, with no per-user folder: its prompts start where the
  // system starts them.
  ASSERT_TRUE(plug && plug->GetGUI());
  EXPECT_STREQ(plug->UserPresetFolder, "");
}

TEST_F(Win32DialogsTest, HelpWritesTheTwelveFilesIntoTheLocalApplicationDataFolder) {
  std::unique_ptr<IPlugEffect> plug(tressel::TryMakePlug(IPlugInstanceInfo{}));
  ASSERT_TRUE(plug && plug->GetGUI());
  std::string local;
  ASSERT_TRUE(KnownFolderPath(FOLDERID_LocalAppData, local));
  const fs::path folder = fs::path(local) / "Orvanta" / "Tressel VST";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // Every notice is read and closed; the pages open in no browser here (none in the prefix).
  std::atomic<bool> done{false};
  std::vector<std::string> notices; // "title: text"
  std::thread closer([&] {
    while (!done) {
      for (const char* title : {"Info", "Error"})
        if (HWND box = FindWindowA(nullptr, title)) {
          char text[256] = {};
          GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
          notices.push_back(std::string(title) + ": " + text);
          Confirm(box);
          while (IsWindow(box))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Twice: the second press writes every file again over the first copies.
  for (int press = 0; press < 2; ++press) {
    PressFileButton(*plug, action::Help);
    for (const tressel::HelpFile& file : tressel::kHelpFiles) {
      SCOPED_TRACE(file.mName);
      EXPECT_TRUE(fs::is_regular_file(folder / file.mName));
      EXPECT_GT(fs::file_size(folder / file.mName, ignored), 0u);
    }
  }
  // A file held open elsewhere without write sharing: one error notice, the rest is written.
  const HANDLE held = CreateFileA((folder / "h3.png").string().c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  fs::remove(folder / "h4.png");
  PressFileButton(*plug, action::Help);
  CloseHandle(held);
  done = true;
  closer.join();
  EXPECT_EQ(notices, std::vector<std::string>{"Error: AppData Error!"});
  EXPECT_TRUE(fs::is_regular_file(folder / "h4.png"));
}

} // namespace
