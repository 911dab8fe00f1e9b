// The opcode switch of the VST 2 dispatcher. Every opcode checks its index, pointer and value
// before it acts; unknown opcodes answer 0.

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/igraphics/HostKeys.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Text.h"

namespace {

// Features this effect answers "no" to.
constexpr const char* kNoMidiFeatures[] = {
    "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
    "sendVstEvents",    "sendVstMidiEvent",    "sendVstMidiEvents",
};

// Longest feature text looked at; longer texts match nothing.
constexpr std::size_t kMaxFeatureLen = 64;

bool SameText(const char* hostText, const char* ours) {
  const std::size_t n = vst2::BoundedLength(hostText, kMaxFeatureLen + 1);
  return n == std::strlen(ours) && std::memcmp(hostText, ours, n) == 0;
}

} // namespace

vst2::IntPtr IPlugVST::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                void* ptr, float opt) {
  switch (opcode) {
  case vst2::effOpen:
    // Everything was set up at construction; configuration may come before or after this.
    return 0;
  case vst2::effClose:
    // The host never touches the record again: the object and its record go now.
    delete this;
    return 0;

  case vst2::effSetProgram:
    return SetProgram(value);
  case vst2::effGetProgram:
    return GetCurrentPresetIdx();
  case vst2::effSetProgramName:
    return SetProgramName(static_cast<const char*>(ptr));
  case vst2::effGetProgramName:
    GetProgramName(GetCurrentPresetIdx(), static_cast<char*>(ptr));
    return 0;
  case vst2::effGetProgramNameIndexed:
    return GetProgramName(index, static_cast<char*>(ptr));
  case vst2::effBeginSetProgram:
  case vst2::effEndSetProgram:
    return 0;

  case vst2::effGetParamLabel:
  case vst2::effGetParamDisplay:
  case vst2::effGetParamName:
    return GetParamText(opcode, index, static_cast<char*>(ptr));
  case vst2::effCanBeAutomated:
    return (index >= 0 && index < NParams()) ? 1 : 0;
  case vst2::effGetParameterProperties:
    return GetParameterProperties(index, static_cast<vst2::ParameterProperties*>(ptr));

  case vst2::effSetSampleRate:
    HostSetSampleRate(opt);
    return 0;
  case vst2::effSetBlockSize:
    HostSetBlockSize(value);
    return 0;
  case vst2::effSetBlockSizeAndSampleRate:
    HostSetBlockSize(value);
    HostSetSampleRate(opt);
    return 0;
  case vst2::effMainsChanged:
    if (value == 0) {
      // Switching off resets the processing state (also without an earlier switch-on).
      mResumed = false;
      Reset();
    } else {
      mResumed = true;
    }
    return 0;
  case vst2::effStartProcess:
  case vst2::effStopProcess:
    return 0;
  case vst2::effSetProcessPrecision:
    if (value == vst2::kPrecision32 || value == vst2::kPrecision64) {
      mDoublePrecision = (value == vst2::kPrecision64);
      return 1;
    }
    return 0;

  case vst2::effGetChunk:
    return GetChunk(index, static_cast<void**>(ptr));
  case vst2::effSetChunk:
    return SetChunk(index, value, ptr);

  case vst2::effGetInputProperties:
    return GetPinProperties(true, index, static_cast<vst2::PinProperties*>(ptr));
  case vst2::effGetOutputProperties:
    return GetPinProperties(false, index, static_cast<vst2::PinProperties*>(ptr));
  case vst2::effGetPlugCategory:
    return IsInst() ? vst2::kCategorySynth : vst2::kCategoryEffect;

  case vst2::effGetEffectName:
    if (!ptr) return 0;
    vst2::CopyText(static_cast<char*>(ptr), GetEffectName(), vst2::kMaxEffectNameLen);
    return 1;
  case vst2::effGetVendorString:
    if (!ptr) return 0;
    vst2::CopyText(static_cast<char*>(ptr), GetMfrName(), vst2::kMaxVendorStrLen);
    return 1;
  case vst2::effGetProductString:
    if (!ptr) return 0;
    vst2::CopyText(static_cast<char*>(ptr), GetProductName(), vst2::kMaxProductStrLen);
    return 1;
  case vst2::effGetVendorVersion:
    return GetEffectVersion(true);
  case vst2::effGetVstVersion:
    return vst2::kInterfaceVersion;
  case vst2::effIdentify:
    return vst2::kIdentifyAnswer;
  case vst2::effCanDo:
    return CanDo(static_cast<const char*>(ptr));
  case vst2::effGetTailSize:
    return 0;

  case vst2::effEditGetRect:
    if (!ptr || !GetGUI()) return 0;
    *static_cast<vst2::Rect**>(ptr) = &mEditRect;
    return 1;
  case vst2::effEditOpen: {
    // ptr: the host's window (on X11 its window id, on Windows its HWND); value (the host's own
    // display) is not used: the window has a connection of its own.
    IGraphics* gui = GetGUI();
    if (!ptr || !gui) return 0;
    return gui->OpenWindow(reinterpret_cast<std::uintptr_t>(ptr)) ? 1 : 0;
  }
  case vst2::effEditClose:
    if (IGraphics* gui = GetGUI()) gui->CloseWindow();
    return 0;
  case vst2::effEditIdle:
    // The host's editor timer: the window's events, the redraw pass, the pixels shown (unless
    // the window's own timer does that).
    if (IGraphics* gui = GetGUI(); gui && gui->WindowIsOpen() && !gui->WindowHasOwnTimer())
      gui->OnWindowTimer();
    return 0;
  case vst2::effEditKeyDown:
  case vst2::effEditKeyUp: {
    // index: the character, value: the virtual-key code, opt: the modifier bits. Used only
    // while the editor's text entry is open (1: taken; 0: the host's to use).
    IGraphics* gui = GetGUI();
    if (!gui || !(opt >= 0.0f && opt < 256.0f)) return 0;
    const bool down = opcode == vst2::effEditKeyDown;
    const WindowKeyEvent key = hostkeys::FromHost(
        index > 0 ? static_cast<char32_t>(index) : 0,
        value > 0 && value < 256 ? static_cast<int>(value) : 0, static_cast<int>(opt));
    return gui->OnKey(key, down) ? 1 : 0;
  }

  case vst2::effProcessEvents:
  case vst2::effIdle:
  case vst2::effShellGetNextPlugin:
  case vst2::effGetNumMidiInputChannels:
  case vst2::effGetNumMidiOutputChannels:
  default:
    return 0;
  }
}

vst2::IntPtr IPlugVST::CanDo(const char* feature) const {
  if (!feature) return 0;
  if (!DoesMIDI())
    for (const char* f : kNoMidiFeatures)
      if (SameText(feature, f)) return -1;
  if (SameText(feature, "receiveVstTimeInfo") || SameText(feature, "bypass")) return -1;
  return 0;
}

vst2::IntPtr IPlugVST::GetPinProperties(bool input, int pin, vst2::PinProperties* props) const {
  const int n = input ? NInChannels() : NOutChannels();
  if (!props || pin < 0 || pin >= n) return 0;
  std::memset(props, 0, sizeof(*props));
  char label[vst2::kMaxLabelLen];
  std::snprintf(label, sizeof(label), "%s %d", input ? "In" : "Out", pin + 1);
  vst2::CopyText(props->label, label, sizeof(props->label));
  std::snprintf(label, sizeof(label), "%s%d", input ? "I" : "O", pin + 1);
  vst2::CopyText(props->shortLabel, label, sizeof(props->shortLabel));
  props->flags = vst2::kPinIsActive;
  // Channels are paired into stereo pins; an odd last channel is mono.
  const bool paired = (pin ^ 1) < n;
  if (paired) {
    props->flags |= vst2::kPinIsStereo;
    props->arrangementType = vst2::kSpeakerArrStereo;
  } else {
    props->arrangementType = vst2::kSpeakerArrMono;
  }
  return 1;
}

void IPlugVST::HostSetSampleRate(double rate) {
  if (!std::isfinite(rate) || !(rate > 0.0)) return;
  SetSampleRate(rate);
  Reset();
}

void IPlugVST::HostSetBlockSize(vst2::IntPtr blockSize) {
  if (blockSize < 1) return;
  if constexpr (sizeof(vst2::IntPtr) > sizeof(int)) {
    if (blockSize > INT_MAX) return;
  }
  SetBlockSize(static_cast<int>(blockSize));
  Reset();
}
