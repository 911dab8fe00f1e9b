// The built-in platform of a Linux plug-in module until the editor window exists: notices go to
// the standard error stream, file prompts and text entries answer as cancelled, documents open
// with the desktop's opener (xdg-open). Any thread.
#pragma once

#include "framework/platform/IPlatform.h"

class LinuxPlatform : public IPlatform {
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
