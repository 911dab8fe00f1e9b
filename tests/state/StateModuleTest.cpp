// The state block through the two built modules, loaded the way hosts load them: VST3 component
// and controller state (also with streams that deliver a few bytes per read), VST 2 program and
// bank chunks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/state/StateTestSupport.h"
#include "tests/vst2/ModuleHost.h"
#include "tests/vst3/Vst3ModuleHost.h"

namespace {

// A block of the current layout unlike the fresh one in every field.
std::vector<uint8_t> SampleBlock(bool currentLayout = true) {
  statetest::StateValues v;
  for (int i = 0; i < kMaxFilters; ++i) {
    v.freq[i] = 0.01 * (i % 90) + 0.05;
    v.gain[i] = 0.3 + 0.004 * i;
    v.width[i] = 0.6 + 0.003 * i;
    v.channel[i] = i % 3;
    v.type[i] = 4 * (i % 3);
  }
  v.current = 61;
  std::strcpy(v.name, "Studio monitors");
  const double params[11] = {0.4, 0.7, 0.35, 0.3, 0.9, 0.2, 0.75, 0.5, 0.5, 1.0, 1.0};
  std::memcpy(v.params, params, sizeof(params));
  return statetest::Encode(v, currentLayout);
}

// The modules create their per-user folder in the documents folder: HOME points at a temporary
// folder for the test's life.
class StateModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    mHadHome = home != nullptr;
    if (home) mOldHome = home;
    setenv("HOME", mHome.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mHome.Path() + "/.config").c_str(), 1);
  }
  void TearDown() override {
    if (mHadHome)
      setenv("HOME", mOldHome.c_str(), 1);
    else
      unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  // One block of 64 frames of a fixed input through a started VST3 instance.
  static std::vector<float> Sound(vst3test::Instance& inst) {
    std::vector<float> l(64), r(64), ol(64), orr(64);
    for (int i = 0; i < 64; ++i) {
      l[i] = 0.3f * static_cast<float>((i * 7 % 13) - 6) / 6.0f;
      r[i] = -l[i];
    }
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    EXPECT_EQ(vst3test::Process<float>(inst.processor, in, 2, out, 2, 64), vst3::kResultOk);
    ol.insert(ol.end(), orr.begin(), orr.end());
    return ol;
  }
  coretest::TempFolder mHome;
  std::string mOldHome;
  bool mHadHome = false;
};

TEST_F(StateModuleTest, Vst3ComponentStateRoundTripsWhateverTheStreamDelivers) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  const std::vector<uint8_t> block = SampleBlock();
  vst3test::HostContext context;
  vst3test::Instance reference;
  ASSERT_TRUE(reference.Create(module));
  ASSERT_TRUE(vst3test::StartInstance(reference, &context, 48000.0, 512, vst3::kSample32));
  {
    vst3test::MemoryStream s(block);
    ASSERT_EQ(reference.component->setState(&s), vst3::kResultOk);
  }
  const std::vector<float> expected = Sound(reference);
  for (int perRead : {0, 1, 17, 1000}) {
    SCOPED_TRACE(perRead);
    vst3test::Instance inst;
    ASSERT_TRUE(inst.Create(module));
    ASSERT_TRUE(vst3test::StartInstance(inst, &context, 48000.0, 512, vst3::kSample32));
    vst3test::MemoryStream s(block, perRead);
    ASSERT_EQ(inst.component->setState(&s), vst3::kResultOk);
    EXPECT_EQ(vst3test::ComponentState(inst.component), block);
    // Parameter 3 and 4 carry the host's values of the block.
    EXPECT_DOUBLE_EQ(inst.controller->getParamNormalized(3), 0.3);
    EXPECT_EQ(Sound(inst), expected);
    vst3test::StopInstance(inst);
  }
  // The controller state is the block and the bypass switch; it restores the same way.
  std::vector<uint8_t> ctrl = vst3test::ControllerState(reference.controller);
  ASSERT_EQ(ctrl.size(), 3504u);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), ctrl.begin()));
  vst3test::Instance other;
  ASSERT_TRUE(other.Create(module));
  ASSERT_TRUE(vst3test::StartInstance(other, &context, 48000.0, 512, vst3::kSample32));
  {
    vst3test::MemoryStream s(ctrl, 17);
    ASSERT_EQ(other.controller->setState(&s), vst3::kResultOk);
  }
  EXPECT_EQ(vst3test::ComponentState(other.component), block);
  vst3test::StopInstance(other);
  vst3test::StopInstance(reference);
}

// Older and short blocks: an older block is taken whole with an empty name; a stream that ends
// inside a current block is read only as far as it went, and the restore reports failure.
TEST_F(StateModuleTest, Vst3OlderAndShortStreams) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  vst3test::HostContext context;
  vst3test::Instance inst;
  ASSERT_TRUE(inst.Create(module));
  ASSERT_TRUE(vst3test::StartInstance(inst, &context, 44100.0, 512, vst3::kSample32));
  {
    vst3test::MemoryStream s(SampleBlock(false), 17);
    ASSERT_EQ(inst.component->setState(&s), vst3::kResultOk);
  }
  std::vector<uint8_t> expected = SampleBlock();
  std::memset(expected.data() + tressel::kStateParamsOffset - 52, 0, 52);
  EXPECT_EQ(vst3test::ComponentState(inst.component), expected);
  for (size_t len : {0u, 3u, 1000u, 3300u}) {
    SCOPED_TRACE(len);
    std::vector<uint8_t> cut = SampleBlock();
    cut.resize(len);
    vst3test::MemoryStream s(cut, 1);
    EXPECT_EQ(inst.component->setState(&s), vst3::kResultFalse);
    EXPECT_EQ(vst3test::ComponentState(inst.component).size(), 3500u);
  }
  vst3test::StopInstance(inst);
}

TEST_F(StateModuleTest, Vst2ProgramAndBankChunks) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  vst2test::Instance inst(module.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  const uint8_t header[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  const std::vector<uint8_t> block = SampleBlock();
  std::vector<uint8_t> program(header, header + 8);
  program.insert(program.end(), block.begin(), block.end());
  EXPECT_EQ(inst.SetChunk(1, program.data(), program.size()), 1);
  EXPECT_EQ(inst.Chunk(1), program);
  // The bank: header, then the one preset "-" with its stored block, now the current state.
  std::vector<uint8_t> bank(header, header + 8);
  const int32_t nameLen = 1;
  bank.insert(bank.end(), reinterpret_cast<const uint8_t*>(&nameLen),
              reinterpret_cast<const uint8_t*>(&nameLen) + 4);
  bank.push_back('-');
  bank.push_back(1);
  bank.insert(bank.end(), block.begin(), block.end());
  EXPECT_EQ(inst.Chunk(0), bank);

  // A bank holding another block restores it; a bare block without the header is read from 0.
  vst2test::Instance second(module.Entry());
  ASSERT_TRUE(second.Valid());
  second.Start();
  EXPECT_EQ(second.SetChunk(0, bank.data(), bank.size()), 1);
  EXPECT_EQ(second.Chunk(1), program);
  vst2test::Instance third(module.Entry());
  third.Start();
  EXPECT_EQ(third.SetChunk(1, block.data(), block.size()), 1);
  EXPECT_EQ(third.Chunk(1), program);
  // A chunk too short for a block reports failure.
  const uint8_t shortChunk[3] = {1, 2, 3};
  EXPECT_EQ(third.SetChunk(1, shortChunk, sizeof(shortChunk)), 0);
  EXPECT_EQ(third.Chunk(1).size(), 3508u);
}

} // namespace
