#pragma once
// The filter bank: the normalised settings of the 99 filters, as the editor, presets and host
// state write them. Written on the editor or host thread under the plug-in lock; read by the
// design and the audio callback under the same lock.

#include "engine/Codes.h"

#include <cstdint>

struct FilterBank {
  // Number of filters; every loop over the filters runs 0 .. mFilterCount - 1. Always 99.
  int32_t mFilterCount = kMaxFilters;
  // Normalised frequency 0..1: 20 * 10^(3 n) Hz (20 Hz .. 20 kHz).
  double mFilterFreq[kMaxFilters];
  // Normalised gain 0..1: 40 * (n - 0.5) dB; exactly 0.5 marks an inactive filter.
  double mFilterGain[kMaxFilters];
  // Normalised width 0..1: Q = 200^n * 0.1 (0.1 .. 20).
  double mFilterWidth[kMaxFilters];
  // EChannel code of each filter.
  int32_t mFilterChannel[kMaxFilters];
  // EFilterType code of each filter.
  int32_t mFilterType[kMaxFilters];
  // Filter the editor shows and the sweep follows; always 0..98.
  int32_t mCurrentFilter = 0;
  // Width a reset gives a filter; never changed.
  double mDefaultWidth = 0.85;

  // Fresh state: every filter inactive at 632 Hz, default width, both channels, peaking.
  FilterBank() {
    for (int i = 0; i < kMaxFilters; ++i) {
      mFilterFreq[i] = 0.5;
      mFilterGain[i] = 0.5;
      mFilterWidth[i] = mDefaultWidth;
      mFilterChannel[i] = ChannelLR;
      mFilterType[i] = FilterPK;
    }
  }
};
