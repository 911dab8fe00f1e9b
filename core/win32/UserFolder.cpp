// The Windows form of the per-user folder: "<documents>\Orvanta Tressel\", made with _mkdir.
#include "core/UserFolder.h"

#include <cstring>

#include <direct.h>

namespace tressel {

const char* const kUserFolderMissingNotice = "SHGetKnownFolderPath Error1.";

bool FormUserFolderPath(const std::string& documentsFolder, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return false;
  out[0] = '\0';
  if (documentsFolder.empty()) return false;
  const std::string path = documentsFolder + "\\" + kUserFolderName + "\\";
  if (path.size() + 1 > outSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

void CreateUserFolder(const char* path) {
  if (!path || !path[0]) return;
  // No parents are made; a folder that exists already is simply used. Its access is what the
  // documents folder passes on.
  _mkdir(path);
}

} // namespace tressel
