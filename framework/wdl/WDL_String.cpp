/*
 * Implements the string's editing on a std::string, with one shared rule for byte limits;
 * formatting is delegated to CLocaleVFormat.
 */
#include "framework/wdl/WDL_String.h"

#include "framework/platform/CLocale.h"

#include <cstdarg>
#include <cstring>

namespace {
size_t CutLength(const char* s, int maxlen) {
  if (maxlen <= 0) return std::strlen(s);
  // The search stops at the limit, so s needs no terminator within maxlen bytes: "hello" with 3
  // gives 3, "hi" with 8 gives 2.
  const void* end = std::memchr(s, 0, static_cast<size_t>(maxlen));
  return end ? static_cast<size_t>(static_cast<const char*>(end) - s) : static_cast<size_t>(maxlen);
}
} // namespace

void WDL_String::Set(const char* s, int maxlen) {
  if (!s) {
    mText.clear();
    return;
  }
  mText.assign(s, CutLength(s, maxlen));
}

void WDL_String::Append(const char* s, int maxlen) {
  if (s) mText.append(s, CutLength(s, maxlen));
}

void WDL_String::SetFormatted(int maxlen, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  mText = CLocaleVFormat(maxlen, fmt, args);
  va_end(args);
}

void WDL_String::AppendFormatted(int maxlen, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  mText += CLocaleVFormat(maxlen, fmt, args);
  va_end(args);
}

void WDL_String::SetLen(int len) {
  // Only ever shortens, so no padding bytes are added.
  if (len >= 0 && static_cast<size_t>(len) < mText.size()) mText.resize(static_cast<size_t>(len));
}
