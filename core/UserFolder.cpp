#include "core/UserFolder.h"

#include <sys/stat.h>

namespace tressel {

const char* const kUserFolderMissingNotice = nullptr;
const char* const kUserFolderSeparator = "/";
const char* const kUserFolderPathEnd = "";

void CreateUserFolder(const char* path) {
  if (!path || !path[0]) return;
  // Owner-only from the start: the mode is given to the one call that creates the folder, so
  // that nobody else can read it at any time. No parents are made; a folder that exists
  // already keeps its permissions.
  mkdir(path, 0700);
}

} // namespace tressel
