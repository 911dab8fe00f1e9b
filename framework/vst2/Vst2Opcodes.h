#pragma once
// Opcode numbers of the VST 2 dispatcher (host -> plug-in) and of the host callback
// (plug-in -> host). Only the numbers this layer sends, answers or tests are declared; every value
// is written out as it is on the wire.

#include "framework/vst2/Vst2Effect.h"

namespace vst2 {

// Dispatcher opcodes (host -> plug-in).
enum EffectOpcode : Int32 {
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,     // value: program number
  effGetProgram = 3,     // returns the current program
  effSetProgramName = 4, // ptr: const char*, name of the current program
  effGetProgramName = 5, // ptr: char[kMaxProgNameLen]
  effGetParamLabel = 6,  // index: parameter; ptr: char[kMaxParamStrLen]
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effGetVu = 9,
  effSetSampleRate = 10, // opt: rate in Hz
  effSetBlockSize = 11,  // value: maximum frames per call
  effMainsChanged = 12,  // value: 0 suspend, 1 resume
  effEditGetRect = 13,   // ptr: Rect** that receives a plug-in-owned rectangle
  effEditOpen = 14,      // ptr: parent window; value: X display (may be 0)
  effEditClose = 15,
  effEditIdle = 19,
  effIdentify = 22,
  effGetChunk = 23, // index: 0 bank, 1 program; ptr: void** receives plug-in-owned bytes
  effSetChunk = 24, // index: 0 bank, 1 program; value: byte count; ptr: host bytes
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29, // index: program; ptr: char[kMaxProgNameLen]
  effGetInputProperties = 33,    // index: pin; ptr: PinProperties*
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effSetSpeakerArrangement = 42,     // value: input arrangement*, ptr: output arrangement*
  effSetBlockSizeAndSampleRate = 43, // value: block size; opt: sample rate
  effSetBypass = 44,
  effGetEffectName = 45, // ptr: char[kMaxEffectNameLen]
  effGetErrorText = 46,
  effGetVendorString = 47,  // ptr: char[kMaxVendorStrLen]
  effGetProductString = 48, // ptr: char[kMaxProductStrLen]
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,       // ptr: const char* feature; 1 yes, -1 no, 0 unknown
  effGetTailSize = 52, // 1 means "no tail"
  effIdle = 53,
  effGetParameterProperties = 56, // index: parameter; ptr: ParameterProperties*
  effKeysRequired = 57,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effBeginSetProgram = 67,
  effEndSetProgram = 68,
  effGetSpeakerArrangement = 69,
  effShellGetNextPlugin = 70,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetTotalSampleToProcess = 73,
  effSetPanLaw = 74,
  effBeginLoadBank = 75,       // ptr: PatchChunkInfo*
  effBeginLoadProgram = 76,    // ptr: PatchChunkInfo*
  effSetProcessPrecision = 77, // value: 0 float, 1 double
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

// Host-callback opcodes (plug-in -> host).
enum HostOpcode : Int32 {
  audioMasterAutomate = 0, // index: parameter; opt: normalised value
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterGetTime = 7,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15, // index: width; value: height
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43, // index: parameter
  audioMasterEndEdit = 44,   // index: parameter
};

// Arguments of effSetProcessPrecision.
enum ProcessPrecision : Int32 {
  kPrecision32 = 0,
  kPrecision64 = 1,
};

// Index argument of effGetChunk / effSetChunk.
enum ChunkKind : Int32 {
  kChunkBank = 0,
  kChunkProgram = 1,
};

} // namespace vst2
