// The help folder on the file system: its path, its creation, and writing the help files into it.
// Every file-system call of the help action lives here.
#include "core/HelpFiles.h"

#include "framework/platform/DocumentsFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tressel {

const HelpNotice kHelpNoFolderNotice = {"Info", "Help not found: no home folder.",
                                        ENoticeKind::kInfo};
const HelpNotice kHelpWriteNotice = {"Info", "AppData Error!", ENoticeKind::kInfo};

namespace {

// The folder without the trailing separators (but "/" stays "/").
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

void MakeFolder(const std::string& path) {
  if (!path.empty()) mkdir(path.c_str(), 0755); // an existing folder is simply used
}

} // namespace

std::string HelpFolderPath() {
  std::string base;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') {
    base = Trimmed(data);
  } else {
    const std::string home = PosixHomeFolder();
    if (home.empty()) return std::string();
    base = home + "/.local/share";
  }
  if (base == "/") base.clear();
  return base + "/" + kHelpVendorFolder + "/" + kHelpProductFolder + "/";
}

void CreateHelpFolder(const std::string& helpFolder) {
  if (helpFolder.empty()) return;
  // Every folder along the path from the root, so that a missing data folder is made too.
  for (std::size_t slash = helpFolder.find('/', 1); slash != std::string::npos;
       slash = helpFolder.find('/', slash + 1))
    MakeFolder(helpFolder.substr(0, slash));
}

bool WriteHelpFile(const std::string& helpFolder, const char* name, const unsigned char* data,
                   std::size_t size) {
  if (helpFolder.empty() || !name) return false;
  const std::string path = helpFolder + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (!ok) unlink(path.c_str());
  return ok;
}

bool HelpFileExists(const std::string& helpFolder, const char* name) {
  if (helpFolder.empty() || !name) return false;
  struct stat st {};
  return stat((helpFolder + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace tressel
