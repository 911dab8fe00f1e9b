// A growable block of bytes on the heap.
#pragma once

// Owns a byte buffer of a given size. Growing keeps the existing bytes; new bytes are zero.
// Not thread-safe: the owner serialises its use.
class WDL_HeapBuf {
public:
  WDL_HeapBuf() = default;
  ~WDL_HeapBuf();
  WDL_HeapBuf(const WDL_HeapBuf& other);
  WDL_HeapBuf& operator=(const WDL_HeapBuf& other);
  WDL_HeapBuf(WDL_HeapBuf&& other) noexcept;
  WDL_HeapBuf& operator=(WDL_HeapBuf&& other) noexcept;

  // Sets the size in bytes (negative counts as 0). Returns the start of the buffer, or null
  // when the size is 0 or the memory could not be had; on failure the old contents and size
  // stay as they were.
  void* Resize(int newSize);
  // Start of the buffer; null while the size is 0.
  void* Get() const { return mSize > 0 ? mBuf : nullptr; }
  // Size in bytes, 0 or more.
  int GetSize() const { return mSize; }

private:
  unsigned char* mBuf = nullptr;
  int mSize = 0;
  int mAlloc = 0;
};
