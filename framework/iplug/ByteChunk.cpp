/*
 * Appends to and reads from one growable buffer, with the size and range checks gathered in
 * PutBytes and the raw GetBytes, on which the typed, text and chunk forms are built. No read
 * position is kept: the caller hands the result of one read to the next, and since a negative
 * start is refused, one failure carries through the chain.
 */
#include "framework/iplug/ByteChunk.h"

#include "framework/wdl/WDL_String.h"

#include <cstring>
#include <vector>

int ByteChunk::PutBytes(const void* pBuf, int size) {
  int old = Size();
  if (size <= 0) return size == 0 ? old : 0;
  // The sum is widened because old + size can exceed the int range before it is compared with
  // kMaxSize.
  if (!pBuf || static_cast<long long>(old) + size > kMaxSize) return 0;
  if (!mBytes.Resize(old + size)) return 0;
  std::memcpy(GetBytes() + old, pBuf, static_cast<size_t>(size));
  return Size();
}

int ByteChunk::GetBytes(void* pBuf, int size, int startPos) const {
  if (startPos < 0 || size < 0) return -1;
  long long end = static_cast<long long>(startPos) + size;
  if (end > Size()) return -1;
  if (size > 0) {
    if (!pBuf) return -1;
    std::memcpy(pBuf, GetBytes() + startPos, static_cast<size_t>(size));
  }
  return static_cast<int>(end);
}

int ByteChunk::PutStr(const char* str) {
  if (!str) str = "";
  size_t len = std::strlen(str);
  if (len > static_cast<size_t>(kMaxSize)) return 0;
  int32_t n = static_cast<int32_t>(len);
  int old = Size();
  if (!Put(&n)) return 0;
  if (n > 0 && !PutBytes(str, n)) {
    // The length prefix is already in the chunk here, so it is taken off again; otherwise later
    // reads would find a length without its text.
    Resize(old);
    return 0;
  }
  return Size();
}

int ByteChunk::GetStr(WDL_String* pStr, int startPos) const {
  int32_t n = 0;
  int pos = Get(&n, startPos);
  if (pos < 0 || n < 0 || static_cast<long long>(pos) + n > Size()) return -1;
  // A zero byte inside the text cuts what is kept.
  if (pStr) {
    if (n > 0)
      pStr->Set(reinterpret_cast<const char*>(GetBytes() + pos), n);
    else
      pStr->Set("");
  }
  return pos + n;
}

int ByteChunk::PutChunk(const ByteChunk* pRHS) {
  if (!pRHS) return 0;
  if (pRHS == this) {
    // Growing the buffer may move its storage and leave the source pointer stale, so a chunk
    // appended to itself is read from a copy.
    std::vector<uint8_t> copy(GetBytes(), GetBytes() + Size());
    return PutBytes(copy.data(), static_cast<int>(copy.size()));
  }
  return PutBytes(pRHS->GetBytes(), pRHS->Size());
}

int ByteChunk::Resize(int newSize) {
  if (newSize < 0) newSize = 0;
  if (newSize > kMaxSize) return Size();
  if (newSize == 0) {
    mBytes.Resize(0);
    return 0;
  }
  mBytes.Resize(newSize);
  return Size();
}

bool ByteChunk::IsEqual(const ByteChunk& other) const {
  return Size() == other.Size() && (Size() == 0 || std::memcmp(GetBytes(), other.GetBytes(),
                                                               static_cast<size_t>(Size())) == 0);
}
