// Save, Load and Import pressed on the editor with real files in a temporary folder.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <unistd.h>

#include "core/PlugFactory.h"
#include "core/files/FileMessages.h"
#include "core/files/PresetFile.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/fileactions/FileActionsFixture.h"

namespace fs = std::filesystem;

namespace {

// Drives a plug-in instance through its file buttons and checks what is left on disk, in its
// fields, in the editor and in the host parameters. PressWithAnswer presses a button and supplies
// the path that the file prompt returns. Checks that nothing changed take a snapshot first and
// compare a later one with Diff, where an empty string means equal. The fixture keeps prompts and
// notices until ClearRecords, so a test that loops over files clears them to judge each press by
// itself. The helpers below read, build and patch raw files, which lets a test make presets that
// the plug-in would not write.
std::vector<unsigned char> ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector and no error, so callers check the size
  // before they use the bytes.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file of the same name whole, as the loops that reuse one name need. The stream closes
// on return, so the bytes are out before the next press opens the file.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in the machine's own byte order; b must already hold at least at + 4
// bytes. Offset 0 is the version word and offset 4 the current filter.
void PutInt(std::vector<unsigned char>& b, std::size_t at, int32_t v) {
  std::memcpy(b.data() + at, &v, 4);
}

} // namespace

// Round trip: save the busy state, disturb it with an import, a gliding sweep and an extra undo
// entry, then load. The disturbance matters, since a load that did nothing would otherwise pass.
TEST_F(FileActionsTest, SaveThenLoadRestoresEverythingBitForBit) {
  MakeBusyState();
  const fileactionstest::Snapshot saved = Take();
  const std::string file = Path("Busy Preset.hdp");
  PressWithAnswer(action::Save, file);
  EXPECT_TRUE(NoticeTexts().empty());
  EXPECT_EQ(Diff(Take(), saved), "") << "saving changes nothing of the plug-in";
  const std::vector<unsigned char> bytes = ReadFile(file);
  // An assertion rather than an expectation, because the next check reads the first eight bytes.
  ASSERT_EQ(bytes.size(), tressel::kPresetFileSize);
  // The header is two little-endian 32-bit words: 84 F4 01 00 is 0x0001F484 = 128132, the version,
  // and 38 is the zero-based current filter.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{0x84, 0xF4, 0x01, 0x00, 38, 0, 0, 0}));

  // Something else entirely, then the file back.
  PressWithAnswer(action::Import, (fs::path(std::getenv("TRESSEL_SOURCE_DIR")) / "examples" /
                                   "autoeq_crinacle_gras_HIFIMAN_Sundara_ParametricEQ.txt")
                                      .string());
  {
    // The lock covers only these two changes and is released at the end of the block, before Load
    // is pressed.
    WDL_MutexLock lock(plug->GetMutex());
    plug->mSweepFreq = 77.0; // the sweep is gliding somewhere
    plug->undo_add();
  }
  PressWithAnswer(action::Load, file);
  EXPECT_TRUE(NoticeTexts().empty());

  const IPlugEffect& p = *plug;
  // Arrays arrive by reference, so sizeof covers the whole array and not a pointer. Comparing
  // bytes is stricter than == for doubles: it tells 0.0 from -0.0 and leaves no room for rounding.
  const auto bits = [](const auto& a, const auto& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
  };
  // The busy state again, built the same way, is what the load must give back.
  std::unique_ptr<IPlugEffect> other(tressel::TryMakePlug(IPlugInstanceInfo{}));
  ASSERT_TRUE(other);
  const IPlugEffect& want = *other;
  // Building the state on a second plug-in gives expected values that never went through a file,
  // so an error made alike by save and load still shows.
  MakeBusyState(*other);
  EXPECT_TRUE(bits(p.mFilterFreq, want.mFilterFreq));
  EXPECT_TRUE(bits(p.mFilterGain, want.mFilterGain));
  EXPECT_TRUE(bits(p.mFilterWidth, want.mFilterWidth));
  EXPECT_TRUE(bits(p.mFilterChannel, want.mFilterChannel));
  EXPECT_TRUE(bits(p.mFilterType, want.mFilterType));
  EXPECT_EQ(p.mCurrentFilter, 38);
  for (auto [got, expected] : {std::pair{p.mMode, want.mMode},
                               {p.mOutputGainNorm, want.mOutputGainNorm},
                               {p.mCrossfeedOn, want.mCrossfeedOn},
                               {p.mSweepVolume, want.mSweepVolume},
                               {p.mBypassVolume, want.mBypassVolume},
                               {p.mSweepPosition, want.mSweepPosition},
                               {p.mCrossfeed, want.mCrossfeed},
                               {p.ResponseNorm, want.ResponseNorm}})
    EXPECT_TRUE(bits(got, expected)) << got << " vs " << expected;
  // The response is not among the values set in a preset but is computed from the filters, so
  // equal curves show that the load worked it out anew.
  EXPECT_TRUE(bits(p.mResponseLeft, want.mResponseLeft)) << "the coefficients were designed";
  // Derived values: output factor and its read-out, the levels, the sweep at once at its place.
  EXPECT_DOUBLE_EQ(p.mOutputGain, std::pow(10.0, -4.5 / 20.0));
  EXPECT_STREQ(p.mOutputGainString, "-4.5 dB");
  EXPECT_STREQ(p.mOutputGainText->GetTextString(), "-4.5 dB");
  // Levels are stored as 0 to 1 and turned into factors: 0.6 gives 10^-1.2, about 0.063, and the
  // sweep's 0.3 gives 10^-3.5, about 0.0003.
  EXPECT_DOUBLE_EQ(p.mBypassAmp, std::pow(10.0, 3.0 * (0.6 - 1.0)));
  EXPECT_DOUBLE_EQ(p.mSweepAmpTarget, std::pow(10.0, 5.0 * (0.3 - 1.0)));
  // Position 0.1 on a three-decade scale from 20 Hz: 20 * 10^0.3 is about 39.9 Hz.
  const double sweepHz = 20.0 * std::pow(10.0, 3.0 * 0.1);
  // Crossfeed 0.9 gives 100 * 10^1.441854, about 2766 Hz.
  EXPECT_EQ(p.mCrossfeedFreq, 100.0 * std::pow(10.0, 1.60206 * 0.9));
  // Current, last and target frequency must all agree. If one kept the 77 Hz set above, the sweep
  // would glide after the load.
  EXPECT_EQ(p.mSweepFreq, sweepHz);
  EXPECT_EQ(p.mSweepFreqLast, sweepHz);
  EXPECT_EQ(p.mSweepFreqTarget, sweepHz);
  // The controls and the host show filter 38 and the settings.
  EXPECT_EQ(p.mFilterNumberEntry->mDisplayText.Get(), std::string("39"));
  // The faders hold the values of the current filter only, so they must be refreshed whenever a
  // file changes that filter.
  EXPECT_EQ(p.mGainFader->GetValue(), p.mFilterGain[38]);
  EXPECT_EQ(p.mWidthFader->GetValue(), p.mFilterWidth[38]);
  EXPECT_EQ(p.mChannelRadio->GetValue(), 1.0);
  EXPECT_EQ(p.mFilterTypeRadio->GetValue(), 1.0);
  EXPECT_FALSE(p.mFilterLed->IsHidden());
  EXPECT_EQ(p.GetParam(action::ModeSelect)->Value(), 1.0);
  EXPECT_EQ(p.GetParam(action::OutputGain)->Value(), 0.25);
  EXPECT_EQ(p.GetParam(action::Crossfeed)->Value(), 0.9);
  // One undo entry, the file's name shown.
  EXPECT_EQ(p.mUndoTop, p.mUndoFloor);
  EXPECT_EQ(p.mUndoCursor, p.mUndoFloor);
  EXPECT_STREQ(p.mPresetName, "Busy Preset.hdp");
  EXPECT_STREQ(p.mPresetNameText->GetTextString(), "Busy Preset.hdp");

  // Every prompt: the right action and extension, started in the per-user folder.
  const std::vector<HeadlessPlatform::FilePrompt> prompts = platform.FilePrompts();
  ASSERT_EQ(prompts.size(), 3u);
  const std::pair<EFileAction, const char*> kinds[] = {
      {kFileSave, "hdp"}, {kFileOpen, "txt"}, {kFileOpen, "hdp"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(prompts[i].mAction, kinds[i].first);
    EXPECT_EQ(prompts[i].mExtension, kinds[i].second);
    EXPECT_EQ(prompts[i].mFolder, std::string(p.UserPresetFolder));
  }
}

TEST_F(FileActionsTest, RefusedFilesShowTheirNoticeAndChangeNothing) {
  MakeBusyState();
  std::vector<unsigned char> good(tressel::kPresetFileSize, 0);
  PutInt(good, 0, tressel::kPresetVersion);
  // Makes a file of the given length from the valid one, cut short as needed. The version is
  // written only if four bytes are there; the 3-byte case would otherwise be written past its end.
  auto version = [&](int32_t v, std::size_t length) {
    std::vector<unsigned char> b = good;
    b.resize(length);
    if (length >= 4) PutInt(b, 0, v);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* notice;
  };
  // The accepted version is 128132. The two lower numbers near it count as old, while 128133 and 0
  // count as damaged. The last three cases fail on length: 2835 is one byte short of a whole
  // preset.
  const Case cases[] = {
      {"old.hdp", version(128130, 2836), tressel::kMsgPresetOldVersion},
      {"older.hdp", version(128128, 2836), tressel::kMsgPresetOldVersion},
      {"newer.hdp", version(128133, 2836), tressel::kMsgPresetDamaged},
      {"zero.hdp", version(0, 2836), tressel::kMsgPresetDamaged},
      {"short.hdp", version(tressel::kPresetVersion, 2835), tressel::kMsgPresetDamaged},
      {"tiny.hdp", version(tressel::kPresetVersion, 3), tressel::kMsgPresetDamaged},
      {"empty.hdp", {}, tressel::kMsgPresetDamaged},
  };
  const fileactionstest::Snapshot before = Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.ClearRecords();
    WriteFile(Path(c.name), c.bytes);
    PressWithAnswer(action::Load, Path(c.name));
    // Comparing the whole list demands exactly one notice, so a second one fails as well as a
    // wrong one.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{c.notice});
    // The snapshot dates from before the first case, so a change made by any earlier refusal would
    // show here too.
    EXPECT_EQ(Diff(Take(), before), "");
  }
  // Files that cannot be read: missing, a folder. Both for Load and for Import.
  fs::create_directory(mDir / "folder.hdp");
  for (int action : {action::Load, action::Import})
    for (const char* name : {"missing.hdp", "folder.hdp"}) {
      SCOPED_TRACE(name);
      platform.ClearRecords();
      PressWithAnswer(action, Path(name));
      EXPECT_EQ(NoticeTexts(), std::vector<std::string>{tressel::kMsgFileOpenError});
      EXPECT_EQ(Diff(Take(), before), "");
    }
  // A file far larger than any filter list is refused before it is read (sparse: no disk).
  {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // truncate stretches the file to 1 GiB of mostly zeros. The text itself is a readable filter,
    // which leaves the size as the reason for the refusal.
    std::ofstream(Path("huge.txt")) << "PK 100 1 2 ";
    ASSERT_EQ(truncate(Path("huge.txt").c_str(), off_t{1} << 30), 0);
    platform.ClearRecords();
    PressWithAnswer(action::Import, Path("huge.txt"));
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{tressel::kMsgFileOpenError});
    EXPECT_EQ(Diff(Take(), before), "");
  }
  // Saves where the target cannot be opened for writing: a folder that does not exist, a
  // folder as the target.
  for (const std::string& target : {Path("no such folder/a.hdp"), Path("folder.hdp")}) {
    SCOPED_TRACE(target);
    platform.ClearRecords();
    PressWithAnswer(action::Save, target);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{tressel::kMsgSaveOpenError});
    EXPECT_EQ(Diff(Take(), before), "");
  }
  // A refused save must neither create the missing parent folder nor replace the folder that
  // stands at the target path.
  EXPECT_FALSE(fs::exists(mDir / "no such folder"));
  EXPECT_TRUE(fs::is_directory(mDir / "folder.hdp"));
}

TEST_F(FileActionsTest, CancelledPromptsDoNothingAtAll) {
  MakeBusyState();
  const fileactionstest::Snapshot before = Take();
  // Collects names and not contents: it catches files created or removed by a cancelled prompt.
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(mDir))
      names.push_back(e.path().string());
    return names;
  };
  const std::vector<std::string> files = listing();
  for (int action : {action::Save, action::Load, action::Import}) {
    SCOPED_TRACE(action);
    platform.ClearRecords();
    // An empty path is how the prompt reports a cancel.
    PressWithAnswer(action, "");
    // Without this check a press that never reached its action would pass everything below.
    EXPECT_EQ(platform.FilePrompts().size(), 1u) << "the prompt was shown";
    EXPECT_TRUE(platform.Notices().empty());
    EXPECT_EQ(Diff(Take(), before), "");
    EXPECT_EQ(listing(), files);
  }
}

TEST_F(FileActionsTest, ImportOfARealListReplacesTheBankAndShowsFilterZero) {
  MakeBusyState();
  // The same four settings are read again in the same order after the import, then compared byte
  // for byte.
  const double globals[] = {plug->mMode, plug->mOutputGainNorm, plug->mCrossfeed,
                            plug->mSweepPosition};
  const fs::path list = fs::path(std::getenv("TRESSEL_SOURCE_DIR")) / "examples" /
                        "autoeq_crinacle_gras_HIFIMAN_Sundara_ParametricEQ.txt";
  PressWithAnswer(action::Import, list.string());
  EXPECT_TRUE(platform.Notices().empty());
  const IPlugEffect& p = *plug;
  // Filter 1: ON LSC Fc 105 Hz Gain 6.4 dB Q 0.70 ... Filter 10: ON PK Fc 441 Hz Gain 1.3 dB Q 3.99
  struct Want {
    int32_t type;
    double fc, gain, q;
  };
  // In the order of the list; the index here is the filter's index in the bank.
  const Want wants[] = {{FilterLS, 105, 6.4, 0.70},  {FilterPK, 139, -1.9, 0.27},
                        {FilterPK, 2002, 6.4, 3.01}, {FilterPK, 4098, -4.4, 1.26},
                        {FilterPK, 7516, 2.2, 0.69}, {FilterHS, 10000, -1.4, 0.70},
                        {FilterPK, 65, -1.2, 2.31},  {FilterPK, 38, 0.9, 2.31},
                        {FilterPK, 774, -1.6, 4.30}, {FilterPK, 441, 1.3, 3.99}};
  for (int i = 0; i < kMaxFilters; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.mFilterChannel[i], ChannelLR);
    if (i < 10) {
      EXPECT_EQ(p.mFilterType[i], wants[i].type);
      // Filter 1 as an example: 105 Hz gives log10(5.25) / 3, about 0.240; 6.4 dB gives 26.4 / 40
      // = 0.66; Q 0.70 gives log10(7) / log10(200), about 0.367.
      EXPECT_NEAR(p.mFilterFreq[i], std::log10(wants[i].fc / 20.0) / 3.0, 1e-12);
      EXPECT_NEAR(p.mFilterGain[i], (wants[i].gain + 20.0) / 40.0, 1e-12);
      EXPECT_NEAR(p.mFilterWidth[i], std::log10(10.0 * wants[i].q) / std::log10(200.0), 1e-12);
    } else {
      // Filters past the end of the list are reset, not left from the busy state. By the formulas
      // above, gain 0.5 is 0 dB, so they are flat; 0.5 is about 632 Hz and 0.85 a Q of about 9.
      EXPECT_EQ(p.mFilterType[i], FilterPK);
      EXPECT_EQ(p.mFilterFreq[i], 0.5);
      EXPECT_EQ(p.mFilterGain[i], 0.5);
      EXPECT_EQ(p.mFilterWidth[i], 0.85);
    }
  }
  EXPECT_EQ(p.mCurrentFilter, 0);
  EXPECT_EQ(p.mFilterNumberEntry->mDisplayText.Get(), std::string("1"));
  EXPECT_EQ(p.mGainFader->GetValue(), p.mFilterGain[0]);
  EXPECT_EQ(p.mWidthFader->GetValue(), p.mFilterWidth[0]);
  EXPECT_EQ(p.mFilterTypeRadio->GetValue(), 0.5);
  EXPECT_EQ(p.mChannelRadio->GetValue(), 0.0);
  EXPECT_FALSE(p.mFilterLed->IsHidden());
  EXPECT_EQ(p.GetParam(action::Gain)->Value(), p.mFilterGain[0]);
  EXPECT_EQ(p.mUndoTop, p.mUndoFloor);
  EXPECT_EQ(p.mUndoCursor, p.mUndoFloor);
  // A filter list is not a preset, so the name is empty after an import, whereas a load shows the
  // file's name.
  EXPECT_STREQ(p.mPresetName, "");
  EXPECT_STREQ(p.mPresetNameText->GetTextString(), "");
  const double after[] = {p.mMode, p.mOutputGainNorm, p.mCrossfeed, p.mSweepPosition};
  EXPECT_EQ(std::memcmp(globals, after, sizeof(after)), 0) << "the global settings stay";
  // The curve follows the list: a low-shelf boost shows at 30 Hz.
  EXPECT_GT(p.mResponseLeft[20], p.mResponseLeft[400]);
}

// Such a file has the right version and length, so it is accepted without a notice. Filter and
// global values are kept as they are, the current filter is limited to the bank, and what the host
// sees stays finite and within 0 to 1.
TEST_F(FileActionsTest, HostileNumbersInAPresetLeaveThePlugInConsistent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {nan, inf, -inf, 1e300, -1e300}) {
    SCOPED_TRACE(v);
    tressel::PresetValues values;
    // Far beyond the bank; used as an index unchecked, it would reach outside the filter arrays.
    values.mCurrentFilter = 1 << 30;
    for (double* g :
         {&values.mMode, &values.mOutputGainNorm, &values.mCrossfeedOn, &values.mSweepVolume,
          &values.mBypassVolume, &values.mSweepPosition, &values.mCrossfeed})
      *g = v;
    for (int i = 0; i < kMaxFilters; ++i) {
      values.mFilterFreq[i] = values.mFilterGain[i] = values.mFilterWidth[i] = v;
      values.mFilterChannel[i] = 3;
      values.mFilterType[i] = 12;
    }
    const tressel::PresetFileBytes bytes = tressel::EncodePresetFile(values);
    WriteFile(Path("hostile.hdp"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    PressWithAnswer(action::Load, Path("hostile.hdp"));
    EXPECT_TRUE(platform.Notices().empty());
    EXPECT_EQ(plug->mCurrentFilter, kMaxFilters - 1);
    for (int i = 0; i < kNumParams; ++i) {
      const double h = plug->GetParam(i)->Value();
      EXPECT_TRUE(std::isfinite(h) && h >= 0.0 && h <= 1.0) << "parameter " << i << " " << h;
    }
    // The editor still draws, and the file saves and loads back the same bytes.
    plug->GetGUI()->Draw();
    PressWithAnswer(action::Save, Path("again.hdp"));
    // Only the limited filter number may differ from the file that was loaded. Comparing bytes
    // also works for NaN, which is unequal to itself as a double.
    std::vector<unsigned char> expected(bytes.begin(), bytes.end());
    PutInt(expected, 4, kMaxFilters - 1);
    EXPECT_EQ(ReadFile(Path("again.hdp")), expected);
    platform.ClearRecords();
  }
}

// The plug-in is not reset between rounds, so each file meets the state that the earlier ones
// left.
TEST_F(FileActionsTest, MutatedPresetsAndListsNeverUnsettleThePlugIn) {
  MakeBusyState();
  PressWithAnswer(action::Save, Path("base.hdp"));
  const std::vector<unsigned char> base = ReadFile(Path("base.hdp"));
  // Also keeps the remainder by bytes.size() below from dividing by zero.
  ASSERT_EQ(base.size(), tressel::kPresetFileSize);
  uint32_t seed = 12345;
  // A small generator with a fixed seed, so a failing round number can be repeated. The unsigned
  // product wraps at 32 bits by design, and the shift drops the low bits, which repeat soonest in
  // such a generator.
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // Starts again from the good file, so damage does not add up. One to eight bytes are changed;
    // the XOR value is 1 to 255, never 0, so each step does alter its byte.
    std::vector<unsigned char> bytes = base;
    // A few flipped bytes anywhere (the version word too), sometimes a cut or an extension.
    for (int k = 0, n = 1 + next() % 8; k < n; ++k)
      bytes[next() % bytes.size()] ^= static_cast<unsigned char>(1 + next() % 255);
    // The new length runs from 0 to 199 bytes over the original; added bytes are zero.
    if (round % 7 == 0) bytes.resize(next() % (bytes.size() + 200));
    WriteFile(Path("m.hdp"), bytes);
    platform.ClearRecords();
    // Every third round hands the binary preset to the list reader, which expects text.
    PressWithAnswer(round % 3 == 0 ? action::Import : action::Load, Path("m.hdp"));
    EXPECT_LE(platform.Notices().size(), 1u);
    ASSERT_GE(plug->mCurrentFilter, 0);
    ASSERT_LT(plug->mCurrentFilter, kMaxFilters);
    for (int i = 0; i < kNumParams; ++i) {
      const double h = plug->GetParam(i)->Value();
      ASSERT_TRUE(h >= 0.0 && h <= 1.0) << "parameter " << i << " " << h;
    }
  }
  plug->GetGUI()->Draw();
}
