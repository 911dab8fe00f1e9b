// A growable byte buffer for state blocks: appends at the end, reads at a given position.
#pragma once

#include "framework/wdl/WDL_HeapBuf.h"

#include <cstdint>
#include <type_traits>

class WDL_String;

// Values are stored in the machine's byte order, without padding. Appends return the new size,
// or 0 when the buffer could not grow (then nothing was appended). Reads take a start position
// and return the position just after what they read, or -1 when it does not fit in the chunk
// or the start position is already negative; a failed read leaves its target untouched.
// Not thread-safe: the owner serialises its use.
class ByteChunk {
public:
  // Largest size a chunk may grow to (bytes).
  static constexpr int kMaxSize = 0x40000000;

  ByteChunk() = default;

  // Appends the bytes of one value (int32_t, double, ...).
  template <class T> int Put(const T* pVal) {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(pVal, static_cast<int>(sizeof(T)));
  }
  // Reads one value at startPos into *pVal.
  template <class T> int Get(T* pVal, int startPos) const {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(pVal, static_cast<int>(sizeof(T)), startPos);
  }
  // Appends count values of an array.
  template <class T> int PutArray(const T* pVals, int count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count < 0 || static_cast<long long>(count) * sizeof(T) > kMaxSize) return 0;
    return PutBytes(pVals, static_cast<int>(count * sizeof(T)));
  }
  // Reads count values at startPos into pVals.
  template <class T> int GetArray(T* pVals, int count, int startPos) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count < 0 || static_cast<long long>(count) * sizeof(T) > kMaxSize) return -1;
    return GetBytes(pVals, static_cast<int>(count * sizeof(T)), startPos);
  }

  // Appends size raw bytes (size 0: nothing, returns the size).
  int PutBytes(const void* pBuf, int size);
  // Reads size raw bytes at startPos into pBuf.
  int GetBytes(void* pBuf, int size, int startPos) const;

  // Appends a text as an int32 length followed by its bytes without terminator (null: "").
  int PutStr(const char* str);
  // Reads a text written by PutStr into *pStr.
  int GetStr(WDL_String* pStr, int startPos) const;

  // Appends every byte of another chunk.
  int PutChunk(const ByteChunk* pRHS);

  // Size in bytes.
  int Size() const { return mBytes.GetSize(); }
  // Sets the size (new bytes are zero); returns the new size, or the old one when it could not
  // grow.
  int Resize(int newSize);
  // Makes the chunk empty.
  void Clear() { mBytes.Resize(0); }
  // Start of the bytes; null while empty.
  uint8_t* GetBytes() const { return static_cast<uint8_t*>(mBytes.Get()); }

  bool IsEqual(const ByteChunk& other) const;

private:
  WDL_HeapBuf mBytes;
};
