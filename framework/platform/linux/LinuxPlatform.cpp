#include "framework/platform/linux/LinuxPlatform.h"

#include "framework/platform/BuiltInPlatform.h"
#include "framework/platform/DocumentsFolder.h"
#include "framework/platform/linux/X11Window.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void LinuxPlatform::ShowNotice(const char* title, const char* text, ENoticeKind kind) {
  std::fprintf(stderr, "[%s%s] %s\n", title ? title : "",
               kind == ENoticeKind::kError ? ", error" : "", text ? text : "");
}

std::string LinuxPlatform::PromptForFile(EFileAction, const char*, const char*) {
  return std::string(); // no dialog without a window: answers as cancelled
}

void LinuxPlatform::OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest&) {
  if (receiver) receiver->OnTextEntryCancelled(); // no entry field without a window
}

void LinuxPlatform::CloseTextEntry(ITextEntryReceiver*) {}

bool LinuxPlatform::OpenDocument(const char* path) {
  if (!path || !*path) return false;
  // A short-lived shell starts the opener in the background and ends at once; waiting for it
  // leaves no zombie and no thread behind in the host, and the opener outlives it on its own.
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  char script[] = "xdg-open \"$1\" >/dev/null 2>&1 &";
  char name[] = "sh";
  std::string arg(path);
  char* argv[] = {shell, flag, script, name, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
