// The test plug-in's VST 2 module: the entry function behind VSTPluginMain and main.
#include <mutex>
#include <new>

#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Entry.h"
#include "tests/testplug/TestPlug.h"

namespace {

using Plug = testplug::TestPlug<IPlugVST>;

// Creates one instance under the module's creation lock and returns its record, or null when no
// instance could be made. Host thread.
vst2::Effect* CreateTestPlug(vst2::HostCallback host) {
  static std::recursive_mutex creationLock;
  std::lock_guard<std::recursive_mutex> lock(creationLock);
  try {
    IPlugInstanceInfo info;
    info.mVSTHostCallback = host;
    Plug* plug = new Plug(info);
    return plug->PrepareForHost();
  } catch (...) {
    return nullptr;
  }
}

} // namespace

TRESSEL_VST2_ENTRY(CreateTestPlug)
