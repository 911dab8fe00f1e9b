/*
 * Formats and scans numbers through one shared "C" locale object. CLocaleSnprintf and
 * CLocaleVFormat both end in CLocaleVsnprintf, which either passes that object to the call or
 * makes it the calling thread's locale for the length of one call.
 */
#include "framework/platform/CLocale.h"

#include <cstdio>
#include <vector>

#if defined(_WIN32)
#include <locale.h>
#else
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif
#endif

namespace {
#if defined(_WIN32)
_locale_t CLocale() {
  static _locale_t loc = _create_locale(LC_ALL, "C");
  return loc;
}
#else
locale_t CLocale() {
  // Initialised once, even when threads race here, and kept for the process. If creation fails it
  // stays null, and callers then work in the thread's own locale.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}
#endif
} // namespace

int CLocaleVsnprintf(char* buf, size_t size, const char* fmt, va_list args) {
  if (!fmt) {
    if (buf && size) buf[0] = 0;
    return 0;
  }
  if (!buf) size = 0;
#if defined(_WIN32)
  // _vsnprintf_l does not terminate a cut text; measure first, then write.
  va_list measure;
  // Measuring consumes a va_list, so it runs on a copy and args stays fresh for the write.
  va_copy(measure, args);
  int n = _vscprintf_l(fmt, CLocale(), measure);
  va_end(measure);
  if (size > 0) {
    // With size 4 and the text "12345", n is 5, "123" is written and buf[3] ends it.
    _vsnprintf_l(buf, size - 1, fmt, CLocale(), args);
    buf[size - 1] = 0;
    if (n >= 0 && static_cast<size_t>(n) < size) buf[n] = 0;
  }
  return n;
#else
  locale_t c = CLocale();
  // uselocale changes the calling thread only; its return value must be put back before leaving.
  locale_t old = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  int n = std::vsnprintf(buf, size, fmt, args);
  if (c) uselocale(old);
  return n;
#endif
}

int CLocaleSnprintf(char* buf, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = CLocaleVsnprintf(buf, size, fmt, args);
  va_end(args);
  return n;
}

std::string CLocaleVFormat(int maxlen, const char* fmt, va_list args) {
  va_list measure;
  va_copy(measure, args);
  int n = CLocaleVsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (n <= 0) return std::string();
  size_t len = static_cast<size_t>(n);
  // The cut counts bytes: maxlen 4 turns "12.50" into "12.".
  if (maxlen > 0 && len > static_cast<size_t>(maxlen - 1)) len = static_cast<size_t>(maxlen - 1);
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  CLocaleVsnprintf(buf.data(), buf.size(), fmt, args);
  return std::string(buf.data(), len);
}

bool CLocaleScanDouble(const char* text, double* value) {
  if (!text || !value) return false;
  double v = 0.0;
#if defined(_WIN32)
  const int n = _sscanf_l(text, "%lf", CLocale(), &v);
#else
  // The calling thread reads the "C" way for this one call, then gets its own locale back.
  locale_t c = CLocale();
  locale_t old = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  const int n = std::sscanf(text, "%lf", &v);
  if (c) uselocale(old);
#endif
  if (n != 1) return false;
  *value = v;
  return true;
}
