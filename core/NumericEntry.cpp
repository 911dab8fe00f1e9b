// What the numeric entry boxes do with a typed text: the filter-number box selects a filter,
// the frequency, gain and Q boxes set that value of the current filter. The typed text is in
// mEntryText (written by the box just before the action). Editor thread: the box calls without
// the plug-in lock; the lock is taken around the changes of the filters and the controls that
// follow them, while the boxes' own texts are editor-only.
#include <cmath>
#include <cstring>

#include "core/IPlugEffect.h"
#include "core/RadioCodes.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButtonsControl.h"
#include "engine/Units.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/platform/CLocale.h"

namespace {

constexpr int kEntryTextSize = sizeof(IPlugEffect::mEntryText);

// The number sscanf "%lf" reads from text, with a decimal point whatever the host's locale.
bool ReadNumber(const char* text, double& value) {
  return CLocaleScanDouble(text, &value);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The filter index (0..98) a typed filter number selects, or -1 when the text is refused. One
// character: a digit 1 to 9. Otherwise the first two characters, both digits and not both 0;
// anything after them is ignored.
int FilterIndexFromText(const char* s) {
  if (s[0] != '\0' && s[1] == '\0') return s[0] >= '1' && s[0] <= '9' ? s[0] - '1' : -1;
  if (!IsDigit(s[0]) || !IsDigit(s[1])) return -1;
  if (s[0] == '0' && s[1] == '0') return -1;
  return 10 * (s[0] - '0') + (s[1] - '0') - 1;
}

} // namespace

void IPlugEffect::ActionFilterNumberEntry() {
  char s[kEntryTextSize];
  std::memcpy(s, mEntryText, sizeof(s));
  s[sizeof(s) - 1] = '\0';
  const int index = FilterIndexFromText(s);
  if (index < 0) {
    // Refused: the box shows the current filter's number again.
    if (mFilterNumberEntry) {
      mFilterNumberEntry->mDisplayText.SetFormatted(AlgDisplayN::kDisplayLength, "%d",
                                                    CurrentFilterIndex() + 1);
      mFilterNumberEntry->Redraw();
    }
    return;
  }
  // Accepted: the box keeps the typed text. No filter changes, so nothing is designed.
  WDL_MutexLock lock(mMutex);
  mCurrentFilter = index;
  if (mFilterLed) mFilterLed->Hide(mFilterGain[index] == 0.5);
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[index]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[index]);
  if (mChannelRadio)
    mChannelRadio->SetValueFromUserInput(tressel::ChannelRadioValue(mFilterChannel[index]));
  if (mFilterTypeRadio)
    mFilterTypeRadio->SetValueFromUserInput(tressel::FilterTypeRadioValue(mFilterType[index]));
  undo_add();
  if (mPlots) mPlots->Redraw();
}

// Frequency in Hz (20..20000), gain in dB (-20..20) or Q (0.1..20); values outside are clamped,
// a text without a number (or not-a-number) changes nothing. The box is emptied in every case.
void IPlugEffect::ActionValueEntry(int action) {
  char s[kEntryTextSize];
  std::memcpy(s, mEntryText, sizeof(s));
  s[sizeof(s) - 1] = '\0';
  AlgDisplayN* box = action == action::FrequencyEntry ? mFrequencyEntry
                     : action == action::GainEntry    ? mGainEntry
                                                      : mQEntry;
  double v = 0.0;
  if (ReadNumber(s, v) && !std::isnan(v)) {
    WDL_MutexLock lock(mMutex);
    const int cur = CurrentFilterIndex();
    if (action == action::FrequencyEntry) {
      mFilterFreq[cur] = FrequencySetting(v);
    } else if (action == action::GainEntry) {
      mFilterGain[cur] = GainSetting(v);
      if (mFilterLed) mFilterLed->Hide(mFilterGain[cur] == 0.5);
      if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[cur]);
    } else {
      mFilterWidth[cur] = WidthSetting(v);
      if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[cur]);
    }
    undo_add();
    RaschetKoef();
  }
  if (box) {
    box->mDisplayText.Set("");
    box->Redraw();
  }
}
