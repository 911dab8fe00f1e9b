#pragma once
// A 64-bit FNV-1a digest of the bytes of values, arrays and texts, for golden tests that pin
// every bit of a large result (response curves, coefficients, rendered audio) to one number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testsupport {

// The golden digest of this build's C library: results that go through sin, cos, pow or log10
// are pinned per library (glibc on Linux; mingw-w64's on Windows, whose x64 and x86 functions
// differ from glibc's and, for a few arguments of pow, from each other by an ulp).
constexpr const char* Golden(const char* glibc, const char* mingw64, const char* mingw32) {
#if defined(_WIN64)
  return (void)glibc, (void)mingw32, mingw64;
#elif defined(_WIN32)
  return (void)glibc, (void)mingw64, mingw32;
#else
  return (void)mingw64, (void)mingw32, glibc;
#endif
}

class Digest {
public:
  Digest& Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      mValue ^= p[i];
      mValue *= 0x100000001b3ull;
    }
    return *this;
  }
  template <class T> Digest& Value(const T& v) { return Bytes(&v, sizeof(v)); }
  template <class T> Digest& Array(const T* v, std::size_t count) {
    return Bytes(v, sizeof(T) * count);
  }
  // The characters and the terminating zero.
  Digest& Text(const char* s) { return Bytes(s, std::strlen(s) + 1); }

  uint64_t Get() const { return mValue; }
  // "0x" and 16 hex digits, the form the goldens are written in.
  std::string Hex() const {
    char buf[24];
    std::snprintf(buf, sizeof(buf), "0x%016llx", static_cast<unsigned long long>(mValue));
    return buf;
  }

private:
  uint64_t mValue = 0xcbf29ce484222325ull;
};

} // namespace testsupport
