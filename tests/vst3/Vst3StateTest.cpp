// State exchange through the host's streams: component state (the bare block), controller
// state (block and bypass switch), short and hostile streams, presets.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/support/Vst3ModuleHost.h"
#include "tests/testplug/TestPlugFacts.h"

using namespace vst3;
using namespace vst3test;

namespace {

// Checks what the plug-in writes to and accepts from host streams, byte for byte, and whether the
// restored gain is heard. MakeBlock builds the expected or stored bytes, SetState feeds them to an
// instance through a memory stream, and GainOf measures the gain from processed audio. The
// StateTest fixture starts one running instance for each test. A block must be complete and carry
// the right tag before anything of it is applied; the controller's state is the same block
// followed by four bytes for the bypass switch, which the component's state does not hold.
constexpr ParamID kPresetId = 0x50727374;
constexpr ParamID kBypassId = 0x42797073;

// A state block of the test plug-in: tag, gain, six parameter values (plain).
std::vector<uint8_t> MakeBlock(double gain, const double (&params)[testplug::kNumParams],
                               int32_t tag = testplug::kStateTag) {
  // The vector starts zeroed, so a byte that no copy below reaches is 0, and whole blocks can be
  // compared. `params` is a reference to an array, so sizeof covers all six values (48 bytes) and
  // not a pointer.
  std::vector<uint8_t> b(testplug::kStateSize);
  std::memcpy(b.data(), &tag, 4);
  std::memcpy(b.data() + testplug::kGainOffset, &gain, 8);
  std::memcpy(b.data() + testplug::kParamBlockOffset, params, sizeof(params));
  return b;
}

// The values right after initialize, which restores the first preset; its gain is 1.0.
const double kFreshParams[testplug::kNumParams] = {0.8, 0.5, 0.0, 0.0, 0.0, 0.0};

class StateTest : public ::testing::Test {
protected:
  void SetUp() override {
    module = std::make_unique<Module>(TestBundleBinary());
    ASSERT_TRUE(module->Ok()) << module->Error();
    a = std::make_unique<Instance>();
    ASSERT_TRUE(a->Create(*module));
    ASSERT_TRUE(StartInstance(*a, &context, 44100, 256, kSample64));
  }
  void TearDown() override {
    // TearDown runs after a failed SetUp as well, hence the null checks. The instance must be
    // released before its module goes.
    if (a && a->component) StopInstance(*a);
    a.reset();
    module.reset();
  }
  // The output of one 8-frame block of constant input 1.0 (left channel), i.e. the gain the
  // plug-in applies.
  static double GainOf(Instance& inst) {
    // With a constant input of 1.0 the output sample is the gain itself. The last frame is read,
    // so the call must have processed the whole block. With bypass on this would give 1.0 whatever
    // the gain is.
    double l[8], r[8], ol[8], orr[8];
    for (int i = 0; i < 8; ++i)
      l[i] = r[i] = 1.0;
    double* in[2] = {l, r};
    double* out[2] = {ol, orr};
    EXPECT_EQ(Process<double>(inst.processor, in, 2, out, 2, 8), kResultOk);
    return ol[7];
  }
  tresult SetState(Instance& inst, const std::vector<uint8_t>& bytes, int perRead = 0) {
    // A new stream for each call starts at position 0; reusing one would go on where the last read
    // ended.
    MemoryStream s(bytes, perRead);
    return inst.component->setState(&s);
  }

  HostContext context;
  std::unique_ptr<Module> module;
  std::unique_ptr<Instance> a;
};

TEST_F(StateTest, FreshStateIsTheBareBlock) {
  EXPECT_EQ(ComponentState(a->component), MakeBlock(1.0, kFreshParams));
  std::vector<uint8_t> ctrl = MakeBlock(1.0, kFreshParams);
  // The bypass switch is off in a fresh instance: four zero bytes behind the block.
  ctrl.insert(ctrl.end(), {0, 0, 0, 0});
  EXPECT_EQ(ControllerState(a->controller), ctrl);
}

TEST_F(StateTest, RoundTripIntoAFreshInstanceIsByteIdenticalAndSoundsTheSame) {
  const double params[testplug::kNumParams] = {0.1, 1.0, 1.0, -6.0, 0.0, 0.0};
  const std::vector<uint8_t> block = MakeBlock(0.5, params);
  ASSERT_EQ(SetState(*a, block), kResultOk);
  EXPECT_EQ(ComponentState(a->component), block); // exactly what was set
  // The block stores plain values and the controller reports normalized ones: the stored -6 reads
  // as 0.25, as on a linear range from -12 to 12.
  EXPECT_DOUBLE_EQ(a->controller->getParamNormalized(3), 0.25);
  EXPECT_DOUBLE_EQ(GainOf(*a), 0.5);

  Instance b;
  ASSERT_TRUE(b.Create(*module));
  ASSERT_TRUE(StartInstance(b, &context, 44100, 256, kSample64));
  // The state is taken from the first instance rather than from `block`, so what travels is what a
  // host would have saved.
  const std::vector<uint8_t> saved = ComponentState(a->component);
  ASSERT_EQ(SetState(b, saved), kResultOk);
  EXPECT_EQ(ComponentState(b.component), saved);
  EXPECT_DOUBLE_EQ(GainOf(b), GainOf(*a));
  StopInstance(b);
}

TEST_F(StateTest, StreamsThatDeliverFewBytesPerReadBehaveAsOneShot) {
  const double params[testplug::kNumParams] = {0.3, 0.0, 1.0, 12.0, 0.5, 1.0};
  const std::vector<uint8_t> block = MakeBlock(0.75, params);
  // One byte a time, pieces that split the 8-byte values, and a large limit. The reader has to go
  // on after a partial read instead of taking it for the end.
  for (int perRead : {1, 17, 1000}) {
    // Goes back to the fresh state first; otherwise the result of the pass before would satisfy
    // the comparison even if this setState did nothing.
    ASSERT_EQ(SetState(*a, MakeBlock(1.0, kFreshParams)), kResultOk);
    MemoryStream s(block, perRead);
    EXPECT_EQ(a->component->setState(&s), kResultOk) << perRead;
    EXPECT_EQ(ComponentState(a->component), block) << perRead;
    // The stream is read exactly to the end of the block.
    EXPECT_EQ(s.Position(), block.size());
  }
}

// A stored block shorter than the current one reaches the reader short: it is refused, the
// refusal is reported, no byte of the current state is taken for the missing tail, and nothing
// changes (the block, the parameters, the sound).
TEST_F(StateTest, ShortBlockIsRefusedAndChangesNothing) {
  const double current[testplug::kNumParams] = {0.2, 0.5, 1.0, 6.0, 0.0, 0.0};
  const std::vector<uint8_t> block = MakeBlock(0.5, current);
  ASSERT_EQ(SetState(*a, block), kResultOk);
  const double stored[testplug::kNumParams] = {0.9, 1.0, 0.0, -12.0, 1.0, 1.0};
  std::vector<uint8_t> shortBlock = MakeBlock(0.25, stored);
  // Leaves tag, gain and parameter 0 whole, plus 4 of the 8 bytes of parameter 1. A reader that
  // applied values as it went would leave gain 0.25 and parameter 0 at 0.9; the expected values
  // are still 0.5 and 0.2.
  shortBlock.resize(testplug::kParamBlockOffset + 8 + 4); // cut inside parameter 1
  EXPECT_EQ(SetState(*a, shortBlock), kResultFalse);
  EXPECT_EQ(ComponentState(a->component), block);
  EXPECT_DOUBLE_EQ(GainOf(*a), 0.5);
  EXPECT_DOUBLE_EQ(a->controller->getParamNormalized(0), 0.2);
}

TEST_F(StateTest, EveryTruncationIsRefusedAndChangesNothing) {
  const double stored[testplug::kNumParams] = {0.9, 1.0, 0.0, -12.0, 1.0, 1.0};
  const std::vector<uint8_t> full = MakeBlock(0.25, stored);
  const std::vector<uint8_t> before = MakeBlock(0.5, kFreshParams);
  ASSERT_EQ(SetState(*a, before), kResultOk);
  // Runs from the empty stream to one byte short of a block, so it also cuts inside the tag,
  // inside the gain and exactly between values. The state is not reset between lengths: a single
  // byte let through would fail this pass and later ones.
  for (std::size_t len = 0; len < full.size(); ++len) {
    SCOPED_TRACE(len);
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(len));
    EXPECT_EQ(SetState(*a, cut, 7), kResultFalse);
    EXPECT_DOUBLE_EQ(GainOf(*a), 0.5);
    EXPECT_EQ(ComponentState(a->component), before);
  }
}

TEST_F(StateTest, HostileStreamsNeverCrashAndAreRefused) {
  const std::vector<uint8_t> before = ComponentState(a->component);
  std::vector<uint8_t> random(1 << 20);
  Rng rng(0x5EED0001);
  std::printf("hostile state seed 0x5EED0001\n");
  for (auto& byte : random)
    byte = static_cast<uint8_t>(rng.Next());
  random[0] = 1; // not the tag
  // Right length, wrong tag: the tag alone is enough for a refusal.
  std::vector<uint8_t> foreignTag = MakeBlock(0.1, kFreshParams, 555);
  // An empty stream, one shorter than the tag, the foreign tag, and a megabyte of noise that is
  // long enough but starts wrongly.
  const std::vector<uint8_t> cases[] = {{}, {1, 2, 3}, foreignTag, random};
  for (const auto& bytes : cases) {
    EXPECT_EQ(SetState(*a, bytes), kResultFalse) << bytes.size();
    EXPECT_EQ(ComponentState(a->component), before) << bytes.size();
  }
  // A non-finite gain is refused by the reader; the parameters clamp.
  const double wild[testplug::kNumParams] = {1e308,
                                             -1e308,
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::infinity(),
                                             -0.0,
                                             2.0};
  // The tag and length are right, so the call succeeds although the values are unusable; the gain
  // heard afterwards is 1.0, not NaN.
  EXPECT_EQ(SetState(*a, MakeBlock(std::numeric_limits<double>::quiet_NaN(), wild)), kResultOk);
  EXPECT_DOUBLE_EQ(GainOf(*a), 1.0);
  for (int p = 0; p < testplug::kNumParams; ++p) {
    const double v = a->controller->getParamNormalized(static_cast<ParamID>(p));
    // Only the range is required, not a particular value. A NaN fails both comparisons, so it
    // would be caught as well.
    EXPECT_TRUE(v >= 0.0 && v <= 1.0) << p << " " << v;
  }
  EXPECT_EQ(a->component->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(a->component->getState(nullptr), kInvalidArgument);
  EXPECT_EQ(a->controller->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(a->controller->getState(nullptr), kInvalidArgument);
}

// A stream that refuses to be written: the save reports failure.
class FullStream final : public HostObject<IBStream> {
public:
  tresult VST3_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  tresult VST3_API read(void*, int32, int32* n) override {
    // The count pointer may be null; where there is one, it reports that no byte was moved, in
    // agreement with the failure code.
    if (n) *n = 0;
    return kResultFalse;
  }
  tresult VST3_API write(void*, int32, int32* n) override {
    if (n) *n = 0;
    return kResultFalse;
  }
  // Position calls fail too, so code that asks for the stream's length gets no answer from it.
  tresult VST3_API seek(int64, int32, int64*) override { return kResultFalse; }
  tresult VST3_API tell(int64*) override { return kResultFalse; }
};

TEST_F(StateTest, FailingStreamsAreReported) {
  FullStream s;
  EXPECT_EQ(a->component->getState(&s), kResultFalse);
  EXPECT_EQ(a->controller->getState(&s), kResultFalse);
  // A read that fails is refused like a stream that is too short.
  EXPECT_EQ(a->component->setState(&s), kResultFalse);
}

// The host's bypass persistence check: bypass set by a flush call, saved, changed, restored.
TEST_F(StateTest, BypassTravelsWithTheControllerState) {
  ParamChanges on;
  on.Add(kBypassId, 1.0);
  // No frames and no buses: the process call only takes over the parameter change.
  ProcessData flush{};
  flush.symbolicSampleSize = kSample32;
  flush.inputParameterChanges = &on;
  ASSERT_EQ(a->processor->process(&flush), kResultOk);
  // The switch is set on both sides, by the process call and on the controller.
  ASSERT_EQ(a->controller->setParamNormalized(kBypassId, 1.0), kResultOk);
  EXPECT_GE(a->controller->getParamNormalized(kBypassId), 1.0);
  const std::vector<uint8_t> comp = ComponentState(a->component);
  const std::vector<uint8_t> ctrl = ControllerState(a->controller);
  ASSERT_EQ(ctrl.size(), comp.size() + 4);
  // The component's bytes open the controller's state unchanged, so the bypass switch appears only
  // in the four bytes after them.
  EXPECT_TRUE(std::equal(comp.begin(), comp.end(), ctrl.begin()));
  // The switch is a 32-bit value with its low byte first: on is 1, 0, 0, 0.
  EXPECT_EQ(ctrl.back(), 0);
  EXPECT_EQ(ctrl[ctrl.size() - 4], 1);

  ParamChanges off;
  off.Add(kBypassId, 0.0);
  // Only the pointer changes; the rest of the flush call is used again. Bypass has to be off
  // before the restore, or the check after it would prove nothing.
  flush.inputParameterChanges = &off;
  ASSERT_EQ(a->processor->process(&flush), kResultOk);
  a->controller->setParamNormalized(kBypassId, 0.0);
  EXPECT_LE(a->controller->getParamNormalized(kBypassId), 0.0);

  // Two streams over the same component bytes, because each reader uses up its own. At 3 bytes a
  // read, the four switch bytes cannot arrive in one piece.
  MemoryStream cs(comp), cs2(comp), ks(ctrl, 3);
  EXPECT_EQ(a->component->setState(&cs), kResultOk);
  EXPECT_EQ(a->controller->setComponentState(&cs2), kResultOk);
  EXPECT_EQ(a->controller->setState(&ks), kResultOk);
  EXPECT_GE(a->controller->getParamNormalized(kBypassId), 1.0);
  // And the audio path follows it: output equals input although the gain is not 1.
  float l[4] = {0.5f, -0.5f, 0.25f, 1.0f}, r[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  float ol[4], orr[4];
  float* in[2] = {l, r};
  float* out[2] = {ol, orr};
  ASSERT_EQ(Process<float>(a->processor, in, 2, out, 2, 4), kResultOk);
  // Compared bit for bit: a bypassed block is a plain copy.
  EXPECT_EQ(std::memcmp(ol, l, sizeof(l)), 0);
  EXPECT_EQ(std::memcmp(orr, r, sizeof(r)), 0);
}

TEST_F(StateTest, ControllerStateTakesBypassOnlyBehindAWholeBlock) {
  std::vector<uint8_t> block = MakeBlock(0.5, kFreshParams);
  struct Case {
    std::vector<uint8_t> bytes;
    tresult result;
    bool bypassAfter;
  } cases[] = {
      {block, kResultOk, false}, // no switch bytes: unchanged
      {[&] {
         auto b = block;
         b.insert(b.end(), {1, 0});
         return b;
       }(),
       kResultOk, false},
      {[&] {
         auto b = block;
         b.insert(b.end(), {1, 0, 0, 0});
         return b;
       }(),
       kResultOk, true},
      {[&] {
         auto b = block;
         b.resize(30);
         return b;
       }(),
       kResultFalse, false},
  };
  for (const Case& c : cases) {
    // Turns bypass off on the controller and in a process call before each case, since the third
    // case leaves it on and the fourth expects it off.
    a->controller->setParamNormalized(kBypassId, 0.0);
    ParamChanges off;
    off.Add(kBypassId, 0.0);
    ProcessData flush{};
    flush.inputParameterChanges = &off;
    a->processor->process(&flush);
    MemoryStream s(c.bytes, 5);
    EXPECT_EQ(a->controller->setState(&s), c.result) << c.bytes.size();
    EXPECT_EQ(a->controller->getParamNormalized(kBypassId), c.bypassAfter ? 1.0 : 0.0)
        << c.bytes.size();
  }
}

TEST(Vst3Presets, InitializeRestoresTheFirstPreset) {
  Module module(TestBundleBinary());
  ASSERT_TRUE(module.Ok());
  HostContext context;
  Instance inst;
  // Declared after the module, so it is destroyed before it.
  ASSERT_TRUE(inst.Create(module));
  const double params[testplug::kNumParams] = {0.1, 1.0, 1.0, 6.0, 0.0, 0.0};
  const std::vector<uint8_t> other = MakeBlock(0.5, params);
  MemoryStream s(other);
  // State is accepted before initialize, but initialize then replaces it with the first preset. A
  // host's saved state therefore has to be set after initialize to last.
  ASSERT_EQ(inst.component->setState(&s), kResultOk);
  ASSERT_EQ(ComponentState(inst.component), other);
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  EXPECT_EQ(ComponentState(inst.component), MakeBlock(1.0, kFreshParams));

  // Moving the program-change parameter restores the preset inside the audio call.
  MemoryStream s2(other);
  ASSERT_EQ(inst.component->setState(&s2), kResultOk);
  ParamChanges preset;
  // The value 0.0 selects the first preset; gain and parameters both return to the fresh block,
  // with no audio frames needed.
  preset.Add(kPresetId, 0.0);
  ProcessData flush{};
  flush.inputParameterChanges = &preset;
  ASSERT_EQ(inst.processor->process(&flush), kResultOk);
  EXPECT_EQ(ComponentState(inst.component), MakeBlock(1.0, kFreshParams));
  inst.component->terminate();
}

// State calls from the host's thread while the audio thread processes.
TEST_F(StateTest, StateWhileTheAudioThreadRuns) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    float l[64] = {}, r[64] = {};
    float* ch[2] = {l, r};
    // Silence processed in place stays silence at any gain, so the buffers need no refill between
    // calls. The result is not checked here; the thread is there to compete with the state calls.
    while (!stop.load())
      Process<float>(a->processor, ch, 2, ch, 2, 64);
  });
  const double params[testplug::kNumParams] = {0.4, 0.5, 1.0, 3.0, 0.0, 0.0};
  const std::vector<uint8_t> block = MakeBlock(0.5, params);
  for (int i = 0; i < 200; ++i) {
    // Each save must return exactly the block just set: a process call running in between may
    // neither alter the state nor expose a half-written one. Delivery in 13-byte pieces splits
    // each restore into many reads.
    ASSERT_EQ(SetState(*a, block, 13), kResultOk);
    ASSERT_EQ(ComponentState(a->component), block);
  }
  // The flag has to be set before the join, or the audio loop would never end and the join would
  // wait forever.
  stop.store(true);
  audio.join();
}

} // namespace
