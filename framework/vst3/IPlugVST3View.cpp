// IPlugVST3: the editor view and the host's context menu for a parameter.
//
// The view is completed together with the Linux editor window; until then createView offers no
// view, and a context menu is asked for without one (hosts that check the view refuse it).
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/abi/IComponentHandler.h"
#include "framework/vst3/abi/IContextMenu.h"

using namespace vst3;

IPlugView* IPlugVST3::Controller::createView(FIDString) {
  return nullptr;
}

bool IPlugVST3::PopupHostContextMenuForParam(int paramIdx, int x, int y) {
  if (paramIdx < 0 || paramIdx >= NParams()) return false;
  // From here on the press belongs to the host, whether or not it shows a menu for it.
  IComponentHandler* handler = AcquireHandler();
  if (!handler) return true;
  // Some hosts answer without writing the out pointer: start from null.
  IComponentHandler3* handler3 = nullptr;
  const tresult r =
      handler->queryInterface(kIComponentHandler3Iid.data(), reinterpret_cast<void**>(&handler3));
  handler->release();
  if (r != kResultOk || !handler3) return true;
  const ParamID id = static_cast<ParamID>(paramIdx);
  if (IContextMenu* menu = handler3->createContextMenu(mView, &id)) {
    menu->popup(x, y);
    menu->release();
  }
  handler3->release();
  return true;
}
