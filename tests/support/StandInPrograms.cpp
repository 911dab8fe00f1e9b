/*
 * Writes one shell script per program and steers it through files beside it: the script appends to
 * .log, waits while .hold exists, and reads .answer and .status. Answer, Hold and LetGo write or
 * remove those files, and Calls parses the log, which WaitForCalls polls. The files are the only
 * link between test and script.
 */
#include "tests/support/StandInPrograms.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace testsupport {

StandInPrograms::StandInPrograms(const std::vector<std::string>& programs)
    : mPath("PATH", mFolder.Path().c_str()) {
  for (const std::string& name : programs) {
    const std::string base = mFolder.Path() + "/" + name;
    // Shell built-ins only: nothing else is on PATH. Each argument ends with a NUL, each call
    // with a record separator and a NUL.
    std::ofstream script(base);
    // Arguments are logged before the wait, so Calls sees a held call. Without .answer nothing is
    // printed, and without .status the exit status is 0.
    script << "#!/bin/sh\n"
           << "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" << base << ".log'; done\n"
           << "printf '\\036\\0' >> '" << base << ".log'\n"
           << "while [ -f '" << base << ".hold' ]; do :; done\n"
           << "if [ -f '" << base << ".answer' ]; then read -r line < '" << base
           << ".answer'; printf '%s\\n' \"$line\"; fi\n"
           << "status=0\n"
           << "if [ -f '" << base << ".status' ]; then read -r status < '" << base
           << ".status'; fi\n"
           << "exit $status\n";
    // Flushes the script and ends the write access; Linux refuses to execute a file that is open
    // for writing.
    script.close();
    chmod(base.c_str(), 0755);
  }
}

void StandInPrograms::Answer(const std::string& program, const std::string& answer, int status) {
  const std::string base = mFolder.Path() + "/" + program;
  std::ofstream(base + ".answer") << answer << "\n";
  std::ofstream(base + ".status") << status << "\n";
}

void StandInPrograms::Hold(const std::string& program) {
  std::ofstream(mFolder.Path() + "/" + program + ".hold") << "\n";
}

void StandInPrograms::LetGo(const std::string& program) {
  std::remove((mFolder.Path() + "/" + program + ".hold").c_str());
}

// A call with "a b" and "c" is read back as {"a b", "c"}. A missing log gives no calls, and a call
// whose separator is not yet written is dropped with the last entry.
std::vector<std::vector<std::string>> StandInPrograms::Calls(const std::string& program) const {
  std::ifstream log(mFolder.Path() + "/" + program + ".log", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> calls(1);
  std::string arg;
  for (char c : bytes) {
    if (c != '\0') {
      arg += c;
      continue;
    }
    if (arg == "\036") {
      calls.emplace_back();
    } else {
      calls.back().push_back(arg);
    }
    arg.clear();
  }
  calls.pop_back(); // the one begun after the last call
  return calls;
}

std::vector<std::vector<std::string>> StandInPrograms::WaitForCalls(const std::string& program,
                                                                    size_t n) const {
  // 200 tries of 10 ms; on timeout the result may hold fewer than n calls.
  for (int i = 0; i < 200; ++i) {
    auto calls = Calls(program);
    if (calls.size() >= n) return calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Calls(program);
}

} // namespace testsupport
