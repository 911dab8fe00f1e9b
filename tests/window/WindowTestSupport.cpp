/*
 * Builds what the window tests stand on: an in-process plug-in as the reference, and both built
 * modules with an editor open in a real X window. WindowTest brings up the server, the host
 * connection and the two modules in that order and drops them in reverse. OpenEditorTest adds a
 * focused parent window and asks ModuleEditor::Open for the editor of the test's kind, so the
 * tests drive VST3 and VST 2 through one interface. Each wrapper closes its editor on destruction,
 * which has to happen while the modules and the server still exist.
 */
#include "tests/window/WindowTestSupport.h"

#include "tests/support/SurfacePixels.h"

#include <thread>

using namespace vst3;

namespace windowtest {

ReferenceEditor::ReferenceEditor() {
  IPlatform::SetCurrent(&mPlatform);
  mPlug = new IPlugEffect(IPlugInstanceInfo{});
  FUnknown* unk = mPlug->GetVST3Unknown(); // carries the creation reference
  void* p = nullptr;
  if (unk->queryInterface(kIComponentIid.data(), &p) == kResultOk)
    mComponent = static_cast<IComponent*>(p);
  // queryInterface took a reference of its own, so after this release mComponent keeps the plug-in
  // alive and mPlug is a plain pointer to the same object.
  unk->release();
  // As a host starts it: initialising restores the first preset.
  if (mComponent) mComponent->initialize(&mContext);
}

ReferenceEditor::~ReferenceEditor() {
  if (mComponent) {
    mComponent->terminate();
    mComponent->release();
  }
  IPlatform::SetCurrent(nullptr);
}

x11test::Image ReferenceEditor::Pixels() {
  return surfacetest::SurfaceImage(mPlug->GetGUI());
}

bool ReferenceEditor::LoadState(const std::vector<std::uint8_t>& block) {
  vst3test::MemoryStream stream(block);
  return mComponent && mComponent->setState(&stream) == kResultOk;
}

IRECT ReferenceEditor::RectOf(int idx) {
  return surfacetest::ControlRectOf(mPlug->GetGUI(), idx);
}

void WindowTest::SetUp() {
  server = std::make_unique<x11test::XServer>();
  ASSERT_TRUE(server->Ok()) << server->Error();
  host = std::make_unique<x11test::HostDisplay>();
  ASSERT_TRUE(host->Ok()) << "no connection to " << server->Name();
  m3 = std::make_unique<vst3test::Module>(vst3test::TestBundleBinary());
  ASSERT_TRUE(m3->Ok()) << m3->Error();
  m2 = std::make_unique<vst2test::Module>(vst2test::TestModulePath());
  ASSERT_TRUE(m2->Loaded()) << m2->Error();
}

void WindowTest::TearDown() {
  // Reverse of SetUp, so the connection closes while its server still runs. googletest calls this
  // even after a failed ASSERT in SetUp, when later members are still null; resetting those does
  // nothing.
  m2.reset();
  m3.reset();
  host.reset();
  server.reset();
}

void OpenEditorTest::SetUp() {
  WindowTest::SetUp();
  // An ASSERT in the base SetUp returns from that function only; without this check the code below
  // could use a null host.
  if (HasFatalFailure()) return;
  parent = host->MakeParent(kWidth, kHeight);
  host->SetFocus(parent);
  editor = ModuleEditor::Open(GetParam(), *m3, *m2, parent);
  ASSERT_NE(editor, nullptr);
  // Gives the editor time to put up its window before the children of parent are counted.
  editor->Pump(std::chrono::milliseconds(50));
  window = EditorWindowIn(parent);
  ASSERT_NE(window, 0u);
}

void OpenEditorTest::TearDown() {
  editor.reset();
  WindowTest::TearDown();
}

std::string KindName(const ::testing::TestParamInfo<ModuleEditor::EKind>& kind) {
  return kind.param == ModuleEditor::kVst3 ? "Vst3" : "Vst2";
}

Window WindowTest::EditorWindowIn(Window parent) {
  const std::vector<Window> children = host->Children(parent);
  return children.size() == 1 ? children[0] : 0;
}

bool Vst3Editor::Create(vst3test::Module& module) {
  if (!inst.Create(module)) return false;
  if (inst.component->initialize(&context) != kResultOk) return false;
  view = inst.controller->createView(kEditorViewType);
  return view != nullptr;
}

bool Vst3Editor::Attach(Window parent) {
  // The frame goes in before attached because on Linux a VST3 view gets its run loop from the
  // host's frame.
  if (!view || view->setFrame(&frame) != kResultTrue) return false;
  return view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) ==
         kResultTrue;
}

void Vst3Editor::Close() {
  // A null view means already closed, so the destructor may call this again after a test has.
  if (!view) return;
  view->removed();
  view->setFrame(nullptr);
  view->release();
  view = nullptr;
}

Vst3Editor::~Vst3Editor() {
  Close();
  if (inst.component) inst.component->terminate();
}

bool Vst2Editor::Open(Window parent) {
  inst.Start();
  return inst.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)) == 1;
}

void Vst2Editor::Idle(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    inst.Dispatch(vst2::effEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Vst2Editor::Close() {
  inst.Dispatch(vst2::effEditClose);
}

namespace {

class Vst3ModuleEditor final : public ModuleEditor {
public:
  void Pump(std::chrono::milliseconds duration) override { mEditor.frame.Run(duration); }
  double Param(int idx) override { return mEditor.Param(idx); }
  Vst3Editor mEditor;
};

class Vst2ModuleEditor final : public ModuleEditor {
public:
  explicit Vst2ModuleEditor(vst2test::Module& m) : mEditor(m) {}
  ~Vst2ModuleEditor() override { mEditor.Close(); }
  void Pump(std::chrono::milliseconds duration) override {
    const auto end = std::chrono::steady_clock::now() + duration;
    // Testing the time after the tick gives even a zero duration one idle call.
    do
      mEditor.Idle(1);
    while (std::chrono::steady_clock::now() < end);
  }
  double Param(int idx) override { return mEditor.Param(idx); }
  Vst2Editor mEditor;
};

} // namespace

std::unique_ptr<ModuleEditor> ModuleEditor::Open(EKind kind, vst3test::Module& m3,
                                                 vst2test::Module& m2, Window parent) {
  if (kind == kVst3) {
    auto e = std::make_unique<Vst3ModuleEditor>();
    // On failure the wrapper's destructor undoes whatever steps succeeded; Attach is tried only
    // once a view exists.
    if (!e->mEditor.Create(m3) || !e->mEditor.Attach(parent)) return nullptr;
    return e;
  }
  auto e = std::make_unique<Vst2ModuleEditor>(m2);
  if (!e->mEditor.Open(parent)) return nullptr;
  return e;
}

} // namespace windowtest
