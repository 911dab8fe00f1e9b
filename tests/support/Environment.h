#pragma once
// What tests change of the process around them, undone when they end: an environment variable
// set or removed, a temporary folder, and a home folder of its own (for the modules, which
// create their per-user folder in the documents folder under HOME).
#include <stdlib.h>
#if defined(_WIN32)
#include <process.h>
#endif

#include <atomic>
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
    Set(name, value);
  }
  ~ScopedEnv() { Set(mName.c_str(), mOld ? mOld->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  static void Set(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value ? value : ""); // an empty value removes the variable
#else
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
#endif
  }

  std::string mName;
  std::optional<std::string> mOld;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Path() is empty when none could be made.
class TempFolder {
public:
  TempFolder() {
#if defined(_WIN32)
    // A name no other folder has: the process, a counter and the clock.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    for (int attempt = 0; attempt < 100 && mPath.empty(); ++attempt) {
      const auto name =
          "tressel-" + std::to_string(_getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
          "-" +
          std::to_string(std::filesystem::file_time_type::clock::now().time_since_epoch().count() %
                         1000000);
      const auto path = std::filesystem::temp_directory_path(ec) / name;
      if (!ec && std::filesystem::create_directory(path, ec) && !ec) mPath = path.string();
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "tressel-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) mPath = buf.data();
#endif
  }
  ~TempFolder() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const {
    return mPath;
  }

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
