// The lines a recording host writes, and a filter over them.
//
// Picks from a recorded log the lines that concern one host parameter (begin, perform, end)
// and the dispatches of the given actions, keeping their order. Other controls that an action
// moves write their own lines, which a test of one control ignores.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace editortest {

// The log lines of a dispatched action, and of an edit of a host parameter beginning and ending.
inline std::string D(int action) {
  return "dispatch " + std::to_string(action);
}
inline std::string B(int param) {
  return "begin " + std::to_string(param);
}
inline std::string E(int param) {
  return "end " + std::to_string(param);
}

inline std::vector<std::string> Only(const std::vector<std::string>& log, int param,
                                     std::initializer_list<int> actions) {
  std::vector<std::string> out;
  const std::string p = std::to_string(param);
  for (const std::string& line : log) {
    bool keep =
        line == "begin " + p || line == "end " + p || line.rfind("perform " + p + " ", 0) == 0;
    for (int a : actions)
      if (line == "dispatch " + std::to_string(a)) keep = true;
    if (keep) out.push_back(line);
  }
  return out;
}

} // namespace editortest
