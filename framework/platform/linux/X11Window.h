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

// The window whose events this thread is handing to its client right now (a dialog that one
// of them opens belongs to it), made ready for the dialog: the pointer it holds while a button
// is down let go, so that the dialog can have it. Its X window id, or 0 when there is none.
std::uintptr_t PrepareDialogOwner();
