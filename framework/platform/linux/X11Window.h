// The editor's window on an X display (Xlib): a child of the host's window on a connection of
// its own, carrying the XEmbed information embedders expect, showing the client's pixels
// through shared memory where the server offers it (else through the connection).
#pragma once

#include "framework/platform/IPlatformWindow.h"

#include <memory>

// Opens the window on the display DISPLAY names: w by h pixels, a child of parent (an X window
// id), mapped. Null when the display cannot be reached or parent is no window there.
std::unique_ptr<IPlatformWindow> OpenX11Window(std::uintptr_t parent, int w, int h,
                                               IWindowClient* client);
