// The plug-in base: identity, host parameters, presets, state chunks, channel buffers, the
// plug-in lock and the editor surface. Host wrappers (VST3, VST2) derive from it; the plug-in
// derives from a wrapper and overrides the virtual operations it needs.
//
// Threads and the plug-in lock (mMutex, recursive):
// - audio thread: ProcessBuffers takes the lock around ProcessDoubleReplacing, giving way first
//   to the threads already waiting for it (WDL_Mutex::EnterGivingWay), so that none of them waits
//   longer than one block when the host runs blocks back to back;
// - host thread: state, presets, sample rate / block size; the entries that touch shared state
//   take the lock themselves;
// - editor thread: SetParameterFromGUI, Begin/EndInformHostOfParamChange.
// The host hooks (InformHostOf...) are called without the lock held by this base, so that a
// host that waits for its audio thread cannot deadlock against it.
#pragma once

#include "framework/iplug/ByteChunk.h"
#include "framework/iplug/IEditorSurface.h"
#include "framework/iplug/IParam.h"
#include "framework/iplug/IPlugConstants.h"
#include "framework/iplug/IPlugPreset.h"
#include "framework/iplug/IPlugStructs.h"
#include "framework/wdl/WDL_Mutex.h"
#include "framework/wdl/WDL_PtrList.h"

#include <atomic>
#include <vector>

class IPlugBase {
public:
  // nParams fresh parameter slots (IParam) and nPresets empty preset slots are created.
  // channelIOStr lists the channel configurations, "in-out" pairs separated by spaces
  // ("1-1 2-2"); the base provides as many input and output channels as the largest pair asks
  // for (at most kMaxChannels). Names are copied into kIdentityNameSize-byte fields (cut when
  // longer; null means empty). vendorVersion is 0xMMMMmmrr (major, minor, revision); uniqueID
  // and mfrID are four-character codes, first character in the most significant byte.
  // Host thread (the creator's).
  IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
            const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
            int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst,
            EAPI plugAPI);

  // Virtual operations, in the order of their slots. ---------------------------------------

  // Deletes the editor surface first (which deletes its controls), then parameters and presets.
  virtual ~IPlugBase();
  // Sample-rate / block-size hook; the wrappers call it after SetSampleRate / SetBlockSize.
  // Default: nothing. Host thread.
  virtual void Reset() {}
  // Called after a parameter's value changed (editor, host or state). Default: nothing.
  // Any thread.
  virtual void OnParamChange(int /*paramIdx*/) {}
  // The audio callback: NInChannels() input and NOutChannels() output buffers of nFrames
  // doubles; inputs may be written, an output may be the same channel's input. Called by
  // ProcessBuffers with the lock held. Default: copies inputs to outputs (missing: zeros).
  virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
  // Appends the plug-in's state to pChunk; false when the buffer could not grow.
  // Default: SerializeParams. Takes the lock.
  virtual bool SerializeState(ByteChunk* pChunk);
  // Reads the state at startPos; returns the position after it, or -1 (then nothing changed).
  // Default: UnserializeParams, when CheckState accepts the block. Takes the lock.
  virtual int UnserializeState(ByteChunk* pChunk, int startPos);
  // Called after a preset was restored. Default: nothing. Host thread.
  virtual void PresetsChangedByHost() {}
  // The position UnserializeState would return for the state at startPos (-1: it would refuse
  // it), found without changing anything; lets a bank be checked whole before any of it is
  // taken. Default: a parameter block (NParams() doubles) fits. Any thread; reads the chunk only.
  virtual int CheckState(const ByteChunk* pChunk, int startPos) const;

  // Hooks towards the host, implemented by the wrappers (the base does nothing). ----------

  // An edit of a parameter from the editor begins. Editor thread.
  virtual void BeginInformHostOfParamChange(int /*paramIdx*/) {}
  // The editor has changed a parameter to normalizedValue (0..1). Editor thread.
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
  // The edit of a parameter from the editor ends. Editor thread.
  virtual void EndInformHostOfParamChange(int /*paramIdx*/) {}
  // Opens the host's context menu for a parameter at editor position x, y; true when the press
  // belongs to the host (then it goes no further). Base: false. Editor thread.
  virtual bool PopupHostContextMenuForParam(int /*paramIdx*/, int /*x*/, int /*y*/) {
    return false;
  }

  // Editor surface. ------------------------------------------------------------------------

  // Takes ownership of pGraphics (an IGraphics; null: nothing). Under the lock, pushes every
  // parameter's normalised value into the controls bound to it (their first value, hence their
  // default), then keeps the surface; a surface attached before is deleted. Host/editor thread.
  virtual void AttachGraphics(IEditorSurface* pGraphics);
  // The editor surface, or null. Not owned by the caller.
  IGraphics* GetGUI() const { return mGraphics ? mGraphics->Graphics() : nullptr; }
  // Pushes every parameter's normalised value into its controls, under the lock. Any thread.
  void RedrawParamControls();
  // A control changed parameter paramIdx to normalizedValue: stores it (clamped) under the
  // lock, informs the host, then OnParamChange. Bad index or NaN: nothing. Editor thread.
  void SetParameterFromGUI(int paramIdx, double normalizedValue);
  // The host changed parameter paramIdx to normalizedValue: stores it (clamped) under the lock,
  // runs OnParamChange and moves the bound controls. Bad index or NaN: nothing. Does not call
  // the host. Audio or host thread.
  void SetParameterFromHost(int paramIdx, double normalizedValue);

  // Parameters. ----------------------------------------------------------------------------

  int NParams() const { return static_cast<int>(mParams.size()); }
  // The parameter at idx, or null when idx is out of range. Guarded by the lock.
  IParam* GetParam(int idx) const;
  // Appends every parameter's value as a double, in index order, under the lock; false when
  // the buffer could not grow (appending stops there).
  bool SerializeParams(ByteChunk* pChunk);
  // Under the lock, reads one double per parameter in index order from startPos while the
  // position is not negative, each clamped into its range (NaN leaves the value); a parameter
  // whose double does not fit is set to 0 and reading stops with -1. Then OnParamChange for
  // every parameter. Returns the position after the last double, or -1.
  int UnserializeParams(ByteChunk* pChunk, int startPos);

  // Presets. -------------------------------------------------------------------------------

  int NPresets() const { return mPresets.GetSize(); }
  // Any thread: the index is written under the lock and read without it.
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx.load(std::memory_order_relaxed); }
  // The preset's name, or "" for a bad index. Guarded by the lock.
  const char* GetPresetName(int idx) const;
  // The preset slot at idx, or null. Guarded by the lock.
  IPreset* GetPreset(int idx) const { return mPresets.Get(idx); }
  // For nPresets times: the first preset that holds no state gets name (null: "Empty") and the
  // block SerializeState writes now, and is marked as holding it. Takes the lock.
  void MakeDefaultPreset(const char* name, int nPresets);
  // Every preset still without a state gets the name "Empty" and the current state.
  void EnsureDefaultPreset();
  // Restores preset idx: its block is read with UnserializeState at position 0; a result below
  // 1 (or a bad index, or a preset without state) fails and changes no preset. On success the
  // preset becomes current, PresetsChangedByHost runs and the controls are updated.
  // Takes the lock. Host or audio thread.
  bool RestorePreset(int idx);
  // Replaces the current preset's block by the current state (and its name when name is not
  // null). Takes the lock.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Appends every preset: int32 name length, the name's bytes, one byte 1 or 0 (holds a state
  // or not) and, when 1, its block. False when the buffer could not grow. Takes the lock.
  bool SerializePresets(ByteChunk* pChunk);
  // Reads presets written by SerializePresets from startPos. The whole bank is checked first
  // (names, flags, and each stored block with CheckState): when any of it runs short or a block
  // would be refused, -1 is returned and nothing changes. Otherwise each stored block is read
  // with UnserializeState and, when that succeeded, the preset's block is replaced by the
  // writer's output; finally the current preset is restored. Returns the position after the
  // last preset, or -1. Takes the lock.
  int UnserializePresets(ByteChunk* pChunk, int startPos);

  // Chunk header. --------------------------------------------------------------------------

  // Empties pChunk and writes the header: int32 kIPlugChunkMagic, int32 kIPlugChunkVersion.
  static void InitChunkWithIPlugVer(ByteChunk* pChunk);
  // When pChunk starts with kIPlugChunkMagic: *pPos = 8 and the header version is returned;
  // otherwise *pPos = 0 and 0 is returned (no header).
  static int GetIPlugVerFromChunk(const ByteChunk* pChunk, int* pPos);

  // Sample rate, block size and channel buffers. ----------------------------------------

  // Sample rate in Hz (kDefaultSampleRate until the host sets one).
  double GetSampleRate() const { return mSampleRate; }
  // Stores the host's rate; a rate that is not finite and above 0 is refused. Takes the lock.
  // Host thread; the wrapper calls Reset afterwards.
  void SetSampleRate(double sampleRate);
  int GetBlockSize() const { return mBlockSize; }
  // Stores the host's block size (values below 1 refused) and sizes the scratch buffers for it
  // (allocation here, never in ProcessBuffers). Takes the lock to swap buffers. Host thread.
  void SetBlockSize(int blockSize);

  // Runs the audio callback on host buffers: nInputs input and nOutputs output channel
  // pointers (arrays and entries may be null: missing inputs read as silence, missing outputs
  // are not written). Inputs are always copied into own buffers; float results below the
  // smallest normal float become 0. Blocks longer than the scratch buffers are processed in
  // pieces. nFrames <= 0, or no output channel at all: nothing happens. Takes the lock around
  // the callback. Allocates nothing. Audio thread.
  void ProcessBuffers(float** inputs, int nInputs, float** outputs, int nOutputs, int nFrames);
  void ProcessBuffers(double** inputs, int nInputs, double** outputs, int nOutputs, int nFrames);
  // Host-side bypass: copies input channel i to output i (missing input: zeros), in place
  // allowed. Takes no lock. Audio thread.
  void PassThroughBuffers(float** inputs, int nInputs, float** outputs, int nOutputs, int nFrames);
  void PassThroughBuffers(double** inputs, int nInputs, double** outputs, int nOutputs,
                          int nFrames);

  // Identity. ------------------------------------------------------------------------------

  const char* GetEffectName() const { return mEffectName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMfrName() const { return mMfrName; }
  // The version word (decimal false), or major * 10000 + minor * 100 + revision (decimal true).
  int GetEffectVersion(bool decimal) const;
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int NInChannels() const { return mNInChannels; }
  int NOutChannels() const { return mNOutChannels; }
  // True when the channel I/O string lists exactly this input/output pair.
  bool LegalIO(int nIn, int nOut) const;
  int GetLatency() const { return mLatency; }
  bool DoesMIDI() const { return mDoesMIDI; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool IsInst() const { return mIsInst; }
  EAPI GetAPI() const { return mAPI; }

  // The plug-in lock. Any thread.
  WDL_Mutex& GetMutex() { return mMutex; }

  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

protected:
  // The plug-in lock: recursive; held around the audio callback and every change of state.
  WDL_Mutex mMutex;

private:
  template <class T>
  void ProcessBuffersT(T** inputs, int nInputs, T** outputs, int nOutputs, int nFrames);
  template <class T>
  void PassThroughT(T** inputs, int nInputs, T** outputs, int nOutputs, int nFrames);
  void PushParamsToGraphics(IEditorSurface* pGraphics);
  void AllocScratch(int frames);

  IEditorSurface* mGraphics = nullptr;
  std::vector<IParam> mParams;
  WDL_PtrList<IPreset> mPresets;
  // Written under the lock; atomic so that hosts may ask for it from any thread.
  std::atomic<int> mCurrentPresetIdx{0};

  char mEffectName[kIdentityNameSize] = {};
  char mProductName[kIdentityNameSize] = {};
  char mMfrName[kIdentityNameSize] = {};
  int mVersion = 0;
  int mUniqueID = 0;
  int mMfrID = 0;
  int mLatency = 0;
  bool mDoesMIDI = false;
  bool mStateChunks = false;
  bool mIsInst = false;
  EAPI mAPI = kAPIHeadless;

  struct IOConfig {
    int nIn, nOut;
  };
  std::vector<IOConfig> mIOConfigs;
  int mNInChannels = 0;
  int mNOutChannels = 0;

  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mBlockSize{kDefaultBlockSize};
  // Scratch: mScratchFrames doubles per channel, inputs first, then outputs.
  int mScratchFrames = 0;
  std::vector<double> mScratch;
  std::vector<double*> mInPtrs, mOutPtrs;
};
