#pragma once
// Text helpers for host-owned VST 2 buffers: always terminated, never written past their size.

#include <cstddef>

namespace vst2 {

// Copies at most size - 1 bytes of text (stopping at its terminator) into dest and terminates it.
// A null text writes an empty string; a null dest or size below 1 writes nothing. Any thread.
void CopyText(char* dest, const char* text, std::size_t size);

// Length of a host-supplied text, reading at most maxLen bytes (a missing terminator is tolerated).
// A null text has length 0. Any thread.
std::size_t BoundedLength(const char* text, std::size_t maxLen);

} // namespace vst2
