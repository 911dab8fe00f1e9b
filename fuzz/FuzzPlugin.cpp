#include "fuzz/FuzzPlugin.h"

#include <memory>

#include "core/IPlugEffect.h"
#include "fuzz/FuzzSupport.h"

IPlugEffect& fuzz::FreshPlugin() {
  struct Holder {
    Holder() { Platform(); } // constructed first, so destroyed after the last instance
    std::unique_ptr<IPlugEffect> mPlug;
  };
  static Holder holder;
  holder.mPlug.reset();
  holder.mPlug = std::make_unique<IPlugEffect>(IPlugInstanceInfo{});
  return *holder.mPlug;
}
