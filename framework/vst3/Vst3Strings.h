// Text helpers for the fixed-size fields of the VST3 records.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/Types.h"

namespace vst3 {

// Copies the 8-bit text `src` (null = empty) into `dst` of `size` bytes, cut to size - 1 bytes
// and always terminated; the rest of the field is zeroed. Any thread.
void CopyText8(char8* dst, std::size_t size, const char* src);

// Copies UTF-8 text (null = empty) into a UTF-16 field of `units` code units, cut at a whole
// character so that it fits with its terminator; the rest is zeroed. Invalid bytes become U+FFFD.
// Any thread.
void CopyTextUtf16(char16* dst, std::size_t units, const char* src);

// Converts NUL-terminated UTF-16 (at most `units` units read; null = empty) to UTF-8 in `dst` of
// `size` bytes, always terminated, cut at a whole character. Any thread.
void Utf16ToUtf8(char* dst, std::size_t size, const char16* src, std::size_t units);

} // namespace vst3
