// The built-in platform of a Linux plug-in module: the editor's window on X11, notices and file
// prompts through the desktop's dialog program (zenity, else kdialog), modal to the editor
// window they are asked from; without either, notices go to the standard error stream and
// prompts answer as cancelled. Documents open with the desktop's opener (xdg-open). The
// editor's window draws its own text entry. Editor thread for the dialogs and the window; any
// thread for the documents folder.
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
