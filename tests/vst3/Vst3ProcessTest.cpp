// The audio call through the binary interface: the processing grid (rates, block sizes, both
// precisions, in place and out of place) with guard words, empty and partial buses, host
// parameter changes, bypass, and the real-time counters.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "tests/support/RealtimeCounters.h"
#include "tests/support/Vst3ModuleHost.h"
#include "tests/testplug/TestPlugFacts.h"

using namespace vst3;
using namespace vst3test;

namespace {

// Sends blocks through the test plug-in's process call and compares the output with input times
// gain. Guarded owns the channel memory and reveals writes beyond the frames; CheckBlock runs one
// block through it and works out the expected samples itself. The ProcessTest fixture loads the
// module and initializes one instance but leaves it inactive, so a test calls Start before it
// sends audio. The gain changes only through the component state, by SetGain. Host parameter
// changes must leave the sound alone, except for the bypass switch, which turns the output into a
// copy of the input.
constexpr ParamID kBypassId = 0x42797073;

// Channel buffers with guard words on both sides of every channel.
template <class T> class Guarded {
public:
  // With 32 frames a channel's store has 48 elements: 0 to 7 guard, 8 to 39 audio, 40 to 47 guard.
  static constexpr int kGuard = 8;
  // The audio frames start as the guard value too, so a frame the plug-in fails to write still
  // holds it and fails the comparison. mPtrs point into mStore: the stores must not be resized
  // later, and a default copy of the object would point into the original's memory.
  Guarded(int channels, int frames) : mFrames(frames), mStore(channels) {
    for (auto& ch : mStore)
      ch.assign(static_cast<std::size_t>(frames + 2 * kGuard), Guard());
    for (auto& ch : mStore)
      mPtrs.push_back(ch.data() + kGuard);
  }
  T** Ptrs() { return mPtrs.data(); }
  T* operator[](int c) { return mPtrs[static_cast<std::size_t>(c)]; }
  void FillRandom(Rng& rng) {
    for (auto* p : mPtrs)
      for (int i = 0; i < mFrames; ++i)
        p[i] = static_cast<T>(rng.Signed());
  }
  // With zero frames the two guard runs touch, so even one sample written to an empty block shows
  // up here.
  bool GuardsIntact() const {
    for (const auto& ch : mStore)
      for (int i = 0; i < kGuard; ++i)
        if (!Same(ch[static_cast<std::size_t>(i)], Guard()) ||
            !Same(ch[static_cast<std::size_t>(kGuard + mFrames + i)], Guard()))
          return false;
    return true;
  }
  // Copies the frames without their guards; equal snapshots therefore say nothing about writes
  // outside the frames.
  std::vector<std::vector<T>> Snapshot() const {
    std::vector<std::vector<T>> s;
    for (auto* p : mPtrs)
      s.emplace_back(p, p + mFrames);
    return s;
  }
  static T Guard() { return static_cast<T>(-12345.678); }

private:
  static bool Same(T a, T b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
  int mFrames;
  std::vector<std::vector<T>> mStore;
  std::vector<T*> mPtrs;
};

class ProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    module = std::make_unique<Module>(TestBundleBinary());
    ASSERT_TRUE(module->Ok()) << module->Error();
    inst = std::make_unique<Instance>();
    ASSERT_TRUE(inst->Create(*module));
    ASSERT_EQ(inst->component->initialize(&context), kResultOk);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, so either pointer may be null.
    // The instance goes before the module because its code comes from the module's binary.
    if (inst && inst->component) StopInstance(*inst);
    inst.reset();
    module.reset();
  }
  // Setup comes before activation, and activation before processing; Stop undoes the last two in
  // reverse, so the next Start can set another rate or sample size. A failed assertion here
  // returns from Start only, not from the calling test.
  void Start(double rate, int maxBlock, int32 sampleSize) {
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
    ASSERT_EQ(inst->processor->setupProcessing(&setup), kResultOk);
    ASSERT_EQ(inst->component->setActive(1), kResultOk);
    ASSERT_EQ(inst->processor->setProcessing(1), kResultOk);
  }
  void Stop() {
    inst->processor->setProcessing(0);
    inst->component->setActive(0);
  }
  // Sets the plug-in's own gain through its state (the only way its sound changes).
  void SetGain(double gain) {
    // Only the eight gain bytes of the current state are replaced, so the parameters are written
    // back with the values they had. The size check comes first because the copy would otherwise
    // write past a short block.
    std::vector<uint8_t> b = ComponentState(inst->component);
    ASSERT_EQ(b.size(), static_cast<std::size_t>(testplug::kStateSize));
    std::memcpy(b.data() + testplug::kGainOffset, &gain, 8);
    MemoryStream s(b);
    ASSERT_EQ(inst->component->setState(&s), kResultOk);
  }

  // Members are destroyed in reverse order: the instance first, then the module, and the context,
  // which initialize received by pointer, last.
  HostContext context;
  std::unique_ptr<Module> module;
  std::unique_ptr<Instance> inst;
};

// One block through the grid; checks every frame written, nothing beyond, inputs untouched.
template <class T>
void CheckBlock(IAudioProcessor* p, Rng& rng, int frames, bool inPlace, double gain,
                IParameterChanges* changes = nullptr) {
  // Both pairs are allocated even in place. There `out` is never passed on, and `in` serves as
  // input and result, which is why the expected values come from the snapshot taken before the
  // call.
  Guarded<T> in(2, frames), out(2, frames);
  in.FillRandom(rng);
  const auto inputBefore = in.Snapshot();
  if (inPlace) {
    ASSERT_EQ(Process<T>(p, in.Ptrs(), 2, in.Ptrs(), 2, frames, changes), kResultOk);
  } else {
    ASSERT_EQ(Process<T>(p, in.Ptrs(), 2, out.Ptrs(), 2, frames, changes), kResultOk);
    EXPECT_EQ(in.Snapshot(), inputBefore) << "host input written";
  }
  Guarded<T>& result = inPlace ? in : out;
  EXPECT_TRUE(in.GuardsIntact());
  EXPECT_TRUE(out.GuardsIntact());
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < frames; ++i) {
      const double x = static_cast<double>(
          inputBefore[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]);
      // The product is formed in double and rounded to T once, so the plug-in has to round the
      // same way to match.
      T expected = static_cast<T>(x * gain);
      // Float results below the smallest normal value are expected as positive zero: 1.5e-38 * 0.5
      // = 7.5e-39 lies under FLT_MIN (about 1.18e-38) and becomes 0. A negative product of that
      // size also becomes +0, and the bitwise comparison below would reject -0. Doubles are not
      // flushed.
      if (sizeof(T) == 4 && std::fabs(x * gain) < FLT_MIN) expected = 0;
      if (std::memcmp(&result[c][i], &expected, sizeof(T)) != 0) {
        // Stops at the first mismatch, so a broken block reports one failure instead of thousands.
        ADD_FAILURE() << "channel " << c << " frame " << i << " of " << frames << ": "
                      << result[c][i] << " != " << expected;
        return;
      }
    }
  }
}

TEST_F(ProcessTest, GridOfRatesBlockSizesPrecisionsAndPlacement) {
  const double rates[] = {8000,  22050, 32000,  44055,  44056,  44100,    48000,
                          88200, 96000, 176400, 192000, 384000, 12345.678};
  const int blocks[] = {0,   1,   2,   3,   7,   16,   17,   31,   32,   33,   64,
                        100, 127, 128, 511, 512, 1000, 1024, 2027, 4096, 8191, 8192};
  // A fixed seed repeats the same trials on each run. Every draw comes from this one generator, so
  // adding or removing a draw shifts all the later ones.
  const uint64_t seed = 0xC0FFEE17;
  std::printf("processing grid seed 0x%llx\n", static_cast<unsigned long long>(seed));
  Rng rng(seed);
  for (int trial = 0; trial < 24; ++trial) {
    const double rate = rates[rng.Below(static_cast<int>(std::size(rates)))];
    const int maxBlock = blocks[rng.Below(static_cast<int>(std::size(blocks)))];
    const bool dbl = rng.Below(2) == 1;
    // Trials 0, 3, 6 and so on run at unity, the others at one half. The gain has to be set in
    // each trial because the instance, with its state, lives on from one trial to the next.
    const double gain = trial % 3 == 0 ? 1.0 : 0.5;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " rate " << rate << " max " << maxBlock
                                    << (dbl ? " 64-bit" : " 32-bit"));
    Start(rate, maxBlock, dbl ? kSample64 : kSample32);
    SetGain(gain);
    // A random sequence of block sizes up to the maximum, including 0 and 1.
    for (int b = 0; b < 6; ++b) {
      // The first block is empty and the second has one frame, or none if the maximum is 0. The
      // rest are drawn from 0 up to and including the maximum, hence the + 1.
      const int frames = b == 0 ? 0 : b == 1 ? (maxBlock > 0 ? 1 : 0) : rng.Below(maxBlock + 1);
      const bool inPlace = rng.Below(2) == 1;
      if (dbl)
        CheckBlock<double>(inst->processor, rng, frames, inPlace, gain);
      else
        CheckBlock<float>(inst->processor, rng, frames, inPlace, gain);
    }
    Stop();
  }
}

TEST_F(ProcessTest, HostBlocksLongerThanTheSetupAreProcessedWhole) {
  Start(48000, 64, kSample32);
  Rng rng(7);
  // 20000 frames are 312 times the announced maximum of 64 plus 32 more, so a remainder has to be
  // handled as well. The next call also differs from the setup in precision: 64-bit buffers after
  // a 32-bit setup. The gain of 1.0 is that of a freshly initialized instance.
  CheckBlock<float>(inst->processor, rng, 20000, false, 1.0);
  CheckBlock<double>(inst->processor, rng, 9000, true, 1.0);
}

TEST_F(ProcessTest, NoSubnormalFloatReachesTheHost) {
  Start(44100, 64, kSample32);
  SetGain(0.5);
  // At gain 0.5 the first two left samples and the first two right ones fall below FLT_MIN,
  // whereas 3e-38 becomes 1.5e-38, still normal, and must survive. That rules out a flush
  // threshold set too high.
  float l[4] = {1.5e-38f, -1.5e-38f, 3e-38f, 1.0f}, r[4] = {FLT_MIN, -FLT_MIN, 0.0f, -1.0f};
  float ol[4], orr[4];
  float* in[2] = {l, r};
  float* out[2] = {ol, orr};
  ASSERT_EQ(Process<float>(inst->processor, in, 2, out, 2, 4), kResultOk);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(std::fpclassify(ol[i]), FP_SUBNORMAL) << i;
    EXPECT_NE(std::fpclassify(orr[i]), FP_SUBNORMAL) << i;
  }
  EXPECT_EQ(ol[2], 1.5e-38f);
  EXPECT_EQ(ol[3], 0.5f);
}

// Empty and partial calls: nothing is written where there is no buffer, and a call without
// audio changes nothing.
TEST_F(ProcessTest, EmptyAndPartialBusesAreTolerated) {
  Start(44100, 128, kSample32);
  SetGain(0.5);
  const std::vector<uint8_t> stateBefore = ComponentState(inst->component);
  Guarded<float> in(2, 32), out(2, 32);
  Rng rng(11);
  in.FillRandom(rng);
  const auto inputs = in.Snapshot();
  // Holds the guard value in each frame, so any write to the output in the cases below makes a
  // difference.
  const auto untouched = out.Snapshot();

  struct Case {
    const char* what;
    int numInputs, numOutputs, inChannels, outChannels, frames;
    bool nullInArray, nullOutArray, nullChannel0;
  } cases[] = {
      {"zero frames", 1, 1, 2, 2, 0, false, false, false},
      {"negative frames", 1, 1, 2, 2, -5, false, false, false},
      {"no buses", 0, 0, 2, 2, 32, false, false, false},
      {"no output bus", 1, 0, 2, 2, 32, false, false, false},
      {"null bus arrays", 1, 1, 2, 2, 32, true, true, false},
      {"zero-channel output", 1, 1, 2, 0, 32, false, false, false},
      {"zero-channel output, no input", 0, 1, 0, 0, 32, false, false, false},
  };
  for (const Case& c : cases) {
    AudioBusBuffers ib{}, ob{};
    // The buffers are attached whatever the case says. With "no buses" the pointers are valid and
    // only the counts are 0, so the counts must be obeyed; with "null bus arrays" the counts are 1
    // and the pointers must be checked.
    ib.numChannels = c.inChannels;
    ib.channelBuffers32 = in.Ptrs();
    ob.numChannels = c.outChannels;
    ob.channelBuffers32 = out.Ptrs();
    ProcessData d{};
    d.symbolicSampleSize = kSample32;
    d.numSamples = c.frames;
    d.numInputs = c.numInputs;
    d.numOutputs = c.numOutputs;
    d.inputs = c.nullInArray ? nullptr : &ib;
    d.outputs = c.nullOutArray ? nullptr : &ob;
    EXPECT_EQ(inst->processor->process(&d), kResultOk) << c.what;
    EXPECT_EQ(out.Snapshot(), untouched) << c.what;
    EXPECT_EQ(in.Snapshot(), inputs) << c.what;
    EXPECT_TRUE(out.GuardsIntact()) << c.what;
  }
  EXPECT_EQ(ComponentState(inst->component), stateBefore);

  // Fewer channels than two: the missing input reads as silence, a missing output (null
  // pointer) is not written.
  float* inOne[2] = {in[0], nullptr};
  ASSERT_EQ(Process<float>(inst->processor, inOne, 1, out.Ptrs(), 2, 32), kResultOk);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(out[0][i], static_cast<float>(inputs[0][static_cast<std::size_t>(i)] * 0.5));
    EXPECT_EQ(out[1][i], 0.0f);
  }
  Guarded<float> out2(2, 32);
  const auto fresh = out2.Snapshot();
  // The second channel of out2 is never handed over; its frames must keep their starting value
  // while the left channel is processed.
  float* outNull[2] = {out2[0], nullptr};
  ASSERT_EQ(Process<float>(inst->processor, in.Ptrs(), 2, outNull, 2, 32), kResultOk);
  EXPECT_EQ(out2.Snapshot()[1], fresh[1]);
  EXPECT_TRUE(out2.GuardsIntact());
  ProcessData bad{};
  // This call has no buses at all, so the sample size is checked even when there is no audio to
  // process.
  bad.symbolicSampleSize = 7;
  bad.numSamples = 32;
  EXPECT_EQ(inst->processor->process(&bad), kInvalidArgument);
  EXPECT_EQ(inst->processor->process(nullptr), kInvalidArgument);
}

// Host changes move the parameters (and what the host reads back) but never the sound.
TEST_F(ProcessTest, HostAutomationMovesParametersButNotTheSound) {
  Start(48000, 256, kSample64);
  SetGain(0.5);
  Rng rng(0xA070);
  std::printf("automation seed 0xA070\n");
  for (int block = 0; block < 8; ++block) {
    ParamChanges changes;
    double wanted[testplug::kNumParams];
    for (int p = 0; p < testplug::kNumParams; ++p) {
      // Maps the signed random value to the normalized range: -1 gives 0, 0 gives 0.5.
      wanted[p] = (rng.Signed() + 1.0) / 2.0;
      // Three points inside one 200-frame block; the value read back afterwards must be the last
      // one, at offset 100.
      changes.Add(static_cast<ParamID>(p), {{0, 0.5}, {10, 0.25}, {100, wanted[p]}});
    }
    // The expected gain stays 0.5 in all eight blocks, however the parameters move.
    CheckBlock<double>(inst->processor, rng, 200, block % 2 == 0, 0.5, &changes);
    for (int p = 0; p < testplug::kNumParams; ++p)
      EXPECT_NEAR(inst->controller->getParamNormalized(static_cast<ParamID>(p)), wanted[p], 1e-12);
  }
}

TEST_F(ProcessTest, HostileQueuesAreClampedOrIgnored) {
  Start(44100, 64, kSample32);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<std::pair<int, double>> points;
    double after; // parameter 0, which starts each case at 0.8
  } cases[] = {
      {{{0, -1.0}}, 0.0}, {{{0, 2.0}}, 1.0},       {{{0, 1e308}}, 1.0}, {{{0, nan}}, 0.8},
      {{{0, inf}}, 0.8},  {{{0, -inf}}, 0.8},      {{}, 0.8},           {{{0, 0.3}, {5, nan}}, 0.8},
      {{{-7, 0.4}}, 0.4}, {{{1 << 30, 0.6}}, 0.6},
  };
  Rng rng(3);
  for (const Case& c : cases) {
    // Needed for each case, because the one before may have left 0.0 or 1.0 behind.
    inst->controller->setParamNormalized(0, 0.8);
    ParamChanges changes;
    changes.Add(0, c.points);
    changes.Add(999, 0.5);        // unknown parameter
    changes.Add(0xFFFFFFFF, 0.5); // host-reserved id
    CheckBlock<float>(inst->processor, rng, 16, false, 1.0, &changes);
    EXPECT_DOUBLE_EQ(inst->controller->getParamNormalized(0), c.after);
  }
}

TEST_F(ProcessTest, BypassCopiesInputToOutputAndCanBeFlushed) {
  Start(44100, 64, kSample64);
  SetGain(0.25);
  Rng rng(5);
  ParamChanges on;
  // The switch takes a value between its ends: 0.7 turns it on and reads back as 1.0, and 0.2
  // below turns it off and reads back as 0.0.
  on.Add(kBypassId, 0.7);
  // Gain 1.0 is expected although the state holds 0.25: bypass skips the gain. The second block
  // carries no changes and shows that the switch holds.
  CheckBlock<double>(inst->processor, rng, 64, false, 1.0, &on);
  CheckBlock<double>(inst->processor, rng, 64, true, 1.0);
  EXPECT_DOUBLE_EQ(inst->controller->getParamNormalized(kBypassId), 1.0);
  ParamChanges off;
  off.Add(kBypassId, 0.2);
  // A flush has no frames and no buses, only parameter changes; they must take effect all the
  // same, as the next block at gain 0.25 proves.
  ProcessData flush{};
  flush.symbolicSampleSize = kSample64;
  flush.inputParameterChanges = &off;
  ASSERT_EQ(inst->processor->process(&flush), kResultOk);
  CheckBlock<double>(inst->processor, rng, 64, false, 0.25);
  EXPECT_DOUBLE_EQ(inst->controller->getParamNormalized(kBypassId), 0.0);
}

// After the first block, a process call allocates nothing, sleeps never, touches no file and
// takes no lock but the plug-in's.
TEST_F(ProcessTest, RealtimeCountersStayAtZeroAfterTheFirstBlock) {
  { // The counters see what happens on this thread.
    rtcount::Arm();
    int* p = new int(1);
    // Makes the pointer visible to the optimizer as used; without it the compiler may drop the new
    // and delete pair, and the count would be 0.
    asm volatile("" : : "r"(p) : "memory");
    delete p;
    EXPECT_EQ(rtcount::Disarm().allocations, 1);
  }
  for (int32 size : {kSample32, kSample64}) {
    Start(48000, 512, size);
    Guarded<float> f(2, 512);
    Guarded<double> d(2, 512);
    ParamChanges changes;
    // The changes and buffers are built before Arm, so that their own allocations are not counted.
    changes.Add(0, 0.3);
    changes.Add(kBypassId, 0.0);
    auto run = [&] {
      if (size == kSample32)
        Process<float>(inst->processor, f.Ptrs(), 2, f.Ptrs(), 2, 512, &changes);
      else
        Process<double>(inst->processor, d.Ptrs(), 2, d.Ptrs(), 2, 512, &changes);
    };
    run(); // the first block may settle things
    rtcount::Arm();
    for (int i = 0; i < 20; ++i)
      run();
    // Disarm comes before the expectations, which could allocate themselves.
    const rtcount::Counts counts = rtcount::Disarm();
    EXPECT_EQ(counts.allocations, 0) << size;
    EXPECT_EQ(counts.sleeps, 0) << size;
    EXPECT_EQ(counts.fileCalls, 0) << size;
    // Exactly one: the 20 calls together lock the same single mutex, and a call that took no lock
    // would fail here too.
    EXPECT_EQ(counts.distinctMutexes, 1) << size;
    Stop();
  }
}

} // namespace
