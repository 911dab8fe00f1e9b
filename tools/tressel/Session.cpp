/*
 * Hosts one plug-in instance and works it by two routes: host state passes through the VST3
 * component over an in-memory stream, while imports, presets, mode and crossfeed are mouse clicks
 * at fixed editor coordinates. A failed construction or a plug-in without an editor leaves the
 * pointer null, and the methods that use the plug-in don't check it, so Ok() must be asked first.
 * The file buttons share one order: queue the prompt answer, click, then print new notices, whose
 * count decides success. Mode and crossfeed are instead confirmed by reading the plug-in's own
 * values.
 */
#include "tools/tressel/Session.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/PlugFactory.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/lice/LICE_PNG.h"
#include "framework/vst3/abi/IBStream.h"
#include "framework/vst3/abi/IComponent.h"

namespace tresselcli {

namespace {

// A byte stream in memory, as hosts hand to the state calls. Lives on the stack: the reference
// count is kept but never frees the object.
class MemoryStream final : public vst3::IBStream {
public:
  std::vector<uint8_t> mBytes;
  // Stays within 0..mBytes.size(); read subtracts it from the size unsigned and would wrap around
  // if it were larger.
  std::size_t mPos = 0;

  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override {
    if (vst3::SameUid(iid, vst3::kIBStreamIid) || vst3::SameUid(iid, vst3::kFUnknownIid)) {
      *obj = this;
      // The caller receives its own reference and is expected to release it.
      addRef();
      return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  vst3::uint32 VST3_API addRef() override { return ++mRefs; }
  vst3::uint32 VST3_API release() override { return --mRefs; }
  // A short read still succeeds, so the caller must look at got: with 10 bytes and the position at
  // 8, asking for 4 copies 2 and reports 2. A negative n counts as zero.
  vst3::tresult VST3_API read(void* buffer, vst3::int32 n, vst3::int32* got) override {
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (count > mBytes.size() - mPos) count = mBytes.size() - mPos;
    if (count) std::memcpy(buffer, mBytes.data() + mPos, count);
    mPos += count;
    if (got) *got = static_cast<vst3::int32>(count);
    return vst3::kResultOk;
  }
  vst3::tresult VST3_API write(void* buffer, vst3::int32 n, vst3::int32* put) override {
    if (n < 0) return vst3::kInvalidArgument;
    const auto* p = static_cast<const uint8_t*>(buffer);
    mBytes.insert(mBytes.end(), p, p + n);
    mPos = mBytes.size();
    if (put) *put = n;
    return vst3::kResultOk;
  }
  // Any mode other than current or end counts from the start. With 10 bytes, -3 from the end gives
  // 7; a target outside 0..10 is refused and the position stays put.
  vst3::tresult VST3_API seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override {
    vst3::int64 base = mode == kIBSeekCur
                           ? static_cast<vst3::int64>(mPos)
                           : (mode == kIBSeekEnd ? static_cast<vst3::int64>(mBytes.size()) : 0);
    vst3::int64 to = base + pos;
    if (to < 0 || to > static_cast<vst3::int64>(mBytes.size())) return vst3::kResultFalse;
    mPos = static_cast<std::size_t>(to);
    if (result) *result = to;
    return vst3::kResultOk;
  }
  vst3::tresult VST3_API tell(vst3::int64* pos) override {
    if (pos) *pos = static_cast<vst3::int64>(mPos);
    return vst3::kResultOk;
  }

private:
  // Starts at 1 for the stack owner, so balanced addRef and release calls never bring it to zero.
  vst3::uint32 mRefs = 1;
};

// The plug-in's component interface with a reference, or null.
vst3::IComponent* ComponentOf(IPlugEffect& plug) {
  void* obj = nullptr;
  vst3::FUnknown* unknown = plug.GetVST3Unknown();
  if (!unknown || unknown->queryInterface(reinterpret_cast<const char*>(vst3::kIComponentIid.bytes),
                                          &obj) != vst3::kResultOk)
    return nullptr;
  // Valid because queryInterface stored a pointer of the very interface asked for; the caller
  // releases it.
  return static_cast<vst3::IComponent*>(obj);
}

// The editor's buttons: Import, Save and Load.
constexpr int kImportSpot[] = {667, 23, 717, 44};
// Left, top, right, bottom in editor pixels. Only the midpoint is pressed, here (593, 64), so
// these must follow the editor's layout.
constexpr int kSaveSpot[] = {555, 54, 632, 75};
constexpr int kLoadSpot[] = {640, 54, 717, 75};
// The mode group (three buttons stacked from top to bottom) and the crossfeed switch.
constexpr int kModeGroup[] = {282, 29, 304, 81};
constexpr int kCrossfeedSwitch[] = {36, 562, 46, 572};

} // namespace

Session::Session(HeadlessPlatform& platform) : mPlatform(platform) {
  mPlug.reset(tressel::TryMakePlug(IPlugInstanceInfo{}));
  if (!mPlug)
    std::fprintf(stderr, "tressel: the plug-in could not be constructed\n");
  else if (!mPlug->GetGUI()) {
    std::fprintf(stderr, "tressel: the plug-in has no editor\n");
    // Dropping the instance lets Ok() report a missing editor just like a failed construction.
    mPlug.reset();
  }
}

Session::~Session() = default;

// mNoticesSeen indexes the platform's list and carries over between calls. It starts at 0, so the
// first call also reports notices raised during construction.
int Session::PrintNotices() {
  const std::vector<HeadlessPlatform::Notice> notices = mPlatform.Notices();
  int shown = 0;
  for (; mNoticesSeen < notices.size(); ++mNoticesSeen, ++shown) {
    const HeadlessPlatform::Notice& n = notices[mNoticesSeen];
    std::printf("%s: %s\n", n.mTitle.c_str(), n.mText.c_str());
  }
  std::fflush(stdout);
  return shown;
}

void Session::Click(int l, int t, int r, int b) {
  IMouseMod mod(true);
  const int x = (l + r) / 2, y = (t + b) / 2;
  mPlug->GetGUI()->OnMouseDown(x, y, &mod);
  mPlug->GetGUI()->OnMouseUp(x, y, &mod);
}

bool Session::RestoreState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tressel: cannot read %s\n", path.c_str());
    return false;
  }
  MemoryStream stream;
  stream.mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  vst3::IComponent* component = ComponentOf(*mPlug);
  const bool ok = component && component->setState(&stream) == vst3::kResultOk;
  // Balances the reference from ComponentOf, whether or not the state was accepted.
  if (component) component->release();
  if (!ok) std::fprintf(stderr, "tressel: the plug-in refused the state in %s\n", path.c_str());
  return ok;
}

bool Session::SaveState(const std::string& path) {
  MemoryStream stream;
  vst3::IComponent* component = ComponentOf(*mPlug);
  const bool ok = component && component->getState(&stream) == vst3::kResultOk;
  if (component) component->release();
  if (!ok) {
    std::fprintf(stderr, "tressel: the plug-in wrote no state\n");
    return false;
  }
  // Opened only once the state is in memory, so a refusal by the plug-in leaves an existing file
  // untouched.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(stream.mBytes.data()),
            static_cast<std::streamsize>(stream.mBytes.size()));
  // Closing before the test flushes buffered bytes, so a late write error is caught too.
  out.close();
  if (!out) {
    std::fprintf(stderr, "tressel: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

void Session::SetupProcessing(double sampleRate, int blockSize) {
  mPlug->SetSampleRate(sampleRate);
  mPlug->SetBlockSize(blockSize);
  // Comes last so that the reset runs with the new rate and block size in place.
  mPlug->Reset();
}

bool Session::Import(const std::string& path) {
  // Queued before the click, because the prompt opens while the click is being handled.
  mPlatform.QueueFilePromptAnswer(path);
  Click(kImportSpot[0], kImportSpot[1], kImportSpot[2], kImportSpot[3]);
  return PrintNotices() == 0;
}

bool Session::LoadPreset(const std::string& path) {
  mPlatform.QueueFilePromptAnswer(path);
  Click(kLoadSpot[0], kLoadSpot[1], kLoadSpot[2], kLoadSpot[3]);
  return PrintNotices() == 0;
}

bool Session::SavePreset(const std::string& path) {
  mPlatform.QueueFilePromptAnswer(path);
  Click(kSaveSpot[0], kSaveSpot[1], kSaveSpot[2], kSaveSpot[3]);
  return PrintNotices() == 0;
}

bool Session::SetMode(const std::string& mode) {
  int button = -1;
  double want = 0.0;
  if (mode == "sweep")
    button = 0, want = ModeSweep;
  else if (mode == "eq")
    button = 1, want = ModeEQ;
  else if (mode == "bypass")
    button = 2, want = ModeBypass;
  if (button < 0) return false;
  const int h = kModeGroup[3] - kModeGroup[1];
  // The group is 52 pixels high, so the buttons start at 29, 46 and 63, and the clicks land at y
  // 37, 54 and 71.
  const int t = kModeGroup[1] + h * button / 3;
  Click(kModeGroup[0], t, kModeGroup[2], t + h / 3);
  // False here means the click did not bring about the wanted mode.
  return mPlug->mMode == want;
}

bool Session::SetCrossfeed(const std::string& on) {
  if (on != "on" && on != "off") return false;
  const double want = on == "on" ? 1.0 : 0.0;
  // The switch steps through its frames on every click.
  for (int i = 0; i < 4 && mPlug->mCrossfeedOn != want; ++i)
    Click(kCrossfeedSwitch[0], kCrossfeedSwitch[1], kCrossfeedSwitch[2], kCrossfeedSwitch[3]);
  return mPlug->mCrossfeedOn == want;
}

bool Session::Screenshot(const std::string& path) {
  IGraphics* g = mPlug->GetGUI();
  // Without this, Draw could leave out controls that have not changed since the last drawing.
  g->SetAllControlsDirty();
  g->Draw();
  if (!LICE_WritePNG(path.c_str(), *g->GetDrawBitmap())) {
    std::fprintf(stderr, "tressel: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

} // namespace tresselcli
