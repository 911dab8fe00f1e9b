// The editor's window on Windows: a child window of the host's window (HWND) that shows the
// client's pixels, hands the mouse and keyboard on, and drives the client with a timer of its
// own. Editor thread (the thread that made it; the window's messages arrive there).
#pragma once

#include "framework/platform/IPlatformWindow.h"

#include <cstdint>
#include <memory>

// The window in parent (an HWND), w by h, showing client; null when it cannot be made.
std::unique_ptr<IPlatformWindow> OpenWin32Window(std::uintptr_t parent, int w, int h,
                                                 IWindowClient* client);
