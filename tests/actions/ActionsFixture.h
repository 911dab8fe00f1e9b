// The plug-in with its editor and a recording VST3 host (tests/support/Vst3Fixture.h), plus
// what a listener does on the editor: press the buttons, pick radio buttons, drag and release
// the faders, type into the entry boxes, and what the audio thread does to the clip lamp. The
// observations read the plug-in's state, its controls and the host log.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "editor/AlgDisplayN.h"
#include "tests/support/Vst3Fixture.h"

namespace actionstest {

// Settings of one filter, as the undo ring snapshots them.
struct FilterSettings {
  double freq, gain, width;
  int32_t channel, type;
  bool operator==(const FilterSettings&) const = default;
};

} // namespace actionstest

class ActionsTest : public Vst3EditorTest {
protected:
  using FilterSettings = actionstest::FilterSettings;

  // A left click in the middle of the hot spot that sends this action (buttons of the editor).
  void Button(int action);
  // A left click on a radio button: the channel group (LR, L, R) or the type group (PK, LS, HS),
  // index 0..2.
  void ChannelButton(int index);
  void TypeButton(int index);
  // Press on the gain (or width) fader's track at x and release there.
  void GainFaderClick(int x);
  void WidthFaderClick(int x);
  // The value a press at x puts on the gain or width fader.
  static double FaderValueAt(int x) { return (x - 51.0) / 298.0; }
  // Whole notches of the mouse wheel over a fader.
  void Wheel(IControl* c, int notches);
  // The host moves parameter idx to v; then a wheel event of no notch on the fader hands the
  // value to the plug-in as the listener's edit (the fader informs the host and dispatches).
  void HostThenNudge(IControl* fader, double v);
  // Opens the box's text entry, commits text and lets the next tick hand it to the box.
  void Type(AlgDisplayN* box, const char* text);

  FilterSettings Filter(int i) const;
  FilterSettings Current() const { return Filter(plug->mCurrentFilter); }
  bool LampShown() const;
  // Marks that a coefficient design or a crossfeed update has not happened yet, and gives the
  // preset-name line a text; the checks below then tell whether they happened since.
  void Mark();
  bool Designed() const;
  bool CrossfeedUpdated() const;
  bool PresetNameCleared() const;
  // The parameters the host was told new values of (perform records) in a log, except own.
  static std::set<int> Told(const std::vector<std::string>& log, int own = -1);
};
