// The processing matrix through the VST 2 record: both precisions, rates and block sizes
// (including 0 and 1), in place and out of place, guard words around every buffer, untouched host
// inputs, null buffers, the accumulating call, subnormal and non-finite input.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "framework/vst2/Vst2Opcodes.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;

namespace {

constexpr double kRates[] = {8000,  22050, 32000,  44055,  44056,  44100,    48000,
                             88200, 96000, 176400, 192000, 384000, 12345.678};
// Sizes on and just beside powers of two, such as 31, 32 and 33, exercise the edges of any
// internal block splitting; 0 checks that an empty call touches nothing.
constexpr int kBlockSizes[] = {0,   1,   2,   3,   7,   16,   17,   31,   32,   33,   64,
                               100, 127, 128, 511, 512, 1000, 1024, 2027, 4096, 8191, 8192};
// Fixed seed of the sampled grid; printed so that a failure can be replayed.
constexpr unsigned kSeed = 0x7e55e1u;

// The branch has to be chosen at compile time: with T as float, the double call would not compile,
// because the pointer types differ.
template <class T> void Process(vst2::Effect* e, T** in, T** out, int n) {
  if constexpr (sizeof(T) == sizeof(float)) {
    e->processReplacing(e, in, out, n);
  } else {
    e->processDoubleReplacing(e, in, out, n);
  }
}

// Compares bits, not values, so positive and negative zero count as different.
bool Same(const void* a, const void* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0;
}

// Runs one block and checks everything that must hold whatever the signal: guards intact, host
// input unchanged, and output fully written and finite. A failed assertion leaves only this
// function; the calling test goes on with its next block. With 0 frames the sample loop is empty
// and the guards and input are all that is checked.
template <class T> void CheckBlock(vst2::Effect* e, int frames, int seed) {
  SCOPED_TRACE(testing::Message() << "frames " << frames
                                  << (sizeof(T) == 4 ? " float" : " double"));
  GuardedBuffers<T> in(2, frames), out(2, frames);
  in.FillPattern(seed);
  const auto inputBefore = in.Snapshot();
  // A sample that is never written stays NaN and is caught by the finite check.
  out.Fill(static_cast<T>(NAN));
  Process<T>(e, in.Channels(), out.Channels(), frames);
  ASSERT_TRUE(in.GuardsIntact());
  ASSERT_TRUE(out.GuardsIntact());
  ASSERT_EQ(in.Snapshot(), inputBefore) << "host input written";
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(std::isfinite(out[c][i])) << "channel " << c << " frame " << i;
      // Subnormal results are ruled out for float output only; double output just has to be
      // finite.
      if constexpr (sizeof(T) == sizeof(float)) {
        ASSERT_FALSE(std::fpclassify(out[c][i]) == FP_SUBNORMAL);
      }
    }
}

class Vst2Process : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(mod.Loaded()) << mod.Error(); }
  Module mod{TestModulePath()};
};

} // namespace

TEST_F(Vst2Process, MatrixOfRatesBlockSizesAndPrecisions) {
  std::printf("processing grid seed: 0x%x\n", kSeed);
  // Seeded once, outside the rate loop, so each rate draws different sizes while a rerun with the
  // same standard library draws the same ones. Changing the list of rates or the number of draws
  // shifts the sizes of the rates that follow.
  std::mt19937 rng(kSeed);
  for (double rate : kRates) {
    SCOPED_TRACE(testing::Message() << "rate " << rate);
    // Each rate gets a new instance, but all blocks at that rate run through the same one, so
    // changing sizes and precision between calls is tested too.
    Instance inst(mod.Entry());
    ASSERT_TRUE(inst.Valid());
    inst.Start(rate, 8192);
    // Every block size once in each precision, then a random sequence of sizes.
    for (int frames : kBlockSizes) {
      CheckBlock<float>(inst.Get(), frames, frames);
      CheckBlock<double>(inst.Get(), frames, frames + 1);
    }
    // The upper bound lies above the 8192 passed to Start, so some draws may be longer than the
    // announced block.
    std::uniform_int_distribution<int> size(0, 9000);
    for (int k = 0; k < 6; ++k) {
      const int frames = size(rng);
      if (k % 2)
        CheckBlock<float>(inst.Get(), frames, k);
      else
        CheckBlock<double>(inst.Get(), frames, k);
    }
  }
}

TEST_F(Vst2Process, InPlaceEqualsOutOfPlace) {
  for (int frames : {1, 64, 1000, 9000}) {
    SCOPED_TRACE(frames);
    // Two instances are needed because each call may change internal state; running both variants
    // on one would compare different histories.
    Instance a(mod.Entry()), b(mod.Entry());
    ASSERT_TRUE(a.Valid() && b.Valid());
    a.Start();
    b.Start();
    GuardedBuffers<float> in(2, frames), out(2, frames), inplace(2, frames);
    in.FillPattern(9);
    inplace.FillPattern(9);
    a.Get()->processReplacing(a.Get(), in.Channels(), out.Channels(), frames);
    // The same channel array is passed as input and output, so each sample must be read before its
    // place is overwritten.
    b.Get()->processReplacing(b.Get(), inplace.Channels(), inplace.Channels(), frames);
    ASSERT_TRUE(inplace.GuardsIntact());
    EXPECT_EQ(out.Snapshot(), inplace.Snapshot());

    GuardedBuffers<double> ind(2, frames), outd(2, frames), inplaced(2, frames);
    ind.FillPattern(4);
    inplaced.FillPattern(4);
    // The double pass reuses the same pair. Both have just processed equal float blocks, so their
    // histories still match here.
    a.Get()->processDoubleReplacing(a.Get(), ind.Channels(), outd.Channels(), frames);
    b.Get()->processDoubleReplacing(b.Get(), inplaced.Channels(), inplaced.Channels(), frames);
    ASSERT_TRUE(inplaced.GuardsIntact());
    EXPECT_EQ(outd.Snapshot(), inplaced.Snapshot());
  }
}

TEST_F(Vst2Process, FloatPathIsTheDoublePathRounded) {
  Instance a(mod.Entry()), b(mod.Entry());
  ASSERT_TRUE(a.Valid() && b.Valid());
  a.Start();
  b.Start();
  const int frames = 777;
  GuardedBuffers<double> ind(2, frames), outd(2, frames);
  GuardedBuffers<float> inf(2, frames), outf(2, frames);
  ind.FillPattern(2);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) {
      inf[c][i] = static_cast<float>(ind[c][i]);
      ind[c][i] = inf[c][i]; // both paths see the same values
    }
  a.Get()->processDoubleReplacing(a.Get(), ind.Channels(), outd.Channels(), frames);
  b.Get()->processReplacing(b.Get(), inf.Channels(), outf.Channels(), frames);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) {
      // Builds the float the plug-in should have produced: the double result is rounded, and
      // anything below the smallest normal float becomes positive zero. A double result of -1e-40
      // therefore has to appear as +0.0f, and the comparison by bits would reject -0.0f.
      float rounded = static_cast<float>(outd[c][i]);
      if (std::fabs(rounded) < FLT_MIN) rounded = 0.0f;
      ASSERT_TRUE(Same(&rounded, &outf[c][i], sizeof(float))) << c << " " << i;
    }
}

TEST_F(Vst2Process, EmptyAndNullBuffersChangeNothing) {
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  vst2::Effect* e = inst.Get();
  // Saved to show at the end that none of the odd calls below altered the state.
  const auto before = inst.Chunk(vst2::kChunkProgram);

  GuardedBuffers<float> in(2, 64), out(2, 64);
  in.FillPattern(1);
  out.Fill(0.5f);
  const auto outBefore = out.Snapshot();
  // A negative frame count has to behave like 0: the output keeps its fill in both the replacing
  // and the accumulating call.
  for (int n : {0, -1, -100000}) {
    e->processReplacing(e, in.Channels(), out.Channels(), n);
    e->process(e, in.Channels(), out.Channels(), n);
  }
  EXPECT_EQ(out.Snapshot(), outBefore);
  // Null arrays and null channel pointers: nothing written where there is no buffer.
  e->processReplacing(e, nullptr, nullptr, 64);
  e->processReplacing(e, in.Channels(), nullptr, 64);
  e->processDoubleReplacing(e, nullptr, nullptr, 64);
  e->process(e, nullptr, nullptr, 64);
  float* nullChannels[2] = {nullptr, nullptr};
  e->processReplacing(e, nullChannels, nullChannels, 64);
  // Channel 0 is a real buffer and channel 1 is missing, so the plug-in has to check each pointer
  // and not just the array. The second output channel is left out on purpose and must keep its
  // 0.5.
  float* oneOut[2] = {out[0], nullptr};
  e->processReplacing(e, nullptr, oneOut, 64); // missing input reads as silence
  EXPECT_TRUE(out.GuardsIntact());
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(out[1][i], 0.5f);
  e->processReplacing(e, in.Channels(), oneOut, 64);
  EXPECT_TRUE(out.GuardsIntact());
  EXPECT_EQ(inst.Chunk(vst2::kChunkProgram), before);
}

TEST_F(Vst2Process, AccumulatingCallAddsIntoTheOutputs) {
  // One instance replaces and the other accumulates, both from the same starting state, so the two
  // results differ only by what was already in the buffer.
  Instance a(mod.Entry()), b(mod.Entry());
  ASSERT_TRUE(a.Valid() && b.Valid());
  a.Start();
  b.Start();
  for (int frames : {1, 100, 8192, 9001}) {
    SCOPED_TRACE(frames);
    GuardedBuffers<float> in(2, frames), replaced(2, frames), accumulated(2, frames);
    in.FillPattern(7);
    // A known non-zero content tells adding from overwriting: a replaced sample of 0.5 must come
    // out as 0.75 here, whereas a call that overwrites would leave 0.5.
    accumulated.Fill(0.25f);
    a.Get()->processReplacing(a.Get(), in.Channels(), replaced.Channels(), frames);
    b.Get()->process(b.Get(), in.Channels(), accumulated.Channels(), frames);
    ASSERT_TRUE(accumulated.GuardsIntact());
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i)
        ASSERT_EQ(accumulated[c][i], 0.25f + replaced[c][i]);
  }
}

TEST_F(Vst2Process, TinyAndNonFiniteInput) {
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  vst2::Effect* e = inst.Get();
  const int frames = 256;
  GuardedBuffers<float> in(2, frames), out(2, frames);
  // Subnormal floats in: no subnormal float out, also in the silent tail after them.
  in.Fill(std::numeric_limits<float>::denorm_min() * 3);
  e->processReplacing(e, in.Channels(), out.Channels(), frames);
  // The second block is silent, so whatever is left in the output comes from state kept from the
  // tiny samples before it.
  in.Fill(0.0f);
  e->processReplacing(e, in.Channels(), out.Channels(), frames);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i)
      EXPECT_NE(std::fpclassify(out[c][i]), FP_SUBNORMAL);
  // NaN and infinity in: no crash, and finite input afterwards gives finite output again.
  in.Fill(std::numeric_limits<float>::quiet_NaN());
  // One infinity is placed among the NaNs so that both kinds meet in the same block. The output of
  // this call and of the double one after it is not examined; they only have to return.
  in[1][3] = std::numeric_limits<float>::infinity();
  e->processReplacing(e, in.Channels(), out.Channels(), frames);
  GuardedBuffers<double> ind(2, frames), outd(2, frames);
  ind.Fill(-std::numeric_limits<double>::infinity());
  e->processDoubleReplacing(e, ind.Channels(), outd.Channels(), frames);
  // Switches processing off and on again, as a host does to reset an effect. The finite check that
  // follows therefore applies after this restart, and would fail if a NaN or infinity had survived
  // it in the plug-in's state.
  inst.Dispatch(vst2::effMainsChanged, 0, 0);
  inst.Dispatch(vst2::effMainsChanged, 0, 1);
  CheckBlock<float>(e, frames, 3);
}
