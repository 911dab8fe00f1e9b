// A known folder of the current user as an 8-bit path (Windows only).
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

// SHGetKnownFolderPath (no flags, no user token) for the folder, converted with wcstombs into at
// most 1024 bytes, without a separator at the end. False when the folder is not available or
// its path does not fit; the known folder's string is freed either way. Any thread.
bool KnownFolderPath(REFKNOWNFOLDERID folder, std::string& path);
