#pragma once
// The x87 control word of the calling thread. Its precision field (bits 8-9) sets the precision
// of x87 results: where the C library writes sin, cos and pow with x87 instructions (mingw-w64
// does), it changes their results. 64 bits is the default at a program's start on Linux and with
// mingw-w64; Windows starts threads at 53 bits, and Direct3D used to switch its threads to 24.
#include <cstdint>

namespace testsupport {

constexpr std::uint16_t kX87PrecisionBits = 0x0300;
constexpr std::uint16_t kX87Extended = 0x0300, kX87Double = 0x0200, kX87Single = 0x0000;

#if defined(__i386__) || defined(__x86_64__)
inline std::uint16_t X87ControlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

inline void SetX87ControlWord(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word));
}

// Sets the precision field (kX87Extended, kX87Double or kX87Single), keeping the other bits.
inline void SetX87Precision(std::uint16_t precision) {
  SetX87ControlWord(
      static_cast<std::uint16_t>((X87ControlWord() & ~kX87PrecisionBits) | precision));
}
#endif

} // namespace testsupport
