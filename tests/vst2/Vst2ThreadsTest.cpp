// The VST 2 wrapper under ThreadSanitizer (this program and the framework it links are built
// with -fsanitize=thread, and any report fails it): a host that asks for the current program and
// its name on one thread while another thread restores bank and program chunks and a third runs
// the audio callback.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Records.h"
#include "tests/testplug/TestPlug.h"

// Every report ends the program with a failure code.
extern "C" const char* __tsan_default_options() {
  return "halt_on_error=1:exitcode=66:report_signal_unsafe=0";
}

namespace {

using Plug = testplug::TestPlug<IPlugVST>;

vst2::IntPtr NoHost(vst2::Effect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

TEST(Vst2Threads, ProgramQueriesWhileChunksAreRestored) {
  IPlugInstanceInfo info;
  info.mVSTHostCallback = &NoHost;
  Plug* plug = new Plug(info);
  vst2::Effect* e = plug->PrepareForHost();
  auto dispatch = [e](vst2::Int32 op, vst2::Int32 index = 0, vst2::IntPtr value = 0,
                      void* ptr = nullptr) {
    return e->dispatcher(e, op, index, value, ptr, 0.0f);
  };
  dispatch(vst2::effOpen);
  dispatch(vst2::effMainsChanged, 0, 1);
  auto chunk = [&](vst2::Int32 kind) {
    void* data = nullptr;
    const vst2::IntPtr size = dispatch(vst2::effGetChunk, kind, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  };
  const std::vector<uint8_t> bank = chunk(vst2::kChunkBank);
  const std::vector<uint8_t> program = chunk(vst2::kChunkProgram);
  ASSERT_FALSE(bank.empty());
  ASSERT_FALSE(program.empty());

  // The restores go on until the querying thread has made its share of queries among them, so
  // that on a busy machine the host thread cannot finish before the other has had a turn.
  std::atomic<bool> stop{false};
  std::atomic<int> queries{0};
  std::thread host([&] {
    for (int i = 0; i < 200 || queries.load() < 100; ++i) {
      const std::vector<uint8_t>& c = i % 2 ? program : bank;
      dispatch(vst2::effSetChunk, i % 2 ? vst2::kChunkProgram : vst2::kChunkBank,
               static_cast<vst2::IntPtr>(c.size()), const_cast<uint8_t*>(c.data()));
    }
    stop.store(true);
  });
  std::thread audio([&] {
    float l[32] = {}, r[32] = {}, ol[32], orr[32];
    float* in[2] = {l, r};
    float* out[2] = {ol, orr};
    while (!stop.load())
      e->processReplacing(e, in, out, 32);
  });
  while (!stop.load()) {
    char name[vst2::kMaxProgNameLen + 8] = {};
    EXPECT_EQ(dispatch(vst2::effGetProgram), 0);
    dispatch(vst2::effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "-");
    queries.fetch_add(1);
  }
  host.join();
  audio.join();
  dispatch(vst2::effMainsChanged, 0, 0);
  dispatch(vst2::effClose);
}

} // namespace
