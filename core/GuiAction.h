#pragma once
// The editor action numbers. Host parameter slots 0..28 carry the action number of their
// control; the numeric entry boxes use 29..32 as their parameter index and action number.
// Slots 23, 25 and 26 are reserved and have no action. Stored in hosts' projects as parameter
// ids: the values never change. The names stand in a scope of their own (action::Gain), so that
// no file that includes the plug-in finds them among its own.

namespace action {

enum EGuiAction : int {
  SweepSignalVolume = 0,
  BypassSignalVolume = 1,
  Sweep = 2,
  Gain = 3,
  Width = 4,
  Crossfeed = 5,
  OutputGain = 6,
  ModeSelect = 7,
  ChannelSelect = 8,
  CrossfeedOnOff = 9,
  FilterTypeSelect = 10,
  Help = 11,
  About = 12,
  Save = 13,
  Load = 14,
  PreviousFilter = 15,
  NextFilter = 16,
  SetFilterFrequency = 17,
  ResetCurrentFilter = 18,
  ResetAllFilters = 19,
  Undo = 20,
  Redo = 21,
  RestoreDefault = 22,
  AboutClose = 24,
  Import = 27,
  SweepOut = 28,
  FilterNumberEntry = 29,
  FrequencyEntry = 30,
  GainEntry = 31,
  QEntry = 32,
  FaderReleased = 103,
  ClipIndicatorClicked = 200,
};

} // namespace action

// Ids outside this range are ignored by the dispatcher.
inline constexpr int kFirstGuiAction = 0;
inline constexpr int kLastGuiAction = 200;
