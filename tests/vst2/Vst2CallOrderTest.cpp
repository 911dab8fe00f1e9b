// Call orders real VST 2 hosts use (scanners, DAWs, preset listing), replayed through the
// dispatcher; after each the instance processes, answers and saves state as usual.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst2/Vst2Opcodes.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;

namespace {

// One host step: a dispatcher call, or a processing call of `value` frames (opcode kProcess).
constexpr vst2::Int32 kProcess = -1000;
// Like kProcess, the two chunk codes are steps of this test alone: RunStep handles them before its
// Dispatch call, so they never reach the plug-in as opcodes.
constexpr vst2::Int32 kGetChunkBank = -1001;
constexpr vst2::Int32 kGetChunkProgram = -1002;
// An aggregate whose fields follow the dispatcher's argument order, so a row names only what it
// needs: {effOpen} leaves the rest zero, while {effSetSampleRate, 0, 0, 48000.0f} has to spell out
// index and value to reach opt.
struct Step {
  vst2::Int32 opcode;
  vst2::Int32 index = 0;
  vst2::IntPtr value = 0;
  float opt = 0.0f;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
  // Must agree with steps: HostSequences skips its final check when this is true, and with false
  // after an effClose it would call into a closed instance.
  bool closesItself; // ends with effClose
};

// Runs one step against a live instance. The ASSERT macros return from this function only, so
// after a failed step the caller still goes on to the next one. Results of plain dispatcher calls
// are not checked here; such a step only has to return.
void RunStep(Instance& inst, const Step& s, std::vector<char>& text) {
  vst2::Effect* e = inst.Get();
  if (s.opcode == kProcess) {
    const int n = static_cast<int>(s.value);
    GuardedBuffers<float> in(2, n), out(2, n);
    in.FillPattern(3);
    out.Fill(NAN); // every frame must be written
    e->processReplacing(e, in.Channels(), out.Channels(), n);
    ASSERT_TRUE(out.GuardsIntact());
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(std::isfinite(out[c][i]));
    return;
  }
  if (s.opcode == kGetChunkBank || s.opcode == kGetChunkProgram) {
    // Asks only that some state comes back; the bytes are not compared with anything.
    EXPECT_FALSE(
        inst.Chunk(s.opcode == kGetChunkBank ? vst2::kChunkBank : vst2::kChunkProgram).empty());
    return;
  }
  // One buffer serves all the steps, so text written by an earlier query is cleared before the
  // pointer goes out again.
  std::fill(text.begin(), text.end(), '\0');
  inst.Dispatch(s.opcode, s.index, s.value, text.data(), s.opt);
}

// The state every sequence must leave: parameters finite in 0..1, processing and state intact.
void ExpectConsistent(Instance& inst) {
  vst2::Effect* e = inst.Get();
  for (int i = 0; i < e->numParams; ++i) {
    const float v = e->getParameter(e, i);
    EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << i;
  }
  std::vector<char> text(256);
  // Some sequences end with mains off, so this block also covers processing while the instance is
  // suspended.
  RunStep(inst, {kProcess, 0, 64}, text);
  EXPECT_FALSE(inst.Chunk(vst2::kChunkBank).empty());
}

std::vector<Sequence> Sequences() {
  using namespace vst2;
  // Order within a row is the point of the test. In the "daw" row, for example, 256 frames fill
  // the block, 100 fall short of it, and 1024 come only after mains off, the new block size and
  // mains on again. A new row with effClose needs it last and closesItself set to true.
  return {
      {"scanner: open, query, mains off without on, close",
       {{effOpen},
        {effGetVstVersion},
        {effGetEffectName},
        {effGetProductString},
        {effGetVendorString},
        {effGetPlugCategory},
        {effCanDo},
        {effMainsChanged, 0, 0},
        {effClose}},
       true},
      {"daw: open, rate, block, resume, process, block change while resumed, save, close",
       {{effOpen},
        {effGetVstVersion},
        {effSetSampleRate, 0, 0, 48000.0f},
        {effSetBlockSize, 0, 256},
        {effMainsChanged, 0, 1},
        {kProcess, 0, 256},
        {kProcess, 0, 100},
        {effMainsChanged, 0, 0},
        {effSetBlockSize, 0, 1024},
        {effMainsChanged, 0, 1},
        {kProcess, 0, 1024},
        {kGetChunkBank},
        {effMainsChanged, 0, 0},
        {effClose}},
       true},
      {"configuration before open, start/stop around processing",
       {{effIdentify},
        {effSetProcessPrecision, 0, 0},
        {effSetBlockSizeAndSampleRate, 0, 512, 44100.0f},
        {effSetSampleRate, 0, 0, 44100.0f},
        {effSetBlockSize, 0, 512},
        {effOpen},
        {effGetPlugCategory},
        {effMainsChanged, 0, 1},
        {effStartProcess},
        {kProcess, 0, 512},
        {effStopProcess},
        {effMainsChanged, 0, 0}},
       false},
      {"open first, rate and block while resumed, program queries",
       {{effOpen},
        {effSetSampleRate, 0, 0, 96000.0f},
        {effSetBlockSize, 0, 64},
        {effGetEffectName},
        {effGetVendorString},
        {effGetVstVersion},
        {effMainsChanged, 0, 1},
        {effStartProcess},
        {effSetSampleRate, 0, 0, 192000.0f},
        {effSetBlockSize, 0, 33},
        {kProcess, 0, 33},
        {effGetPlugCategory},
        {effGetProgram},
        {kGetChunkBank},
        {effSetProgram, 0, 0},
        {effGetProgramName},
        {effMainsChanged, 0, 0},
        {effMainsChanged, 0, 1},
        {effMainsChanged, 0, 1},
        {kProcess, 0, 7},
        {effStopProcess},
        {effMainsChanged, 0, 0}},
       false},
      {"process before any configuration, destruction while resumed",
       {{kProcess, 0, 512}, {effOpen}, {effMainsChanged, 0, 1}, {kProcess, 0, 1}, {effClose}},
       true},
      {"preset listing on a throw-away instance",
       {{effOpen},
        {effGetVstVersion},
        {effGetProgramNameIndexed, 0, 0},
        {effGetProgramNameIndexed, 0, -1},
        {effMainsChanged, 0, 0},
        {effClose}},
       true},
      {"program load bracket",
       {{effOpen},
        {effBeginSetProgram},
        {effSetProgram, 0, 0},
        {effEndSetProgram},
        {kGetChunkProgram},
        {effMainsChanged, 0, 1},
        {kProcess, 0, 16}},
       false},
      {"hostile configuration values",
       {{effOpen},
        {effSetSampleRate, 0, 0, 0.0f},
        {effSetSampleRate, 0, 0, -44100.0f},
        {effSetSampleRate, 0, 0, NAN},
        {effSetSampleRate, 0, 0, INFINITY},
        {effSetSampleRate, 0, 0, 12345.678f},
        {effSetBlockSize, 0, 0},
        {effSetBlockSize, 0, -5},
        {effSetBlockSize, 0, kHugeIntPtr},
        {effSetProcessPrecision, 0, 7},
        {effSetProgram, 0, -1},
        {effSetProgram, 0, 1 << 30},
        {effMainsChanged, 0, 1},
        {kProcess, 0, 2027}},
       false},
  };
}

} // namespace

// The module is loaded once and each sequence gets a new instance from it, so anything a closed
// instance left behind in the module would meet the next one.
TEST(Vst2CallOrder, HostSequences) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  std::vector<char> text(256);
  for (const Sequence& seq : Sequences()) {
    // Adds the sequence name to failures reported inside RunStep and ExpectConsistent, whose own
    // line numbers are the same for every row.
    SCOPED_TRACE(seq.name);
    Instance inst(mod.Entry());
    ASSERT_TRUE(inst.Valid());
    for (const Step& s : seq.steps) {
      if (s.opcode == vst2::effClose) {
        // Exactly as the host sends it: no mains-off of our own before it.
        inst.Close(/*mainsOffFirst=*/false);
        // The instance is gone after the close, so no later step may run on it.
        break;
      }
      RunStep(inst, s, text);
    }
    if (!seq.closesItself) ExpectConsistent(inst);
  }
}

TEST(Vst2CallOrder, PrecisionAnswers) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  EXPECT_EQ(inst.Dispatch(vst2::effSetProcessPrecision, 0, vst2::kPrecision64), 1);
  EXPECT_EQ(inst.Dispatch(vst2::effSetProcessPrecision, 0, vst2::kPrecision32), 1);
  // 2 is neither of the two precisions, and the refusal has to show in the answer: 0 instead of 1.
  EXPECT_EQ(inst.Dispatch(vst2::effSetProcessPrecision, 0, 2), 0);
}

// The audio thread processes in both precisions and sets parameter 1 while this thread saves and
// restores state and sets parameter 0. Sample values are not checked during the overlap, only the
// answers to the state calls; ExpectConsistent looks at the instance once the audio thread has
// ended.
TEST(Vst2CallOrder, StateAndParametersFromOtherThreadsWhileAudioRuns) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start(44100.0, 128);
  vst2::Effect* e = inst.Get();
  // Taken before the audio thread starts, so every round of the loop below restores the same known
  // state.
  const auto bank = inst.Chunk(vst2::kChunkBank);
  ASSERT_FALSE(bank.empty());

  // Atomic because one thread writes it while the other polls it; with a plain bool that would be
  // a data race.
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    GuardedBuffers<float> in(2, 128), out(2, 128);
    GuardedBuffers<double> ind(2, 128), outd(2, 128);
    in.FillPattern(5);
    ind.FillPattern(5);
    while (!stop) {
      e->processReplacing(e, in.Channels(), out.Channels(), 128);
      e->processDoubleReplacing(e, ind.Channels(), outd.Channels(), 128);
      e->setParameter(e, 1, 0.25f); // automation from the audio thread
    }
  });
  // Only EXPECT is used while the thread runs: an ASSERT would return from the test with audio
  // still joinable, and destroying a joinable std::thread ends the process.
  for (int i = 0; i < 50; ++i) {
    void* data = nullptr;
    // The answer is the size of the state in bytes, and data receives a pointer to it. The test
    // never reads through that pointer.
    EXPECT_GT(inst.Dispatch(vst2::effGetChunk, vst2::kChunkBank, 0, &data), 0);
    EXPECT_EQ(inst.SetChunk(vst2::kChunkBank, bank.data(), bank.size()), 1);
    // Walks through 0.0 to 0.9 and starts over, so round 13 sets 0.3; the value stays within the
    // normalised range.
    e->setParameter(e, 0, static_cast<float>(i % 10) / 10.0f);
    EXPECT_GT(inst.Dispatch(vst2::effGetChunk, vst2::kChunkProgram, 0, &data), 0);
  }
  stop = true;
  // The join has to come before ExpectConsistent, which processes on this thread and must not
  // overlap the audio thread's calls.
  audio.join();
  ExpectConsistent(inst);
}
