#include "fuzz/FuzzPlugin.h"

#include <memory>

#include "core/IPlugEffect.h"
#include "fuzz/FuzzSupport.h"

IPlugEffect& fuzz::SharedPlugin() {
  struct Holder {
    Holder() {
      Platform(); // constructed first, so destroyed after the instance
      mPlug = std::make_unique<IPlugEffect>(IPlugInstanceInfo{});
    }
    std::unique_ptr<IPlugEffect> mPlug;
  };
  static Holder holder;
  return *holder.mPlug;
}
