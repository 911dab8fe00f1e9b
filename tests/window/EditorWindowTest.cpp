// The modules' editors in real windows on an X server of the test's own: the VST3 view in a
// host frame with its run loop, the VST 2 editor opcodes; what the windows show, read back
// from the server.
#include "tests/window/WindowTestSupport.h"

#include <atomic>
#include <poll.h>
#include <thread>

using namespace std::chrono_literals;
using namespace vst3;
using namespace windowtest;

namespace {

class Vst3WindowTest : public WindowTest {};
class Vst2WindowTest : public WindowTest {};

TEST_F(Vst3WindowTest, ViewAnswersItsPlatformTypeAndFixedSize) {
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  EXPECT_EQ(e.view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
  for (const char* other : {"HWND", "NSView", "X11EmbedWindowI", "x11embedwindowid", ""})
    EXPECT_EQ(e.view->isPlatformTypeSupported(other), kResultFalse) << other;
  EXPECT_EQ(e.view->isPlatformTypeSupported(nullptr), kResultFalse);
  ViewRect r{1, 2, 3, 4};
  ASSERT_EQ(e.view->getSize(&r), kResultTrue);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, kWidth);
  EXPECT_EQ(r.bottom, kHeight);
  EXPECT_EQ(e.view->canResize(), kResultFalse);
  ViewRect bigger{0, 0, 1000, 800};
  EXPECT_EQ(e.view->checkSizeConstraint(&bigger), kResultTrue);
  EXPECT_EQ(bigger.right, kWidth);
  EXPECT_EQ(bigger.bottom, kHeight);
  EXPECT_EQ(e.view->onSize(&bigger), kResultTrue);
  ASSERT_EQ(e.view->getSize(&r), kResultTrue);
  EXPECT_EQ(r.right, kWidth);
  EXPECT_EQ(e.view->getSize(nullptr), kInvalidArgument);
  // Other names offer no view; a host that asks without one gets the editor.
  EXPECT_EQ(e.inst.controller->createView("parameters"), nullptr);
  IPlugView* unnamed = e.inst.controller->createView(nullptr);
  ASSERT_NE(unnamed, nullptr);
  // Views made and released without ever being attached leave nothing behind.
  EXPECT_EQ(unnamed->release(), 0u);
}

TEST_F(Vst3WindowTest, AttachedViewShowsTheEditorInAChildWindowServedByTheRunLoop) {
  ReferenceEditor reference;
  const x11test::Image want = reference.Pixels();
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  ASSERT_TRUE(e.Attach(parent));
  host->Sync();

  const Window w = EditorWindowIn(parent);
  ASSERT_NE(w, 0u);
  int width = 0, height = 0;
  ASSERT_TRUE(host->Size(w, &width, &height));
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_TRUE(host->IsMapped(w));
  // XEmbed information: version 1, not asking the embedder to map it.
  EXPECT_EQ(host->Property(w, "_XEMBED_INFO"), (std::vector<long>{1, 0}));
  // The run loop carries the window's connection and the 40 ms redraw timer.
  ASSERT_EQ(e.frame.handlers.size(), 1u);
  EXPECT_GE(e.frame.handlers[0].fd, 0);
  ASSERT_EQ(e.frame.timers.size(), 1u);
  EXPECT_EQ(e.frame.timers[0].ms, 40u);

  // The window shows the whole editor from the first pixel on.
  EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
  // What another client painted over it is shown anew when the server exposes it.
  host->Scribble(w, 100, 120, 300, 200, 0xFF00FF);
  EXPECT_GT(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
  // The exposure arrives on the window's connection: the descriptor's callback alone shows the
  // editor again.
  pollfd readable{e.frame.handlers[0].fd, POLLIN, 0};
  ASSERT_EQ(poll(&readable, 1, 1000), 1);
  e.frame.handlers[0].handler->onFDIsSet(readable.fd);
  EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
  // And so does the timer, without the descriptor.
  host->Scribble(w, 0, 0, 50, 50, 0x00FFFF);
  ASSERT_EQ(poll(&readable, 1, 1000), 1);
  e.frame.timers[0].handler->onTimer();
  EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);

  e.view->removed();
  host->Sync();
  EXPECT_TRUE(host->Children(parent).empty());
  EXPECT_TRUE(e.frame.handlers.empty());
  EXPECT_TRUE(e.frame.timers.empty());
  e.view->setFrame(nullptr);
  EXPECT_EQ(e.frame.Refs(), 0);
  EXPECT_EQ(e.frame.RunLoopRefs(), 0);
}

TEST_F(Vst3WindowTest, RemovedBeforeOrAfterTheFrameGoesLeavesNothingBehind) {
  for (bool removedFirst : {true, false}) {
    SCOPED_TRACE(removedFirst ? "removed, then setFrame(null)" : "setFrame(null), then removed");
    const Window parent = host->MakeParent(kWidth, kHeight);
    Vst3Editor e;
    ASSERT_TRUE(e.Create(*m3));
    ASSERT_TRUE(e.Attach(parent));
    e.frame.Run(100ms);
    if (removedFirst) {
      EXPECT_EQ(e.view->removed(), kResultTrue);
      EXPECT_EQ(e.view->setFrame(nullptr), kResultTrue);
    } else {
      EXPECT_EQ(e.view->setFrame(nullptr), kResultTrue);
      EXPECT_EQ(e.view->removed(), kResultTrue);
    }
    host->Sync();
    EXPECT_TRUE(host->Children(parent).empty());
    EXPECT_TRUE(e.frame.handlers.empty());
    EXPECT_TRUE(e.frame.timers.empty());
    EXPECT_EQ(e.frame.Refs(), 0);
    EXPECT_EQ(e.frame.RunLoopRefs(), 0);
    EXPECT_EQ(e.view->release(), 0u);
    e.view = nullptr;
    host->Destroy(parent);
  }
}

TEST_F(Vst3WindowTest, AttachRefusesWhatItCannotEmbedIn) {
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  ASSERT_EQ(e.view->setFrame(&e.frame), kResultTrue);
  EXPECT_EQ(e.view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(e.view->attached(reinterpret_cast<void*>(parent), "HWND"), kResultFalse);
  // A window id that names no window on the server.
  EXPECT_EQ(
      e.view->attached(reinterpret_cast<void*>(parent + 0x1000), kPlatformTypeX11EmbedWindowID),
      kResultFalse);
  EXPECT_TRUE(e.frame.handlers.empty());
  // The view still attaches where it can; once only.
  EXPECT_EQ(e.view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID),
            kResultTrue);
  EXPECT_EQ(e.view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID),
            kResultFalse);
  host->Sync();
  EXPECT_EQ(host->Children(parent).size(), 1u);
}

TEST_F(Vst3WindowTest, HostThatDestroysTheParentFirstCanStillRemoveTheView) {
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  ASSERT_TRUE(e.Attach(parent));
  host->Destroy(parent);
  e.frame.Run(100ms);
  EXPECT_EQ(e.view->removed(), kResultTrue);
}

TEST_F(Vst2WindowTest, EditorOpensInTheHostsWindowAndClosesAgain) {
  ReferenceEditor reference;
  const x11test::Image want = reference.Pixels();
  Vst2Editor e(*m2);
  ASSERT_TRUE(e.inst.Valid());
  EXPECT_NE(e.inst.Get()->flags & vst2::kFlagHasEditor, 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    vst2::Rect* rect = nullptr;
    ASSERT_EQ(e.inst.Dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, kHeight);
    EXPECT_EQ(rect->right, kWidth);
    const Window parent = host->MakeParent(kWidth, kHeight);
    ASSERT_TRUE(e.Open(parent));
    e.Idle(3);
    host->Sync();
    const Window w = EditorWindowIn(parent);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(host->IsMapped(w));
    EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
    // A second open while one is open is refused.
    EXPECT_EQ(e.inst.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 0);
    host->Scribble(w, 0, 0, kWidth, 50, 0x00FF00);
    e.Idle(2);
    EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
    e.Close();
    host->Sync();
    EXPECT_TRUE(host->Children(parent).empty());
    host->Destroy(parent);
  }
  // Idle and close without a window are harmless.
  EXPECT_EQ(e.inst.Dispatch(vst2::effEditIdle), 0);
  EXPECT_EQ(e.inst.Dispatch(vst2::effEditClose), 0);
  EXPECT_EQ(e.inst.Dispatch(vst2::effEditOpen, 0, 0, nullptr), 0);
}

TEST_F(Vst2WindowTest, EditorWithoutSharedMemoryShowsTheSame) {
  // A server without the shared-memory extension: the pixels travel through the connection.
  host.reset();
  server.reset();
  server = std::make_unique<x11test::XServer>(std::vector<std::string>{"-extension", "MIT-SHM"});
  ASSERT_TRUE(server->Ok()) << server->Error();
  host = std::make_unique<x11test::HostDisplay>();
  ASSERT_TRUE(host->Ok());
  ReferenceEditor reference;
  const x11test::Image want = reference.Pixels();
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst2Editor e(*m2);
  ASSERT_TRUE(e.Open(parent));
  e.Idle(2);
  host->Sync();
  const Window w = EditorWindowIn(parent);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
  e.Close();
}

// Several instances of both modules in one process, each with its editor open, then the
// editors opened and closed again and again while another thread plays audio through them.
TEST_F(WindowTest, SeveralEditorsOpenAndCloseWhileAudioRuns) {
  ReferenceEditor reference;
  const x11test::Image want = reference.Pixels();

  std::vector<std::unique_ptr<Vst3Editor>> e3;
  std::vector<std::unique_ptr<Vst2Editor>> e2;
  std::vector<Window> parents;
  for (int i = 0; i < 2; ++i) {
    e3.push_back(std::make_unique<Vst3Editor>());
    ASSERT_TRUE(e3.back()->Create(*m3));
    parents.push_back(host->MakeParent(kWidth, kHeight, 740 * i, 0));
    ASSERT_TRUE(e3.back()->Attach(parents.back()));
    e2.push_back(std::make_unique<Vst2Editor>(*m2));
    parents.push_back(host->MakeParent(kWidth, kHeight, 740 * i, 620));
    ASSERT_TRUE(e2.back()->Open(parents.back()));
  }
  for (auto& e : e3)
    e->frame.Run(50ms);
  for (auto& e : e2)
    e->Idle(2);
  host->Sync();
  for (Window p : parents) {
    const Window w = EditorWindowIn(p);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(host->Capture(w).CountDifferent(want, 0, 0, kWidth, kHeight), 0);
  }

  // Audio on the second VST 2 instance while its editor opens and closes.
  std::atomic<bool> stop{false};
  vst2::Effect* fx = e2[1]->inst.Get();
  std::thread audio([&] {
    std::vector<float> l(256, 0.25f), r(256, -0.25f), ol(256), orr(256);
    float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    while (!stop.load())
      fx->processReplacing(fx, in, out, 256);
  });
  for (int round = 0; round < 8; ++round) {
    e2[1]->Close();
    ASSERT_TRUE(
        e2[1]->inst.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(parents[3])) == 1);
    e2[1]->Idle(2);
  }
  stop = true;
  audio.join();
  host->Sync();
  EXPECT_EQ(host->Capture(EditorWindowIn(parents[3])).CountDifferent(want, 0, 0, kWidth, kHeight),
            0);
  for (auto& e : e2)
    e->Close();
  for (auto& e : e3)
    e->Close();
  host->Sync();
  for (Window p : parents)
    EXPECT_TRUE(host->Children(p).empty());
}

} // namespace
