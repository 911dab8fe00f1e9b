// The actions change the plug-in only under the plug-in lock. At the moment an action is
// dispatched, another thread (standing in for the audio callback) takes the lock and holds it
// for a while: the action must leave the state alone until the lock is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "editor/IMyFaderControl.h"
#include "tests/actions/ActionsFixture.h"

TEST_F(ActionsTest, ActionsWaitForThePluginLock) {
  struct Case {
    const char* name;
    int action;
    std::function<void()> act;
    std::function<bool()> changed;
  } cases[] = {
      {"gain entry", action::GainEntry, [&] { Type(plug->mGainEntry, "6"); },
       [&] { return plug->mFilterGain[0] != 0.5; }},
      {"filter number entry", action::FilterNumberEntry,
       [&] { Type(plug->mFilterNumberEntry, "12"); }, [&] { return plug->mCurrentFilter != 0; }},
      {"channel group", action::ChannelSelect, [&] { ChannelButton(2); },
       [&] { return plug->mFilterChannel[0] != ChannelLR; }},
      {"gain fader", action::Gain, [&] { Press(300, 445); },
       [&] { return plug->mFilterGain[0] != 0.5; }},
      {"fader released", action::FaderReleased, [&] { Release(300, 445); },
       [&] { return plug->mUndoCursor != 0; }},
      {"next filter", action::NextFilter, [&] { Button(action::NextFilter); },
       [&] { return plug->mCurrentFilter != 0; }},
      {"reset all", action::ResetAllFilters, [&] { Button(action::ResetAllFilters); },
       [&] { return plug->mFilterGain[0] == 0.5; }},
      {"output gain", action::OutputGain, [&] { HostThenNudge(plug->mOutputGainFader, 0.5); },
       [&] { return plug->mOutputGain != 1.0; }},
      {"crossfeed reset", action::RestoreDefault, [&] { Button(action::RestoreDefault); },
       [&] { return plug->mCrossfeed == 0.5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.action == action::ResetAllFilters) GainFaderClick(100);
    if (c.action == action::RestoreDefault) Click(215 + 6, 570);
    if (c.action == action::FaderReleased) Press(300, 445);
    ASSERT_FALSE(c.changed());
    std::atomic<bool> grab{false}, held{false}, changedWhileHeld{false};
    std::thread holder([&] {
      while (!grab)
        std::this_thread::yield();
      WDL_MutexLock lock(plug->GetMutex());
      held = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      changedWhileHeld = c.changed();
    });
    editortest::gOnDispatch = [&](int id) {
      if (id != c.action || grab) return;
      grab = true;
      while (!held)
        std::this_thread::yield();
    };
    c.act();
    editortest::gOnDispatch = nullptr;
    if (!grab) grab = true; // the action was never dispatched: let the holder finish
    holder.join();
    EXPECT_FALSE(changedWhileHeld.load());
    EXPECT_TRUE(c.changed());
    Button(action::ResetAllFilters);
    HostThenNudge(plug->mOutputGainFader, 1.0);
  }
}
