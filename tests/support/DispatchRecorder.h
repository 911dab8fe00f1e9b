// Records the editor actions the controls dispatch. The test programs are linked with
// --wrap for IPlugEffect::from_GUI: every call reaches RecordDispatch first (which appends
// "dispatch <id>" to the shared log and runs the observer), then the plug-in's own dispatcher.
// Host-side records (begin, perform, end, menu) go into the same log, so a test sees the order
// of dispatches and host notifications.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace editortest {

// The log both the dispatch hook and the test host write into; null: nothing is recorded.
extern std::vector<std::string>* gLog;
// Called with the id before the plug-in's dispatcher runs (for checks of the state at the
// moment of the dispatch); empty: nothing.
extern std::function<void(int)> gOnDispatch;

inline void Log(const std::string& line) {
  if (gLog) gLog->push_back(line);
}

// "perform <idx> <value with 4 decimals>", as the test hosts write it.
std::string Perform(int idx, double value);

} // namespace editortest
