#pragma once
// A small VST 2 host for tests: loads a module with dlopen, creates instances through its entry
// function and talks to them through the effect record only. Every call the plug-in makes into
// the host is recorded per instance.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "framework/vst2/Vst2Effect.h"
#include "framework/vst2/Vst2Opcodes.h"

namespace vst2test {

// Beyond every 32-bit value where IntPtr holds it (64-bit builds); IntPtr's largest value in
// 32-bit ones.
constexpr vst2::IntPtr kHugeIntPtr = static_cast<vst2::IntPtr>(
    std::min<long long>(1LL << 40, std::numeric_limits<vst2::IntPtr>::max()));

// One call of the plug-in into the host callback.
struct HostCall {
  vst2::Int32 opcode;
  vst2::Int32 index;
  vst2::IntPtr value;
  float opt;
};

// Records host calls of one instance and answers them like a minimal host. Thread-safe.
class HostRecorder {
public:
  std::vector<HostCall> Calls() const;
  void Clear();
  // Answer to audioMasterVersion (2400 by default).
  void SetVersionAnswer(vst2::IntPtr v) { mVersion = v; }

  // The callback handed to the entry function. Calls with a null effect (during the entry call)
  // go to the recorder registered for the creating thread.
  static vst2::IntPtr Callback(vst2::Effect* effect, vst2::Int32 opcode, vst2::Int32 index,
                               vst2::IntPtr value, void* ptr, float opt);

private:
  friend class Instance;
  vst2::IntPtr Answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                      float opt);
  mutable std::mutex mMutex;
  std::vector<HostCall> mCalls;
  vst2::IntPtr mVersion = 2400;
};

// A loaded module. Unloads it on destruction.
class Module {
public:
  explicit Module(const std::string& path);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool Loaded() const { return mHandle != nullptr; }
  const std::string& Error() const { return mError; }
  vst2::EntryProc Entry() const { return mEntry; }    // VSTPluginMain
  vst2::EntryProc MainEntry() const { return mMain; } // main
  void* Symbol(const char* name) const;

private:
  void* mHandle = nullptr;
  vst2::EntryProc mEntry = nullptr;
  vst2::EntryProc mMain = nullptr;
  std::string mError;
};

// One plug-in instance created through an entry function, with its recorder in resvd1 (as real
// hosts keep their own object there). Closes the instance on destruction (mains off, close).
class Instance {
public:
  explicit Instance(vst2::EntryProc entry, bool nullCallback = false);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  vst2::Effect* Get() const { return mEffect; }
  bool Valid() const { return mEffect != nullptr; }
  HostRecorder& Host() { return mHost; }

  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0,
                        void* ptr = nullptr, float opt = 0.0f);
  // Opens the instance and sets 44100 Hz, the given block size and mains on.
  void Start(double rate = 44100.0, int blockSize = 512);
  // Closes the instance now (mains off unless mainsOffFirst is false, then close); the destructor
  // then does nothing.
  void Close(bool mainsOffFirst = true);

  std::string Text(vst2::Int32 opcode, vst2::Int32 index = 0, std::size_t bufferSize = 256);
  std::vector<std::uint8_t> Chunk(vst2::Int32 kind);
  vst2::IntPtr SetChunk(vst2::Int32 kind, const void* data, std::size_t size);

private:
  vst2::Effect* mEffect = nullptr;
  HostRecorder mHost;
};

// Path of the module the program tests, from the environment variable TRESSEL_TEST_VST2_MODULE
// (CTest sets it); empty when it is not set.
std::string TestModulePath();

} // namespace vst2test
