#pragma once
// Test buffers with guard bands: a block of samples framed by sentinel values on both sides. Any
// write outside the block (by a kernel that runs past the frame count or before the start) shows
// as a changed sentinel, which GuardsIntact() reports.

#include <cstdint>
#include <cstring>
#include <vector>

class GuardedBuffer {
public:
  static constexpr size_t kGuard = 64;

  explicit GuardedBuffer(size_t frames, double fill = 0.0)
      : mFrames(frames), mStorage(frames + 2 * kGuard) {
    for (size_t i = 0; i < kGuard; ++i) {
      mStorage[i] = Sentinel();
      mStorage[kGuard + frames + i] = Sentinel();
    }
    for (size_t i = 0; i < frames; ++i)
      mStorage[kGuard + i] = fill;
  }

  double* data() { return mStorage.data() + kGuard; }
  const double* data() const { return mStorage.data() + kGuard; }
  double& operator[](size_t i) { return data()[i]; }
  double operator[](size_t i) const { return data()[i]; }
  size_t size() const { return mFrames; }

  // True when no sentinel in front of or behind the block has been overwritten.
  bool GuardsIntact() const {
    const double s = Sentinel();
    for (size_t i = 0; i < kGuard; ++i) {
      if (std::memcmp(&mStorage[i], &s, sizeof s) != 0 ||
          std::memcmp(&mStorage[kGuard + mFrames + i], &s, sizeof s) != 0)
        return false;
    }
    return true;
  }

  std::vector<double> Copy() const { return std::vector<double>(data(), data() + mFrames); }

private:
  // A quiet NaN with a payload no arithmetic produces.
  static double Sentinel() {
    const uint64_t bits = 0x7ff8dead5eed1234ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  size_t mFrames;
  std::vector<double> mStorage;
};

// A stereo pair of guarded input and output buffers, with the pointer arrays the engine takes.
struct StereoBlock {
  GuardedBuffer inL, inR, outL, outR;
  double* in[2];
  double* out[2];

  explicit StereoBlock(size_t frames)
      : inL(frames), inR(frames), outL(frames),
        outR(frames), in{inL.data(), inR.data()}, out{outL.data(), outR.data()} {}
  StereoBlock(const StereoBlock&) = delete;
  StereoBlock& operator=(const StereoBlock&) = delete;

  bool GuardsIntact() const {
    return inL.GuardsIntact() && inR.GuardsIntact() && outL.GuardsIntact() && outR.GuardsIntact();
  }
};
