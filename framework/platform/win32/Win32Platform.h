// The built-in platform of a Windows plug-in module: notices are message boxes with no owner
// window, file prompts the common save and open dialogs, documents open through the shell, the
// documents folder is the user's known folder. The editor window is a child of the host's window
// (Win32Window.h) and opens its own edit control for text entries; text entries the platform
// itself is asked for answer as cancelled. Editor thread, except DocumentsFolder (any thread).
#pragma once

#include "framework/platform/IPlatform.h"

class Win32Platform : public IPlatform {
public:
  void ShowNotice(const char* title, const char* text, ENoticeKind kind) override;
  std::string PromptForFile(EFileAction action, const char* extension, const char* folder) override;
  void OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest& request) override;
  void CloseTextEntry(ITextEntryReceiver* receiver) override;
  bool OpenDocument(const char* path) override;
  std::unique_ptr<IPlatformWindow> OpenWindow(std::uintptr_t parent, int w, int h,
                                              IWindowClient* client) override;
  std::string DocumentsFolder() override;
};
