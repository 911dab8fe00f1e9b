#include "framework/platform/linux/LinuxPlatform.h"

#include "framework/platform/BuiltInPlatform.h"
#include "framework/platform/DocumentsFolder.h"
#include "framework/platform/linux/DesktopDialogs.h"
#include "framework/platform/linux/X11Window.h"

#include <cstdio>

void LinuxPlatform::ShowNotice(const char* title, const char* text, ENoticeKind kind) {
  if (desktop::ShowNotice(title, text, kind, PrepareDialogOwner())) return;
  // No dialog program on this desktop: the notice goes to the standard error stream.
  std::fprintf(stderr, "[%s%s] %s\n", title ? title : "",
               kind == ENoticeKind::kError ? ", error" : "", text ? text : "");
}

std::string LinuxPlatform::PromptForFile(EFileAction action, const char* extension,
                                         const char* folder) {
  // The first of the extensions listed (blank-separated) names the prompt.
  std::string first = extension ? extension : "";
  first = first.substr(0, first.find(' '));
  return desktop::PromptForFile(action, first, folder ? folder : "", PrepareDialogOwner());
}

void LinuxPlatform::OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest&) {
  // The editor's window draws its own entry field; without a window there is none.
  if (receiver) receiver->OnTextEntryCancelled();
}

void LinuxPlatform::CloseTextEntry(ITextEntryReceiver*) {}

bool LinuxPlatform::OpenDocument(const char* path) {
  return path && *path && desktop::OpenDocument(path);
}

std::unique_ptr<IPlatformWindow> LinuxPlatform::OpenWindow(std::uintptr_t parent, int w, int h,
                                                           IWindowClient* client) {
  return OpenX11Window(parent, w, h, client);
}

std::string LinuxPlatform::DocumentsFolder() {
  return PosixDocumentsFolder();
}

IPlatform& BuiltInPlatform() {
  static LinuxPlatform platform;
  return platform;
}
