// The Linux desktop's own dialogs and browser opener, run as child processes with argument
// vectors (never through a shell): notices and file prompts through zenity, else kdialog,
// modal to the editor window they were asked from; documents through xdg-open. Each call looks
// for the programs on PATH anew. The calling thread waits for a dialog to close (so the plug-in
// lock must not be held); the opener is left to run on its own.
#pragma once

#include "framework/iplug/IPlugStructs.h"
#include "framework/platform/IPlatform.h"

#include <cstdint>
#include <string>

namespace desktop {

// A notice through the desktop's dialog; false when no dialog program could show it.
bool ShowNotice(const char* title, const char* text, ENoticeKind kind, std::uintptr_t owner);
// A file prompt through the desktop's dialog: the chosen path (a saved name typed without an
// extension gets ".<extension>", and replacing an existing file so named is asked first; an
// opened path must be an existing file), or empty on cancel or without a dialog program.
std::string PromptForFile(EFileAction action, const std::string& extension,
                          const std::string& folder, std::uintptr_t owner);
// Hands path to xdg-open; false when it is not on PATH or could not be started.
bool OpenDocument(const std::string& path);

} // namespace desktop
