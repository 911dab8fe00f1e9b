// IPlugVST3: the audio processor (bus arrangements, processing set-up and the audio call).
#include <bit>
#include <cmath>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/abi/IParameterChanges.h"

using namespace vst3;

namespace {

// Most channels taken from one host bus (a host that claims more is not believed).
constexpr int kMaxBusChannels = 64;
// Most host parameter queues looked at in one audio call.
constexpr int32 kMaxQueues = 65536;
// Most distinct parameter changes kept for one audio call (the last value of each counts).
constexpr int kMaxChanges = 256;

struct HostChange {
  ParamID id;
  double value;
};

} // namespace

tresult IPlugVST3::Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts) try {
  // One stereo bus each way, matched by channel count; anything else keeps stereo.
  if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
  if (std::popcount(inputs[0]) != 2 || std::popcount(outputs[0]) != 2) return kResultFalse;
  return kResultTrue;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Processor::getBusArrangement(BusDirection dir, int32 index,
                                                SpeakerArrangement* arr) try {
  if (!arr) return kInvalidArgument;
  if ((dir != kInput && dir != kOutput) || index != 0) return kInvalidArgument;
  *arr = SpeakerArr::kStereo;
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Processor::canProcessSampleSize(int32 symbolicSampleSize) try {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
} catch (...) {
  return kInternalError;
}

uint32 IPlugVST3::Processor::getLatencySamples() try {
  const int latency = mPlug.GetLatency();
  return latency > 0 ? static_cast<uint32>(latency) : 0;
} catch (...) {
  return 0;
}

uint32 IPlugVST3::Processor::getTailSamples() try { return kNoTail; } catch (...) {
  return 0;
}

tresult IPlugVST3::Processor::setupProcessing(ProcessSetup* setup) try {
  if (!setup) return kInvalidArgument;
  if (setup->symbolicSampleSize != kSample32 && setup->symbolicSampleSize != kSample64)
    return kResultFalse;
  if (!std::isfinite(setup->sampleRate) || setup->sampleRate <= 0.0) return kInvalidArgument;
  mPlug.SetSampleRate(setup->sampleRate);
  if (setup->maxSamplesPerBlock > 0) mPlug.SetBlockSize(setup->maxSamplesPerBlock);
  mPlug.Reset();
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Processor::setProcessing(TBool state) try {
  mPlug.mProcessing.store(state != 0);
  return kResultOk;
} catch (...) {
  return kInternalError;
}

namespace {

// Reads the last point of every queue of the host's changes for a known parameter into
// `pending` (at most kMaxChanges, one entry per parameter); returns the count. Calls only the
// host's queues; takes no lock. Audio thread.
int CollectHostChanges(IParameterChanges* changes, int nParams, HostChange* pending) {
  if (!changes) return 0;
  int nPending = 0;
  int32 nQueues = changes->getParameterCount();
  if (nQueues > kMaxQueues) nQueues = kMaxQueues;
  for (int32 q = 0; q < nQueues; ++q) {
    IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const ParamID id = queue->getParameterId();
    const bool known = id < static_cast<ParamID>(nParams) || id == IPlugVST3::kPresetParamId ||
                       id == IPlugVST3::kBypassParamId;
    if (!known) continue;
    const int32 points = queue->getPointCount();
    if (points <= 0) continue;
    int32 offset = 0;
    double value = 0.0;
    if (queue->getPoint(points - 1, &offset, &value) != kResultOk) continue;
    if (!std::isfinite(value)) continue;
    value = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
    int slot = 0;
    while (slot < nPending && pending[slot].id != id)
      ++slot;
    if (slot == nPending) {
      if (nPending == kMaxChanges) continue;
      ++nPending;
    }
    pending[slot] = HostChange{id, value};
  }
  return nPending;
}

} // namespace

void IPlugVST3::ApplyHostChange(ParamID id, double value) {
  if (id == kBypassParamId) {
    const bool on = value >= 0.5;
    mBypassed.store(on);
    mBypassShown.store(on ? 1.0 : 0.0);
  } else if (id == kPresetParamId) {
    const int idx = PresetIndexFromNormalized(value);
    if (RestorePreset(idx)) mPresetShown.store(NormalizedFromPresetIndex(idx));
  } else {
    SetParameterFromHost(static_cast<int>(id), value);
  }
}

tresult IPlugVST3::Processor::process(ProcessData* data) try {
  if (!data) return kInvalidArgument;
  // The host's parameter changes count even in a call without audio (a flush). They are read
  // before the plug-in lock is taken; the lock is then held for the rest of the call (taken
  // after any thread that already waits for it, as every audio call takes it).
  HostChange pending[kMaxChanges];
  const int nPending = CollectHostChanges(data->inputParameterChanges, mPlug.NParams(), pending);
  WDL_MutexLock lock(mPlug.mMutex, WDL_MutexLock::GivingWay{});
  for (int i = 0; i < nPending; ++i)
    mPlug.ApplyHostChange(pending[i].id, pending[i].value);

  const int nFrames = data->numSamples;
  if (nFrames <= 0) return kResultOk;
  if (data->symbolicSampleSize != kSample32 && data->symbolicSampleSize != kSample64)
    return kInvalidArgument;
  AudioBusBuffers* in = data->numInputs > 0 ? data->inputs : nullptr;
  AudioBusBuffers* out = data->numOutputs > 0 ? data->outputs : nullptr;
  if (!out) return kResultOk;
  const auto channels = [](const AudioBusBuffers* bus) {
    if (!bus || !bus->channelBuffers32 || bus->numChannels <= 0) return 0;
    return bus->numChannels < kMaxBusChannels ? static_cast<int>(bus->numChannels)
                                              : kMaxBusChannels;
  };
  const int nIn = channels(in);
  const int nOut = channels(out);
  if (nOut == 0) return kResultOk;
  out->silenceFlags = 0;

  const bool bypassed = mPlug.mBypassed.load();
  if (data->symbolicSampleSize == kSample32) {
    float** inputs = nIn > 0 ? in->channelBuffers32 : nullptr;
    if (bypassed)
      mPlug.PassThroughBuffers(inputs, nIn, out->channelBuffers32, nOut, nFrames);
    else
      mPlug.ProcessBuffers(inputs, nIn, out->channelBuffers32, nOut, nFrames);
  } else {
    double** inputs = nIn > 0 ? in->channelBuffers64 : nullptr;
    if (bypassed)
      mPlug.PassThroughBuffers(inputs, nIn, out->channelBuffers64, nOut, nFrames);
    else
      mPlug.ProcessBuffers(inputs, nIn, out->channelBuffers64, nOut, nFrames);
  }
  return kResultOk;
} catch (...) {
  return kInternalError;
}
