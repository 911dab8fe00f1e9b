/*
 * Loads a VST 2 module, drives instances through their dispatcher and records what they call back.
 * While the entry function runs, the thread-local tCreating leads callbacks to the right recorder;
 * afterwards the recorder's address in resvd1 does. Start must come before processing and Close
 * ends the instance. A Module has to outlive its instances, because closing one runs the module's
 * code.
 */
#include "tests/support/Vst2ModuleHost.h"

#include <cstring>

#include "tests/support/ModuleLoad.h"

namespace vst2test {

namespace {
thread_local HostRecorder* tCreating = nullptr;
constexpr const char* kModuleVariable = "TRESSEL_TEST_VST2_MODULE";
} // namespace

std::vector<HostCall> HostRecorder::Calls() const {
  // Returns a copy made under the lock, so the caller can walk it while the plug-in goes on adding
  // calls.
  std::lock_guard<std::mutex> lock(mMutex);
  return mCalls;
}

void HostRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  mCalls.clear();
}

vst2::IntPtr HostRecorder::Callback(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                    vst2::IntPtr value, void* ptr, float opt) {
  HostRecorder* rec = nullptr;
  // During the entry call a plug-in may already pass its effect with resvd1 still 0; that case
  // falls back to tCreating as a null effect does.
  if (effect && effect->resvd1)
    rec = reinterpret_cast<HostRecorder*>(effect->resvd1);
  else
    rec = tCreating;
  // With no recorder known, nothing is recorded and only the version question gets an answer.
  if (!rec) return opcode == vst2::audioMasterVersion ? 2400 : 0;
  return rec->Answer(opcode, index, value, ptr, opt);
}

vst2::IntPtr HostRecorder::Answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                  void* ptr, float opt) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back({opcode, index, value, opt});
  }
  switch (opcode) {
  case vst2::audioMasterVersion:
    return mVersion;
  case vst2::audioMasterGetVendorString:
  case vst2::audioMasterGetProductString:
    if (ptr) std::strcpy(static_cast<char*>(ptr), "Test host");
    return 1;
  default:
    return 0;
  }
}

Module::Module(const std::string& path) {
  mHandle = testsupport::LoadModule(path, kModuleVariable, mError);
  if (!mHandle) return;
  mEntry = reinterpret_cast<vst2::EntryProc>(testsupport::FindSymbol(mHandle, "VSTPluginMain"));
  mMain = reinterpret_cast<vst2::EntryProc>(testsupport::FindSymbol(mHandle, "main"));
}

Module::~Module() {
  testsupport::UnloadModule(mHandle);
}

void* Module::Symbol(const char* name) const {
  return testsupport::FindSymbol(mHandle, name);
}

Instance::Instance(vst2::EntryProc entry, bool nullCallback) {
  if (!entry) return;
  // Set only around the entry call, so a later callback without a recorder is not credited to this
  // instance.
  tCreating = &mHost;
  mEffect = entry(nullCallback ? nullptr : &HostRecorder::Callback);
  tCreating = nullptr;
  if (mEffect) mEffect->resvd1 = reinterpret_cast<vst2::IntPtr>(&mHost);
}

Instance::~Instance() {
  Close();
}

void Instance::Close(bool mainsOffFirst) {
  if (!mEffect) return;
  if (mainsOffFirst) Dispatch(vst2::effMainsChanged, 0, 0);
  Dispatch(vst2::effClose);
  // effClose lets the plug-in free its effect record, so the pointer is dropped; a second Close or
  // the destructor then returns early.
  mEffect = nullptr;
}

vst2::IntPtr Instance::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                void* ptr, float opt) {
  // Without an effect the result is 0, the same as a plug-in's own 0; Valid() tells them apart.
  if (!mEffect) return 0;
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void Instance::Start(double rate, int blockSize) {
  Dispatch(vst2::effOpen);
  Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
  Dispatch(vst2::effSetBlockSize, 0, blockSize);
  // Mains go on last, so the plug-in resumes with its rate and block size already set.
  Dispatch(vst2::effMainsChanged, 0, 1);
}

std::string Instance::Text(vst2::Int32 opcode, vst2::Int32 index, std::size_t bufferSize) {
  // A bufferSize of 8 gives 72 bytes, so text running past the 8 comes back longer instead of
  // being cut there. The non-zero filling shows a missing terminator, and the leading NUL makes an
  // unanswered opcode an empty string.
  std::vector<char> buf(bufferSize + 64, '\x7f');
  buf[0] = '\0';
  Dispatch(opcode, index, 0, buf.data());
  return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

std::vector<std::uint8_t> Instance::Chunk(vst2::Int32 kind) {
  void* data = nullptr;
  const vst2::IntPtr n = Dispatch(vst2::effGetChunk, kind, 0, &data);
  if (n <= 0 || !data) return {};
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Copied because the plug-in owns the memory behind data.
  return std::vector<std::uint8_t>(p, p + n);
}

vst2::IntPtr Instance::SetChunk(vst2::Int32 kind, const void* data, std::size_t size) {
  return Dispatch(vst2::effSetChunk, kind, static_cast<vst2::IntPtr>(size),
                  const_cast<void*>(data));
}

std::string TestModulePath() {
  return testsupport::PathFromEnvironment(kModuleVariable);
}

} // namespace vst2test
