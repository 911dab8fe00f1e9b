#include "framework/platform/linux/DesktopDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char** environ;

namespace desktop {

namespace {

enum class ETool { kNone, kZenity, kKdialog };

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The full path of program on PATH, or empty.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!program || !*program || !path) return std::string();
  std::string dirs(path);
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    // An empty entry is the current folder, which a plug-in has no business running from.
    if (!dir.empty() && dir[0] == '/') {
      const std::string candidate = dir + "/" + program;
      if (IsRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

// The dialog program found first on PATH (zenity, else kdialog) and its full path.
struct DialogTool {
  ETool kind = ETool::kNone;
  std::string path;
};

DialogTool FindDialogTool() {
  for (const ETool kind : {ETool::kZenity, ETool::kKdialog}) {
    std::string path = FindOnPath(kind == ETool::kZenity ? "zenity" : "kdialog");
    if (!path.empty()) return {kind, std::move(path)};
  }
  return {};
}

struct PromptKind {
  const char* title;
  const char* filterName;
};

PromptKind KindOf(EFileAction action, const std::string& extension) {
  if (extension == "txt") return {"Import", "TXT file"};
  return {action == kFileSave ? "Save Preset" : "Load Preset", "HDP file"};
}

// The exit status and the standard output of a dialog program run to its end; status -1 when
// it could not be started.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the dialog program (args[0] is its name, the vector its argument vector).
Outcome Run(const DialogTool& tool, const std::vector<std::string>& args) {
  Outcome outcome;
  const std::string& program = tool.path;
  if (program.empty()) return outcome;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return outcome;
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return outcome;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof(buffer));
    if (n > 0) {
      // A path is all a prompt answers; a program that talks on and on is cut off.
      if (outcome.out.size() < 65536) outcome.out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// The first line of a program's answer.
std::string FirstLine(const std::string& out) {
  const size_t end = out.find('\n');
  return end == std::string::npos ? out : out.substr(0, end);
}

// Makes a zenity dialog modal to the editor window owner (0: none); its last arguments.
void AddZenityOwner(std::vector<std::string>& args, std::uintptr_t owner) {
  if (!owner) return;
  args.push_back("--modal");
  args.push_back("--attach=" + std::to_string(owner));
}

// The first arguments of every kdialog dialog: its title and the editor window it is modal to
// (0: none).
std::vector<std::string> KdialogHead(const std::string& title, std::uintptr_t owner) {
  std::vector<std::string> args = {"kdialog", "--title", title};
  if (owner) {
    args.push_back("--attach");
    args.push_back(std::to_string(owner));
  }
  return args;
}

// Asks whether an existing file may be replaced.
bool ConfirmReplace(const DialogTool& tool, const char* title, const std::string& path,
                    std::uintptr_t owner) {
  const std::string text = path + " already exists. Do you want to replace it?";
  std::vector<std::string> args;
  if (tool.kind == ETool::kZenity) {
    args = {"zenity", "--question", std::string("--title=") + title, "--text=" + text,
            "--no-markup"};
    AddZenityOwner(args, owner);
  } else {
    args = KdialogHead(title, owner);
    args.push_back("--warningyesno");
    args.push_back(text);
  }
  return Run(tool, args).status == 0;
}

// The argument vectors (program name first) of a notice and of a file prompt; owner is the
// editor window the dialog is modal to (0: none). For a file prompt the title and the filter
// follow from the action and the extension: "Save Preset" / "Load Preset" with "HDP file"
// *.hdp, "Import" with "TXT file" *.txt.
std::vector<std::string> NoticeArguments(ETool tool, const char* title, const char* text,
                                         ENoticeKind kind, std::uintptr_t owner) {
  const std::string t = title ? title : "";
  const std::string body = text ? text : "";
  const bool error = kind == ENoticeKind::kError;
  if (tool == ETool::kZenity) {
    std::vector<std::string> args = {"zenity",        error ? "--error" : "--info",
                                     "--title=" + t,  "--text=" + body,
                                     "--ok-label=OK", "--no-markup"};
    AddZenityOwner(args, owner);
    return args;
  }
  std::vector<std::string> args = KdialogHead(t, owner);
  args.push_back(error ? "--error" : "--msgbox");
  args.push_back(body);
  return args;
}

std::vector<std::string> FilePromptArguments(ETool tool, EFileAction action,
                                             const std::string& extension,
                                             const std::string& folder, std::uintptr_t owner) {
  const PromptKind kind = KindOf(action, extension);
  const std::string pattern = "*." + extension;
  const std::string start = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (tool == ETool::kZenity) {
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (action == kFileSave) {
      args.push_back("--save");
      args.push_back("--confirm-overwrite");
    }
    args.push_back(std::string("--title=") + kind.title);
    if (!start.empty()) args.push_back("--filename=" + start);
    args.push_back(std::string("--file-filter=") + kind.filterName + " | " + pattern);
    AddZenityOwner(args, owner);
    return args;
  }
  std::vector<std::string> args = KdialogHead(kind.title, owner);
  args.push_back(action == kFileSave ? "--getsavefilename" : "--getopenfilename");
  args.push_back(start.empty() ? "." : start);
  args.push_back(pattern + "|" + kind.filterName);
  return args;
}

} // namespace

bool ShowNotice(const char* title, const char* text, ENoticeKind kind, std::uintptr_t owner) {
  const DialogTool tool = FindDialogTool();
  if (tool.kind == ETool::kNone) return false;
  return Run(tool, NoticeArguments(tool.kind, title, text, kind, owner)).status >= 0;
}

std::string PromptForFile(EFileAction action, const std::string& extension,
                          const std::string& folder, std::uintptr_t owner) {
  const DialogTool tool = FindDialogTool();
  if (tool.kind == ETool::kNone) return std::string();
  const Outcome answer =
      Run(tool, FilePromptArguments(tool.kind, action, extension, folder, owner));
  std::string path = FirstLine(answer.out);
  if (answer.status != 0 || path.empty() || path[0] != '/') return std::string();
  if (action == kFileOpen) return IsRegularFile(path) ? path : std::string();
  const size_t slash = path.rfind('/');
  if (slash + 1 == path.size()) return std::string(); // a folder, no name
  if (path.find('.', slash) == std::string::npos && !extension.empty()) {
    // The dialog asked about the name as typed; the name saved is another one.
    path += "." + extension;
    if (Exists(path) && !ConfirmReplace(tool, KindOf(action, extension).title, path, owner))
      return std::string();
  }
  return path;
}

bool OpenDocument(const std::string& path) {
  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty() || path.empty()) return false;
  std::string arg0 = "xdg-open", arg1 = path;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  // The opener runs on its own, as a grandchild that nobody waits for: the child in between
  // ends at once and is waited for here, so nothing stays behind in the host.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      execve(opener.c_str(), argv, environ);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace desktop
