#pragma once
// The 34 host parameter slots: the one table the constructor, the tests and anything else that
// needs a slot's name, initial value or step read. Every initialised slot is a continuous
// parameter 0..1 with shape 1, an empty label and an empty group; the step only sets the
// number of decimals shown to the host (0.0001: 4, 0.001: 3, 0.5: 1, 1: 0).

#include <array>

#include "core/IPlugEffect.h"

namespace tressel {

struct ParamSlot {
  int index;
  // Null: the slot keeps the framework's fresh values (no type, empty name, 0, step 1).
  const char* name;
  // Reads the initial value from the plug-in's defaults (null for slots not initialised).
  double (*initial)(const IPlugEffect& p);
  double step;
};

namespace param_init {
constexpr double Zero(const IPlugEffect&) {
  return 0.0;
}
} // namespace param_init

// Reserved slots 23, 25 and 26 carry no control and no action; they are initialised like the
// button slots under neutral names.
inline constexpr std::array<ParamSlot, kNumParams> kParamTable = {{
    {0, "Sweep signal volume", [](const IPlugEffect& p) { return p.mSweepVolume; }, 0.0001},
    {1, "Bypass signal volume", [](const IPlugEffect& p) { return p.mBypassVolume; }, 0.0001},
    {2, "Sweep", [](const IPlugEffect& p) { return p.mSweepPosition; }, 0.0001},
    {3, "Gain", [](const IPlugEffect& p) { return p.mFilterGain[p.mCurrentFilter]; }, 0.0001},
    {4, "Width", [](const IPlugEffect& p) { return p.mFilterWidth[p.mCurrentFilter]; }, 0.0001},
    {5, "Crossfeed", [](const IPlugEffect& p) { return p.mCrossfeed; }, 0.0001},
    {6, "Tressel Gain", [](const IPlugEffect& p) { return p.mOutputGainNorm; }, 0.001},
    {7, "Sweep/EQ/Bypass", [](const IPlugEffect& p) { return p.mMode; }, 0.5},
    {8, "LR/L/R", [](const IPlugEffect& p) { return p.mChannelSelect; }, 0.5},
    {9, "ON/OFF", [](const IPlugEffect& p) { return p.mCrossfeedOn; }, 1.0},
    {10, "Filter type", [](const IPlugEffect& p) { return p.mFilterTypeSelect; }, 0.5},
    {11, "Help", param_init::Zero, 1.0},
    {12, "About", param_init::Zero, 1.0},
    {13, "Save", param_init::Zero, 1.0},
    {14, "Load", param_init::Zero, 1.0},
    {15, "<", param_init::Zero, 1.0},
    {16, ">", param_init::Zero, 1.0},
    {17, "Set filter frequency", param_init::Zero, 1.0},
    {18, "Reset current filter", param_init::Zero, 1.0},
    {19, "Reset all filters", param_init::Zero, 1.0},
    {20, "Undo", param_init::Zero, 1.0},
    {21, "Redo", param_init::Zero, 1.0},
    {22, "Restore default", param_init::Zero, 1.0},
    {23, "Reserved 23", param_init::Zero, 1.0},
    {24, "Button", param_init::Zero, 1.0},
    {25, "Reserved 25", param_init::Zero, 1.0},
    {26, "Reserved 26", param_init::Zero, 1.0},
    {27, "Import", param_init::Zero, 1.0},
    {28, "Button", param_init::Zero, 1.0},
    {29, nullptr, nullptr, 1.0},
    {30, nullptr, nullptr, 1.0},
    {31, nullptr, nullptr, 1.0},
    {32, nullptr, nullptr, 1.0},
    {33, nullptr, nullptr, 1.0},
}};

// The order in which the constructor initialises the named slots.
inline constexpr std::array<int, 29> kParamInitOrder = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                        10, 11, 12, 27, 13, 14, 15, 16, 17, 18,
                                                        19, 20, 21, 22, 23, 24, 25, 26, 28};

constexpr bool ParamTableIsInIndexOrder() {
  for (int i = 0; i < kNumParams; ++i)
    if (kParamTable[i].index != i) return false;
  return true;
}
static_assert(ParamTableIsInIndexOrder(), "every slot sits at its own index");

} // namespace tressel
