// The editor's file and help buttons as a listener presses them: a left click in the middle of
// each one's hot spot. Shared by the file-action tests on the scripted platform and the Windows
// dialog tests on the real one.
#pragma once

#include "core/GuiAction.h"
#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"

namespace fileactionstest {

// The hot spot of action's button (action::Help, Import, Save or Load) in the editor's layout;
// an empty rectangle when the editor has no button for it.
inline IRECT FileButtonRect(int action) {
  struct Spot {
    int action, l, t, r, b;
  };
  constexpr Spot kSpots[] = {{action::Help, 555, 23, 603, 44},
                             {action::Import, 667, 23, 717, 44},
                             {action::Save, 555, 54, 632, 75},
                             {action::Load, 640, 54, 717, 75}};
  for (const Spot& s : kSpots)
    if (s.action == action) return IRECT(s.l, s.t, s.r, s.b);
  return IRECT();
}

// Presses the button of action (action::Help, Import, Save or Load). False when the editor has
// no button for it.
inline bool PressFileButton(IPlugEffect& plug, int action) {
  const IRECT r = FileButtonRect(action);
  if (r.Empty()) return false;
  IMouseMod mod(true);
  const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
  plug.GetGUI()->OnMouseDown(x, y, &mod);
  plug.GetGUI()->OnMouseUp(x, y, &mod);
  return true;
}

} // namespace fileactionstest
