// State chunks through the VST 2 dispatcher: the framing of program and bank chunks, round trips
// between instances, and truncated, garbage and null chunks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/vst2/Vst2Opcodes.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::int32_t kHeaderMagic = 0x70666674;
constexpr std::int32_t kHeaderVersion = 0x00010000;
constexpr unsigned kSeed = 0xc4u;

std::int32_t Int32At(const Bytes& b, std::size_t pos) {
  std::int32_t v;
  std::memcpy(&v, b.data() + pos, 4);
  return v;
}

// One preset of a bank chunk, read by the rules of the framing (independent of the plug-in).
struct BankPreset {
  std::string name;
  bool holdsState;
  Bytes block;
};

// Splits a bank chunk into presets, given the length of one state block. Fails the test when the
// framing does not hold.
std::vector<BankPreset> ParseBank(const Bytes& bank, std::size_t blockLen, int presets) {
  std::vector<BankPreset> out;
  EXPECT_GE(bank.size(), 8u);
  if (bank.size() < 8) return out;
  EXPECT_EQ(Int32At(bank, 0), kHeaderMagic);
  EXPECT_EQ(Int32At(bank, 4), kHeaderVersion);
  std::size_t pos = 8;
  for (int p = 0; p < presets; ++p) {
    EXPECT_LE(pos + 4, bank.size());
    if (pos + 4 > bank.size()) return out;
    const std::int32_t len = Int32At(bank, pos);
    pos += 4;
    EXPECT_GE(len, 0);
    EXPECT_LE(pos + static_cast<std::size_t>(len) + 1, bank.size());
    if (len < 0 || pos + len + 1 > bank.size()) return out;
    BankPreset preset;
    preset.name.assign(reinterpret_cast<const char*>(bank.data() + pos), len);
    pos += len;
    const std::uint8_t flag = bank[pos++];
    EXPECT_TRUE(flag == 0 || flag == 1);
    preset.holdsState = flag == 1;
    if (preset.holdsState) {
      EXPECT_LE(pos + blockLen, bank.size());
      if (pos + blockLen > bank.size()) return out;
      preset.block.assign(bank.begin() + pos, bank.begin() + pos + blockLen);
      pos += blockLen;
    }
    out.push_back(preset);
  }
  EXPECT_EQ(pos, bank.size()) << "bytes after the last preset";
  return out;
}

Bytes Header() {
  Bytes h(8);
  std::memcpy(h.data(), &kHeaderMagic, 4);
  std::memcpy(h.data() + 4, &kHeaderVersion, 4);
  return h;
}

// Parameters finite in 0..1, processing finite, both chunks still answered.
void ExpectConsistent(Instance& inst) {
  vst2::Effect* e = inst.Get();
  for (int i = 0; i < e->numParams; ++i) {
    const float v = e->getParameter(e, i);
    ASSERT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << i;
  }
  GuardedBuffers<float> in(2, 64), out(2, 64);
  in.FillPattern(2);
  e->processReplacing(e, in.Channels(), out.Channels(), 64);
  ASSERT_TRUE(out.GuardsIntact());
  ASSERT_FALSE(inst.Chunk(vst2::kChunkProgram).empty());
  ASSERT_FALSE(inst.Chunk(vst2::kChunkBank).empty());
}

// Moves every parameter away from its default, deterministically.
void Detune(vst2::Effect* e, int salt) {
  for (int i = 0; i < e->numParams; ++i)
    e->setParameter(e, i, static_cast<float>((i * 37 + salt * 11) % 101) / 100.0f);
}

class Vst2Chunks : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(mod.Loaded()) << mod.Error(); }
  Module mod{TestModulePath()};
};

} // namespace

TEST_F(Vst2Chunks, ProgramChunkIsTheHeaderThenTheState) {
  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  const Bytes program = a.Chunk(vst2::kChunkProgram);
  ASSERT_GT(program.size(), 8u);
  EXPECT_EQ(Int32At(program, 0), kHeaderMagic);
  EXPECT_EQ(Int32At(program, 4), kHeaderVersion);
  // The same state written twice gives the same bytes; the answer stays valid and unchanged
  // until the next request.
  void* first = nullptr;
  const vst2::IntPtr n = a.Dispatch(vst2::effGetChunk, vst2::kChunkProgram, 0, &first);
  ASSERT_EQ(static_cast<std::size_t>(n), program.size());
  a.Get()->setParameter(a.Get(), 0, 0.123f);
  EXPECT_EQ(std::memcmp(first, program.data(), program.size()), 0);
  // Bad requests.
  EXPECT_EQ(a.Dispatch(vst2::effGetChunk, vst2::kChunkProgram, 0, nullptr), 0);
  void* data = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(a.Dispatch(vst2::effGetChunk, 2, 0, &data), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(a.Dispatch(vst2::effGetChunk, -1, 0, &data), 0);
}

TEST_F(Vst2Chunks, BankChunkFramesEveryPreset) {
  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  Detune(a.Get(), 1);
  const Bytes program = a.Chunk(vst2::kChunkProgram);
  const Bytes bank = a.Chunk(vst2::kChunkBank);
  const std::size_t blockLen = program.size() - 8;
  const auto presets = ParseBank(bank, blockLen, a.Get()->numPrograms);
  ASSERT_EQ(presets.size(), static_cast<std::size_t>(a.Get()->numPrograms));
  // The current preset carries the current state.
  const int current = static_cast<int>(a.Dispatch(vst2::effGetProgram));
  ASSERT_TRUE(presets[current].holdsState);
  EXPECT_EQ(presets[current].block, Bytes(program.begin() + 8, program.end()));
  EXPECT_EQ(presets[current].name, a.Text(vst2::effGetProgramName));
}

TEST_F(Vst2Chunks, RoundTripIntoAFreshInstance) {
  for (vst2::Int32 kind : {vst2::kChunkProgram, vst2::kChunkBank}) {
    SCOPED_TRACE(kind);
    Instance a(mod.Entry()), b(mod.Entry());
    ASSERT_TRUE(a.Valid() && b.Valid());
    a.Start();
    b.Start();
    Detune(a.Get(), 3);
    const Bytes saved = a.Chunk(kind);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(b.SetChunk(kind, saved.data(), saved.size()), 1);
    // What was set is what is read back, in both instances, and the audio agrees.
    EXPECT_EQ(b.Chunk(kind), saved);
    EXPECT_EQ(b.Chunk(vst2::kChunkProgram), a.Chunk(vst2::kChunkProgram));
    for (int i = 0; i < a.Get()->numParams; ++i)
      EXPECT_EQ(a.Get()->getParameter(a.Get(), i), b.Get()->getParameter(b.Get(), i)) << i;
    GuardedBuffers<double> in(2, 300), outA(2, 300), outB(2, 300);
    in.FillPattern(8);
    a.Get()->processDoubleReplacing(a.Get(), in.Channels(), outA.Channels(), 300);
    b.Get()->processDoubleReplacing(b.Get(), in.Channels(), outB.Channels(), 300);
    EXPECT_EQ(outA.Snapshot(), outB.Snapshot());
  }
}

TEST_F(Vst2Chunks, ProgramChunkWithoutHeaderIsReadFromItsStart) {
  Instance a(mod.Entry()), b(mod.Entry());
  ASSERT_TRUE(a.Valid() && b.Valid());
  Detune(a.Get(), 5);
  const Bytes program = a.Chunk(vst2::kChunkProgram);
  const Bytes bare(program.begin() + 8, program.end());
  EXPECT_EQ(b.SetChunk(vst2::kChunkProgram, bare.data(), bare.size()), 1);
  EXPECT_EQ(b.Chunk(vst2::kChunkProgram), program);
  // A bank index with a header-less block goes to the state reader as well.
  Instance c(mod.Entry());
  ASSERT_TRUE(c.Valid());
  EXPECT_EQ(c.SetChunk(vst2::kChunkBank, bare.data(), bare.size()), 1);
  EXPECT_EQ(c.Chunk(vst2::kChunkProgram), program);
}

TEST_F(Vst2Chunks, RefusedChunksLeaveTheStateAlone) {
  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  Detune(a.Get(), 7);
  const Bytes before = a.Chunk(vst2::kChunkBank);
  const std::uint8_t byte = 0;
  EXPECT_EQ(a.SetChunk(vst2::kChunkProgram, nullptr, 100), 0);
  EXPECT_EQ(a.SetChunk(vst2::kChunkBank, nullptr, 0), 0);
  EXPECT_EQ(a.SetChunk(vst2::kChunkProgram, &byte, 0), 0);
  EXPECT_EQ(
      a.Dispatch(vst2::effSetChunk, vst2::kChunkProgram, -5, const_cast<std::uint8_t*>(&byte)), 0);
  EXPECT_EQ(a.SetChunk(7, before.data(), before.size()), 0);
  EXPECT_EQ(a.Chunk(vst2::kChunkBank), before);
}

// A chunk the reader refuses changes nothing: not the state, not the stored preset (a program
// change afterwards brings back what it held), not the preset's name.
TEST_F(Vst2Chunks, ChunksTheReaderRefusesChangeNothing) {
  Instance src(mod.Entry());
  ASSERT_TRUE(src.Valid());
  Detune(src.Get(), 3);
  const Bytes program = src.Chunk(vst2::kChunkProgram);
  Bytes bank = src.Chunk(vst2::kChunkBank);
  bank[12] = 'x'; // the preset's name "-" becomes "x"

  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  const Bytes stored = a.Chunk(vst2::kChunkProgram);
  Detune(a.Get(), 5); // the state now differs from the stored preset
  const Bytes state = a.Chunk(vst2::kChunkProgram);
  for (std::size_t cut : {1u, 8u, 60u}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(a.SetChunk(vst2::kChunkProgram, program.data(), program.size() - cut), 0);
    EXPECT_EQ(a.SetChunk(vst2::kChunkBank, bank.data(), bank.size() - cut), 0);
    EXPECT_EQ(a.Chunk(vst2::kChunkProgram), state);
    EXPECT_EQ(a.Text(vst2::effGetProgramName), "-");
  }
  a.Dispatch(vst2::effSetProgram, 0, 0);
  EXPECT_EQ(a.Chunk(vst2::kChunkProgram), stored);
}

TEST_F(Vst2Chunks, EveryTruncationAndGarbage) {
  Instance src(mod.Entry());
  ASSERT_TRUE(src.Valid());
  Detune(src.Get(), 9);
  const Bytes program = src.Chunk(vst2::kChunkProgram);
  const Bytes bank = src.Chunk(vst2::kChunkBank);

  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  // Every truncation of the program chunk, and a sampled set of the bank chunk's.
  for (std::size_t n = 1; n < program.size(); ++n) {
    a.SetChunk(vst2::kChunkProgram, program.data(), n);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent(a)) << "program cut at " << n;
    if (n % 97 == 0) {
      // A copy on the heap of exactly n bytes: a read past the end shows under the sanitizer.
      std::vector<std::uint8_t> exact(bank.begin(), bank.begin() + std::min(n, bank.size()));
      a.SetChunk(vst2::kChunkBank, exact.data(), exact.size());
      ASSERT_NO_FATAL_FAILURE(ExpectConsistent(a)) << "bank cut at " << n;
    }
  }
  // A short chunk is refused as a whole: the reader's failure reaches the host.
  EXPECT_EQ(a.SetChunk(vst2::kChunkProgram, program.data(), program.size() - 1), 0);
  EXPECT_EQ(a.SetChunk(vst2::kChunkBank, bank.data(), bank.size() - 1), 0);

  std::printf("garbage chunk seed: 0x%x\n", kSeed);
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::size_t sizes[] = {1, 3, 4, 7, 8, 9, 12, 64, program.size(), bank.size(), 1u << 20};
  for (std::size_t size : sizes) {
    for (bool withHeader : {false, true}) {
      Bytes junk(size);
      for (auto& b : junk)
        b = static_cast<std::uint8_t>(byte(rng));
      if (withHeader && size >= 8) {
        const Bytes h = Header();
        std::copy(h.begin(), h.end(), junk.begin());
      }
      for (vst2::Int32 kind : {vst2::kChunkProgram, vst2::kChunkBank}) {
        a.SetChunk(kind, junk.data(), junk.size());
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent(a)) << "garbage of " << size;
      }
    }
  }
  // Bank framing with hostile name lengths.
  for (std::int32_t len : {-1, -100000, 0x7fffffff, 1 << 20}) {
    Bytes hostile = Header();
    hostile.resize(12 + 8);
    std::memcpy(hostile.data() + 8, &len, 4);
    a.SetChunk(vst2::kChunkBank, hostile.data(), hostile.size());
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent(a)) << "name length " << len;
  }
  // A good chunk still restores everything afterwards.
  EXPECT_EQ(a.SetChunk(vst2::kChunkBank, bank.data(), bank.size()), 1);
  EXPECT_EQ(a.Chunk(vst2::kChunkProgram), program);
}

TEST_F(Vst2Chunks, Programs) {
  Instance a(mod.Entry());
  ASSERT_TRUE(a.Valid());
  a.Start();
  vst2::Effect* e = a.Get();
  ASSERT_GE(e->numPrograms, 1);
  // Names of every program fit 24 bytes; out-of-range programs answer 0 and an empty name.
  for (int p = -1; p <= e->numPrograms; ++p) {
    std::vector<char> buf(64, '\x7f');
    const vst2::IntPtr r = a.Dispatch(vst2::effGetProgramNameIndexed, p, 0, buf.data());
    const bool exists = p >= 0 && p < e->numPrograms;
    EXPECT_EQ(r, exists ? 1 : 0) << p;
    EXPECT_LT(strnlen(buf.data(), 24), 24u);
    for (std::size_t i = 24; i < buf.size(); ++i)
      EXPECT_EQ(buf[i], '\x7f');
  }
  EXPECT_EQ(a.Dispatch(vst2::effGetProgramNameIndexed, 0, 0, nullptr), 0);
  // Renaming: the host's text is read no further than 24 bytes, terminated or not.
  std::string longName(300, 'N');
  a.Dispatch(vst2::effSetProgramName, 0, 0, longName.data());
  const std::string name = a.Text(vst2::effGetProgramName);
  EXPECT_EQ(name, std::string(23, 'N'));
  a.Dispatch(vst2::effSetProgramName, 0, 0, const_cast<char*>("Mine"));
  EXPECT_EQ(a.Text(vst2::effGetProgramName), "Mine");
  a.Dispatch(vst2::effSetProgramName, 0, 0, nullptr);
  EXPECT_EQ(a.Text(vst2::effGetProgramName), "Mine");
  // Switching to an existing program restores its state; bad numbers change nothing.
  const Bytes before = a.Chunk(vst2::kChunkProgram);
  for (vst2::IntPtr p :
       {static_cast<vst2::IntPtr>(-1), static_cast<vst2::IntPtr>(e->numPrograms), kHugeIntPtr}) {
    a.Dispatch(vst2::effSetProgram, 0, p);
    EXPECT_EQ(a.Dispatch(vst2::effGetProgram), 0);
  }
  EXPECT_EQ(a.Chunk(vst2::kChunkProgram), before);
  a.Dispatch(vst2::effSetProgram, 0, 0);
  EXPECT_EQ(a.Dispatch(vst2::effGetProgram), 0);
  ExpectConsistent(a);
}
