// The accumulating process call of the VST 2 wrapper (the replacing calls go straight to
// IPlugBase::ProcessBuffers).

#include <cfloat>
#include <cmath>

#include "framework/iplug/IPlugConstants.h"
#include "framework/vst2/IPlugVST.h"

void IPlugVST::ProcessAccumulating(float** inputs, float** outputs, int frames) {
  const int nOut = NOutChannels();
  const int nIn = NInChannels();
  // The channel limits protect the two fixed pointer arrays below, which hold kMaxChannels entries
  // each.
  if (!outputs || frames <= 0 || nOut <= 0 || nOut > kMaxChannels || nIn > kMaxChannels) return;
  float* scratch[kMaxChannels];
  float* inPiece[kMaxChannels];
  for (int c = 0; c < nOut; ++c)
    scratch[c] = mAccumulateScratch.data() + static_cast<std::size_t>(c) * kMaxScratchFrames;

  // Long blocks are cut to the scratch size: 2.5 times kMaxScratchFrames runs as two full pieces
  // and a half one.
  for (int done = 0; done < frames;) {
    const int n = (frames - done) < kMaxScratchFrames ? (frames - done) : kMaxScratchFrames;
    for (int c = 0; c < nIn; ++c)
      inPiece[c] = (inputs && inputs[c]) ? inputs[c] + done : nullptr;
    // Rendered into scratch because the host's outputs already hold signal that must be added to,
    // not overwritten.
    ProcessBuffers(inputs ? inPiece : nullptr, inputs ? nIn : 0, scratch, nOut, n);
    for (int c = 0; c < nOut; ++c) {
      float* out = outputs[c];
      if (!out) continue;
      out += done;
      for (int i = 0; i < n; ++i) {
        float sum = out[i] + scratch[c][i];
        // Sums below the smallest normal float, such as 1e-39, become 0, since denormals can slow
        // later arithmetic badly.
        if (std::fabs(sum) < FLT_MIN) sum = 0.0f;
        out[i] = sum;
      }
    }
    done += n;
  }
}
