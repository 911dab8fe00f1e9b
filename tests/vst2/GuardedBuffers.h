#pragma once
// Channel buffers with guard words before and after each channel, so a test sees any write
// outside the frames it handed over.

#include <cstddef>
#include <cstring>
#include <vector>

namespace vst2test {

template <class T> class GuardedBuffers {
public:
  static constexpr std::size_t kGuard = 16;

  GuardedBuffers(int channels, std::size_t frames) : mFrames(frames), mStore(channels) {
    for (auto& ch : mStore) {
      ch.assign(frames + 2 * kGuard, T(0));
      for (std::size_t i = 0; i < kGuard; ++i) {
        ch[i] = Guard();
        ch[kGuard + frames + i] = Guard();
      }
    }
    for (auto& ch : mStore)
      mPtrs.push_back(ch.data() + kGuard);
  }

  T** Channels() { return mPtrs.data(); }
  T* operator[](int c) { return mPtrs[c]; }
  std::size_t Frames() const { return mFrames; }

  // Fills every frame with a distinct, deterministic value (no guard touched).
  void FillPattern(int seed) {
    for (std::size_t c = 0; c < mStore.size(); ++c)
      for (std::size_t i = 0; i < mFrames; ++i)
        mPtrs[c][i] =
            static_cast<T>(0.25 * ((static_cast<int>((i * 7 + c * 13 + seed) % 97)) - 48) / 48.0);
  }
  void Fill(T v) {
    for (std::size_t c = 0; c < mStore.size(); ++c)
      for (std::size_t i = 0; i < mFrames; ++i)
        mPtrs[c][i] = v;
  }

  bool GuardsIntact() const {
    for (const auto& ch : mStore)
      for (std::size_t i = 0; i < kGuard; ++i)
        if (!Same(ch[i], Guard()) || !Same(ch[kGuard + mFrames + i], Guard())) return false;
    return true;
  }

  // Bitwise copy of the frames of every channel.
  std::vector<std::vector<T>> Snapshot() const {
    std::vector<std::vector<T>> s;
    for (std::size_t c = 0; c < mStore.size(); ++c)
      s.emplace_back(mPtrs[c], mPtrs[c] + mFrames);
    return s;
  }

private:
  static T Guard() { return static_cast<T>(-12345.678); }
  static bool Same(T a, T b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
  std::size_t mFrames;
  std::vector<std::vector<T>> mStore;
  std::vector<T*> mPtrs;
};

} // namespace vst2test
