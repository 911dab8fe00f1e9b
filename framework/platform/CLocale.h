// Numbers written and read the way the "C" locale does (decimal point '.'), whatever locale the
// host process has set. Hosts may run in a comma-decimal locale; stored, typed and shown numbers
// must not change with it. The process locale is never changed.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Like vsnprintf into a string; with maxlen > 0 the result is cut to maxlen - 1 bytes.
// Any thread.
std::string CLocaleVFormat(int maxlen, const char* fmt, va_list args);

// Like snprintf: writes at most size - 1 bytes and a terminating zero (nothing when size is 0
// or buf is null). Returns the length the full text would have, or a negative value on a
// formatting error. Any thread.
int CLocaleSnprintf(char* buf, size_t size, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// va_list form of CLocaleSnprintf. Any thread.
int CLocaleVsnprintf(char* buf, size_t size, const char* fmt, va_list args);

// The number sscanf "%lf" reads from text: leading blanks skipped, the longest leading part that
// forms a decimal, hexadecimal, infinity or not-a-number form, the rest ignored. False (value
// untouched) when no number is there or text is null. Any thread.
bool CLocaleScanDouble(const char* text, double* value);
