#pragma once
// The whole state of one equalizer engine. The plug-in object inherits it, so every member is
// reached by its plain name (mFilterGain[i], ResponseNorm, ...). Not thread-safe by itself: every
// writer and the audio callback hold the plug-in lock.
// The last two bases are the fast design's own memory (the rate's trigonometry and the per-filter
// cache, about 550 KB together): an engine belongs on the heap or in static storage, not on a
// small stack.

#include "engine/Coefficients.h"
#include "engine/EngineSettings.h"
#include "engine/FilterBank.h"
#include "engine/ResponseCurve.h"
#include "engine/SweepGenerator.h"
#include "engine/fast/DesignCache.h"
#include "engine/fast/FastPlan.h"

// State of the audio callback that is neither a filter state nor the generator.
struct CallbackState {
  // Last output of the crossfeed low-pass; changes only in frames where the crossfeed runs.
  double mCrossfeedState = 0.0;
  // Highest block peak above 1.0 since the editor last cleared it; the callback only raises it.
  double mClipPeak = 0.0;
};

struct EqualizerEngine : FilterBank,
                         EngineSettings,
                         FilterCoefficients,
                         FilterStates,
                         ResponseCurve,
                         SweepGenerator,
                         CallbackState,
                         ResponseTrigTable,
                         DesignCache {};
