// Stand-ins for the desktop programs the plug-in runs (zenity, kdialog, xdg-open): small shell
// scripts in a folder of their own that record every argument vector they are called with and
// answer what the test chose. The folder becomes the whole PATH while the object lives, so the
// plug-in's real child-process path runs and no real dialog can appear.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Environment.h"

namespace testsupport {

class StandInPrograms {
public:
  // Makes stand-ins of the programs named (e.g. {"zenity", "xdg-open"}).
  explicit StandInPrograms(const std::vector<std::string>& programs);

  // The next calls of program print answer (one line) and end with status.
  void Answer(const std::string& program, const std::string& answer, int status = 0);
  // While held, a call of program records its arguments and then waits (as a dialog stays open
  // until the listener closes it) until LetGo.
  void Hold(const std::string& program);
  void LetGo(const std::string& program);
  // Every call of program so far, oldest first, each its argument vector (program name left out).
  std::vector<std::vector<std::string>> Calls(const std::string& program) const;
  // Waits up to two seconds until program was called at least n times (for a program the
  // plug-in starts without waiting for it); returns the calls.
  std::vector<std::vector<std::string>> WaitForCalls(const std::string& program, size_t n) const;

private:
  TempFolder mFolder;
  ScopedEnv mPath;
};

} // namespace testsupport
