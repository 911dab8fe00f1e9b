// The per-user folder's path, common to both forms: each form (UserFolder.cpp,
// win32/UserFolder.cpp) supplies its separator and the path's end.
#include "core/UserFolder.h"

#include <cstring>

namespace tressel {

bool FormUserFolderPath(const std::string& documentsFolder, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return false;
  out[0] = '\0';
  if (documentsFolder.empty()) return false;
  const std::string path =
      documentsFolder + kUserFolderSeparator + kUserFolderName + kUserFolderPathEnd;
  if (path.size() + 1 > outSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

} // namespace tressel
