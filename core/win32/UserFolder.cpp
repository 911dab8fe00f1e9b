// The Windows form of the per-user folder: "<documents>\Orvanta Tressel\", made with _mkdir.
#include "core/UserFolder.h"

#include <direct.h>

namespace tressel {

const char* const kUserFolderMissingNotice = "SHGetKnownFolderPath Error1.";
const char* const kUserFolderSeparator = "\\";
const char* const kUserFolderPathEnd = "\\";

void CreateUserFolder(const char* path) {
  if (!path || !path[0]) return;
  // No parents are made; a folder that exists already is simply used. Its access is what the
  // documents folder passes on.
  _mkdir(path);
}

} // namespace tressel
