#pragma once
// The VST 2 host wrapper: one plug-in instance behind one VST 2 effect record.
//
// Threads:
// - host thread: the dispatcher (open/close, names, programs, chunks, rate and block size,
//   mains); chunk and program opcodes take the plug-in lock;
// - audio thread: process, processReplacing, processDoubleReplacing (the plug-in lock is held
//   around the audio callback by IPlugBase::ProcessBuffers); setParameter/getParameter may come
//   from any thread, the audio thread included, and take the plug-in lock;
// - editor thread: the editor opcodes and Begin/Inform/EndInformHostOfParamChange.
// The host callback is never called while this wrapper holds the plug-in lock, and a null host
// callback is allowed (nothing is sent).
//
// The wrapper is split by role: IPlugVST.cpp (record, entry trampolines, host notifications),
// IPlugVSTDispatch.cpp (the opcode switch), IPlugVSTParams.cpp, IPlugVSTChunks.cpp,
// IPlugVSTProcess.cpp.

#include <atomic>
#include <vector>

#include "framework/iplug/ByteChunk.h"
#include "framework/iplug/IPlugBase.h"
#include "framework/vst2/Vst2Effect.h"
#include "framework/vst2/Vst2Records.h"

// Instance information of a VST 2 build: the host's callback (may be null).
struct IPlugInstanceInfo {
  vst2::HostCallback mVSTHostCallback = nullptr;
};

class IPlugVST : public IPlugBase {
public:
  // The arguments of IPlugBase (see there) after the instance information. The record is filled
  // from them: version major * 10000 + minor * 100 + revision (0x00010502 gives 10502), unique
  // id, channel, parameter and preset counts, latency, and the flags for replacing processing in
  // both precisions, program chunks (when plugDoesChunks) and synth (when plugIsInst).
  // Host thread (the creator's).
  IPlugVST(IPlugInstanceInfo instanceInfo, int nParams, const char* channelIOStr, int nPresets,
           const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
           int uniqueID, int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks,
           bool plugIsInst);
  ~IPlugVST() override;

  // The record handed to the host. Owned by this object; valid until effClose.
  vst2::Effect* GetEffect() { return &mEffect; }
  // The last steps of the entry function once the plug-in is constructed: EnsureDefaultPreset,
  // then the program count becomes at least 1. Returns the record. Host thread, inside the
  // entry function.
  vst2::Effect* PrepareForHost();

  // Editor-side parameter gestures, forwarded to the host as begin edit / automate / end edit.
  // Bad indices and non-finite values are not forwarded. Editor thread, without the lock held.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // VST 2 hosts offer no context menu to a plug-in: every press reaches the control. Returns
  // false. Editor thread.
  bool PopupHostContextMenuForParam(int paramIdx, int x, int y) override;
  // Keeps the surface (IPlugBase) and announces an editor of the surface's size. Host thread.
  void AttachGraphics(IEditorSurface* pGraphics) override;

  // The host's callback, or null. Any thread.
  vst2::HostCallback GetHostCallback() const { return mHostCallback; }
  // True between mains on and mains off. Any thread.
  bool IsResumed() const { return mResumed.load(); }
  // True while the host asked for 64-bit processing (effSetProcessPrecision). Any thread.
  bool HostWantsDoubles() const { return mDoublePrecision.load(); }

  IPlugVST(const IPlugVST&) = delete;
  IPlugVST& operator=(const IPlugVST&) = delete;

private:
  // Entry trampolines stored in the record. Each checks the record before it reaches the object
  // and lets no exception out.
  static vst2::IntPtr TRESSEL_VST2_CALL DispatcherEntry(vst2::Effect* effect, vst2::Int32 opcode,
                                                        vst2::Int32 index, vst2::IntPtr value,
                                                        void* ptr, float opt);
  static void TRESSEL_VST2_CALL ProcessEntry(vst2::Effect* effect, float** inputs, float** outputs,
                                             vst2::Int32 frames);
  // The replacing calls, 32-bit (float) and 64-bit (double) samples.
  template <class Sample>
  static void TRESSEL_VST2_CALL ProcessReplacingEntry(vst2::Effect* effect, Sample** inputs,
                                                      Sample** outputs, vst2::Int32 frames);
  static void TRESSEL_VST2_CALL SetParameterEntry(vst2::Effect* effect, vst2::Int32 index,
                                                  float value);
  static float TRESSEL_VST2_CALL GetParameterEntry(vst2::Effect* effect, vst2::Int32 index);
  // The object behind a record, or null when the record is not one of ours.
  static IPlugVST* FromEffect(vst2::Effect* effect);

  // Dispatcher (IPlugVSTDispatch.cpp). effClose deletes this object.
  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                        float opt);
  vst2::IntPtr CanDo(const char* feature) const;
  vst2::IntPtr GetPinProperties(bool input, int pin, vst2::PinProperties* props) const;
  void HostSetSampleRate(double rate);
  void HostSetBlockSize(vst2::IntPtr blockSize);

  // Programs and chunks (IPlugVSTChunks.cpp).
  vst2::IntPtr SetProgram(vst2::IntPtr program);
  vst2::IntPtr GetProgramName(int program, char* text);
  vst2::IntPtr SetProgramName(const char* text);
  vst2::IntPtr GetChunk(vst2::Int32 kind, void** data);
  vst2::IntPtr SetChunk(vst2::Int32 kind, vst2::IntPtr size, const void* data);

  // Parameters (IPlugVSTParams.cpp).
  void HostSetParameter(int index, float value);
  float HostGetParameter(int index);
  vst2::IntPtr GetParamText(vst2::Int32 opcode, int index, char* text);
  vst2::IntPtr GetParameterProperties(int index, vst2::ParameterProperties* props);

  // Processing (IPlugVSTProcess.cpp).
  void ProcessAccumulating(float** inputs, float** outputs, int frames);

  // Sends one call to the host, when there is a host callback. Never under the plug-in lock.
  vst2::IntPtr CallHost(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                        float opt);

  vst2::Effect mEffect{};
  vst2::HostCallback mHostCallback = nullptr;
  vst2::Rect mEditRect{};
  // Bytes of the last effGetChunk answer; kept unchanged until the next one or effClose.
  // Guarded by the plug-in lock.
  ByteChunk mChunkOut;
  // Scratch of the accumulating process (kMaxScratchFrames per output channel), sized at
  // construction.
  std::vector<float> mAccumulateScratch;
  std::atomic<bool> mResumed{false};
  std::atomic<bool> mDoublePrecision{false};
};
