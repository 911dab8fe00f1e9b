// The state block through the two built modules, loaded the way hosts load them: VST3 component
// and controller state (also with streams that deliver a few bytes per read), VST 2 program and
// bank chunks, also loaded while blocks run back to back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst2/Vst2Opcodes.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/Environment.h"
#include "tests/support/ModuleLoad.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/support/Vst3ModuleHost.h"

namespace {

// The largest difference allowed, in any output sample, between the Windows and the Linux VST3
// module's 64-bit output for the same state and input (Vst3AudioMatchesTheOtherSystemsModule;
// measured: 4.1e-12 on full-scale input).
[[maybe_unused]] constexpr double kOtherSystemBound = 1e-10;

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

using statetest::ProgramChunk;

// A VST 2 bank chunk of one preset: the header, the name's length and characters, the flag 1,
// then the block.
std::vector<uint8_t> BankChunk(const std::string& name, const std::vector<uint8_t>& block) {
  std::vector<uint8_t> chunk = ProgramChunk({});
  const int32_t nameLen = static_cast<int32_t>(name.size());
  chunk.insert(chunk.end(), reinterpret_cast<const uint8_t*>(&nameLen),
               reinterpret_cast<const uint8_t*>(&nameLen) + 4);
  chunk.insert(chunk.end(), name.begin(), name.end());
  chunk.push_back(1);
  chunk.insert(chunk.end(), block.begin(), block.end());
  return chunk;
}

// The modules create their per-user folder in the documents folder: HOME points at a temporary
// folder for the test's life.
class StateModuleTest : public ::testing::Test {
protected:
  // One block of 64 frames of a fixed input through a started instance: both output channels.
  template <class Process> static std::vector<float> SoundOf(Process process) {
    std::vector<float> l(64), r(64), ol(64), orr(64);
    for (int i = 0; i < 64; ++i) {
      l[i] = 0.3f * static_cast<float>((i * 7 % 13) - 6) / 6.0f;
      r[i] = -l[i];
    }
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    process(in, out);
    ol.insert(ol.end(), orr.begin(), orr.end());
    return ol;
  }
  static std::vector<float> Sound(vst3test::Instance& inst) {
    return SoundOf([&](float** in, float** out) {
      EXPECT_EQ(vst3test::Process<float>(inst.processor, in, 2, out, 2, 64), vst3::kResultOk);
    });
  }
  static std::vector<float> Sound(vst2test::Instance& inst) {
    return SoundOf(
        [&](float** in, float** out) { inst.Get()->processReplacing(inst.Get(), in, out, 64); });
  }
  testsupport::TemporaryHome mHome;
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
  vst3test::StopInstance(inst);
}

// A refused block changes nothing: component or controller state cut short (the first 1000
// bytes of a 3500-byte block, among others) reports failure and leaves the block the plug-in
// writes, its parameters and its sound exactly as they were.
TEST_F(StateModuleTest, Vst3RefusedStreamsChangeNothing) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  vst3test::HostContext context;
  // inst meets the refused streams; its twin never does, and must go on sounding the same.
  vst3test::Instance inst, twin;
  const std::vector<uint8_t> held = SampleBlock();
  for (vst3test::Instance* i : {&inst, &twin}) {
    ASSERT_TRUE(i->Create(module));
    ASSERT_TRUE(vst3test::StartInstance(*i, &context, 44100.0, 512, vst3::kSample32));
    vst3test::MemoryStream s(held);
    ASSERT_EQ(i->component->setState(&s), vst3::kResultOk);
  }
  std::vector<double> params;
  for (int i = 0; i < kNumParams; ++i)
    params.push_back(inst.controller->getParamNormalized(static_cast<vst3::ParamID>(i)));
  std::vector<uint8_t> other = SampleBlock();
  for (size_t i = 4; i < other.size(); i += 8)
    other[i] ^= 0x01; // every field differs from the held block
  for (size_t len : {0u, 3u, 1000u, 3300u, 3444u, 3499u}) {
    for (bool controller : {false, true}) {
      SCOPED_TRACE(testing::Message() << len << (controller ? " controller" : " component"));
      const std::vector<uint8_t> cut(other.begin(), other.begin() + static_cast<long>(len));
      vst3test::MemoryStream s(cut, 1);
      EXPECT_EQ(controller ? inst.controller->setState(&s) : inst.component->setState(&s),
                vst3::kResultFalse);
      EXPECT_EQ(vst3test::ComponentState(inst.component), held);
      for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(inst.controller->getParamNormalized(static_cast<vst3::ParamID>(i)), params[i])
            << i;
      EXPECT_EQ(Sound(inst), Sound(twin));
    }
  }
  vst3test::StopInstance(twin);
  vst3test::StopInstance(inst);
}

// What a host sets through its own parameter list (it never reaches the sound) is not what a
// saved project brings back either: a project heard in EQ at full level reopens in EQ at full
// level, not in Bypass at the level the host set.
TEST_F(StateModuleTest, Vst3HostParameterChangesDoNotReachTheSavedSound) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  vst3test::HostContext context;
  vst3test::Instance saved;
  ASSERT_TRUE(saved.Create(module));
  ASSERT_TRUE(vst3test::StartInstance(saved, &context, 48000.0, 512, vst3::kSample32));
  vst3test::ParamChanges changes;
  changes.Add(7, 1.0); // "Sweep/EQ/Bypass": Bypass
  changes.Add(1, 0.5); // "Bypass signal volume": -30 dB
  float silence[64] = {}, l[64] = {}, r[64] = {};
  float* in[2] = {silence, silence};
  float* out[2] = {l, r};
  ASSERT_EQ(vst3test::Process<float>(saved.processor, in, 2, out, 2, 64, &changes),
            vst3::kResultOk);
  ASSERT_EQ(saved.controller->getParamNormalized(7), 1.0);
  const std::vector<float> heard = Sound(saved);
  EXPECT_FLOAT_EQ(*std::max_element(heard.begin(), heard.end()), 0.3f); // EQ at 0 dB
  const std::vector<uint8_t> project = vst3test::ComponentState(saved.component);

  vst3test::Instance reopened;
  ASSERT_TRUE(reopened.Create(module));
  ASSERT_TRUE(vst3test::StartInstance(reopened, &context, 48000.0, 512, vst3::kSample32));
  vst3test::MemoryStream s(project);
  ASSERT_EQ(reopened.component->setState(&s), vst3::kResultOk);
  EXPECT_EQ(Sound(reopened), heard);
  EXPECT_EQ(reopened.controller->getParamNormalized(7), 0.5);
  EXPECT_EQ(reopened.controller->getParamNormalized(1), 1.0);
  vst3test::StopInstance(reopened);
  vst3test::StopInstance(saved);
}

TEST_F(StateModuleTest, Vst2HostParameterChangesDoNotReachTheSavedSound) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  vst2test::Instance saved(module.Entry());
  ASSERT_TRUE(saved.Valid());
  saved.Start();
  saved.Get()->setParameter(saved.Get(), 7, 1.0f);
  saved.Get()->setParameter(saved.Get(), 1, 0.5f);
  const std::vector<float> heard = Sound(saved);
  const std::vector<uint8_t> project = saved.Chunk(1);
  vst2test::Instance reopened(module.Entry());
  ASSERT_TRUE(reopened.Valid());
  reopened.Start();
  ASSERT_EQ(reopened.SetChunk(1, project.data(), project.size()), 1);
  EXPECT_EQ(Sound(reopened), heard);
  EXPECT_EQ(reopened.Get()->getParameter(reopened.Get(), 7), 0.5f);
}

TEST_F(StateModuleTest, Vst2ProgramAndBankChunks) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  vst2test::Instance inst(module.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  const std::vector<uint8_t> block = SampleBlock();
  const std::vector<uint8_t> program = ProgramChunk(block);
  EXPECT_EQ(inst.SetChunk(1, program.data(), program.size()), 1);
  EXPECT_EQ(inst.Chunk(1), program);
  // The bank: header, then the one preset "-" with its stored block, now the current state.
  const std::vector<uint8_t> bank = BankChunk("-", block);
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

// A refused program or bank chunk changes nothing: the state, the stored preset and its name
// stay; a later program change brings back what the preset held before.
TEST_F(StateModuleTest, Vst2RefusedChunksChangeNothing) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  vst2test::Instance inst(module.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  const std::vector<uint8_t> block = SampleBlock();
  const std::vector<uint8_t> program = ProgramChunk(block);
  ASSERT_EQ(inst.SetChunk(1, program.data(), program.size()), 1);
  // The host moves a parameter: the current state now differs from the stored preset.
  inst.Get()->setParameter(inst.Get(), 20, 1.0f);
  const std::vector<uint8_t> state = inst.Chunk(1);
  ASSERT_NE(state, program);
  const std::vector<uint8_t> bank = BankChunk("other", SampleBlock(false));
  for (size_t len : {8u + 1000u, 8u + 3499u}) {
    SCOPED_TRACE(len);
    EXPECT_EQ(inst.SetChunk(1, program.data(), len), 0);
    EXPECT_EQ(inst.SetChunk(1, block.data(), len - 8), 0);
    EXPECT_EQ(inst.SetChunk(0, bank.data(), bank.size() - (len == 1008u ? 2000 : 1)), 0);
    EXPECT_EQ(inst.Chunk(1), state);
    EXPECT_EQ(inst.Text(vst2::effGetProgramName), "-");
  }
  EXPECT_EQ(inst.Dispatch(vst2::effSetProgram, 0, 0), 0);
  EXPECT_EQ(inst.Chunk(1), program);
}

// The same state and input through the VST3 module of the other system: the Linux run writes
// its output where TRESSEL_AUDIO_REFERENCE says, the Windows run (after it, in scripts/test)
// reads it and stays within the bound (the two C libraries' sin, cos and pow differ in the last
// bits; the Windows builds run them at 64-bit x87 precision). Skipped where the variable is unset.
TEST_F(StateModuleTest, Vst3AudioMatchesTheOtherSystemsModule) {
  const std::string reference = testsupport::PathFromEnvironment("TRESSEL_AUDIO_REFERENCE");
  if (reference.empty()) GTEST_SKIP() << "TRESSEL_AUDIO_REFERENCE is not set";
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  vst3test::HostContext context;
  std::vector<double> played;
  for (double rate : {44100.0, 96000.0, 192000.0}) {
    vst3test::Instance inst;
    ASSERT_TRUE(inst.Create(module));
    ASSERT_TRUE(vst3test::StartInstance(inst, &context, rate, 512, vst3::kSample64));
    vst3test::MemoryStream s(SampleBlock());
    ASSERT_EQ(inst.component->setState(&s), vst3::kResultOk);
    std::vector<double> l(512), r(512), ol(512), orr(512);
    for (int block = 0; block < 8; ++block) {
      // A fixed input without the C library: a sawtooth and a square of prime periods.
      for (int i = 0; i < 512; ++i) {
        const int t = block * 512 + i;
        l[i] = 0.5 * ((t % 97) / 48.0 - 1.0);
        r[i] = (t / 31) % 2 ? 0.4 : -0.4;
      }
      double* in[2] = {l.data(), r.data()};
      double* out[2] = {ol.data(), orr.data()};
      ASSERT_EQ(vst3test::Process<double>(inst.processor, in, 2, out, 2, 512), vst3::kResultOk);
      played.insert(played.end(), ol.begin(), ol.end());
      played.insert(played.end(), orr.begin(), orr.end());
    }
    vst3test::StopInstance(inst);
  }
#if defined(_WIN32)
  std::ifstream in(reference, std::ios::binary);
  ASSERT_TRUE(in) << "no Linux output at " << reference << " (the Linux tests write it)";
  std::vector<double> other(played.size());
  in.read(reinterpret_cast<char*>(other.data()),
          static_cast<std::streamsize>(other.size() * sizeof(double)));
  ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(other.size() * sizeof(double)));
  double largest = 0.0;
  for (std::size_t i = 0; i < played.size(); ++i)
    largest = std::max(largest, std::fabs(played[i] - other[i]));
  std::printf("largest difference from the Linux module's output: %.3g\n", largest);
  EXPECT_LE(largest, kOtherSystemBound);
#else
  std::ofstream out(reference, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(played.data()),
            static_cast<std::streamsize>(played.size() * sizeof(double)));
  ASSERT_TRUE(out.good()) << "cannot write " << reference;
#endif
}

// An offline render: the host runs blocks back to back on one thread while another loads states
// (99 active filters, then the fresh state, in turn), with a few blocks between loads. The audio
// call holds the plug-in lock for each block and takes it again at once; a load that waits for
// the lock gets it before the next block begins, so no more than two blocks end during a load: the
// one under way when it asked, and one begun after it left the lock, before its count was read. A
// load whose thread is set aside between reading the count and asking, or after leaving the lock,
// may see more on a busy machine, so the bound is asked of the median load; a lock that lets the
// audio thread take it back first holds loads back for tens to thousands of blocks.
TEST_F(StateModuleTest, Vst2LoadsGetTheLockWithinABlockWhileBlocksRunBackToBack) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  vst2test::Instance inst(module.Entry());
  ASSERT_TRUE(inst.Valid());
  constexpr int kFrames = 512;
  inst.Start(44100.0, kFrames);
  const std::vector<uint8_t> fresh = inst.Chunk(1);
  const std::vector<uint8_t> full = ProgramChunk(SampleBlock());
  ASSERT_EQ(inst.SetChunk(1, full.data(), full.size()), 1);

  vst2::Effect* e = inst.Get();
  std::atomic<bool> stop{false};
  std::atomic<int64_t> blocks{0};
  std::thread render([&] {
    std::vector<float> inL(kFrames, 0.25f), inR(kFrames, -0.25f), outL(kFrames), outR(kFrames);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    while (!stop.load()) {
      e->processReplacing(e, in, out, kFrames);
      ++blocks;
    }
  });
  while (blocks.load() < 4)
    std::this_thread::yield();
  std::vector<int64_t> spans;
  for (int i = 0; i < 40; ++i) {
    const std::vector<uint8_t>& state = i % 2 == 0 ? fresh : full;
    const int64_t before = blocks.load();
    EXPECT_EQ(inst.SetChunk(1, state.data(), state.size()), 1);
    const int64_t after = blocks.load();
    spans.push_back(after - before);
    while (blocks.load() < after + 3) // the render runs on for a few blocks before the next load
      std::this_thread::yield();
  }
  stop.store(true);
  render.join();
  EXPECT_EQ(inst.Chunk(1), full);
  std::vector<int64_t> sorted = spans;
  std::sort(sorted.begin(), sorted.end());
  std::string all;
  for (int64_t s : spans)
    all += std::to_string(s) + " ";
#if defined(_WIN32)
  // Under wine a waiting thread is woken through the wine server, which on a busy machine lets a
  // few more blocks end; still far from the tens to thousands of a lock that gives no way.
  constexpr int64_t kBound = 6;
#else
  constexpr int64_t kBound = 2;
#endif
  EXPECT_LE(sorted[sorted.size() / 2], kBound) << "blocks ended during each load: " << all;
}

} // namespace
