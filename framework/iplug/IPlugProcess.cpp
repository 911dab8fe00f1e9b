// Channel buffers of the plug-in base: conversion between host buffers and the double buffers
// of the audio callback, scratch buffers and the host-side bypass.
#include "framework/iplug/IPlugBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {
// Double result -> host sample. Floats below the smallest normal float become 0, so that no
// subnormal reaches a 32-bit host; values beyond the float range become infinities.
inline float ToHostSample(double v, float*) {
  double a = std::fabs(v);
  if (a < static_cast<double>(FLT_MIN)) return 0.0f;
  if (a > static_cast<double>(FLT_MAX))
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}
inline double ToHostSample(double v, double*) {
  return v;
}
} // namespace

void IPlugBase::AllocScratch(int frames) {
  frames = std::clamp(frames, kMinScratchFrames, kMaxScratchFrames);
  if (frames == mScratchFrames) return;
  int nChannels = mNInChannels + mNOutChannels;
  std::vector<double> scratch;
  std::vector<double*> inPtrs, outPtrs;
  try {
    scratch.assign(static_cast<size_t>(frames) * static_cast<size_t>(nChannels), 0.0);
    inPtrs.resize(static_cast<size_t>(mNInChannels));
    outPtrs.resize(static_cast<size_t>(mNOutChannels));
  } catch (const std::bad_alloc&) {
    return; // keep the buffers there are
  }
  for (int c = 0; c < mNInChannels; ++c)
    inPtrs[static_cast<size_t>(c)] = scratch.data() + static_cast<size_t>(c) * frames;
  for (int c = 0; c < mNOutChannels; ++c)
    outPtrs[static_cast<size_t>(c)] =
        scratch.data() + static_cast<size_t>(mNInChannels + c) * frames;
  {
    WDL_MutexLock lock(&mMutex);
    mScratch.swap(scratch);
    mInPtrs.swap(inPtrs);
    mOutPtrs.swap(outPtrs);
    mScratchFrames = frames;
  }
  // The old buffers are freed here, outside the lock.
}

void IPlugBase::SetSampleRate(double sampleRate) {
  if (!std::isfinite(sampleRate) || !(sampleRate > 0.0)) return;
  WDL_MutexLock lock(&mMutex);
  mSampleRate = sampleRate;
}

void IPlugBase::SetBlockSize(int blockSize) {
  if (blockSize < 1) return;
  mBlockSize = blockSize;
  AllocScratch(blockSize);
}

template <class T>
void IPlugBase::ProcessBuffersT(T** inputs, int nInputs, T** outputs, int nOutputs, int nFrames) {
  if (nFrames <= 0 || !outputs || nOutputs <= 0) return;
  // Gives way to a thread already waiting for the lock (a state load, an editor action), which
  // would otherwise wait for as long as the host runs blocks back to back.
  WDL_MutexLock lock(mMutex, WDL_MutexLock::GivingWay{});
  const int pieceMax = mScratchFrames;
  if (pieceMax <= 0) return;
  for (int done = 0; done < nFrames;) {
    const int n = std::min(nFrames - done, pieceMax);
    for (int c = 0; c < mNInChannels; ++c) {
      double* dst = mInPtrs[static_cast<size_t>(c)];
      const T* src = (inputs && c < nInputs) ? inputs[c] : nullptr;
      if (src)
        for (int t = 0; t < n; ++t)
          dst[t] = static_cast<double>(src[done + t]);
      else
        std::fill(dst, dst + n, 0.0);
    }
    for (int c = 0; c < mNOutChannels; ++c) {
      double* dst = mOutPtrs[static_cast<size_t>(c)];
      std::fill(dst, dst + n, 0.0);
    }
    ProcessDoubleReplacing(mInPtrs.data(), mOutPtrs.data(), n);
    for (int c = 0; c < nOutputs; ++c) {
      T* dst = outputs[c];
      if (!dst) continue;
      if (c < mNOutChannels) {
        const double* src = mOutPtrs[static_cast<size_t>(c)];
        for (int t = 0; t < n; ++t)
          dst[done + t] = ToHostSample(src[t], dst);
      } else {
        std::fill(dst + done, dst + done + n, T(0));
      }
    }
    done += n;
  }
}

void IPlugBase::ProcessBuffers(float** inputs, int nInputs, float** outputs, int nOutputs,
                               int nFrames) {
  ProcessBuffersT(inputs, nInputs, outputs, nOutputs, nFrames);
}

void IPlugBase::ProcessBuffers(double** inputs, int nInputs, double** outputs, int nOutputs,
                               int nFrames) {
  ProcessBuffersT(inputs, nInputs, outputs, nOutputs, nFrames);
}

template <class T>
void IPlugBase::PassThroughT(T** inputs, int nInputs, T** outputs, int nOutputs, int nFrames) {
  if (nFrames <= 0 || !outputs) return;
  for (int c = 0; c < nOutputs; ++c) {
    T* dst = outputs[c];
    if (!dst) continue;
    const T* src = (inputs && c < nInputs) ? inputs[c] : nullptr;
    if (!src)
      std::fill(dst, dst + nFrames, T(0));
    else if (src != dst)
      std::memmove(dst, src, sizeof(T) * static_cast<size_t>(nFrames));
  }
}

void IPlugBase::PassThroughBuffers(float** inputs, int nInputs, float** outputs, int nOutputs,
                                   int nFrames) {
  PassThroughT(inputs, nInputs, outputs, nOutputs, nFrames);
}

void IPlugBase::PassThroughBuffers(double** inputs, int nInputs, double** outputs, int nOutputs,
                                   int nFrames) {
  PassThroughT(inputs, nInputs, outputs, nOutputs, nFrames);
}
