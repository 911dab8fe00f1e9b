// Picks from a recorded log the lines that concern one host parameter (begin, perform, end)
// and the dispatches of the given actions, keeping their order. Other controls that an action
// moves write their own lines, which a test of one control ignores.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace editortest {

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
