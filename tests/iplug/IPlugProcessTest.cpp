// Channel buffers of the plug-in base: conversion, scratch buffers, pieces and bypass.
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
// A channel buffer with guard words on both sides; Intact() tells whether they survived.
template <class T> class Guarded {
public:
  static constexpr int kGuard = 16;
  explicit Guarded(int n, T fill = T(0)) : mN(n), mData(static_cast<size_t>(n + 2 * kGuard)) {
    for (int i = 0; i < kGuard; ++i) {
      mData[static_cast<size_t>(i)] = Marker();
      mData[static_cast<size_t>(kGuard + n + i)] = Marker();
    }
    for (int i = 0; i < n; ++i)
      (*this)[i] = fill;
  }
  T* Get() { return mData.data() + kGuard; }
  T& operator[](int i) { return Get()[i]; }
  bool Intact() const {
    for (int i = 0; i < kGuard; ++i)
      if (std::memcmp(&mData[static_cast<size_t>(i)], &kMarker, sizeof(T)) ||
          std::memcmp(&mData[static_cast<size_t>(kGuard + mN + i)], &kMarker, sizeof(T)))
        return false;
    return true;
  }

private:
  static T Marker() { return kMarker; }
  static constexpr T kMarker = T(-12345.0);
  int mN;
  std::vector<T> mData;
};

// Callback: out = gain * in, then scribbles over its inputs as the sweep generator does.
// Remembers the largest block it was given and whether the lock was held.
struct Recorder {
  double gain = 1.0;
  int calls = 0;
  int largest = 0;
  bool lockHeld = true;
  TestPlug* plug = nullptr;
  void Attach(TestPlug& p, bool checkLock = false) {
    plug = &p;
    p.mProcess = [this, checkLock](double** in, double** out, int n) {
      ++calls;
      largest = std::max(largest, n);
      if (checkLock && plug->LockIsFreeForOthers()) lockHeld = false;
      for (int c = 0; c < 2; ++c)
        for (int t = 0; t < n; ++t) {
          out[c][t] = gain * in[c][t];
          in[c][t] = 99.0;
        }
    };
  }
};
} // namespace

TEST(IPlugProcess, FloatPathFlushesSubnormalsAndKeepsHostInputs) {
  TestPlug plug;
  Recorder rec;
  rec.gain = 1e-30;
  rec.Attach(plug, true);
  const int n = 64;
  Guarded<float> in0(n), in1(n), out0(n, 5.f), out1(n, 5.f);
  for (int t = 0; t < n; ++t) {
    in0[t] = 1e-10f * static_cast<float>(t); // times 1e-30: subnormal or zero as float
    in1[t] = 2e-8f;                          // times 1e-30: 2e-38, a normal float
  }
  float* ins[2] = {in0.Get(), in1.Get()};
  float* outs[2] = {out0.Get(), out1.Get()};
  plug.ProcessBuffers(ins, 2, outs, 2, n);
  for (int t = 0; t < n; ++t) {
    EXPECT_EQ(out0[t], 0.0f) << t;
    EXPECT_FALSE(std::fpclassify(out1[t]) == FP_SUBNORMAL);
    EXPECT_EQ(out1[t], static_cast<float>(2e-8f * 1e-30)) << t;
    EXPECT_EQ(in0[t], 1e-10f * static_cast<float>(t)); // the host's inputs are untouched
  }
  EXPECT_TRUE(in0.Intact() && in1.Intact() && out0.Intact() && out1.Intact());
  EXPECT_TRUE(rec.lockHeld);

  // The double path keeps what the callback produced, subnormal doubles included.
  Guarded<double> d0(n, 1e-300), d1(n, 1e-300), o0(n), o1(n);
  double* dins[2] = {d0.Get(), d1.Get()};
  double* douts[2] = {o0.Get(), o1.Get()};
  rec.gain = 1e-10;
  plug.ProcessBuffers(dins, 2, douts, 2, n);
  EXPECT_EQ(o0[0], 1e-310);
  EXPECT_EQ(d0[0], 1e-300);
  EXPECT_TRUE(d0.Intact() && o0.Intact() && o1.Intact());
}

TEST(IPlugProcess, FloatResultIsTheDoubleResultRounded) {
  TestPlug plug;
  Recorder rec;
  rec.gain = 0.3;
  rec.Attach(plug);
  const int n = 37;
  std::vector<float> fin(n), fout0(n), fout1(n);
  std::vector<double> din(n), dout0(n), dout1(n);
  for (int t = 0; t < n; ++t)
    fin[static_cast<size_t>(t)] = std::sin(0.1f * static_cast<float>(t));
  for (int t = 0; t < n; ++t)
    din[static_cast<size_t>(t)] = fin[static_cast<size_t>(t)];
  float* fi[2] = {fin.data(), fin.data()};
  float* fo[2] = {fout0.data(), fout1.data()};
  double* di[2] = {din.data(), din.data()};
  double* dO[2] = {dout0.data(), dout1.data()};
  plug.ProcessBuffers(fi, 2, fo, 2, n);
  plug.ProcessBuffers(di, 2, dO, 2, n);
  for (int t = 0; t < n; ++t) {
    double d = dout0[static_cast<size_t>(t)];
    float expected = std::fabs(d) < FLT_MIN ? 0.0f : static_cast<float>(d);
    EXPECT_EQ(fout0[static_cast<size_t>(t)], expected) << t;
  }
}

TEST(IPlugProcess, ZeroFramesNullPointersAndMissingChannels) {
  TestPlug plug;
  Recorder rec;
  rec.Attach(plug);
  const int n = 16;
  Guarded<float> in0(n, 1.f), in1(n, 2.f), out0(n, 7.f), out1(n, 7.f);
  float* ins[2] = {in0.Get(), in1.Get()};
  float* outs[2] = {out0.Get(), out1.Get()};

  for (int frames : {0, -1, -1000})
    plug.ProcessBuffers(ins, 2, outs, 2, frames);
  plug.ProcessBuffers(ins, 2, static_cast<float**>(nullptr), 2, n);
  plug.ProcessBuffers(ins, 2, outs, 0, n);
  EXPECT_EQ(rec.calls, 0);
  EXPECT_EQ(out0[0], 7.f);

  // No inputs: the callback hears silence.
  plug.ProcessBuffers(static_cast<float**>(nullptr), 0, outs, 2, n);
  EXPECT_EQ(rec.calls, 1);
  EXPECT_EQ(out0[n - 1], 0.f);

  // One input channel and a null second output: only the first output is written.
  Guarded<float> o0(n, 7.f), o1(n, 7.f);
  float* outsNull[2] = {o0.Get(), nullptr};
  plug.ProcessBuffers(ins, 1, outsNull, 2, n);
  EXPECT_EQ(o0[3], 1.f);
  float* insNull[2] = {nullptr, in1.Get()};
  float* outs2[2] = {o0.Get(), o1.Get()};
  plug.ProcessBuffers(insNull, 2, outs2, 2, n);
  EXPECT_EQ(o0[3], 0.f);
  EXPECT_EQ(o1[3], 2.f);

  // More host outputs than the plug-in has: the extra ones get silence.
  Guarded<float> o2(n, 7.f);
  float* outs3[3] = {o0.Get(), o1.Get(), o2.Get()};
  plug.ProcessBuffers(ins, 2, outs3, 3, n);
  EXPECT_EQ(o2[0], 0.f);
  EXPECT_TRUE(in0.Intact() && in1.Intact() && o0.Intact() && o1.Intact() && o2.Intact());
  EXPECT_EQ(in1[0], 2.f);
}

TEST(IPlugProcess, LongBlocksAreProcessedInPiecesWithTheSameResult) {
  TestPlug plug;
  plug.SetBlockSize(64);
  // A stateful callback (running sum) shows any frame lost, repeated or reordered.
  double sum = 0.0;
  int largest = 0;
  plug.mProcess = [&](double** in, double** out, int n) {
    largest = std::max(largest, n);
    for (int t = 0; t < n; ++t) {
      sum += in[0][t];
      out[0][t] = sum;
      out[1][t] = in[1][t];
    }
  };
  for (int frames : {1, 7, 511, 512, 513, 2027, kMaxScratchFrames + 3}) {
    sum = 0.0;
    largest = 0;
    std::vector<double> in(static_cast<size_t>(frames));
    for (int t = 0; t < frames; ++t)
      in[static_cast<size_t>(t)] = t % 7;
    Guarded<double> o0(frames), o1(frames);
    double* ins[2] = {in.data(), in.data()};
    double* outs[2] = {o0.Get(), o1.Get()};
    plug.ProcessBuffers(ins, 2, outs, 2, frames);
    double expected = 0.0;
    for (int t = 0; t < frames; ++t) {
      expected += in[static_cast<size_t>(t)];
      ASSERT_EQ(o0[t], expected) << frames << " frame " << t;
      ASSERT_EQ(o1[t], in[static_cast<size_t>(t)]);
    }
    EXPECT_LE(largest, kMinScratchFrames) << frames;
    EXPECT_TRUE(o0.Intact() && o1.Intact()) << frames;
  }
  // A hostile block size leaves the buffers as they were.
  plug.SetBlockSize(0);
  plug.SetBlockSize(-5);
  EXPECT_EQ(plug.GetBlockSize(), 64);
  plug.SetBlockSize(1 << 30); // scratch stays bounded; long blocks go in pieces
  EXPECT_EQ(plug.GetBlockSize(), 1 << 30);
}

TEST(IPlugProcess, InPlaceHostBuffers) {
  TestPlug plug;
  Recorder rec;
  rec.gain = 2.0;
  rec.Attach(plug);
  const int n = 8;
  Guarded<float> b0(n, 1.f), b1(n, 3.f);
  float* io[2] = {b0.Get(), b1.Get()};
  plug.ProcessBuffers(io, 2, io, 2, n);
  EXPECT_EQ(b0[n - 1], 2.f);
  EXPECT_EQ(b1[0], 6.f);
  EXPECT_TRUE(b0.Intact() && b1.Intact());
}

TEST(IPlugProcess, PassThroughCopiesWithoutTheCallback) {
  TestPlug plug;
  Recorder rec;
  rec.Attach(plug);
  const int n = 10;
  Guarded<double> i0(n, 0.5), o0(n, 9.0), o1(n, 9.0);
  double* ins[1] = {i0.Get()};
  double* outs[2] = {o0.Get(), o1.Get()};
  plug.PassThroughBuffers(ins, 1, outs, 2, n);
  EXPECT_EQ(o0[n - 1], 0.5);
  EXPECT_EQ(o1[0], 0.0);                        // no second input: silence
  plug.PassThroughBuffers(outs, 2, outs, 2, n); // in place
  EXPECT_EQ(o0[0], 0.5);
  plug.PassThroughBuffers(ins, 1, outs, 2, 0);
  plug.PassThroughBuffers(static_cast<double**>(nullptr), 0, static_cast<double**>(nullptr), 2, n);
  Guarded<float> f0(n, 1.f), g0(n, 0.f);
  float* fi[1] = {f0.Get()};
  float* fo[1] = {g0.Get()};
  plug.PassThroughBuffers(fi, 1, fo, 1, n);
  EXPECT_EQ(g0[4], 1.f);
  EXPECT_EQ(rec.calls, 0);
  EXPECT_TRUE(i0.Intact() && o0.Intact() && o1.Intact() && g0.Intact());
}

TEST(IPlugProcess, SampleRateRefusesNonsense) {
  TestPlug plug;
  for (double bad : {0.0, -44100.0, std::nan(""), HUGE_VAL})
    plug.SetSampleRate(bad);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  plug.SetSampleRate(12345.678);
  EXPECT_EQ(plug.GetSampleRate(), 12345.678);
}

// The audio thread processes while the editor sets parameters and the host saves, restores and
// changes the block size: every block sees whole values and the buffers stay valid.
TEST(IPlugProcess, AudioEditorAndHostThreadsShareTheBase) {
  TestPlug plug(4, 1);
  plug.mCheckLockWhenInforming = false;
  plug.MakeDefaultPreset("-", 1);
  std::atomic<bool> stop{false};
  std::atomic<bool> bad{false};
  plug.mProcess = [&](double** in, double** out, int n) {
    double g = plug.GetParam(0)->Value();
    if (!(g >= 0.0 && g <= 1.0)) bad = true;
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < n; ++t)
        out[c][t] = g * in[c][t];
  };
  std::thread audio([&] {
    const int n = 3000;
    std::vector<float> in(n, 1.f), o0(n), o1(n);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {o0.data(), o1.data()};
    while (!stop) {
      plug.ProcessBuffers(ins, 2, outs, 2, n);
      for (int t = 0; t < n; ++t)
        if (!(o0[static_cast<size_t>(t)] >= 0.f && o0[static_cast<size_t>(t)] <= 1.f)) bad = true;
    }
  });
  std::thread host([&] {
    for (int i = 0; i < 200; ++i) {
      plug.SetBlockSize(1 + (i * 97) % 9000);
      ByteChunk c;
      plug.SerializeState(&c);
      plug.UnserializeState(&c, 0);
      plug.ModifyCurrentPreset();
    }
  });
  for (int i = 0; i < 2000; ++i)
    plug.SetParameterFromGUI(i % 4, (i % 101) / 100.0);
  host.join();
  stop = true;
  audio.join();
  EXPECT_FALSE(bad);
}
