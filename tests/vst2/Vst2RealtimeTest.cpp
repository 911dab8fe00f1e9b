// Real-time hygiene of the VST 2 processing calls: after the first block, a process call on the
// audio thread allocates nothing, sleeps never, touches no file and takes exactly one lock.

#include <gtest/gtest.h>

#include <thread>

#include "framework/vst2/Vst2Opcodes.h"
#include "tests/support/RealtimeCounters.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;

TEST(Vst2Realtime, ProcessCallsAfterTheFirstBlock) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Start(48000.0, 512);
  vst2::Effect* e = inst.Get();

  // The counter itself must see what it is meant to see.
  rtcount::Arm();
  ::operator delete(::operator new(16)); // a direct call, which the compiler may not elide
  const rtcount::Counts probe = rtcount::Disarm();
  ASSERT_GE(probe.allocations, 1) << "allocation counting is not interposed";

  std::thread audio([&] {
    GuardedBuffers<float> in(2, 512), out(2, 512);
    GuardedBuffers<double> ind(2, 512), outd(2, 512);
    in.FillPattern(1);
    ind.FillPattern(1);
    // First blocks, uncounted.
    e->processReplacing(e, in.Channels(), out.Channels(), 512);
    e->processDoubleReplacing(e, ind.Channels(), outd.Channels(), 512);
    e->process(e, in.Channels(), out.Channels(), 512);
    struct Call {
      const char* name;
      int frames;
      int kind; // 0 replacing, 1 double replacing, 2 accumulating
    };
    const Call calls[] = {{"replacing 512", 512, 0}, {"replacing 1", 1, 0},
                          {"replacing 64", 64, 0},   {"double 512", 512, 1},
                          {"double 7", 7, 1},        {"accumulating 512", 512, 2}};
    for (const Call& c : calls) {
      rtcount::Arm();
      if (c.kind == 0) {
        e->processReplacing(e, in.Channels(), out.Channels(), c.frames);
      } else if (c.kind == 1) {
        e->processDoubleReplacing(e, ind.Channels(), outd.Channels(), c.frames);
      } else {
        e->process(e, in.Channels(), out.Channels(), c.frames);
      }
      const rtcount::Counts n = rtcount::Disarm();
      EXPECT_EQ(n.allocations, 0) << c.name;
      EXPECT_EQ(n.sleeps, 0) << c.name;
      EXPECT_EQ(n.fileCalls, 0) << c.name;
      EXPECT_EQ(n.locks, 1) << c.name;
    }
    // Host automation on the audio thread: no allocation, no sleep, no file.
    rtcount::Arm();
    e->setParameter(e, 0, 0.5f);
    e->getParameter(e, 0);
    const rtcount::Counts p = rtcount::Disarm();
    EXPECT_EQ(p.allocations, 0);
    EXPECT_EQ(p.sleeps, 0);
    EXPECT_EQ(p.fileCalls, 0);
  });
  audio.join();
  if (!rtcount::CountsMalloc()) std::printf("malloc not counted in this build (operator new is)\n");
}
