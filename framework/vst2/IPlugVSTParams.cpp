// Host parameter access of the VST 2 wrapper: values, texts and properties.

#include <cmath>
#include <cstring>

#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Text.h"

void IPlugVST::HostSetParameter(int index, float value) {
  if (index < 0 || index >= NParams()) return;
  // Non-finite host values are refused; the rest is clamped into 0..1 (-0 becomes 0).
  if (!std::isfinite(value)) return;
  double v = value;
  if (!(v > 0.0)) v = 0.0;
  if (v > 1.0) v = 1.0;
  SetParameterFromHost(index, v);
}

float IPlugVST::HostGetParameter(int index) {
  if (index < 0 || index >= NParams()) return 0.0f;
  // Held until the return, so the parameter is not read while another holder of the lock changes
  // it.
  WDL_MutexLock lock(mMutex);
  const IParam* param = GetParam(index);
  if (!param) return 0.0f;
  const double v = param->GetNormalized();
  // NaN, infinities, negatives and -0.0 all give 0. The next line pins 1 and above to exactly
  // 1.0f, so the host gets a value within 0..1.
  if (!std::isfinite(v) || !(v > 0.0)) return 0.0f;
  return v >= 1.0 ? 1.0f : static_cast<float>(v);
}

vst2::IntPtr IPlugVST::GetParamText(vst2::Int32 opcode, int index, char* text) {
  if (!text) return 0;
  WDL_MutexLock lock(mMutex);
  const IParam* param = GetParam(index);
  // The buffer is ended at once, so the host finds an empty string instead of whatever it held
  // before.
  if (!param) {
    text[0] = '\0';
    return 0;
  }
  switch (opcode) {
  case vst2::effGetParamName:
    vst2::CopyText(text, param->GetNameForHost(), vst2::kMaxParamStrLen);
    break;
  case vst2::effGetParamLabel:
    vst2::CopyText(text, param->GetLabelForHost(), vst2::kMaxParamStrLen);
    break;
  // Dispatch sends three opcodes here, so this branch serves effGetParamDisplay. The text is
  // formatted into a roomier local buffer first and then copied under the host's shorter limit.
  default: {
    char display[64];
    param->GetDisplayForHost(display, static_cast<int>(sizeof(display)));
    vst2::CopyText(text, display, vst2::kMaxParamStrLen);
    break;
  }
  }
  // Zero is returned on success as well; the answer is the text itself.
  return 0;
}

vst2::IntPtr IPlugVST::GetParameterProperties(int index, vst2::ParameterProperties* props) {
  if (!props) return 0;
  WDL_MutexLock lock(mMutex);
  const IParam* param = GetParam(index);
  if (!param) return 0;
  // Clears flags and numeric fields too, so whatever is not filled in below reads as zero.
  std::memset(props, 0, sizeof(*props));
  // The full name: the short parameter-name answer has room for seven characters only.
  vst2::CopyText(props->label, param->GetNameForHost(), sizeof(props->label));
  vst2::CopyText(props->shortLabel, param->GetNameForHost(), sizeof(props->shortLabel));
  return 1;
}
