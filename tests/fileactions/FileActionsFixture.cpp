/*
 * Runs a real plug-in and its editor on a scripted platform and records its state so that tests
 * can tell exactly what a button press changed. Setup makes a temporary folder, names it as the
 * documents folder and only then creates the plug-in. A test usually takes a snapshot, presses a
 * button with or without a queued prompt answer, takes another and compares the two. A snapshot
 * holds raw bytes and exact doubles, so even a change in the last bit shows.
 */
#include "tests/fileactions/FileActionsFixture.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/PlugFactory.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/fileactions/FileButtons.h"

namespace fs = std::filesystem;

namespace {
// Copies the object's own bytes, so T must hold its data directly: a pointer member would be
// recorded as an address. An array arrives by reference and is copied whole, including what
// follows a string's terminator.
template <class T> void Append(std::vector<unsigned char>& out, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof(v));
}
} // namespace

// Doubles are compared by their bits: 0.0 and -0.0 differ, while two NaNs with the same bits are
// equal. The parameter number is the position in mParams, which leaves out the four file and help
// buttons, so it can be lower than the host's index.
std::string fileactionstest::Diff(const Snapshot& a, const Snapshot& b) {
  std::string d;
  if (a.mBytes.size() != b.mBytes.size()) d += "state size; ";
  for (std::size_t i = 0; i < a.mBytes.size() && i < b.mBytes.size(); ++i)
    if (a.mBytes[i] != b.mBytes[i]) {
      d += "state byte " + std::to_string(i) + "; ";
      // One changed member can alter many bytes, so only the first is reported; its index counts
      // in the order in which Take appends the members.
      break;
    }
  for (std::size_t i = 0; i < a.mParams.size() && i < b.mParams.size(); ++i)
    if (std::memcmp(&a.mParams[i], &b.mParams[i], sizeof(double)) != 0)
      d += "parameter " + std::to_string(i) + "; ";
  for (std::size_t i = 0; i < a.mControls.size() && i < b.mControls.size(); ++i)
    if (std::memcmp(&a.mControls[i], &b.mControls[i], sizeof(double)) != 0)
      d += "control " + std::to_string(i) + "; ";
  if (a.mPresetLine != b.mPresetLine)
    d += "preset line '" + a.mPresetLine + "' vs '" + b.mPresetLine + "'; ";
  return d;
}

void FileActionsTest::SetUp() {
  // The platform must be current and know its documents folder before the plug-in is made, because
  // the preset folder checked at the end is already set by then.
  IPlatform::SetCurrent(&platform);
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/tressel-fileactions-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  mDir = pattern;
  platform.SetDocumentsFolder(mDir.string());
  plug.reset(tressel::TryMakePlug(IPlugInstanceInfo{}));
  ASSERT_TRUE(plug && plug->GetGUI());
  ASSERT_EQ(std::string(plug->UserPresetFolder), (mDir / "Orvanta Tressel").string());
}

void FileActionsTest::TearDown() {
  // The plug-in goes first, while its platform is still the current one.
  plug.reset();
  IPlatform::SetCurrent(nullptr);
  // With an error code remove_all reports a failed removal here instead of throwing, so leftover
  // files do not fail the test.
  std::error_code ec;
  fs::remove_all(mDir, ec);
}

void FileActionsTest::Press(int action) {
  if (!fileactionstest::PressFileButton(*plug, action))
    ADD_FAILURE() << "no button for action " << action;
}

void FileActionsTest::PressWithAnswer(int action, const std::string& path) {
  // The answer has to be queued before the click, since the prompt is asked while the press is
  // handled.
  platform.QueueFilePromptAnswer(path);
  Press(action);
}

// Reading the texts also checks each notice's title and kind, so a test that calls this fails on a
// notice of another sort even if its text is right.
std::vector<std::string> FileActionsTest::NoticeTexts() const {
  std::vector<std::string> texts;
  for (const HeadlessPlatform::Notice& n : platform.Notices()) {
    EXPECT_EQ(n.mTitle, "Info");
    EXPECT_EQ(n.mKind, ENoticeKind::kInfo);
    texts.push_back(n.mText);
  }
  return texts;
}

fileactionstest::Snapshot FileActionsTest::Take() const {
  fileactionstest::Snapshot s;
  const IPlugEffect& p = *plug;
  auto& b = s.mBytes;
  Append(b, p.mCurrentFilter);
  for (int i = 0; i < kMaxFilters; ++i) {
    Append(b, p.mFilterFreq[i]);
    Append(b, p.mFilterGain[i]);
    Append(b, p.mFilterWidth[i]);
    Append(b, p.mFilterChannel[i]);
    Append(b, p.mFilterType[i]);
  }
  // One point of each response curve stands for the curve; a change confined to other points would
  // not show.
  for (double v : {p.mMode, p.mOutputGainNorm, p.mCrossfeedOn, p.mSweepVolume, p.mBypassVolume,
                   p.mSweepPosition, p.mCrossfeed, p.mOutputGain, p.mSweepAmpTarget, p.mBypassAmp,
                   p.mSweepFreqTarget, p.mSweepFreq, p.mSweepFreqLast, p.mCrossfeedFreq,
                   p.mCrossfeedCoef, p.ResponseNorm, p.mResponseLeft[100], p.mResponseRight[500]})
    Append(b, v);
  Append(b, p.mPresetName);
  Append(b, p.mOutputGainString);
  Append(b, p.mUndoFloor);
  Append(b, p.mUndoTop);
  Append(b, p.mUndoCursor);
  for (int i = 0; i < 4; ++i) {
    Append(b, p.mUndoFilter[i]);
    Append(b, p.mUndoGain[i]);
  }
  // The buttons pressed here move their own parameters (the button's frame); every other
  // parameter must stay.
  for (int i = 0; i < kNumParams; ++i)
    if (i != action::Help && i != action::Save && i != action::Load && i != action::Import)
      s.mParams.push_back(p.GetParam(i)->Value());
  for (IControl* c : std::initializer_list<IControl*>{
           p.mModeRadio, p.mChannelRadio, p.mFilterTypeRadio, p.mCrossfeedSwitch, p.mGainFader,
           p.mWidthFader, p.mSweepFader, p.mOutputGainFader})
    s.mControls.push_back(c->GetValue());
  // The lamp's visibility goes in last, after eight control values, so a difference in it is
  // reported as control 8.
  s.mControls.push_back(p.mFilterLed->IsHidden() ? 1.0 : 0.0);
  s.mPresetLine = p.mPresetNameText->GetTextString();
  return s;
}

// The values follow from the filter's index, so neighbours differ and a mixed-up filter shows.
// Filter 38, for example, gets frequency 39/101, gain 0.1 + 38/200 = 0.29 and width 1/40. Being
// static, it can also fill a second instance.
void FileActionsTest::MakeBusyState(IPlugEffect& p) {
  IPlugEffect* plug = &p;
  // Held to the end, so no other holder of this mutex sees a half-filled bank.
  WDL_MutexLock lock(plug->GetMutex());
  for (int i = 0; i < kMaxFilters; ++i) {
    plug->mFilterFreq[i] = (i + 1) / 101.0;
    plug->mFilterGain[i] = i % 3 == 0 ? 0.5 : 0.1 + i / 200.0;
    plug->mFilterWidth[i] = 1.0 / (i + 2);
    plug->mFilterChannel[i] = i % 3 == 0 ? ChannelLR : (i % 3 == 1 ? ChannelL : ChannelR);
    plug->mFilterType[i] = i % 4 == 0 ? FilterPK : (i % 4 == 1 ? FilterLS : FilterHS);
  }
  plug->mCurrentFilter = 38; // channel R, high shelf
  plug->mMode = ModeBypass;
  plug->mOutputGainNorm = 0.25;
  plug->mCrossfeedOn = 1.0;
  plug->mSweepVolume = 0.3;
  plug->mBypassVolume = 0.6;
  plug->mSweepPosition = 0.1;
  plug->mCrossfeed = 0.9;
  // Both calls come after every field is set, the current filter included, so the controls and the
  // results agree with the new values.
  plug->filter_to_GUI();
  plug->RaschetKoef();
}
