#include "framework/platform/win32/KnownFolder.h"

#include <cstdlib>

bool KnownFolderPath(REFKNOWNFOLDERID folder, std::string& path) {
  path.clear();
  PWSTR wide = nullptr;
  const HRESULT result = SHGetKnownFolderPath(folder, 0, nullptr, &wide);
  bool ok = false;
  if (SUCCEEDED(result) && wide) {
    char narrow[1024];
    const std::size_t length = std::wcstombs(narrow, wide, sizeof(narrow));
    // (size_t)-1: a character with no 8-bit form; the whole buffer: no room for the terminator.
    if (length != static_cast<std::size_t>(-1) && length < sizeof(narrow)) {
      path.assign(narrow, length);
      ok = !path.empty();
    }
  }
  CoTaskMemFree(wide); // also after a failure (the call may hand out a string then)
  return ok;
}
