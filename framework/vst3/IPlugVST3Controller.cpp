// IPlugVST3: the edit controller (parameter list, values and texts, the component handler) and
// the base's hooks that report editor-side edits to the host.
#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Strings.h"
#include "framework/vst3/abi/IComponentHandler.h"

using namespace vst3;

namespace {

// Texts of the bypass parameter's two states.
constexpr const char* kBypassOff = "off";
constexpr const char* kBypassOn = "on";

// A finite value in 0..1 (NaN and -0 count as 0).
double Clamp01(double v) {
  // The negated test is what catches NaN: comparing NaN with anything is false, so it takes this
  // branch instead of slipping through both limits.
  if (!(v > 0.0)) return 0.0;
  return v > 1.0 ? 1.0 : v;
}

// Parses a decimal number the way the "C" locale writes it, allowing leading and trailing
// blanks. False when the text holds no number or more than one.
bool ParseNumber(const char* text, double* value) {
  while (*text == ' ' || *text == '\t')
    ++text;
  // std::from_chars takes a leading minus but no plus, so the plus is skipped by hand.
  if (*text == '+') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && (end[-1] == ' ' || end[-1] == '\t'))
    --end;
  if (end == text) return false;
  double v = 0.0;
  const auto r = std::from_chars(text, end, v);
  // The whole trimmed text has to be used up: "12 dB" stops at the inner blank and is refused.
  // std::from_chars also reads "inf" and "nan", which the finite test turns away. On failure
  // *value is left untouched.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

} // namespace

int IPlugVST3::PresetIndexFromNormalized(double value) const {
  const int n = NPresets();
  if (n <= 1) return 0;
  // The range is cut into n equal bands. With 4 presets, 0.3 gives 1.2 and so index 1, while
  // exactly 1.0 gives 4, which the next line pulls back to 3.
  const int idx = static_cast<int>(Clamp01(value) * n);
  return idx < n - 1 ? idx : n - 1;
}

// Spreads the indices evenly with the last one at exactly 1.0, so PresetIndexFromNormalized
// returns the same index. With 4 presets, index 1 gives 0.333, and 0.333 * 4 = 1.33 leads back to
// 1. Indices outside the list go to the nearest end.
double IPlugVST3::NormalizedFromPresetIndex(int idx) const {
  const int n = NPresets();
  if (n <= 1 || idx <= 0) return 0.0;
  return idx >= n - 1 ? 1.0 : static_cast<double>(idx) / (n - 1);
}

// The host calls these methods across a binary interface, so each body is a function-try-block
// that turns an exception into a result code or a neutral value.
tresult IPlugVST3::Controller::initialize(FUnknown* context) try {
  return mPlug.Initialize(context);
} catch (...) {
  return kInternalError;
}
tresult IPlugVST3::Controller::terminate() try { return mPlug.Terminate(); } catch (...) {
  return kInternalError;
}

// The list is the plug-in's own parameters followed by two extra entries: the preset at index
// NParams() and the bypass at NParams() + 1. getParameterInfo relies on the same layout.
int32 IPlugVST3::Controller::getParameterCount() try { return mPlug.NParams() + 2; } catch (...) {
  return 0;
}

tresult IPlugVST3::Controller::getParameterInfo(int32 paramIndex, ParameterInfo* info) try {
  if (!info) return kInvalidArgument;
  const int nParams = mPlug.NParams();
  if (paramIndex < 0 || paramIndex >= nParams + 2) return kInvalidArgument;
  *info = ParameterInfo{};
  info->unitId = kRootUnitId;
  if (paramIndex == nParams) {
    info->id = kPresetParamId;
    CopyTextUtf16(info->title, 128, "Preset");
    CopyTextUtf16(info->shortTitle, 128, "Preset");
    const int n = mPlug.NPresets();
    // A step count is one less than the number of states: 4 presets give 3 steps. Zero or one
    // preset gives 0.
    info->stepCount = n > 1 ? n - 1 : 0;
    info->defaultNormalizedValue = 0.0;
    // kCanAutomate is left out here, unlike for the other parameters.
    info->flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
    return kResultOk;
  }
  if (paramIndex == nParams + 1) {
    info->id = kBypassParamId;
    CopyTextUtf16(info->title, 128, "Bypass");
    CopyTextUtf16(info->shortTitle, 128, "Bypass");
    info->stepCount = 1;
    info->defaultNormalizedValue = 0.0;
    info->flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    return kResultOk;
  }
  // process() holds this mutex while it applies changes and renders, so the parameter is read
  // under it. The two extra entries have returned by now and never wait for it.
  WDL_MutexLock lock(mPlug.mMutex);
  const IParam* p = mPlug.GetParam(paramIndex);
  if (!p) return kInvalidArgument;
  // A plug-in parameter's id is its index; the other methods turn the id straight back into an
  // index.
  info->id = static_cast<ParamID>(paramIndex);
  CopyTextUtf16(info->title, 128, p->GetNameForHost());
  CopyTextUtf16(info->shortTitle, 128, p->GetNameForHost());
  CopyTextUtf16(info->units, 128, p->GetLabelForHost());
  // An initialised parameter is continuous for the host (the framework never rounds a value
  // to its step); a slot that was never initialised has a single step (values 0 and 1).
  info->stepCount = p->Type() == IParam::kTypeDouble ? 0 : 1;
  info->defaultNormalizedValue = Clamp01(p->GetDefaultNormalized());
  info->flags = ParameterInfo::kCanAutomate;
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Controller::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                     String128 string) try {
  if (!string) return kInvalidArgument;
  const double v = Clamp01(valueNormalized);
  if (id == kBypassParamId) {
    // The switch point of 0.5 is the same wherever a bypass value is read, so the text agrees with
    // what ApplyHostChange does with that value.
    CopyTextUtf16(string, 128, v >= 0.5 ? kBypassOn : kBypassOff);
    return kResultOk;
  }
  if (id == kPresetParamId) {
    WDL_MutexLock lock(mPlug.mMutex);
    CopyTextUtf16(string, 128, mPlug.GetPresetName(mPlug.PresetIndexFromNormalized(v)));
    return kResultOk;
  }
  WDL_MutexLock lock(mPlug.mMutex);
  // The range is tested on the unsigned id before the cast to int, so a huge id cannot turn into a
  // negative index.
  const IParam* p =
      id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
  if (!p) {
    CopyTextUtf16(string, 128, "");
    return kInvalidArgument;
  }
  char text[128] = {};
  p->GetDisplayForHost(v, true, text, sizeof(text));
  CopyTextUtf16(string, 128, text);
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Controller::getParamValueByString(ParamID id, char16* string,
                                                     ParamValue* valueNormalized) try {
  if (!string || !valueNormalized) return kInvalidArgument;
  char text[512];
  // At most 128 UTF-16 units are read, and each needs no more than 3 bytes in UTF-8, so 384 bytes
  // plus the terminator fit in the buffer.
  Utf16ToUtf8(text, sizeof(text), string, 128);
  double number = 0.0;
  if (id == kBypassParamId) {
    // The exact words come first, then any number: "0.7" gives 1.0 and "0.2" gives 0.0. The match
    // is case-sensitive, so "On" is refused.
    if (std::strcmp(text, kBypassOn) == 0)
      *valueNormalized = 1.0;
    else if (std::strcmp(text, kBypassOff) == 0)
      *valueNormalized = 0.0;
    else if (ParseNumber(text, &number))
      *valueNormalized = number >= 0.5 ? 1.0 : 0.0;
    else
      return kResultFalse;
    return kResultOk;
  }
  WDL_MutexLock lock(mPlug.mMutex);
  if (id == kPresetParamId) {
    // Presets are found by exact name only, not by number. When two share a name, the lower index
    // wins.
    for (int i = 0; i < mPlug.NPresets(); ++i) {
      if (std::strcmp(text, mPlug.GetPresetName(i)) == 0) {
        *valueNormalized = mPlug.NormalizedFromPresetIndex(i);
        return kResultOk;
      }
    }
    return kResultFalse;
  }
  const IParam* p =
      id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
  if (!p) return kInvalidArgument;
  // The number is a plain value, not a normalized one. A value whose normalized form falls outside
  // 0..1 ends up at the nearer end.
  if (!ParseNumber(text, &number)) return kResultFalse;
  *valueNormalized = Clamp01(p->ToNormalized(number));
  return kResultOk;
} catch (...) {
  return kInternalError;
}

ParamValue IPlugVST3::Controller::normalizedParamToPlain(ParamID id,
                                                         ParamValue valueNormalized) try {
  const double v = Clamp01(valueNormalized);
  if (id == kBypassParamId) return v >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId) return mPlug.PresetIndexFromNormalized(v);
  WDL_MutexLock lock(mPlug.mMutex);
  const IParam* p =
      id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
  if (!p) return 0.0;
  const double plain = p->FromNormalized(v);
  return std::isfinite(plain) ? plain : 0.0;
} catch (...) {
  return 0.0;
}

ParamValue IPlugVST3::Controller::plainParamToNormalized(ParamID id, ParamValue plainValue) try {
  // This has to come first: NaN would pass both limits of the preset branch below, and casting it
  // to int is undefined.
  if (std::isnan(plainValue)) return 0.0;
  if (id == kBypassParamId) return plainValue >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId) {
    // The cap keeps the cast within the range of int. The cast drops the fraction, so 2.9 means
    // preset 2.
    const double idx = plainValue < 0.0 ? 0.0 : plainValue > 1e9 ? 1e9 : plainValue;
    return mPlug.NormalizedFromPresetIndex(static_cast<int>(idx));
  }
  WDL_MutexLock lock(mPlug.mMutex);
  const IParam* p =
      id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
  if (!p) return 0.0;
  return Clamp01(p->ToNormalized(plainValue));
} catch (...) {
  return 0.0;
}

ParamValue IPlugVST3::Controller::getParamNormalized(ParamID id) try {
  if (id == kBypassParamId) return mPlug.mBypassShown.load();
  if (id == kPresetParamId) return mPlug.mPresetShown.load();
  WDL_MutexLock lock(mPlug.mMutex);
  const IParam* p =
      id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
  return p ? Clamp01(p->GetNormalized()) : 0.0;
} catch (...) {
  return 0.0;
}

tresult IPlugVST3::Controller::setParamNormalized(ParamID id, ParamValue value) try {
  // NaN and infinity are refused here, whereas the conversion methods above map them to a finite
  // value.
  if (!std::isfinite(value)) return kInvalidArgument;
  const double v = Clamp01(value);
  if (id == kBypassParamId) {
    // The controller's view only: the audio path follows the host's process changes.
    mPlug.mBypassShown.store(v >= 0.5 ? 1.0 : 0.0);
    return kResultOk;
  }
  if (id == kPresetParamId) {
    // The value is snapped to its preset's own position: with 4 presets, 0.5 means index 2 and is
    // stored as 0.667. Only the shown value changes; the preset itself is restored in
    // ApplyHostChange.
    mPlug.mPresetShown.store(mPlug.NormalizedFromPresetIndex(mPlug.PresetIndexFromNormalized(v)));
    return kResultOk;
  }
  if (id >= static_cast<ParamID>(mPlug.NParams())) return kInvalidArgument;
  mPlug.SetParameterFromHost(static_cast<int>(id), v);
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Controller::setComponentHandler(IComponentHandler* handler) try {
  // The new reference is taken before the old one is dropped, so setting the same handler again
  // cannot destroy it in between. A null handler just clears the field.
  if (handler) handler->addRef();
  IComponentHandler* old = nullptr;
  {
    // The mutex covers only the pointer swap. The old handler is released after it is unlocked,
    // because release() runs host code.
    std::lock_guard<std::mutex> lock(mPlug.mHostMutex);
    old = mPlug.mHandler;
    mPlug.mHandler = handler;
  }
  if (old) old->release();
  return kResultOk;
} catch (...) {
  return kInternalError;
}

// An edit is reported as begin, any number of changes, then end, all with the same index. Without
// a handler nothing is reported.
void IPlugVST3::BeginInformHostOfParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  if (IComponentHandler* h = AcquireHandler()) {
    h->beginEdit(static_cast<ParamID>(paramIdx));
    // Gives back the reference AcquireHandler took, which keeps the handler alive during the call
    // even if the host replaces it meanwhile.
    h->release();
  }
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  // NaN is dropped here because Clamp01 would report it to the host as a real move to 0.
  if (paramIdx < 0 || paramIdx >= NParams() || std::isnan(normalizedValue)) return;
  if (IComponentHandler* h = AcquireHandler()) {
    h->performEdit(static_cast<ParamID>(paramIdx), Clamp01(normalizedValue));
    h->release();
  }
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  if (IComponentHandler* h = AcquireHandler()) {
    h->endEdit(static_cast<ParamID>(paramIdx));
    h->release();
  }
}
