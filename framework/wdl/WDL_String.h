// A growable, always zero-terminated character string.
#pragma once

#include <string>

// Holds a byte string. Get() never returns null. Lengths and limits count bytes.
// Not thread-safe: the owner serialises its use.
class WDL_String {
public:
  WDL_String() = default;
  // Copies at most maxlen bytes of s when maxlen > 0, else all of it; null means empty.
  explicit WDL_String(const char* s, int maxlen = 0) { Set(s, maxlen); }

  // Replaces the text by s (null: empty), cut to maxlen bytes when maxlen > 0.
  void Set(const char* s, int maxlen = 0);
  // Appends s (null: nothing), cut to maxlen bytes when maxlen > 0.
  void Append(const char* s, int maxlen = 0);
  // Replaces the text by printf-style formatting, cut to maxlen - 1 bytes when maxlen > 0.
  // Numbers are formatted as in the "C" locale whatever the process locale is.
  void SetFormatted(int maxlen, const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  // Appends printf-style formatting, like SetFormatted.
  void AppendFormatted(int maxlen, const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  // Cuts the text to len bytes (nothing when it is shorter or len is negative).
  void SetLen(int len);

  const char* Get() const {
    return mText.c_str();
  }
  int GetLength() const {
    return static_cast<int>(mText.size());
  }

private:
  std::string mText;
};
