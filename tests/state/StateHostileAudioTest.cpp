// Two host state blocks met in the field whose stored filter settings (finite but absurd gains,
// widths and frequencies) once turned every output sample into NaN or infinity. Restored, they
// must leave the audio finite in every mode: the filters they make unusable stay silent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/state/StateTestSupport.h"

namespace {

std::vector<uint8_t> CorpusFile(const char* relative) {
  const char* root = std::getenv("TRESSEL_SOURCE_DIR");
  const std::filesystem::path path = std::filesystem::path(root ? root : ".") / relative;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// True when some stored filter setting lies outside 0..1 or is not a number.
bool HoldsHostileSettings(const IPlugEffect& p) {
  for (int i = 0; i < kMaxFilters; ++i)
    for (double v : {p.mFilterFreq[i], p.mFilterGain[i], p.mFilterWidth[i]})
      if (!(v >= 0.0 && v <= 1.0)) return true;
  return false;
}

class StateHostileAudioTest : public coretest::PlugFixture {};

TEST_F(StateHostileAudioTest, RestoredHostileBlocksPlayFiniteAudioInEveryMode) {
  const struct {
    const char* file;
    size_t skip; // leading bytes that are not part of the state block
  } blocks[] = {
      // A current-layout block cut short inside its parameter block (refused as it stands):
      // completed with the fresh parameter block, it is taken whole.
      {"fuzz/corpus/state/nonfinite-audio", 0},
      // The load-and-draw input: a selector byte, then an older-layout block.
      {"fuzz/corpus/load_draw/state-nonfinite-audio", 1},
  };
  for (const auto& block : blocks) {
    SCOPED_TRACE(block.file);
    const std::vector<uint8_t> bytes = CorpusFile(block.file);
    ASSERT_GT(bytes.size(), block.skip);
    mPlug = std::make_unique<IPlugEffect>(IPlugInstanceInfo{});
    std::vector<uint8_t> stored(bytes.begin() + static_cast<long>(block.skip), bytes.end());
    const std::vector<uint8_t> fresh = statetest::Write(*mPlug);
    if (stored.size() < fresh.size() && stored.size() > tressel::kStateParamsOffset)
      stored.insert(stored.end(), fresh.begin() + static_cast<long>(stored.size()), fresh.end());
    ASSERT_GT(statetest::Read(*mPlug, stored), 0);
    // The block must still carry what once broke the audio.
    ASSERT_TRUE(HoldsHostileSettings(*mPlug));
    for (double mode : {0.0, 0.5, 1.0}) {
      mPlug->mMode = mode;
      double in0[16] = {1.0};
      double in1[16] = {1.0};
      double out0[16] = {};
      double out1[16] = {};
      double* ins[2] = {in0, in1};
      double* outs[2] = {out0, out1};
      {
        WDL_MutexLock lock(mPlug->GetMutex());
        mPlug->ProcessDoubleReplacing(ins, outs, 16);
      }
      for (int t = 0; t < 16; ++t)
        ASSERT_TRUE(std::isfinite(out0[t]) && std::isfinite(out1[t]))
            << "mode " << mode << " frame " << t << ": " << out0[t] << ", " << out1[t];
    }
  }
}

} // namespace
