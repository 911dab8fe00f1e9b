// The Windows form of the help folder: "<local application data>\Orvanta\Tressel VST\", its two
// folders made with CreateDirectoryA, each file written with CreateFileA and one WriteFile.
#include "core/HelpFiles.h"

#include "framework/platform/win32/KnownFolder.h"

namespace tressel {

const HelpNotice kHelpNoFolderNotice = {"Error", "SHGetKnownFolderPath Error2.",
                                        ENoticeKind::kError};
const HelpNotice kHelpWriteNotice = {"Error", "AppData Error!", ENoticeKind::kError};

std::string HelpFolderPath() {
  std::string base;
  if (!KnownFolderPath(FOLDERID_LocalAppData, base)) return std::string();
  return base + "\\" + kHelpVendorFolder + "\\" + kHelpProductFolder + "\\";
}

void CreateHelpFolder(const std::string& helpFolder) {
  if (helpFolder.empty()) return;
  // The vendor folder, then the product folder; a folder that exists already is simply used.
  const std::size_t product = helpFolder.find_last_of('\\', helpFolder.size() - 2);
  if (product != std::string::npos)
    CreateDirectoryA(helpFolder.substr(0, product + 1).c_str(), nullptr);
  CreateDirectoryA(helpFolder.c_str(), nullptr);
}

bool WriteHelpFile(const std::string& helpFolder, const char* name, const unsigned char* data,
                   std::size_t size) {
  if (helpFolder.empty() || !name || size > MAXDWORD) return false;
  const std::string path = helpFolder + name;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
  CloseHandle(file);
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}

bool HelpFileExists(const std::string& helpFolder, const char* name) {
  if (helpFolder.empty() || !name) return false;
  const DWORD attributes = GetFileAttributesA((helpFolder + name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace tressel
