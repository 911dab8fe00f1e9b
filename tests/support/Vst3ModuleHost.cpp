/*
 * Plays the host's side of the VST3 binary interface. Module loads a binary, runs its start hook
 * and holds the factory; Instance takes a component and its other interfaces from that factory or
 * from an object built in the process. StartInstance and StopInstance enclose the calls to
 * Process. The stream, parameter, handler and context classes are handed to the plug-in, and since
 * their counts never destroy them, the test must keep them alive while the plug-in can still use
 * them. Release instances before their Module is destroyed, because its destructor unloads the
 * code they run.
 */
#include "tests/support/Vst3ModuleHost.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/support/ModuleLoad.h"

namespace vst3test {

using namespace vst3;

namespace {
constexpr const char* kBundleVariable = "TRESSEL_TEST_VST3_BUNDLE";
} // namespace

std::string TestBundleFolder() {
  return testsupport::PathFromEnvironment(kBundleVariable);
}

std::string TestBundleBinary() {
  const std::filesystem::path folder = TestBundleFolder();
  if (folder.empty()) return "";
#if defined(_WIN32)
  // The binary takes the folder's name without its extension: Foo.vst3 holds
  // Contents/x86_64-win/Foo.vst3.
  return (folder / "Contents" / "x86_64-win" / folder.stem()).string() + ".vst3";
#else
  return (folder / "Contents" / "x86_64-linux" / folder.stem()).string() + ".so";
#endif
}

// Stops at a zero unit or after `units`, so a field without a terminator is read no further than
// its size. The size of the unit picks one, two or three bytes: 0xE9 gives C3 A9, and 0x20AC gives
// E2 82 AC.
std::string Text(const char16* s, std::size_t units) {
  std::string out;
  for (std::size_t i = 0; i < units && s[i]; ++i) {
    const char16 c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A step that fails returns early with mFactory still null, which is what Ok() tests.
Module::Module(const std::string& binaryPath) {
  mHandle = testsupport::LoadModule(binaryPath, kBundleVariable, mError);
  if (!mHandle) return;
  using testsupport::FindSymbol;
  mGetFactory = reinterpret_cast<GetFactoryProc>(FindSymbol(mHandle, "GetPluginFactory"));
#if defined(_WIN32)
  // Windows: InitDll after loading, ExitDll before unloading.
  using InitProc = bool (*)();
  auto entry = reinterpret_cast<InitProc>(FindSymbol(mHandle, "InitDll"));
  mExit = reinterpret_cast<ModuleExitProc>(FindSymbol(mHandle, "ExitDll"));
  // The start hook is called last in the chain, so it runs only when all three symbols were found.
  const bool entered = entry && mExit && mGetFactory && entry();
#else
  auto entry = reinterpret_cast<ModuleEntryProc>(FindSymbol(mHandle, "ModuleEntry"));
  mExit = reinterpret_cast<ModuleExitProc>(FindSymbol(mHandle, "ModuleExit"));
  const bool entered = entry && mExit && mGetFactory && entry(mHandle);
#endif
  if (!entry || !mExit || !mGetFactory) {
    mError = "missing entry point";
    // With mExit cleared, the destructor does not call an exit hook whose start hook never ran;
    // the failed start below does the same.
    mExit = nullptr;
    return;
  }
  if (!entered) {
    mError = "the module's start hook failed";
    mExit = nullptr;
    return;
  }
  mFactory = mGetFactory();
  if (!mFactory) {
    // mExit stays set here: the start hook succeeded, so the destructor still owes the module its
    // exit call.
    mError = "no factory";
    return;
  }
  void* f2 = nullptr;
  if (mFactory->queryInterface(kIPluginFactory2Iid.data(), &f2) == kResultOk && f2) {
    mFactory2 = static_cast<IPluginFactory2*>(f2);
    // Gives the query's reference back at once. The pointer then relies on the reference in
    // mFactory, which is why DropFactory clears all three pointers together.
    mFactory2->release();
  }
  void* f3 = nullptr;
  if (mFactory->queryInterface(kIPluginFactory3Iid.data(), &f3) == kResultOk && f3) {
    mFactory3 = static_cast<IPluginFactory3*>(f3);
    mFactory3->release();
  }
  PClassInfo info{};
  // If the call fails, mCid keeps its initial zeros.
  if (mFactory->getClassInfo(0, &info) == kResultOk) std::memcpy(mCid, info.cid, 16);
}

// The factory's release and the exit hook both run code inside the module, so the unload comes
// last.
Module::~Module() {
  if (mFactory) mFactory->release();
  if (mExit) mExit();
  testsupport::UnloadModule(mHandle);
}

// ---- MemoryStream ----------------------------------------------------------------------------

tresult MemoryStream::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIBStreamIid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Delivers the smallest of the request, the limit and the bytes left. A short or empty read still
// returns kResultOk, so callers must look at numBytesRead: with 10 bytes left, a limit of 4 and a
// request for 8, they get 4.
tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  // Counted before the arguments are checked, so rejected calls count too.
  ++mReads;
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || !buffer) return kInvalidArgument;
  std::size_t n = static_cast<std::size_t>(numBytes);
  if (mMaxPerRead > 0 && n > static_cast<std::size_t>(mMaxPerRead)) n = mMaxPerRead;
  // seek may put mPos past the end; the comparison keeps the unsigned subtraction from wrapping.
  const std::size_t left = mPos < mBytes.size() ? mBytes.size() - mPos : 0;
  if (n > left) n = left;
  if (n) std::memcpy(buffer, mBytes.data() + mPos, n);
  mPos += n;
  if (numBytesRead) *numBytesRead = static_cast<int32>(n);
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
  // Grows the buffer only when the write runs past its end. Writing inside it overwrites, and
  // writing after a seek past the end leaves zero bytes in the gap.
  if (mPos + numBytes > mBytes.size()) mBytes.resize(mPos + numBytes);
  if (numBytes) std::memcpy(mBytes.data() + mPos, buffer, static_cast<std::size_t>(numBytes));
  mPos += numBytes;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  // Other modes also land on the end here, but the check below rejects them before the position
  // changes. With 10 bytes, seeking -3 from the end gives 7; a position past the end is accepted,
  // one before the start is not.
  int64 base = mode == kIBSeekSet   ? 0
               : mode == kIBSeekCur ? static_cast<int64>(mPos)
                                    : static_cast<int64>(mBytes.size());
  if (mode < 0 || mode > 2 || base + pos < 0) return kInvalidArgument;
  mPos = static_cast<std::size_t>(base + pos);
  if (result) *result = static_cast<int64>(mPos);
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (!pos) return kInvalidArgument;
  *pos = static_cast<int64>(mPos);
  return kResultOk;
}

// ---- Parameter changes ---------------------------------------------------------------------

tresult ParamQueue::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIParamValueQueueIid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult ParamQueue::getPoint(int32 index, int32* sampleOffset, ParamValue* value) {
  if (index < 0 || index >= getPointCount() || !sampleOffset || !value) return kInvalidArgument;
  *sampleOffset = mPoints[static_cast<std::size_t>(index)].first;
  *value = mPoints[static_cast<std::size_t>(index)].second;
  return kResultOk;
}

// Appends in call order without sorting by offset, so the new point's index is the last one.
tresult ParamQueue::addPoint(int32 sampleOffset, ParamValue value, int32* index) {
  mPoints.emplace_back(sampleOffset, value);
  if (index) *index = getPointCount() - 1;
  return kResultOk;
}

tresult ParamChanges::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIParameterChangesIid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

IParamValueQueue* ParamChanges::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  // The queue is lent without an added reference. The pointer survives later Add calls, because a
  // deque does not move its elements when it grows at the end, but not Clear.
  return &mQueues[static_cast<std::size_t>(index)];
}

IParamValueQueue* ParamChanges::addParameterData(const ParamID*, int32* index) {
  if (index) *index = -1;
  return nullptr; // output changes are not collected
}

// ---- Component handler and menus ------------------------------------------------------------

tresult ContextMenu::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIContextMenuIid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Returns at once without showing anything; the count and position are left for the test to read.
tresult ContextMenu::popup(int32 x, int32 y) {
  ++mPopups;
  mX = x;
  mY = y;
  return kResultOk;
}

tresult ComponentHandler::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIComponentHandlerIid)) {
    addRef();
    *obj = static_cast<IComponentHandler*>(this);
    return kResultOk;
  }
  // Handler3 forwards its queries and counting to this object, so both interfaces behave as one
  // object with a single count.
  if (mOfferMenus && SameUid(iid, kIComponentHandler3Iid)) {
    addRef();
    *obj = &mHandler3;
    return kResultOk;
  }
  // Like some real hosts: the out pointer is left as it was.
  return kNoInterface;
}

tresult ComponentHandler::beginEdit(ParamID id) {
  mCalls.push_back("begin " + std::to_string(id));
  return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
  char buf[64];
  // Four decimals give the log a fixed form: id 3 with 0.5 becomes "perform 3 0.5000".
  std::snprintf(buf, sizeof(buf), "perform %u %.4f", id, value);
  mCalls.push_back(buf);
  return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id) {
  mCalls.push_back("end " + std::to_string(id));
  return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
  mCalls.push_back("restart " + std::to_string(flags));
  return kResultOk;
}

// Records the request even when no menu is given, with kNoParamId standing for a null id. The
// added reference belongs to the caller, so mMenu.Refs() shows whether it was released.
IContextMenu* ComponentHandler::Handler3::createContextMenu(IPlugView*, const ParamID* id) {
  mOwner.mMenuParams.push_back(id ? *id : kNoParamId);
  if (!mOwner.mGiveMenu) return nullptr;
  mOwner.mMenu.addRef();
  return &mOwner.mMenu;
}

tresult HostContext::queryInterface(const TUID iid, void** obj) {
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIHostApplicationIid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult HostContext::getName(String128 name) {
  const char* n = "vst3test";
  int i = 0;
  for (; n[i]; ++i)
    name[i] = static_cast<char16>(n[i]);
  name[i] = 0;
  return kResultOk;
}

// ---- Instance helpers ----------------------------------------------------------------------

bool Instance::Create(Module& module) {
  void* obj = nullptr;
  if (module.Factory()->createInstance(module.ClassId(), kIComponentIid.data(), &obj) !=
          kResultOk ||
      !obj)
    return false;
  return Adopt(static_cast<IComponent*>(obj));
}

bool Instance::Adopt(FUnknown* created) {
  void* p = nullptr;
  const tresult r = created->queryInterface(kIComponentIid.data(), &p);
  // Released whether or not the query succeeded; from here the component pointer holds the object.
  // If a later query fails, the pointers already stored stay in the members for Release to give
  // back.
  created->release();
  if (r != kResultOk || !p) return false;
  component = static_cast<IComponent*>(p);
  if (component->queryInterface(kIAudioProcessorIid.data(), &p) != kResultOk) return false;
  processor = static_cast<IAudioProcessor*>(p);
  if (component->queryInterface(kIEditControllerIid.data(), &p) != kResultOk) return false;
  controller = static_cast<IEditController*>(p);
  if (component->queryInterface(kIUnitInfoIid.data(), &p) != kResultOk) return false;
  units = static_cast<IUnitInfo*>(p);
  return true;
}

void Instance::Release() {
  if (units) units->release();
  if (controller) controller->release();
  if (processor) processor->release();
  if (component) component->release();
  // Cleared so that a second call, such as the destructor's after an explicit Release, does
  // nothing.
  units = nullptr;
  controller = nullptr;
  processor = nullptr;
  component = nullptr;
}

// Stops at the first step that does not return kResultOk and undoes none of the earlier ones, so a
// failed start can leave the component initialized or active.
bool StartInstance(Instance& inst, FUnknown* context, double rate, int maxBlock, int32 sampleSize) {
  if (inst.component->initialize(context) != kResultOk) return false;
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
  if (inst.processor->setupProcessing(&setup) != kResultOk) return false;
  if (inst.component->setActive(1) != kResultOk) return false;
  return inst.processor->setProcessing(1) == kResultOk;
}

// Undoes StartInstance in reverse order and ignores the results. The references stay held until
// Release.
void StopInstance(Instance& inst) {
  inst.processor->setProcessing(0);
  inst.component->setActive(0);
  inst.component->terminate();
}

bool ParamInfo(IEditController* c, int index, ParameterInfo* info) {
  return c->getParameterInfo(index, info) == kResultOk;
}

std::string ParamText(IEditController* c, ParamID id, double value) {
  String128 s{};
  if (c->getParamStringByValue(id, value, s) != kResultOk) return "";
  return Text(s);
}

template <class T>
tresult Process(IAudioProcessor* p, T** in, int nIn, T** out, int nOut, int frames,
                IParameterChanges* changes) {
  AudioBusBuffers inBus{};
  inBus.numChannels = nIn;
  AudioBusBuffers outBus{};
  outBus.numChannels = nOut;
  // The buffer field and symbolicSampleSize both follow from T, so they agree with each other; the
  // instance must have been started with the matching sampleSize.
  if constexpr (sizeof(T) == 4) {
    inBus.channelBuffers32 = reinterpret_cast<float**>(in);
    outBus.channelBuffers32 = reinterpret_cast<float**>(out);
  } else {
    inBus.channelBuffers64 = reinterpret_cast<double**>(in);
    outBus.channelBuffers64 = reinterpret_cast<double**>(out);
  }
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sizeof(T) == 4 ? kSample32 : kSample64;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.inputParameterChanges = changes;
  return p->process(&data);
}
// The template's body is only in this file, so other files link against these two instantiations.
// Another sample type would need its own.
template tresult Process<float>(IAudioProcessor*, float**, int, float**, int, int,
                                IParameterChanges*);
template tresult Process<double>(IAudioProcessor*, double**, int, double**, int, int,
                                 IParameterChanges*);

// An empty result can also mean that the component succeeded but wrote nothing.
std::vector<uint8_t> ComponentState(IComponent* c) {
  MemoryStream s;
  if (c->getState(&s) != kResultOk) return {};
  return s.Bytes();
}

std::vector<uint8_t> ControllerState(IEditController* c) {
  MemoryStream s;
  if (c->getState(&s) != kResultOk) return {};
  return s.Bytes();
}

} // namespace vst3test
