// What the framework asks of the operating system, behind one interface: notices, modal file
// prompts, text entry, opening a local document in the browser, the documents folder and the
// editor's window (IPlatformWindow.h). One implementation is current for the whole
// process: the real one in a plug-in module, a scripted one in tests and the command-line host.
#pragma once

#include "framework/iplug/IPlugStructs.h"
#include "framework/platform/IPlatformWindow.h"

#include <cstdint>
#include <memory>
#include <string>

// Kind of a notice. Stored values.
enum class ENoticeKind : int { kInfo = 0, kError = 1 };

class IPlatform : public ITextEntryHost {
public:
  virtual ~IPlatform() = default;

  // Shows a notice with the title, the text (UTF-8) and the one button "OK"; returns when it is
  // closed. Editor thread; never call it while holding the plug-in lock.
  virtual void ShowNotice(const char* title, const char* text, ENoticeKind kind) = 0;

  // Modal file prompt: action open or save, the file extension without dot (e.g. "hdp"; may list
  // several separated by blanks), the folder it starts in. Returns the chosen file's full path,
  // or the empty string when nothing was chosen. Editor thread, without the plug-in lock.
  virtual std::string PromptForFile(EFileAction action, const char* extension,
                                    const char* folder) = 0;

  // OpenTextEntry and CloseTextEntry (ITextEntryHost): the platform's own entry, opened where
  // the editor has no window. The editor surface keeps at most one entry open.

  // Shows the local document at path (absolute) in the web browser. Returns true when the
  // document was handed to the browser service. Editor thread.
  virtual bool OpenDocument(const char* path) = 0;

  // Opens the editor's window, w by h pixels, as a child of the host's window parent (an X
  // window id, a window handle), showing client's pixels and telling it the listener's input
  // (client not owned; it outlives the window). Null when no window can be made there (no
  // desktop, a parent that does not exist). Editor thread.
  virtual std::unique_ptr<IPlatformWindow> OpenWindow(std::uintptr_t parent, int w, int h,
                                                      IWindowClient* client) = 0;

  // The user's documents folder, without a separator at the end; empty when it cannot be told.
  // Any thread.
  virtual std::string DocumentsFolder() = 0;

  // The implementation in use: the one last given to SetCurrent, else the built-in one of this
  // operating system. Any thread.
  static IPlatform* Current();
  // Makes p the implementation in use (not owned; it must outlive its use). nullptr goes back
  // to the built-in one. Call before any surface uses the platform (start of a test or program).
  static void SetCurrent(IPlatform* p);
};
