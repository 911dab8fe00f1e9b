// Primitive types, result codes and identifier helpers of the VST3 binary interface.
// Our own declarations, written for x86-64 Linux (the layout is the compiler's natural one;
// every record size and offset is asserted next to its declaration). Where the interface passes
// a record or an out value by reference, these declarations use a pointer (the same machine
// form), so that a null from a host can be checked.
#pragma once

#include <cstdint>
#include <cstring>

namespace vst3 {

using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TBool = std::uint8_t; // 0 = false, anything else = true
using tresult = std::int32_t;
using char8 = char;
using char16 = char16_t;        // one UTF-16 code unit (not wchar_t)
using String128 = char16[128];  // NUL-terminated UTF-16, at most 127 units
using FIDString = const char8*; // 8-bit C string (createInstance: 16 raw identifier bytes)
using TUID = char[16];          // interface or class identifier, 16 bytes

using ParamID = uint32;
using ParamValue = double; // normalised 0..1
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using TSamples = int64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using SpeakerArrangement = uint64;

static_assert(sizeof(char16) == 2 && sizeof(TUID) == 16 && sizeof(String128) == 256);

// Result codes as they are on Linux and macOS (Windows uses HRESULT values instead).
#if defined(_WIN32)
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002L);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057L);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001L);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005L);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFL);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000EL);
#define VST3_API __stdcall
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#define VST3_API
#endif

inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;

// A 16-byte identifier given as four 32-bit words, in the platform's byte order:
// on Linux and macOS each word most significant byte first; on Windows the GUID memory order.
struct Uid {
  unsigned char bytes[16];

  static constexpr Uid FromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
    Uid u{};
#if defined(_WIN32)
    u.bytes[0] = static_cast<unsigned char>(l1);
    u.bytes[1] = static_cast<unsigned char>(l1 >> 8);
    u.bytes[2] = static_cast<unsigned char>(l1 >> 16);
    u.bytes[3] = static_cast<unsigned char>(l1 >> 24);
    u.bytes[4] = static_cast<unsigned char>(l2 >> 16);
    u.bytes[5] = static_cast<unsigned char>(l2 >> 24);
    u.bytes[6] = static_cast<unsigned char>(l2);
    u.bytes[7] = static_cast<unsigned char>(l2 >> 8);
    const uint32 rest[2] = {l3, l4};
    for (int w = 0; w < 2; ++w)
      for (int b = 0; b < 4; ++b)
        u.bytes[8 + 4 * w + b] = static_cast<unsigned char>(rest[w] >> (24 - 8 * b));
#else
    const uint32 words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 4; ++b)
        u.bytes[4 * w + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
#endif
    return u;
  }

  // Pointer in the form the interface methods take.
  const char* data() const {
    return reinterpret_cast<const char*>(bytes);
  }
};
static_assert(sizeof(Uid) == 16);

// True when the 16 bytes at `iid` equal `uid`. `iid` may be null (then false).
inline bool SameUid(const void* iid, const Uid& uid) {
  return iid != nullptr && std::memcmp(iid, uid.bytes, 16) == 0;
}

} // namespace vst3
