// The VST3 host wrapper: one object that is the plug-in's component, audio processor and edit
// controller at once (single component), on the plug-in base.
//
// The host reaches it through one sub-object per interface (IComponent, IAudioProcessor,
// IProcessContextRequirements, IEditController, IUnitInfo); all share one reference count, and
// queryInterface on any of them answers every one. The IComponent and IEditController
// sub-objects are separate, so the component's and the controller's state calls stay apart.
//
// Host parameters: the plug-in's parameters 0..NParams()-1 with their index as identifier, then
// the program-change parameter "Preset" (over the presets, one program list) and the bypass
// parameter "Bypass" (states "off" and "on"; while on, process copies input to output).
//
// Threads:
// - host UI thread: everything except process (and possibly setProcessing);
// - audio thread: process, which holds the plug-in lock for its whole run and applies the
//   host's parameter changes through the base (they reach OnParamChange and the controls);
// - editor thread: the base's hooks Begin/Inform/EndInformHostOfParamChange and
//   PopupHostContextMenuForParam, which call the host's component handler.
// No exception leaves a method the host calls: each is a function-try-block that answers
// kInternalError (or 0) instead: the host calls through a binary interface, so no exception may
// reach it, and it cannot expect one.
// The host's interfaces (context, component handler) are kept under a small lock of their own
// that is never held while the host is called; the plug-in lock is never held while the host
// is called either.
#pragma once

#include <atomic>
#include <mutex>

#include "framework/iplug/IPlugBase.h"
#include "framework/vst3/abi/IAudioProcessor.h"
#include "framework/vst3/abi/IComponent.h"
#include "framework/vst3/abi/IEditController.h"
#include "framework/vst3/abi/IProcessContextRequirements.h"
#include "framework/vst3/abi/IUnitInfo.h"

namespace vst3 {
class IComponentHandler;
class IPlugView;
class IParameterChanges;
} // namespace vst3

// What the module's create function hands to the plug-in's constructor. The VST3 wrapper needs
// nothing from it.
struct IPlugInstanceInfo {};

class IPlugVST3 : public IPlugBase {
public:
  // Identifiers of the wrapper's own host parameters and of its program list (stored by hosts
  // in their projects: never change them).
  static constexpr vst3::ParamID kPresetParamId = 0x50727374; // "Prst"
  static constexpr vst3::ParamID kBypassParamId = 0x42797073; // "Byps"
  static constexpr vst3::ProgramListID kProgramListId = 1;

  // The arguments of IPlugBase, plus the side-chain channel count (accepted, unused: the
  // wrapper offers one stereo input and one stereo output bus). Host thread.
  IPlugVST3(IPlugInstanceInfo instanceInfo, int nParams, const char* channelIOStr, int nPresets,
            const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
            int uniqueID, int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks,
            bool plugIsInst, int plugScChans = 0);
  // Releases every host interface still held. Runs when the last reference is released.
  ~IPlugVST3() override;

  // The object as the module's create function returns it: its IAudioProcessor sub-object
  // typed as FUnknown. Adds no reference (the new object carries the creation reference).
  vst3::FUnknown* GetVST3Unknown();

  // Hooks of the base towards the host (editor thread; each calls the host's component
  // handler when one is set and the index is a parameter of the plug-in).
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // Asks the host for its context menu of the parameter (through the component handler's
  // context-menu interface) and pops it up at x, y of the editor. True for every parameter of
  // the plug-in, whether or not the host offered a menu: in this build a right-button press on
  // a bound control always goes to the host and never reaches the control. Editor thread.
  bool PopupHostContextMenuForParam(int paramIdx, int x, int y) override;

  // True while the host has the plug-in bypassed (the bypass parameter is "on"). Any thread.
  bool IsBypassed() const { return mBypassed.load(); }

  IPlugVST3(const IPlugVST3&) = delete;
  IPlugVST3& operator=(const IPlugVST3&) = delete;

private:
  // The editor view createView hands out (IPlugVST3View.cpp).
  class View;

  // FUnknown of every sub-object: forwards to the object's one count and queryInterface.
  template <class I> class Facet : public I {
  public:
    explicit Facet(IPlugVST3& plug) : mPlug(plug) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override {
      return mPlug.QueryInterface(iid, obj);
    }
    vst3::uint32 VST3_API addRef() override { return mPlug.AddRef(); }
    vst3::uint32 VST3_API release() override { return mPlug.Release(); }

  protected:
    IPlugVST3& mPlug;
  };

  // IComponent (IPlugVST3Component.cpp; state calls in IPlugVST3State.cpp).
  class Component final : public Facet<vst3::IComponent> {
  public:
    using Facet::Facet;
    vst3::tresult VST3_API initialize(vst3::FUnknown* context) override;
    vst3::tresult VST3_API terminate() override;
    vst3::tresult VST3_API getControllerClassId(vst3::TUID classId) override;
    vst3::tresult VST3_API setIoMode(vst3::IoMode mode) override;
    vst3::int32 VST3_API getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult VST3_API getBusInfo(vst3::MediaType type, vst3::BusDirection dir,
                                      vst3::int32 index, vst3::BusInfo* bus) override;
    vst3::tresult VST3_API getRoutingInfo(vst3::RoutingInfo* inInfo,
                                          vst3::RoutingInfo* outInfo) override;
    vst3::tresult VST3_API activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                       vst3::int32 index, vst3::TBool state) override;
    vst3::tresult VST3_API setActive(vst3::TBool state) override;
    vst3::tresult VST3_API setState(vst3::IBStream* state) override;
    vst3::tresult VST3_API getState(vst3::IBStream* state) override;
  };

  // IAudioProcessor (IPlugVST3Processor.cpp).
  class Processor final : public Facet<vst3::IAudioProcessor> {
  public:
    using Facet::Facet;
    vst3::tresult VST3_API setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                              vst3::SpeakerArrangement* outputs,
                                              vst3::int32 numOuts) override;
    vst3::tresult VST3_API getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                             vst3::SpeakerArrangement* arr) override;
    vst3::tresult VST3_API canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 VST3_API getLatencySamples() override;
    vst3::tresult VST3_API setupProcessing(vst3::ProcessSetup* setup) override;
    vst3::tresult VST3_API setProcessing(vst3::TBool state) override;
    vst3::tresult VST3_API process(vst3::ProcessData* data) override;
    vst3::uint32 VST3_API getTailSamples() override;
  };

  // IProcessContextRequirements: the wrapper needs no process context.
  class ContextRequirements final : public Facet<vst3::IProcessContextRequirements> {
  public:
    using Facet::Facet;
    vst3::uint32 VST3_API getProcessContextRequirements() override { return 0; }
  };

  // IEditController (IPlugVST3Controller.cpp; state calls in IPlugVST3State.cpp, createView in
  // IPlugVST3View.cpp).
  class Controller final : public Facet<vst3::IEditController> {
  public:
    using Facet::Facet;
    vst3::tresult VST3_API initialize(vst3::FUnknown* context) override;
    vst3::tresult VST3_API terminate() override;
    vst3::tresult VST3_API setComponentState(vst3::IBStream* state) override;
    vst3::tresult VST3_API setState(vst3::IBStream* state) override;
    vst3::tresult VST3_API getState(vst3::IBStream* state) override;
    vst3::int32 VST3_API getParameterCount() override;
    vst3::tresult VST3_API getParameterInfo(vst3::int32 paramIndex,
                                            vst3::ParameterInfo* info) override;
    vst3::tresult VST3_API getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                                 vst3::String128 string) override;
    vst3::tresult VST3_API getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                                 vst3::ParamValue* valueNormalized) override;
    vst3::ParamValue VST3_API normalizedParamToPlain(vst3::ParamID id,
                                                     vst3::ParamValue valueNormalized) override;
    vst3::ParamValue VST3_API plainParamToNormalized(vst3::ParamID id,
                                                     vst3::ParamValue plainValue) override;
    vst3::ParamValue VST3_API getParamNormalized(vst3::ParamID id) override;
    vst3::tresult VST3_API setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult VST3_API setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* VST3_API createView(vst3::FIDString name) override;
  };

  // IUnitInfo: one root unit carrying one program list over the presets (IPlugVST3Units.cpp).
  class Units final : public Facet<vst3::IUnitInfo> {
  public:
    using Facet::Facet;
    vst3::int32 VST3_API getUnitCount() override;
    vst3::tresult VST3_API getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) override;
    vst3::int32 VST3_API getProgramListCount() override;
    vst3::tresult VST3_API getProgramListInfo(vst3::int32 listIndex,
                                              vst3::ProgramListInfo* info) override;
    vst3::tresult VST3_API getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                          vst3::String128 name) override;
    vst3::tresult VST3_API getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                          const vst3::char8* attributeId,
                                          vst3::String128 value) override;
    vst3::tresult VST3_API hasProgramPitchNames(vst3::ProgramListID listId,
                                                vst3::int32 programIndex) override;
    vst3::tresult VST3_API getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                               vst3::int16 midiPitch,
                                               vst3::String128 name) override;
    vst3::UnitID VST3_API getSelectedUnit() override { return vst3::kRootUnitId; }
    vst3::tresult VST3_API selectUnit(vst3::UnitID) override { return vst3::kResultTrue; }
    vst3::tresult VST3_API getUnitByBus(vst3::MediaType, vst3::BusDirection, vst3::int32,
                                        vst3::int32, vst3::UnitID*) override {
      return vst3::kResultFalse;
    }
    vst3::tresult VST3_API setUnitProgramData(vst3::int32, vst3::int32, vst3::IBStream*) override {
      return vst3::kResultFalse;
    }
  };

  // Object-wide FUnknown (IPlugVST3.cpp).
  vst3::tresult QueryInterface(const void* iid, void** obj);
  vst3::uint32 AddRef();
  vst3::uint32 Release();

  // IPluginBase of both the component and the controller (IPlugVST3Component.cpp).
  vst3::tresult Initialize(vst3::FUnknown* context);
  vst3::tresult Terminate();
  // Drops the host context and the component handler the host gave (released outside the lock).
  void ReleaseHostInterfaces();

  // Parameter helpers (IPlugVST3Controller.cpp).
  int PresetIndexFromNormalized(double value) const;
  double NormalizedFromPresetIndex(int idx) const;
  // Applies one host change (value finite, 0..1) of a plug-in parameter or of the wrapper's
  // own. Plug-in lock held; audio or host thread.
  void ApplyHostChange(vst3::ParamID id, double value);
  // Runs the state reader on bytes delivered by a host stream; true when it accepted them.
  bool ReadStateFromStream(vst3::IBStream* stream, bool* pComplete);

  // The component handler with an added reference (release it), or null. Any thread.
  vst3::IComponentHandler* AcquireHandler();

  Component mComponent{*this};
  Processor mProcessor{*this};
  ContextRequirements mContextRequirements{*this};
  Controller mController{*this};
  Units mUnits{*this};

  std::atomic<vst3::uint32> mRefCount{1};

  // The editor view the host last received from createView, while it lives. Editor thread.
  vst3::IPlugView* mView = nullptr;

  // Host interfaces held (each with a reference), guarded by mHostMutex.
  std::mutex mHostMutex;
  vst3::FUnknown* mHostContext = nullptr;
  vst3::IComponentHandler* mHandler = nullptr;

  // Life cycle, host UI thread (atomics: process may read them).
  std::atomic<bool> mInitialized{false};
  std::atomic<bool> mActive{false};
  std::atomic<bool> mProcessing{false};
  std::atomic<bool> mInputBusActive{true};
  std::atomic<bool> mOutputBusActive{true};

  // The bypass switch the audio path follows (changed by the host's process changes and by a
  // restored controller state), and the values the controller shows for the wrapper's own
  // parameters.
  std::atomic<bool> mBypassed{false};
  std::atomic<double> mBypassShown{0.0};
  std::atomic<double> mPresetShown{0.0};
};
