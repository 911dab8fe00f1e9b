// Golden digests of the engine's results for two fixed busy banks at several rates: every
// coefficient, both response curves and the norm of a design, every output sample and state of
// a few blocks after it, and a second design after an edit (the fast design's cache at work).
// The shipped forms on every kernel and the plain forms must all give these very bits.

#include "RandomEngine.h"

#include "engine/Design.h"
#include "engine/Process.h"
#include "tests/support/Digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Digest;

// Every type and channel code, a foreign type and a foreign channel, inactive filters among
// active ones and a few settings outside 0..1 (held by the design). linked: every filter on both
// channels (the paired cascade).
void FillBank(EqualizerEngine& e, bool linked) {
  for (int i = 0; i < kMaxFilters; ++i) {
    e.mFilterType[i] = i == 50 ? 7 : 4 * (i % 3);
    e.mFilterChannel[i] = linked ? ChannelLR : (i == 61 ? 3 : i % 3);
    e.mFilterFreq[i] = std::fmod(0.037 + i * 0.01013, 1.0);
    e.mFilterGain[i] = i % 9 == 4 ? 0.5 : 0.5 + 0.35 * std::sin(i * 1.7);
    e.mFilterWidth[i] = std::fmod(0.11 + i * 0.0173, 1.0);
  }
  e.mFilterFreq[97] = 1.3;
  e.mFilterWidth[98] = -0.2;
  e.mMode = ModeEQ;
  e.mCrossfeedOn = 1.0;
  e.mCrossfeedFreq = 700.0;
  e.mOutputGain = 0.9;
}

void AddDesign(Digest& d, const EqualizerEngine& e) {
  for (const double* a : {e.mCoefB0, e.mCoefB1, e.mCoefB2, e.mCoefA1, e.mCoefA2})
    d.Array(a, kMaxFilters);
  d.Value(e.mCrossfeedCoef).Value(e.ResponseNorm).Value(e.CoefficientsReady);
  d.Array(e.mResponseLeft, kResponsePoints).Array(e.mResponseRight, kResponsePoints);
}

using DesignFn = void (*)(EqualizerEngine&);
using ProcessFn = BlockResult (*)(EqualizerEngine&, double* const*, double* const*, int, bool);

// Design, four blocks of a fixed input, an edit of three filters and a second design.
std::string Digests(DesignFn design, ProcessFn process, double rate, bool linked) {
  auto e = std::make_unique<EqualizerEngine>();
  FillBank(*e, linked);
  e->mDspSampleRate = rate;
  Digest d;
  design(*e);
  AddDesign(d, *e);
  int t0 = 0;
  for (int frames : {1, 64, 500, 4097}) {
    std::vector<double> l(frames), r(frames), ol(frames), orr(frames);
    for (int t = 0; t < frames; ++t) {
      l[t] = 0.6 * std::sin(0.031 * (t0 + t)) + 0.2 * std::sin(1.9 * (t0 + t));
      r[t] = 0.5 * std::cos(0.017 * (t0 + t)) - 0.3 * std::sin(2.6 * (t0 + t));
    }
    t0 += frames;
    double* in[2] = {l.data(), r.data()};
    double* out[2] = {ol.data(), orr.data()};
    const BlockResult res = process(*e, in, out, frames, true);
    d.Array(ol.data(), ol.size()).Array(orr.data(), orr.size());
    d.Value(res.peak).Value(res.clipped);
  }
  for (const double* a : {e->mStateL1, e->mStateL2, e->mStateR1, e->mStateR2})
    d.Array(a, kMaxFilters);
  d.Value(e->mCrossfeedState).Value(e->mClipPeak);
  e->mFilterGain[3] = 0.71;
  e->mFilterGain[60] = 0.5;
  e->mFilterWidth[20] = 0.9;
  design(*e);
  AddDesign(d, *e);
  return d.Hex();
}

struct GoldenCase {
  double rate;
  bool linked;
  const char* digest;
};

// Per C library (testsupport::Golden): glibc, then mingw-w64 x64 and x86.
#define TRESSEL_GOLDEN(glibc, mingw) testsupport::Golden(glibc, mingw, mingw)
const GoldenCase kGoldens[] = {
    {44100.0, false, TRESSEL_GOLDEN("0xd88eb3624bfa4d56", "0x4e3f8f85fe56f68d")},
    {48000.0, false, TRESSEL_GOLDEN("0xdd6b73158d0a6f04", "0x535c1e08ba6dbcae")},
    {88200.0, false, TRESSEL_GOLDEN("0x9aa12c269accf800", "0x043c9bbe8aed21c6")},
    {96000.0, false, TRESSEL_GOLDEN("0x3131dc41d6eefcac", "0x8b5bd9aa95354bae")},
    {192000.0, false, TRESSEL_GOLDEN("0x30ec092e9485ba2d", "0x0e82b69f2bbee179")},
    {44100.0, true, TRESSEL_GOLDEN("0x18af7618c1ff5eaa", "0xf4c8449216b64039")},
    {48000.0, true, TRESSEL_GOLDEN("0xf0f8e244cb98c897", "0xf05f525900127fd4")},
    {96000.0, true, TRESSEL_GOLDEN("0x476546f442d7fd67", "0xe6ab39a33c98db5a")},
    {192000.0, true, TRESSEL_GOLDEN("0x8f86378c3e4d407c", "0x5273d1b1365e7db0")},
};
#undef TRESSEL_GOLDEN

TEST(RenderGolden, ShippedAndPlainFormsGiveTheGoldenBits) {
  for (const GoldenCase& c : kGoldens) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.linked ? " Hz, linked bank" : " Hz, mixed bank"));
    EXPECT_EQ(Digests(DesignCoefficientsPlain, ProcessBlockPlain, c.rate, c.linked), c.digest)
        << "plain forms";
    for (FastKernel kernel : AvailableKernels()) {
      ScopedKernel scoped(kernel);
      ASSERT_TRUE(scoped.taken);
      EXPECT_EQ(Digests(DesignCoefficients, ProcessBlock, c.rate, c.linked), c.digest)
          << "kernel " << FastKernelName(kernel);
    }
  }
}

} // namespace
