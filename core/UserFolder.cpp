#include "core/UserFolder.h"

#include <cstring>

#include <sys/stat.h>

namespace tressel {

const char* const kUserFolderMissingNotice = nullptr;

bool FormUserFolderPath(const std::string& documentsFolder, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return false;
  out[0] = '\0';
  if (documentsFolder.empty()) return false;
  const std::string path = documentsFolder + "/" + kUserFolderName;
  if (path.size() + 1 > outSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

void CreateUserFolder(const char* path) {
  if (!path || !path[0]) return;
  // Owner-only from the start: the mode is given to the one call that creates the folder, so
  // that nobody else can read it at any time. No parents are made; a folder that exists
  // already keeps its permissions.
  mkdir(path, 0700);
}

} // namespace tressel
