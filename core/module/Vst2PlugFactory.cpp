#include "core/module/Vst2PlugFactory.h"

#include "core/IPlugEffect.h"
#include "core/PlugFactory.h"
#include "framework/wdl/WDL_Mutex.h"

namespace tressel {

vst2::Effect* CreateVst2Effect(vst2::HostCallback host) noexcept {
  try {
    WDL_MutexLock lock(CreationLock());
    IPlugInstanceInfo info;
    info.mVSTHostCallback = host;
    IPlugEffect* plug = MakePlug(info);
    // PrepareForHost ensures the default preset and at least one program.
    return plug->PrepareForHost();
  } catch (...) {
    return nullptr;
  }
}

} // namespace tressel
