#pragma once
// The process-wide font cache behind the text functions (internal to the pixel layer).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

namespace lice_detail {

/// The lock that guards FreeType, fontconfig and every cached face. Held for the whole of a
/// text operation, since a face is not safe to use from two threads at once.
std::mutex& FontLock();

/// The font file for a family name and weight (see LICE_Text.h for the rules); empty when none.
/// Caller holds FontLock().
std::string ResolveFontFile(const char* name, int weight);

/// The face for a name and weight, opened on first use and kept for the life of the process (or
/// of the module, when a host unloads it); nullptr when no font can be opened. Caller holds
/// FontLock().
FT_Face FaceFor(const char* name, int weight);

} // namespace lice_detail
