/*
 * Copies text into fixed-size buffers by first measuring the source within the limit.
 */
#include "framework/vst2/Vst2Text.h"

#include <cstring>

namespace vst2 {

void CopyText(char* dest, const char* text, std::size_t size) {
  if (!dest || size < 1) return;
  // With size 8, at most 7 bytes count, leaving dest[7] for the terminator.
  const std::size_t n = text ? BoundedLength(text, size - 1) : 0;
  if (n > 0) std::memcpy(dest, text, n);
  dest[n] = '\0';
}

std::size_t BoundedLength(const char* text, std::size_t maxLen) {
  if (!text) return 0;
  std::size_t n = 0;
  while (n < maxLen && text[n] != '\0')
    ++n;
  return n;
}

} // namespace vst2
