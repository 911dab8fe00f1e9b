#include "framework/platform/win32/Win32Platform.h"

#include "framework/platform/BuiltInPlatform.h"
#include "framework/platform/win32/KnownFolder.h"
#include "framework/platform/win32/Win32Window.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

namespace {

// One file prompt of the plug-in: its title, its filter (description and pattern, the list
// ending in two zeros), its path buffer in characters (with the terminator) and its flags.
struct PromptKind {
  const char* mTitle;
  const char* mFilter;
  std::size_t mBufferSize;
  DWORD mFlags;
};

// The filter strings hold their inner zeros; the literal adds the final one.
constexpr char kHdpFilter[] = "HDP file\0*.hdp\0";
constexpr char kTxtFilter[] = "TXT file\0*.txt\0";
constexpr PromptKind kSavePreset = {"Save Preset", kHdpFilter, 256, OFN_OVERWRITEPROMPT};
constexpr PromptKind kLoadPreset = {"Load Preset", kHdpFilter, 260,
                                    OFN_FILEMUSTEXIST | OFN_HIDEREADONLY};
constexpr PromptKind kImport = {"Import", kTxtFilter, 260, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY};

} // namespace

void Win32Platform::ShowNotice(const char* title, const char* text, ENoticeKind kind) {
  const UINT icon = kind == ENoticeKind::kError ? MB_ICONERROR : MB_ICONINFORMATION;
  // The answer of a box with one button says nothing.
  MessageBoxA(nullptr, text ? text : "", title ? title : "", MB_OK | icon);
}

std::string Win32Platform::PromptForFile(EFileAction action, const char* extension,
                                         const char* folder) {
  const bool save = action == kFileSave;
  const bool text = extension && std::strcmp(extension, "txt") == 0;
  const PromptKind& kind = save ? kSavePreset : text ? kImport : kLoadPreset;
  std::vector<char> path(kind.mBufferSize, '\0'); // no proposed file name
  OPENFILENAMEA dialog;
  std::memset(&dialog, 0, sizeof(dialog));
  dialog.lStructSize = sizeof(dialog);
  dialog.lpstrFilter = kind.mFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = folder && *folder ? folder : nullptr;
  dialog.lpstrTitle = kind.mTitle;
  dialog.Flags = kind.mFlags;
  dialog.lpstrDefExt = extension; // a name typed without an extension receives it
  const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  if (!chosen || path[0] == '\0') return std::string();
  path.back() = '\0';
  return std::string(path.data());
}

void Win32Platform::OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest&) {
  if (receiver) receiver->OnTextEntryCancelled(); // no entry field without the editor window
}

void Win32Platform::CloseTextEntry(ITextEntryReceiver*) {}

bool Win32Platform::OpenDocument(const char* path) {
  if (!path || !*path) return false;
  // ShellExecuteA's result above 32 is success; 2 (ERROR_FILE_NOT_FOUND): the file is missing.
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

std::unique_ptr<IPlatformWindow> Win32Platform::OpenWindow(std::uintptr_t parent, int w, int h,
                                                           IWindowClient* client) {
  return OpenWin32Window(parent, w, h, client);
}

std::string Win32Platform::DocumentsFolder() {
  std::string folder;
  return KnownFolderPath(FOLDERID_Documents, folder) ? folder : std::string();
}

IPlatform& BuiltInPlatform() {
  static Win32Platform platform;
  return platform;
}
