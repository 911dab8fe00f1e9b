// The user's home and documents folders as a POSIX desktop tells them.
#pragma once

#include <string>

// The home folder: $HOME when set to an absolute path, else the password database's entry of
// the current user (when absolute); empty when neither is known. No separator at the end ("/"
// stays "/"). Any thread.
std::string PosixHomeFolder();

// The documents folder: XDG_DOCUMENTS_DIR from user-dirs.dirs in $XDG_CONFIG_HOME (default
// ~/.config) when it names "$HOME/..." or an absolute path, else the home folder followed by
// "/Documents". No separator at the end; empty when the home folder is unknown and no absolute
// folder is configured. Any thread.
std::string PosixDocumentsFolder();

// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file, resolving "$HOME" to home.
// Returns an empty string when the text configures no usable documents folder. The text may
// hold anything; it is read with bounds everywhere. Any thread.
std::string ParseXdgDocumentsDir(const std::string& text, const std::string& home);
