// What the Win32 editor tests share: a host window of the test's own, either built module's
// editor opened in it through its binary interface (the VST3 view as "HWND", the VST 2 editor
// opcodes), what the editor window shows read back from its device context, and the thread's
// messages taken. The editor window's own timer serves it: no run loop, no effEditIdle.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Image.h"

namespace win32test {

constexpr int kWidth = 730;
constexpr int kHeight = 609;

// Takes this thread's messages for the given time.
void Pump(std::chrono::milliseconds duration);

using testsupport::Image;

// What window shows: its device context copied into a bitmap of ours.
Image Capture(HWND window);

// One module's editor, opened in a host window through its binary interface.
class ModuleEditor {
public:
  enum EKind { kVst3, kVst2 };
  virtual ~ModuleEditor() = default;
  virtual bool Open(HWND parent) = 0;
  virtual void Close() = 0;
  // The parameter's normalised value as the host reads it.
  virtual double Param(int idx) = 0;
  // Loads a state block as the host restores one (VST3 setState, VST 2 effSetChunk of a
  // program); true when the module took it.
  virtual bool LoadState(const std::vector<std::uint8_t>& block) = 0;
  // The editor of the kind from the built module (the instance made, its editor not yet open);
  // null where the build has no such module.
  static std::unique_ptr<ModuleEditor> Make(EKind kind);
};
// The test names' suffix of each kind ("Vst3", "Vst2").
std::string KindName(ModuleEditor::EKind kind);
// The kinds of module the build has: both in the 64-bit build, the VST 2 one in the 32-bit build.
std::vector<ModuleEditor::EKind> ModuleKinds();

// The host's window: a top-level window whose client area holds the editor.
HWND MakeHostWindow();

std::vector<HWND> Children(HWND parent);

// Opens editor in host, takes the thread's messages for the given time and sets *window to the
// host's one child, the editor window. A fatal failure when the editor does not open or the host
// has not exactly one child (ASSERT_NO_FATAL_FAILURE passes it on).
void OpenEditorWindow(ModuleEditor& editor, HWND host, std::chrono::milliseconds pump,
                      HWND* window);

} // namespace win32test
