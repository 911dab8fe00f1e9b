#pragma once
// The VST 2 effect record and the function signatures around it, declared from the binary-interface
// facts (sizes, offsets, numbers) only. Layout is the compiler's natural alignment, guarded below
// for x86-64 and 32-bit x86.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define TRESSEL_VST2_CALL __cdecl
#else
#define TRESSEL_VST2_CALL
#endif

namespace vst2 {

// Pointer-sized signed integer of every dispatcher and host-callback argument and result.
using IntPtr = std::intptr_t;
using Int32 = std::int32_t;

struct Effect;

// Host callback: (effect, opcode, index, value, ptr, opt) -> result. Any thread may call it; the
// effect pointer may be null while the entry function runs.
using HostCallback = IntPtr(TRESSEL_VST2_CALL*)(Effect* effect, Int32 opcode, Int32 index,
                                                IntPtr value, void* ptr, float opt);
// Dispatcher of the plug-in: same argument list as the host callback.
using DispatcherProc = IntPtr(TRESSEL_VST2_CALL*)(Effect* effect, Int32 opcode, Int32 index,
                                                  IntPtr value, void* ptr, float opt);
// Accumulating (adds into the outputs) and replacing (overwrites the outputs) processing.
using ProcessProc = void(TRESSEL_VST2_CALL*)(Effect* effect, float** inputs, float** outputs,
                                             Int32 sampleFrames);
using ProcessDoubleProc = void(TRESSEL_VST2_CALL*)(Effect* effect, double** inputs,
                                                   double** outputs, Int32 sampleFrames);
// Parameter access, value normalised to 0..1.
using SetParameterProc = void(TRESSEL_VST2_CALL*)(Effect* effect, Int32 index, float value);
using GetParameterProc = float(TRESSEL_VST2_CALL*)(Effect* effect, Int32 index);
// The exported entry function: host callback in, effect record of a new instance out (null on
// failure).
using EntryProc = Effect*(TRESSEL_VST2_CALL*)(HostCallback host);

// 'V','s','t','P' with the first character in the most significant byte.
inline constexpr Int32 kEffectMagic = 0x56737450;
// Answer to the deprecated identify opcode: 'N','v','E','f'.
inline constexpr Int32 kIdentifyAnswer = 0x4E764566;
// Interface version reported to hosts (effGetVstVersion) and expected of hosts (>= 2 is "2.x").
inline constexpr Int32 kInterfaceVersion = 2400;

// Bits of Effect::flags. Values as stored, never derived.
enum EffectFlags : Int32 {
  kFlagHasEditor = 0x0001,
  kFlagCanReplacing = 0x0010,
  kFlagProgramChunks = 0x0020,
  kFlagIsSynth = 0x0100,
  kFlagNoSoundInStop = 0x0200,
  kFlagCanDoubleReplacing = 0x1000,
};

// Plug-in categories (effGetPlugCategory).
enum PlugCategory : Int32 {
  kCategoryUnknown = 0,
  kCategoryEffect = 1,
  kCategorySynth = 2,
  kCategoryAnalysis = 3,
  kCategoryMastering = 4,
  kCategoryShell = 10,
};

// The effect record the entry function returns. The plug-in owns it; the host writes only
// resvd1, resvd2 (and possibly user) and reads the rest.
struct Effect {
  Int32 magic;               // kEffectMagic
  DispatcherProc dispatcher; // opcode handler
  ProcessProc process;       // accumulating process (deprecated, must not be null)
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  Int32 numPrograms;
  Int32 numParams;
  Int32 numInputs;
  Int32 numOutputs;
  Int32 flags;         // EffectFlags
  IntPtr resvd1;       // host-owned
  IntPtr resvd2;       // host-owned
  Int32 initialDelay;  // latency in samples
  Int32 realQualities; // unused, 0
  Int32 offQualities;  // unused, 0
  float ioRatio;       // 1.0f
  void* object;        // the plug-in's own instance pointer
  void* user;          // left null, not relied on
  Int32 uniqueID;      // four-character id, non-zero
  Int32 version;       // equals the vendor version answer
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing; // null unless kFlagCanDoubleReplacing
  char future[56];                          // reserved, zero
};

#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(Effect) == 192 && alignof(Effect) == 8);
static_assert(offsetof(Effect, magic) == 0);
static_assert(offsetof(Effect, dispatcher) == 8);
static_assert(offsetof(Effect, process) == 16);
static_assert(offsetof(Effect, setParameter) == 24);
static_assert(offsetof(Effect, getParameter) == 32);
static_assert(offsetof(Effect, numPrograms) == 40);
static_assert(offsetof(Effect, numParams) == 44);
static_assert(offsetof(Effect, numInputs) == 48);
static_assert(offsetof(Effect, numOutputs) == 52);
static_assert(offsetof(Effect, flags) == 56);
static_assert(offsetof(Effect, resvd1) == 64);
static_assert(offsetof(Effect, resvd2) == 72);
static_assert(offsetof(Effect, initialDelay) == 80);
static_assert(offsetof(Effect, realQualities) == 84);
static_assert(offsetof(Effect, offQualities) == 88);
static_assert(offsetof(Effect, ioRatio) == 92);
static_assert(offsetof(Effect, object) == 96);
static_assert(offsetof(Effect, user) == 104);
static_assert(offsetof(Effect, uniqueID) == 112);
static_assert(offsetof(Effect, version) == 116);
static_assert(offsetof(Effect, processReplacing) == 120);
static_assert(offsetof(Effect, processDoubleReplacing) == 128);
static_assert(offsetof(Effect, future) == 136);
#elif INTPTR_MAX == INT32_MAX
static_assert(sizeof(Effect) == 144 && alignof(Effect) == 4);
static_assert(offsetof(Effect, magic) == 0);
static_assert(offsetof(Effect, dispatcher) == 4);
static_assert(offsetof(Effect, process) == 8);
static_assert(offsetof(Effect, setParameter) == 12);
static_assert(offsetof(Effect, getParameter) == 16);
static_assert(offsetof(Effect, numPrograms) == 20);
static_assert(offsetof(Effect, numParams) == 24);
static_assert(offsetof(Effect, numInputs) == 28);
static_assert(offsetof(Effect, numOutputs) == 32);
static_assert(offsetof(Effect, flags) == 36);
static_assert(offsetof(Effect, resvd1) == 40);
static_assert(offsetof(Effect, resvd2) == 44);
static_assert(offsetof(Effect, initialDelay) == 48);
static_assert(offsetof(Effect, realQualities) == 52);
static_assert(offsetof(Effect, offQualities) == 56);
static_assert(offsetof(Effect, ioRatio) == 60);
static_assert(offsetof(Effect, object) == 64);
static_assert(offsetof(Effect, user) == 68);
static_assert(offsetof(Effect, uniqueID) == 72);
static_assert(offsetof(Effect, version) == 76);
static_assert(offsetof(Effect, processReplacing) == 80);
static_assert(offsetof(Effect, processDoubleReplacing) == 84);
static_assert(offsetof(Effect, future) == 88);
#else
#error "unsupported pointer size"
#endif

} // namespace vst2
