#pragma once
// The help pages that travel inside the module and their copy in the user's data folder: the
// index page, the how-to page, the style sheet and nine pictures, written side by side because
// the pages refer to each other by relative names.

#include "framework/platform/IPlatform.h"

#include <cstddef>
#include <string>

namespace tressel {

// A notice of the help action, as the system's form of this file words it.
struct HelpNotice {
  const char* mTitle;
  const char* mText;
  ENoticeKind mKind;
};
// No help folder can be told (nothing is written or opened then).
extern const HelpNotice kHelpNoFolderNotice;
// A help file could not be written (once per such file).
extern const HelpNotice kHelpWriteNotice;

// One help file: its name in the folder and its resource number in the module.
struct HelpFile {
  const char* mName;
  int mResourceId;
};

// The twelve help files, in the order they are written; the first is the index page.
inline constexpr HelpFile kHelpFiles[] = {{"1.htm", 200},  {"2.htm", 201},  {"style.css", 203},
                                          {"h1.png", 204}, {"h2.png", 205}, {"h3.png", 206},
                                          {"h4.png", 207}, {"h5.png", 208}, {"h6.png", 209},
                                          {"h7.png", 210}, {"h8.png", 211}, {"h9.png", 212}};
inline constexpr std::size_t kHelpFileCount = sizeof(kHelpFiles) / sizeof(kHelpFiles[0]);

// Folder names below the user's data folder.
inline constexpr const char* kHelpVendorFolder = "Orvanta";
inline constexpr const char* kHelpProductFolder = "Tressel VST";

// The help folder, ending in a separator: $XDG_DATA_HOME (when set to an absolute path), else
// the home folder's ".local/share" ($HOME, else the password database), then
// "Orvanta/Tressel VST/"; on Windows the local application-data folder, then
// "\Orvanta\Tressel VST\" (win32/HelpFiles.cpp). Empty when no base folder can be told. Any
// thread (reads the environment).
std::string HelpFolderPath();

// Creates the two folders of the help folder below its base (and the base itself when it is
// missing), each as needed; failures are not reported here (writing the files reports them).
// Editor thread (blocks on the file system), without the plug-in lock.
void CreateHelpFolder(const std::string& helpFolder);

// Writes the bytes of one help file to helpFolder + name, replacing an existing file. Returns
// false when the file cannot be created or not written whole (a partial file is removed).
// Editor thread, without the plug-in lock.
bool WriteHelpFile(const std::string& helpFolder, const char* name, const unsigned char* data,
                   std::size_t size);

// True when helpFolder + name is a regular file. Editor thread, without the plug-in lock.
bool HelpFileExists(const std::string& helpFolder, const char* name);

} // namespace tressel
