/*
 * Manages one realloc'd block with a used size and a possibly larger capacity. Copying goes
 * through Resize, while moving hands over the block and leaves the source empty. Bytes between
 * size and capacity are kept zero, so growing within the capacity needs no clearing.
 */
#include "framework/wdl/WDL_HeapBuf.h"

#include <cstdlib>
#include <cstring>
#include <utility>

WDL_HeapBuf::~WDL_HeapBuf() {
  std::free(mBuf);
}

WDL_HeapBuf::WDL_HeapBuf(const WDL_HeapBuf& other) {
  *this = other;
}

WDL_HeapBuf& WDL_HeapBuf::operator=(const WDL_HeapBuf& other) {
  if (this != &other && Resize(other.mSize) && other.mSize > 0)
    std::memcpy(mBuf, other.mBuf, static_cast<size_t>(other.mSize));
  return *this;
}

WDL_HeapBuf::WDL_HeapBuf(WDL_HeapBuf&& other) noexcept
    : mBuf(std::exchange(other.mBuf, nullptr)), mSize(std::exchange(other.mSize, 0)),
      mAlloc(std::exchange(other.mAlloc, 0)) {}

WDL_HeapBuf& WDL_HeapBuf::operator=(WDL_HeapBuf&& other) noexcept {
  if (this != &other) {
    std::free(mBuf);
    mBuf = std::exchange(other.mBuf, nullptr);
    mSize = std::exchange(other.mSize, 0);
    mAlloc = std::exchange(other.mAlloc, 0);
  }
  return *this;
}

void* WDL_HeapBuf::Resize(int newSize) {
  if (newSize < 0) newSize = 0;
  if (newSize > mAlloc) {
    // Grow by half again so that repeated appends cost amortised constant time.
    long long want = static_cast<long long>(newSize) + newSize / 2;
    // A request for 100 bytes reserves 150, but 1,500,000,000 would want 2,250,000,000, more than
    // mAlloc can hold, so the exact size is used.
    if (want > 0x7FFFFFFF) want = newSize;
    void* p = std::realloc(mBuf, static_cast<size_t>(want));
    if (!p && want != newSize) {
      want = newSize;
      p = std::realloc(mBuf, static_cast<size_t>(want));
    }
    // A failed realloc leaves the old block valid, and no member has changed yet.
    if (!p) return nullptr;
    mBuf = static_cast<unsigned char*>(p);
    std::memset(mBuf + mAlloc, 0, static_cast<size_t>(want - mAlloc));
    mAlloc = static_cast<int>(want);
  } else if (newSize < mSize) {
    // Bytes beyond the new end read as zero if the buffer grows again.
    std::memset(mBuf + newSize, 0, static_cast<size_t>(mSize - newSize));
  }
  mSize = newSize;
  return Get();
}
