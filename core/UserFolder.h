#pragma once
// The per-user folder "Orvanta Tressel" in the user's documents folder: start folder of the
// file prompts. Its path has no separator at the end on POSIX systems (UserFolder.cpp) and ends
// in a backslash on Windows (win32/UserFolder.cpp); the build picks the form.

#include <cstddef>
#include <string>

namespace tressel {

inline constexpr const char* kUserFolderName = "Orvanta Tressel";

// The error notice shown when the documents folder cannot be told (the per-user folder then
// stays empty); null where the system shows none.
extern const char* const kUserFolderMissingNotice;

// What stands between the documents folder and kUserFolderName in the path ("/"; Windows: "\\"),
// and what follows the name ("", Windows: "\\").
extern const char* const kUserFolderSeparator;
extern const char* const kUserFolderPathEnd;

// documentsFolder + "/Orvanta Tressel" (Windows: + "\\Orvanta Tressel\\"), written into out
// (outSize bytes, terminated). When the documents folder is unknown (empty), or the path would
// not fit in outSize - 1 characters, out becomes empty and false is returned. Any thread.
bool FormUserFolderPath(const std::string& documentsFolder, char* out, std::size_t outSize);

// Creates the folder at path with owner-only access (read, write, search; Windows: the access
// the documents folder passes on), without creating parents. An existing folder, an empty path
// or a failure changes nothing and reports nothing. Any thread.
void CreateUserFolder(const char* path);

} // namespace tressel
