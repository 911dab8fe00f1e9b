#pragma once
// What tests change of the process around them, undone when they end: an environment variable
// set or removed, a temporary folder, and a home folder of its own (for the modules, which
// create their per-user folder in the documents folder under HOME).
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// Sets the variable (removes it when value is null) for the object's life, then restores what
// was there before, set or not.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : mName(name) {
    if (const char* old = std::getenv(name)) mOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (mOld)
      setenv(mName.c_str(), mOld->c_str(), 1);
    else
      unsetenv(mName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string mName;
  std::optional<std::string> mOld;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Path() is empty when none could be made.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tressel-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) mPath = buf.data();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};

// HOME at a fresh temporary folder, and XDG_CONFIG_HOME at its (missing) ".config", for the
// object's life: the documents folder is then HOME/Documents whatever the real user configured.
class TemporaryHome {
public:
  TemporaryHome()
      : mHome("HOME", mFolder.Path().c_str()),
        mConfig("XDG_CONFIG_HOME", (mFolder.Path() + "/.config").c_str()) {}
  const std::string& Path() const { return mFolder.Path(); }

private:
  TempFolder mFolder;
  ScopedEnv mHome;
  ScopedEnv mConfig;
};

} // namespace testsupport
