// Parameter metadata and values through the VST 2 binary interface: every parameter's texts stay
// inside the host's buffer limits, hostile values are clamped or refused, bad indices are
// answered without harm.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Records.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/testplug/TestPlugFacts.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;

namespace {

// Being non-zero, it also stands for a missing terminator: a buffer the plug-in never touches
// reads as unterminated rather than as an empty text.
constexpr char kSentinel = '\x7f';

// Asks for a text into a buffer of `limit` bytes followed by sentinels; fails when the answer is
// unterminated within the limit or touches the sentinels.
std::string BoundedText(Instance& inst, vst2::Int32 op, vst2::Int32 index, std::size_t limit) {
  // The limit includes the terminator. With a limit of 8, bytes 0 to 7 belong to the plug-in,
  // leaving at most 7 characters, and bytes 8 to 39 must still hold the sentinel afterwards.
  std::vector<char> buf(limit + 32, kSentinel);
  inst.Dispatch(op, index, 0, buf.data());
  for (std::size_t i = limit; i < buf.size(); ++i) {
    EXPECT_EQ(buf[i], kSentinel) << "opcode " << op << " index " << index << " wrote byte " << i;
  }
  // The search stops at the limit, so an unterminated answer gives n equal to the limit, fails the
  // check and still yields a bounded string.
  const std::size_t n = strnlen(buf.data(), limit);
  EXPECT_LT(n, limit) << "opcode " << op << " index " << index << " left no terminator";
  return std::string(buf.data(), n);
}

// Gives each test its own module and one started instance. The member order matters: inst is
// declared after mod and so is destroyed first, while the module is still loaded. The pointer e is
// borrowed from inst and must not outlive it.
class Vst2Params : public ::testing::Test {
protected:
  // A failed assertion here keeps the test body from running, so the tests use inst and e without
  // checking them again.
  void SetUp() override {
    ASSERT_TRUE(mod.Loaded()) << mod.Error();
    inst = std::make_unique<Instance>(mod.Entry());
    ASSERT_TRUE(inst->Valid());
    inst->Start();
    e = inst->Get();
  }
  Module mod{TestModulePath()};
  std::unique_ptr<Instance> inst;
  vst2::Effect* e = nullptr;
};

} // namespace

TEST_F(Vst2Params, TextsOfEveryParameterFitTheirBuffers) {
  for (int i = 0; i < e->numParams; ++i) {
    SCOPED_TRACE(i);
    const std::string name = BoundedText(*inst, vst2::effGetParamName, i, vst2::kMaxParamStrLen);
    BoundedText(*inst, vst2::effGetParamLabel, i, vst2::kMaxParamStrLen);
    const std::string display =
        BoundedText(*inst, vst2::effGetParamDisplay, i, vst2::kMaxParamStrLen);
    EXPECT_FALSE(display.empty());
    EXPECT_EQ(inst->Dispatch(vst2::effCanBeAutomated, i), 1);

    vst2::ParameterProperties props;
    // The non-zero fill makes a label that was not written, or not terminated, fail the length
    // checks below.
    std::memset(&props, 0x5a, sizeof(props));
    ASSERT_EQ(inst->Dispatch(vst2::effGetParameterProperties, i, 0, &props), 1);
    // Both lengths are asserted before a string is built from the label, so the comparison that
    // follows never reads beyond the array.
    const std::size_t longLen = strnlen(props.label, sizeof(props.label));
    ASSERT_LT(longLen, sizeof(props.label));
    ASSERT_LT(strnlen(props.shortLabel, sizeof(props.shortLabel)), sizeof(props.shortLabel));
    // The short name is the start of the long one.
    EXPECT_EQ(std::string(props.label, longLen).substr(0, name.size()), name);
  }
}

TEST_F(Vst2Params, DisplayFollowsTheValue) {
  // Some parameter's text must change when its value goes from 0 to 1.
  bool anyChanged = false;
  // One parameter whose text changes is enough, so the loop stops at the first.
  for (int i = 0; i < e->numParams && !anyChanged; ++i) {
    e->setParameter(e, i, 0.0f);
    const std::string low = inst->Text(vst2::effGetParamDisplay, i);
    e->setParameter(e, i, 1.0f);
    const std::string high = inst->Text(vst2::effGetParamDisplay, i);
    anyChanged = low != high;
  }
  EXPECT_TRUE(anyChanged);
}

TEST_F(Vst2Params, DisplayShowsTheValueWithTheDecimalsOfTheStep) {
  struct Expect {
    double minValue, maxValue;
    int decimals;
  };
  // The test plug-in's table; slots without an entry are fresh (0..1, step 1).
  std::vector<Expect> expect(testplug::kNumParams, Expect{0.0, 1.0, 0});
  // Indexed by parameter index, so it needs an entry for each index in the plug-in's table; a
  // parameter added there needs its step's decimals here too.
  const int decimalsOfStep[] = {4, 1, 0, 1}; // steps 0.0001, 0.5, 1, 0.1
  for (const auto& p : testplug::kParams)
    expect[p.index] = Expect{p.minValue, p.maxValue, decimalsOfStep[p.index]};
  // Asserted before the loop because the expectations are indexed by the instance's own parameter
  // count.
  ASSERT_EQ(e->numParams, testplug::kNumParams);

  for (int i = 0; i < e->numParams; ++i) {
    for (int k = 0; k <= 100; ++k) {
      const float norm = static_cast<float>(k) / 100.0f;
      e->setParameter(e, i, norm);
      const std::string text = BoundedText(*inst, vst2::effGetParamDisplay, i, 8);
      SCOPED_TRACE(testing::Message() << "param " << i << " value " << norm << " text " << text);
      // Counts the characters after the point: "12.5" has size 4 and the point at 2, which gives
      // 1. A text without a point has 0 decimals.
      const auto dot = text.find('.');
      const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
      EXPECT_EQ(decimals, expect[i].decimals);
      char* end = nullptr;
      // The whole text must be a number. A unit or any other trailing character would stop the
      // conversion early and leave end short of the terminator.
      const double shown = std::strtod(text.c_str(), &end);
      ASSERT_EQ(*end, '\0');
      // Uses the value read back from the plug-in, not the one that was sent, so the text is
      // compared with what the parameter really holds.
      const double value =
          expect[i].minValue + (expect[i].maxValue - expect[i].minValue) * e->getParameter(e, i);
      // Allows half a unit of the last shown decimal, which is the most that correct rounding can
      // be off: 0.05 with one decimal, 0.5 with none. The extra 1e-9 covers floating-point error
      // at exact halves.
      EXPECT_NEAR(shown, value, 0.5 * std::pow(10.0, -expect[i].decimals) + 1e-9);
    }
  }
}

TEST_F(Vst2Params, HostAutomationDoesNotChangeTheSound) {
  // One instance processes the same input twice, so equal output requires that neither the
  // parameter changes nor the block before it affect the sound.
  GuardedBuffers<float> in(2, 256), before(2, 256), after(2, 256);
  in.FillPattern(6);
  e->processReplacing(e, in.Channels(), before.Channels(), 256);
  // Every parameter goes to an end of its range: even indices to 1, odd ones to 0.
  for (int i = 0; i < e->numParams; ++i)
    e->setParameter(e, i, i % 2 ? 0.0f : 1.0f);
  e->processReplacing(e, in.Channels(), after.Channels(), 256);
  EXPECT_EQ(before.Snapshot(), after.Snapshot());
}

TEST_F(Vst2Params, BadIndicesAndNullBuffers) {
  // The first values sit just outside the valid range on both sides; the extremes catch index
  // arithmetic that would overflow.
  for (vst2::Int32 index : {-1, e->numParams, e->numParams + 1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    for (vst2::Int32 op :
         {vst2::effGetParamName, vst2::effGetParamLabel, vst2::effGetParamDisplay}) {
      // The buffer is filled with sentinels beforehand, so an empty result means the plug-in wrote
      // a terminator even for a bad index.
      EXPECT_EQ(BoundedText(*inst, op, index, vst2::kMaxParamStrLen), "");
      EXPECT_EQ(inst->Dispatch(op, index, 0, nullptr), 0);
    }
    EXPECT_EQ(inst->Dispatch(vst2::effCanBeAutomated, index), 0);
    vst2::ParameterProperties props{};
    EXPECT_EQ(inst->Dispatch(vst2::effGetParameterProperties, index, 0, &props), 0);
    EXPECT_EQ(e->getParameter(e, index), 0.0f);
    // There is nothing to compare here; the call only has to return without harm.
    e->setParameter(e, index, 0.5f);
  }
  EXPECT_EQ(inst->Dispatch(vst2::effGetParameterProperties, 0, 0, nullptr), 0);
}

TEST_F(Vst2Params, HostileValuesAreClampedOrRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Two conventions apply: for a refused value the expected field is not looked at, and a negative
  // expected value means that only the general range checks apply, as for the smallest subnormal.
  struct Case {
    float value;
    bool refused;   // the previous value stays
    float expected; // otherwise
  };
  const Case cases[] = {
      {-1.0f, false, 0.0f},
      {2.0f, false, 1.0f},
      {static_cast<float>(1e308), true, 0.0f}, // infinity as a float
      {std::numeric_limits<float>::max(), false, 1.0f},
      {-0.0f, false, 0.0f},
      {nan, true, 0.0f},
      {-nan, true, 0.0f},
      {inf, true, 0.0f},
      {-inf, true, 0.0f},
      {std::numeric_limits<float>::denorm_min(), false, -1.0f},
      {0.375f, false, 0.375f},
  };
  for (int i = 0; i < e->numParams; ++i) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "param " << i << " value " << c.value);
      // A starting value away from 0 and 1 separates refusal from clamping: a refused infinity
      // leaves this value, whereas a clamped one would end at 1.
      e->setParameter(e, i, 0.625f);
      const float before = e->getParameter(e, i);
      e->setParameter(e, i, c.value);
      const float v = e->getParameter(e, i);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      // Negative zero passes the comparison with 0 above, so the sign bit has to be checked
      // separately.
      EXPECT_FALSE(std::signbit(v));
      if (c.refused) {
        EXPECT_EQ(v, before);
      } else if (c.expected >= 0.0f) {
        EXPECT_FLOAT_EQ(v, c.expected);
      }
      // Texts stay sane whatever came in.
      BoundedText(*inst, vst2::effGetParamDisplay, i, vst2::kMaxParamStrLen);
    }
  }
  // The stored values travel in the state: none of them may be non-finite or out of range.
  const auto chunk = inst->Chunk(vst2::kChunkProgram);
  ASSERT_GE(chunk.size(), 8u + 8u * static_cast<std::size_t>(e->numParams));
  // The parameters are the last part of the state, 8 bytes each. With 10 parameters they begin 80
  // bytes before the end of the chunk, so counting from the end avoids depending on what precedes
  // them.
  const std::size_t paramStart = chunk.size() - 8u * static_cast<std::size_t>(e->numParams);
  for (int i = 0; i < e->numParams; ++i) {
    double d;
    // Copied rather than read through a cast pointer, because the offset need not be aligned for a
    // double.
    std::memcpy(&d, chunk.data() + paramStart + 8u * i, sizeof(d));
    EXPECT_TRUE(std::isfinite(d)) << i;
  }
}
