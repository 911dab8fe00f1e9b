// The fast design keeps per-filter results between calls. These tests drive one fast engine
// through long random sequences of the edits a session makes (a fader step, several filters at
// once, type and channel changes, activation and deactivation, rate changes, hostile values,
// filter counts outside the bank, whole-engine copies, a fresh engine) and compare every output
// bit after every design with a plain design of the same bank on an engine of its own.

#include "RandomEngine.h"

#include "engine/Design.h"
#include "engine/fast/DesignFast.h"
#include "tests/support/X87ControlWord.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__SSE2_MATH__)
#include <xmmintrin.h>
#endif

namespace {

// Bit for bit, except that any NaN matches any NaN: which of two NaN operands an addition or
// multiplication passes on (and so the sign and payload of the result) is left to the compiler's
// operand order, in the plain form as much as in the fast one. NaN results come only from NaN or
// infinite settings.
::testing::AssertionResult SameBitsArray(const char* name, const double* p, const double* f,
                                         int n) {
  for (int i = 0; i < n; ++i)
    if (std::memcmp(p + i, f + i, sizeof(double)) != 0 && !(std::isnan(p[i]) && std::isnan(f[i])))
      return ::testing::AssertionFailure()
             << name << "[" << i << "]: plain " << p[i] << ", fast " << f[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameOutputs(const EqualizerEngine& p, const EqualizerEngine& f) {
  for (auto r :
       {SameBitsArray("mCoefB0", p.mCoefB0, f.mCoefB0, kMaxFilters),
        SameBitsArray("mCoefB1", p.mCoefB1, f.mCoefB1, kMaxFilters),
        SameBitsArray("mCoefB2", p.mCoefB2, f.mCoefB2, kMaxFilters),
        SameBitsArray("mCoefA1", p.mCoefA1, f.mCoefA1, kMaxFilters),
        SameBitsArray("mCoefA2", p.mCoefA2, f.mCoefA2, kMaxFilters),
        SameBitsArray("mStateL1", p.mStateL1, f.mStateL1, kMaxFilters),
        SameBitsArray("mStateL2", p.mStateL2, f.mStateL2, kMaxFilters),
        SameBitsArray("mStateR1", p.mStateR1, f.mStateR1, kMaxFilters),
        SameBitsArray("mStateR2", p.mStateR2, f.mStateR2, kMaxFilters),
        SameBitsArray("mResponseLeft", p.mResponseLeft, f.mResponseLeft, kResponsePoints),
        SameBitsArray("mResponseRight", p.mResponseRight, f.mResponseRight, kResponsePoints),
        SameBitsArray("ResponseNorm", &p.ResponseNorm, &f.ResponseNorm, 1),
        SameBitsArray("mCrossfeedCoef", &p.mCrossfeedCoef, &f.mCrossfeedCoef, 1)})
    if (!r) return r;
  if (p.CoefficientsReady != f.CoefficientsReady)
    return ::testing::AssertionFailure() << "CoefficientsReady differs";
  return ::testing::AssertionSuccess();
}

// The inputs and leftovers of `from` into `to`; what `to` kept from its own designs stays.
void CopyDesignInputs(const EqualizerEngine& from, EqualizerEngine& to) {
  static_cast<FilterBank&>(to) = from;
  static_cast<EngineSettings&>(to) = from;
  static_cast<FilterCoefficients&>(to) = from;
  static_cast<FilterStates&>(to) = from;
  static_cast<ResponseCurve&>(to) = from;
}

enum class Edit {
  FaderStep,  // one filter's gain moves a little
  OneSetting, // one filter's frequency, gain or width takes any value
  Several,    // a handful of filters change every setting
  TypeChange, // one filter's type code (foreign codes too)
  Channel,    // one filter's channel code (foreign codes too)
  Toggle,     // one filter activated or set inactive (gain exactly 0.5)
  Rate,       // the sample rate changes (often back to an earlier one)
  Hostile,    // NaN, infinities, -0.0, huge values in one filter's settings
  Count,      // mFilterCount anywhere, inside the bank or not
  Crossfeed,  // the crossfeed cut-off alone
  Nothing,    // a design with no change at all
  NewBank,    // a whole new random bank (a preset load)
  Restore,    // the bank of some earlier step back (an undo)
  kCount,
};

double Uniform(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}
int Index(Rng& rng, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

double HostileValue(Rng& rng) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           -0.0,
                           0.0,
                           1e300,
                           -1e300,
                           -2.7e154,
                           -2.5e208,
                           1.2,
                           -1000.0,
                           60.0,
                           std::numeric_limits<double>::denorm_min(),
                           0.5};
  return values[Index(rng, static_cast<int>(std::size(values)))];
}

void ApplyEdit(Rng& rng, Edit edit, EqualizerEngine& e, const FilterBank& earlier) {
  const int i = Index(rng, kMaxFilters);
  switch (edit) {
  case Edit::FaderStep:
    e.mFilterGain[i] += Index(rng, 2) == 0 ? 0.001 : -0.001;
    break;
  case Edit::OneSetting: {
    double* settings[] = {e.mFilterFreq, e.mFilterGain, e.mFilterWidth};
    settings[Index(rng, 3)][i] = Uniform(rng, -0.05, 1.05);
    break;
  }
  case Edit::Several:
    for (int n = 1 + Index(rng, 6); n > 0; --n) {
      const int k = Index(rng, kMaxFilters);
      e.mFilterFreq[k] = Uniform(rng, 0.0, 1.0);
      e.mFilterGain[k] = Uniform(rng, 0.0, 1.0);
      e.mFilterWidth[k] = Uniform(rng, 0.0, 1.0);
    }
    break;
  case Edit::TypeChange: {
    const int32_t types[] = {FilterPK, FilterLS, FilterHS, 1, 12, -5, INT32_MIN};
    e.mFilterType[i] = types[Index(rng, static_cast<int>(std::size(types)))];
    break;
  }
  case Edit::Channel: {
    const int32_t channels[] = {ChannelLR, ChannelL, ChannelR, 3, -1, INT32_MAX};
    e.mFilterChannel[i] = channels[Index(rng, static_cast<int>(std::size(channels)))];
    break;
  }
  case Edit::Toggle:
    e.mFilterGain[i] = e.mFilterGain[i] == 0.5 ? Uniform(rng, 0.0, 1.0) : 0.5;
    break;
  case Edit::Rate: {
    const double rates[] = {44100.0, 48000.0, 96000.0, kSampleRateFloor, 192000.0, 12345.678};
    e.mDspSampleRate = rates[Index(rng, static_cast<int>(std::size(rates)))];
    break;
  }
  case Edit::Hostile: {
    double* settings[] = {e.mFilterFreq, e.mFilterGain, e.mFilterWidth};
    settings[Index(rng, 3)][i] = HostileValue(rng);
    break;
  }
  case Edit::Count: {
    const int32_t counts[] = {kMaxFilters, kMaxFilters, 0, 1, 50, 98, -7, 1000, INT32_MIN};
    e.mFilterCount = counts[Index(rng, static_cast<int>(std::size(counts)))];
    break;
  }
  case Edit::Crossfeed:
    e.mCrossfeedFreq = Uniform(rng, 100.0, 4000.0);
    break;
  case Edit::Nothing:
    break;
  case Edit::NewBank:
    RandomizeBank(rng, e, Uniform(rng, 0.0, 1.0), Index(rng, 2) == 0);
    break;
  case Edit::Restore:
    static_cast<FilterBank&>(e) = earlier;
    break;
  case Edit::kCount:
    break;
  }
}

// Runs `steps` random edits, each followed by a plain design on `plain` and a fast design on
// `fast` (which keeps its own cache), comparing every output.
void RunSequence(Rng& rng, EqualizerEngine& plain, std::unique_ptr<EqualizerEngine>& fast,
                 int steps, const char* kernel) {
  auto earlier = std::make_unique<FilterBank>(plain);
  for (int step = 0; step < steps; ++step) {
    Edit edit = static_cast<Edit>(Index(rng, static_cast<int>(Edit::kCount)));
    // Fader steps dominate a real session; give them more weight.
    if (Index(rng, 3) == 0) edit = Edit::FaderStep;
    ApplyEdit(rng, edit, plain, *earlier);
    if (Index(rng, 8) == 0) *earlier = plain;
    CopyDesignInputs(plain, *fast);
    // Now and then the fast engine is replaced: by a fresh one, or by a copy of itself (what it
    // kept travels with it).
    if (Index(rng, 25) == 0) {
      fast = std::make_unique<EqualizerEngine>();
      CopyDesignInputs(plain, *fast);
    } else if (Index(rng, 25) == 0) {
      fast = std::make_unique<EqualizerEngine>(*fast);
    }
    DesignCoefficientsPlain(plain);
    DesignCoefficientsFast(*fast);
    ASSERT_TRUE(SameOutputs(plain, *fast))
        << "kernel " << kernel << ", step " << step << ", edit " << static_cast<int>(edit);
  }
}

TEST(FastDesignSequence, EveryEditSequenceMatchesPlain) {
  Rng rng(TestSeed(181226));
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    for (int session = 0; session < 4; ++session) {
      auto plain = std::make_unique<EqualizerEngine>();
      RandomizeBank(rng, *plain, session == 0 ? 1.0 : Uniform(rng, 0.0, 1.0), session % 2 == 1);
      auto fast = std::make_unique<EqualizerEngine>();
      RunSequence(rng, *plain, fast, 150, FastKernelName(kernel));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(FastDesignSequence, KernelChangesBetweenDesignsKeepTheBits) {
  // Rows made by one kernel are reused by the next: all kernels give the same bits.
  Rng rng(TestSeed(4711));
  auto plain = std::make_unique<EqualizerEngine>();
  RandomizeBank(rng, *plain, 1.0);
  auto fast = std::make_unique<EqualizerEngine>();
  const std::vector<FastKernel> kernels = AvailableKernels();
  for (int step = 0; step < 40; ++step) {
    ScopedKernel scoped(kernels[step % kernels.size()]);
    ApplyEdit(rng, Edit::FaderStep, *plain, *plain);
    CopyDesignInputs(*plain, *fast);
    DesignCoefficientsPlain(*plain);
    DesignCoefficientsFast(*fast);
    ASSERT_TRUE(SameOutputs(*plain, *fast)) << "step " << step;
  }
}

TEST(FastDesignSequence, FreshEngineTrustsNothingInItsMemory) {
  // An engine constructed (default-initialised, as a base of the plug-in object) over memory that
  // held an engine designed for the same bank, whose kept rows and products have since been
  // overwritten: it must start with nothing kept, not take the old bookkeeping at its word.
  Rng rng(TestSeed(99));
  auto plain = std::make_unique<EqualizerEngine>();
  RandomizeBank(rng, *plain, 1.0);
  for (unsigned char junk : std::initializer_list<unsigned char>{0x00, 0x3F, 0xFF}) {
    auto old = std::make_unique<EqualizerEngine>();
    CopyDesignInputs(*plain, *old);
    DesignCoefficientsFast(*old);
    std::memset(old->mCacheMagnitude, junk, sizeof old->mCacheMagnitude);
    std::memset(old->mCacheCheckpointLeft, junk, sizeof old->mCacheCheckpointLeft);
    std::memset(old->mCacheCheckpointRight, junk, sizeof old->mCacheCheckpointRight);
    std::memset(old->mCacheB0, junk, sizeof old->mCacheB0);
    auto memory = std::make_unique<
        std::aligned_storage_t<sizeof(EqualizerEngine), alignof(EqualizerEngine)>>();
    std::memcpy(static_cast<void*>(memory.get()), static_cast<const void*>(old.get()),
                sizeof(EqualizerEngine));
    EqualizerEngine* fast = new (memory.get()) EqualizerEngine;
    CopyDesignInputs(*plain, *fast);
    DesignCoefficientsPlain(*plain);
    DesignCoefficientsFast(*fast);
    EXPECT_TRUE(SameOutputs(*plain, *fast)) << "memory filled with " << int(junk);
    fast->~EqualizerEngine();
  }
}

using testsupport::kX87Double;
using testsupport::kX87Extended;
using testsupport::kX87Single;
// SSE control register bits the state sets beyond fesetround's rounding direction.
constexpr unsigned int kSseFlushBits = 0x8040; // flush-to-zero, denormals-are-zero
constexpr unsigned int kSseUpward = 0x4000;    // rounding upward, in this register alone

#if defined(__i386__) || defined(__x86_64__)
using testsupport::SetX87ControlWord;
using testsupport::SetX87Precision;
using testsupport::X87ControlWord;
#endif

// Restores the floating-point control state of the thread when it goes out of scope.
struct FloatControlScope {
  int rounding = std::fegetround();
#if defined(__SSE2_MATH__)
  unsigned int csr = _mm_getcsr();
#endif
#if defined(__i386__) || defined(__x86_64__)
  uint16_t x87 = X87ControlWord();
#endif
  ~FloatControlScope() {
    std::fesetround(rounding);
#if defined(__SSE2_MATH__)
    _mm_setcsr(csr);
#endif
#if defined(__i386__) || defined(__x86_64__)
    SetX87ControlWord(x87);
#endif
  }
};

TEST(FastDesignSequence, FollowsTheFloatingPointControlState) {
  // A host may change the rounding direction, the flush-to-zero switches or the x87 precision on
  // the thread that designs, and may set the SSE register alone. Results kept under one state
  // must not be served under another.
  Rng rng(TestSeed(1312));
  FloatControlScope restore;
  struct State {
    const char* name;
    int rounding;
    unsigned int sseBits;
    uint16_t x87Precision;
  };
  const State states[] = {{"nearest", FE_TONEAREST, 0, kX87Extended},
                          {"upward", FE_UPWARD, 0, kX87Extended},
                          {"nearest", FE_TONEAREST, 0, kX87Extended},
                          {"toward zero", FE_TOWARDZERO, 0, kX87Extended},
                          {"nearest", FE_TONEAREST, 0, kX87Extended},
                          {"flush to zero", FE_TONEAREST, kSseFlushBits, kX87Extended},
                          {"nearest", FE_TONEAREST, 0, kX87Extended},
                          {"SSE upward, x87 nearest", FE_TONEAREST, kSseUpward, kX87Extended},
                          {"nearest", FE_TONEAREST, 0, kX87Extended},
                          {"x87 53-bit precision", FE_TONEAREST, 0, kX87Double},
                          {"x87 24-bit precision", FE_TONEAREST, 0, kX87Single},
                          {"nearest", FE_TONEAREST, 0, kX87Extended}};
  auto plain = std::make_unique<EqualizerEngine>();
  RandomizeBank(rng, *plain, 1.0);
  // Tiny values, so that the flush switches matter.
  plain->mFilterGain[3] = 0.5 + 1e-15;
  auto fast = std::make_unique<EqualizerEngine>();
  for (const State& s : states) {
    ASSERT_EQ(std::fesetround(s.rounding), 0);
#if defined(__SSE2_MATH__)
    _mm_setcsr((_mm_getcsr() & ~kSseFlushBits) | s.sseBits);
#else
    if (s.sseBits != 0) continue;
#endif
#if defined(__i386__) || defined(__x86_64__)
    SetX87Precision(s.x87Precision);
#else
    if (s.x87Precision != kX87Extended) continue;
#endif
    CopyDesignInputs(*plain, *fast);
    DesignCoefficientsPlain(*plain);
    DesignCoefficientsFast(*fast);
    ASSERT_TRUE(SameOutputs(*plain, *fast)) << s.name;
  }
}

} // namespace
