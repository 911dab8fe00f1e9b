// IAudioProcessor: bus arrangements, processing set-up and the audio call, with its records.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IParameterChanges;
class IEventList;
struct ProcessContext;

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
// A single bit of its own, not the left bit of kStereo, so mono and left-only are different
// arrangements. The number of set bits is the channel count.
inline constexpr SpeakerArrangement kMono = 1ull << 19;
inline constexpr SpeakerArrangement kStereo = 3; // left | right
} // namespace SpeakerArr

enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
inline constexpr uint32 kNoTail = 0;

// The three integers take 12 bytes; 4 bytes of padding then put the 8-byte sample rate at offset
// 16.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  // Upper limit for numSamples in later process calls, so buffers can be sized before audio
  // starts.
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};
// The host fills these records from its own build, so a shifted field would be misread silently.
// The checks turn that into a build error.
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4 &&
              offsetof(ProcessSetup, maxSamplesPerBlock) == 8 &&
              offsetof(ProcessSetup, sampleRate) == 16);

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags; // bit n: channel n is silent
  // symbolicSampleSize decides which member is valid; both are arrays of numChannels channel
  // pointers.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);

// Five integers end at byte 20 and padding leads to 24, where seven 8-byte pointers follow: 24 +
// 56 = 80. The asserted layout thus needs a 64-bit target.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  // May be 0 when the host only delivers parameter changes, so processing must not count on having
  // samples or buses.
  int32 numSamples;
  int32 numInputs;  // input buses in `inputs`
  int32 numOutputs; // output buses in `outputs`
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12 &&
              offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);

// Declaration order is the binary contract: the host calls by slot number, and the first three
// come from FUnknown. Inserting or reordering a method would send its calls to the wrong function.
class IAudioProcessor : public FUnknown {
public:
  virtual tresult VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                              SpeakerArrangement* outputs, int32 numOuts) = 0; // 3
  virtual tresult VST3_API getBusArrangement(BusDirection dir, int32 index,
                                             SpeakerArrangement* arr) = 0;     // slot 4
  virtual tresult VST3_API canProcessSampleSize(int32 symbolicSampleSize) = 0; // slot 5
  virtual uint32 VST3_API getLatencySamples() = 0;                             // slot 6
  virtual tresult VST3_API setupProcessing(ProcessSetup* setup) = 0;           // slot 7
  virtual tresult VST3_API setProcessing(TBool state) = 0;                     // slot 8
  // Called on the audio thread, so implementations should neither block nor allocate.
  virtual tresult VST3_API process(ProcessData* data) = 0;                     // slot 9
  virtual uint32 VST3_API getTailSamples() = 0;                                // slot 10

protected:
  ~IAudioProcessor() = default;
};
inline constexpr Uid kIAudioProcessorIid =
    Uid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

} // namespace vst3
