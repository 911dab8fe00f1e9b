// Test helper: switches LC_NUMERIC to a comma-decimal locale, for the tests that prove numbers
// are formatted the "C" way whatever locale the host process runs in.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace tressel_test {

inline bool NumericLocaleUsesComma() {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%.1f", 3.5);
  return std::string(buf) == "3,5";
}

// True when LC_NUMERIC now is a comma-decimal locale (the caller restores the old one). When
// none is installed, one is compiled once with localedef into the temporary folder (reused by
// later runs) if the machine has the locale sources.
inline bool SetCommaDecimalLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name) && NumericLocaleUsesComma()) return true;
#if defined(_WIN32)
  // The C runtime's own names (Windows has no locale sources to compile).
  for (const char* name : {"German_Germany.1252", "German", "de-DE"})
    if (std::setlocale(LC_NUMERIC, name) && NumericLocaleUsesComma()) return true;
  return false;
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists("/usr/share/i18n/locales/de_DE", ec)) return false;
  const fs::path dir = fs::temp_directory_path(ec) / "tressel-comma-locale";
  if (!fs::exists(dir / "de_DE.UTF-8", ec)) {
    // Built beside the final folder and renamed, so that parallel test processes never see a
    // half-written locale.
    fs::path work = dir.string() + ".build" + std::to_string(getpid());
    fs::create_directories(work, ec);
    std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + (work / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 && !fs::exists(work / "de_DE.UTF-8", ec)) {
      fs::remove_all(work, ec);
      return false;
    }
    fs::rename(work, dir, ec);
    if (ec) fs::remove_all(work, ec);
  }
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && NumericLocaleUsesComma();
#endif
}

} // namespace tressel_test
