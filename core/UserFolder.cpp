#include "core/UserFolder.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tressel {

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
  namespace fs = std::filesystem;
  std::error_code ec;
  // create_directory makes no parents; it reports false for a folder that exists already,
  // whose permissions are then left alone.
  if (fs::create_directory(fs::path(path), ec) && !ec)
    fs::permissions(fs::path(path), fs::perms::owner_all, fs::perm_options::replace, ec);
}

} // namespace tressel
