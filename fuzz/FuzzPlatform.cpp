// The run's scripted platform and its temporary documents folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/headless/HeadlessPlatform.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct RunPlatform {
  RunPlatform() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tressel-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it gets a writable, null-terminated
    // copy; if it fails, mFolder stays empty.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) mFolder = buf.data();
    mPlatform.SetDocumentsFolder(mFolder);
    IPlatform::SetCurrent(&mPlatform);
  }
  ~RunPlatform() {
    // Withdrawn first, because mPlatform is destroyed after this body and must not stay current;
    // the folder is removed only if one was made.
    IPlatform::SetCurrent(nullptr);
    std::error_code ec;
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
  }
  std::string mFolder;
  HeadlessPlatform mPlatform;
};

} // namespace

HeadlessPlatform& fuzz::Platform() {
  static RunPlatform run;
  return run.mPlatform;
}
