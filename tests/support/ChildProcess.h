#pragma once
// Runs a piece of a test in a child process, optionally as another user: for what depends on who
// runs the plug-in (permissions that the superuser passes by, the password database's entry of
// the user) and for what must not change the test program's own environment. POSIX.
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// True when this process may run children as another user.
inline bool CanSwitchUser() {
  return geteuid() == 0;
}

// A user id that has no entry in the password database, or -1 when none is free.
inline int UidWithoutAccount() {
  for (int uid = 47000; uid < 48000; ++uid)
    if (getpwuid(static_cast<uid_t>(uid)) == nullptr) return uid;
  return -1;
}

// The user id of the account named name, or -1.
inline int UidOf(const char* name) {
  const passwd* pw = getpwnam(name);
  return pw ? static_cast<int>(pw->pw_uid) : -1;
}

// Runs body in a forked child, as user uid (with the group id of the same number and no
// supplementary groups) when uid >= 0, which needs CanSwitchUser(). Returns what body returned
// ("" for success, else what went wrong), or a description of how the child failed.
inline std::string RunInChild(const std::function<std::string()>& body, int uid = -1) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return "no child process";
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    if (uid >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(uid)) != 0 ||
                     setuid(static_cast<uid_t>(uid)) != 0))
      result = "cannot run as user " + std::to_string(uid);
    else
      result = body();
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t n = write(fds[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    std::fflush(nullptr);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return result;
}

} // namespace testsupport
