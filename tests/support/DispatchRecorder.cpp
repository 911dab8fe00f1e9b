#include "tests/support/DispatchRecorder.h"

#include <cstdio>

class IPlugEffect;

namespace editortest {
std::vector<std::string>* gLog = nullptr;
std::function<void(int)> gOnDispatch;

std::string Perform(int idx, double value) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "perform %d %.4f", idx, value);
  return buf;
}
} // namespace editortest

// The linker sends every reference to IPlugEffect::from_GUI(int) here (-Wl,--wrap); the real
// dispatcher is reached through __real_.
extern "C" void __real__ZN11IPlugEffect8from_GUIEi(IPlugEffect* self, int id);
extern "C" void __wrap__ZN11IPlugEffect8from_GUIEi(IPlugEffect* self, int id) {
  editortest::Log("dispatch " + std::to_string(id));
  if (editortest::gOnDispatch) editortest::gOnDispatch(id);
  __real__ZN11IPlugEffect8from_GUIEi(self, id);
}
