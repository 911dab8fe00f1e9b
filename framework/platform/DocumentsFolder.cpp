/*
 * Finds the home folder from the environment or the password database, then looks for a documents
 * folder in the desktop's user-dirs.dirs file. The file's text is parsed line by line, with
 * "$HOME" resolved against the home folder found first. Without a usable entry the result falls
 * back to a fixed folder name below home.
 */
#include "framework/platform/DocumentsFolder.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kMaxUserDirsBytes = 64 * 1024;

void StripTrailingSeparators(std::string& path) {
  // Stopping at one character keeps the root folder "/" from becoming empty.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
}

// folder + "/" + rest, without doubling the separator after the root folder.
std::string Join(const std::string& folder, const std::string& rest) {
  // A non-empty rest brings its own leading slash, so home "/" with "/Documents" gives
  // "/Documents", not "//Documents".
  return folder == "/" ? rest : folder + rest;
}

// The value of one line "KEY = "value"" when the line sets key; false otherwise.
bool ParseAssignment(const std::string& line, const char* key, std::string& value) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
    ++i;
  const std::string k(key);
  if (line.compare(i, k.size(), k) != 0) return false;
  i += k.size();
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
    ++i;
  // Requiring '=' here also refuses longer names that merely begin with key. A commented line has
  // already failed the comparison, since '#' comes first.
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
    ++i;
  if (i >= line.size() || line[i] != '"') return false;
  ++i;
  value.clear();
  for (; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      if (i + 1 >= line.size()) return false;
      // A backslash makes the next character literal, so an escaped quote does not end the value.
      value.push_back(line[++i]);
    } else if (c == '"') {
      return true;
    } else {
      value.push_back(c);
    }
  }
  return false; // no closing quote
}

} // namespace

std::string PosixHomeFolder() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for "no fixed limit"; that, and sizes of 1 MiB or more, use 16384
    // bytes instead.
    std::vector<char> buf(size > 0 && size < (1 << 20) ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_dir && result->pw_dir[0] == '/')
      home = result->pw_dir;
  }
  StripTrailingSeparators(home);
  return home;
}

std::string ParseXdgDocumentsDir(const std::string& text, const std::string& home) {
  std::string found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    std::string value;
    if (!ParseAssignment(line, "XDG_DOCUMENTS_DIR", value)) continue;
    std::string path;
    // "$HOME" counts only as a whole name: with home "/home/u", "$HOME/Docs" gives "/home/u/Docs",
    // while "$HOMEX/Docs" is skipped as neither form.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      path = Join(home, value.substr(5));
    } else if (!value.empty() && value[0] == '/') {
      path = value;
    } else {
      continue;
    }
    StripTrailingSeparators(path);
    found = path; // like a shell reading the file, the last assignment wins
  }
  return found;
}

std::string PosixDocumentsFolder() {
  const std::string home = PosixHomeFolder();
  std::string configDir;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
    configDir = x;
  else if (!home.empty())
    configDir = home + "/.config";

  if (!configDir.empty()) {
    const std::string file = configDir + "/user-dirs.dirs";
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
      std::string text;
      char buf[4096];
      size_t n;
      // The limit is tested before each append, so the text can pass 64 KiB by less than one
      // buffer; the rest of a longer file is ignored.
      while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0 &&
             static_cast<long>(text.size()) < kMaxUserDirsBytes)
        text.append(buf, n);
      std::fclose(f);
      std::string dir = ParseXdgDocumentsDir(text, home);
      if (!dir.empty()) return dir;
    }
  }
  // Tested only now because an absolute folder in the file is usable even without a home.
  if (home.empty()) return std::string();
  return Join(home, "/Documents");
}
