// Construction of the plug-in object, in its fixed order, and its destruction.
#include "core/IPlugEffect.h"

#include <cstring>
#include <memory>

#include "core/Identity.h"
#include "core/ParamTable.h"
#include "core/UserFolder.h"
#include "engine/Units.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/IPlatform.h"

// Both host wrappers take these arguments; the VST3 one's trailing side-chain count keeps its
// default, 0.
IPlugEffect::IPlugEffect(IPlugInstanceInfo instanceInfo)
    : IPlugHostBase(instanceInfo, kNumParams, tressel::kChannelIO, tressel::kNumPresets,
                    tressel::kEffectName, tressel::kProductName, tressel::kMfrName,
                    tressel::kVendorVersion, tressel::kUniqueId, tressel::kMfrId,
                    /*latency*/ 0, /*plugDoesMidi*/ false, /*plugDoesChunks*/ true,
                    /*plugIsInst*/ false) {
  SetDefaults();
  undo_reset();
  CreateUserFolder();
  InitParams();
  // The surface stays owned here until the framework takes it, so a failure while the editor
  // is built frees everything built so far.
  std::unique_ptr<IGraphics> surface = BuildEditor();
  AttachGraphics(surface.release());
  RaschetKoef();
  MakeDefaultPreset(tressel::kDefaultPresetName, 1);
}

IPlugEffect::~IPlugEffect() = default;

void IPlugEffect::SetDefaults() {
  mFilterCount = kMaxFilters;
  mDefaultWidth = 0.85;
  for (int i = 0; i < mFilterCount; ++i) {
    mFilterFreq[i] = 0.5;
    mFilterGain[i] = 0.5;
    mFilterWidth[i] = mDefaultWidth;
    mFilterChannel[i] = ChannelLR;
    mFilterType[i] = FilterPK;
  }
  mCurrentFilter = 0;

  mSweepVolume = 0.8;
  mBypassVolume = 1.0;
  mSweepPosition = 0.5;
  mCrossfeed = 0.5;
  mCrossfeedOn = 0.0;
  mOutputGainNorm = 1.0;
  mMode = ModeEQ;
  mChannelSelect = 0.0;
  mFilterTypeSelect = 0.0;

  mOutputGain = LinearFromDb(OutputGainDb(mOutputGainNorm));
  mBypassAmp = BypassAmplitude(mBypassVolume);
  mCrossfeedFreq = CrossfeedCutoffHz(mCrossfeed);
  mDspSampleRate = 44100.0;
  mClipPeak = 0.0;
  mCrossfeedState = 0.0;

  ResponseNorm = 1.0;
  CoefficientsReady = 0;

  mSweepAmpTarget = SweepAmplitude(mSweepVolume);
  mSweepAmpLast = 1e-5;
  mSweepAmpRatio = 1.0;
  mSweepAmpSteps = 0;
  mSweepAmp = 1e-5;
  mSweepFreqTarget = FrequencyHz(mSweepPosition);
  mSweepFreqLast = mSweepFreqTarget;
  mSweepFreqRatio = 1.0;
  mSweepFreqSteps = 0;
  mSweepFreq = mSweepFreqTarget;
  mSweepPhase = 0.0;

  std::memset(mPresetName, 0, sizeof(mPresetName));
}

// Without a documents folder (no home folder known) or with a path longer than the buffer holds,
// the path stays empty and no folder is created: the file prompts then start wherever the
// platform starts them.
void IPlugEffect::CreateUserFolder() {
  const std::string documents = IPlatform::Current()->DocumentsFolder();
  if (documents.empty() && tressel::kUserFolderMissingNotice)
    IPlatform::Current()->ShowNotice("Error", tressel::kUserFolderMissingNotice,
                                     ENoticeKind::kError);
  if (tressel::FormUserFolderPath(documents, UserPresetFolder, sizeof(UserPresetFolder)))
    tressel::CreateUserFolder(UserPresetFolder);
}

void IPlugEffect::InitParams() {
  for (int idx : tressel::kParamInitOrder) {
    const tressel::ParamSlot& slot = tressel::kParamTable[idx];
    GetParam(slot.index)
        ->InitDouble(slot.name, slot.initial(*this), 0.0, 1.0, slot.step, "", "", 1.0);
  }
}
