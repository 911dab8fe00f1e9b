// The editor layout: the surface, the background and the 37 controls in their fixed order.
// The attach order is the draw order, and the last attached visible control is topmost for the
// mouse.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/IPlugEffect.h"
#include "core/Identity.h"
#include "core/TestHooks.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyBitmapControl.h"
#include "editor/IMyButton.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyIndicator.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"

#if defined(TRESSEL_REGISTER_RESOURCES)
// The bitmaps register themselves while the program starts; this reference only keeps their
// generated object in a static link.
void TRESSEL_REGISTER_RESOURCES();
[[gnu::used]] static void (*const kKeepResources)() = &TRESSEL_REGISTER_RESOURCES;
#endif

namespace {

// Bitmap resources: id, file name, frames, and the image size the layout is drawn for.
struct BitmapResource {
  int id;
  const char* name;
  int frames;
  int w, h;
};
constexpr BitmapResource kBackground{101, "resources/img/background.png", 1, 730, 609};
constexpr BitmapResource kSweepOutBitmap{112, "resources/img/sweep_out.png", 1, 67, 14};
constexpr BitmapResource kRadioBitmap{106, "resources/img/radio.png", 2, 16, 32};
constexpr BitmapResource kOnOffBitmap{105, "resources/img/onoff.png", 2, 95, 32};
constexpr BitmapResource kFaderBitmap{102, "resources/img/fader.png", 1, 12, 12};
constexpr BitmapResource kIndicatorBitmap{113, "resources/img/indicator.png", 2, 12, 24};
constexpr BitmapResource kAboutBitmap{108, "resources/img/about_dialog.png", 1, 220, 187};
constexpr BitmapResource kOkBitmap{104, "resources/img/OK.png", 1, 73, 21};
constexpr BitmapResource kLedBitmap{103, "resources/img/led.png", 1, 10, 4};

// A bitmap that cannot be loaded comes back without pixels; it keeps the size the layout is
// drawn for, so every control keeps its rectangle and its hit area and simply draws nothing.
IBitmap LoadBitmap(IGraphics& g, const BitmapResource& s) {
  IBitmap b = g.LoadIBitmap(s.id, s.name, s.frames, false);
  if (b.IsEmpty()) {
    b.W = s.w;
    b.H = s.h;
    b.N = s.frames;
  }
  return b;
}

// Appends a control the surface then owns; a failure to append frees it.
class Attacher {
public:
  explicit Attacher(IGraphics& g) : mG(g) {}
  template <class T> T* operator()(std::unique_ptr<T> c) {
    // The test seam: the n-th control fails as a failed allocation would.
    if (mCount == tressel::ConstructionFaultForTesting()) throw std::bad_alloc();
    T* raw = c.get();
    mG.AttachControl(raw);
    c.release();
    ++mCount;
    return raw;
  }
  // The background is inserted by the surface itself; it counts as control 0.
  void Background(const BitmapResource& s) {
    if (mCount == tressel::ConstructionFaultForTesting()) throw std::bad_alloc();
    mG.AttachBackground(s.id, s.name);
    ++mCount;
  }

private:
  IGraphics& mG;
  int mCount = 0;
};

// Where the Windows editor differs: its output-gain read-out is four pixels narrower, and the
// frequency, gain and Q boxes are set in the system's "Tahoma".
#if defined(_WIN32)
constexpr int kReadoutRight = 247;
constexpr const char* kValueBoxFont = "Tahoma";
#else
constexpr int kReadoutRight = 251;
constexpr const char* kValueBoxFont = "Arial";
#endif

IText MakeText(const char* font, int size, IColor color, IText::EStyle style, IText::EAlign align,
               IColor entryBg) {
  IText t;
  t.SetFont(font);
  t.mSize = size;
  t.mColor = color;
  t.mStyle = style;
  t.mAlign = align;
  t.mOrientation = 0;
  t.mQuality = IText::kQualityDefault;
  t.mTextEntryBGColor = entryBg;
  t.mTextEntryFGColor = DEFAULT_TEXT_ENTRY_FGCOLOR;
  t.mCached = nullptr;
  return t;
}

} // namespace

std::unique_ptr<IGraphics> IPlugEffect::BuildEditor() {
  auto surface = std::make_unique<IGraphics>(this, kEditorWidth, kEditorHeight, 0);
  IGraphics& g = *surface;
  Attacher attach(g);
  using std::make_unique;

  // Row 0: the background.
  attach.Background(kBackground);

  // Rows 1..13: the hot spots; their look is part of the background.
  struct HotSpot {
    IRECT r;
    int action;
  };
  static const HotSpot kHotSpots[] = {
      {{555, 23, 603, 44}, action::Help},
      {{611, 23, 659, 44}, action::About},
      {{667, 23, 717, 44}, action::Import},
      {{555, 54, 632, 75}, action::Save},
      {{640, 54, 717, 75}, action::Load},
      {{86, 474, 107, 495}, action::PreviousFilter},
      {{137, 474, 158, 495}, action::NextFilter},
      {{258, 474, 366, 495}, action::SetFilterFrequency},
      {{384, 474, 492, 495}, action::ResetCurrentFilter},
      {{510, 474, 618, 495}, action::ResetAllFilters},
      {{636, 474, 666, 495}, action::Undo},
      {{684, 474, 714, 495}, action::Redo},
      {{574, 560, 702, 581}, action::RestoreDefault},
  };
  for (const HotSpot& h : kHotSpots)
    attach(make_unique<IMyButton>(this, h.r, h.action));

  // Row 14: the sweep-out button, never shown.
  IBitmap bitmap = LoadBitmap(g, kSweepOutBitmap);
  mSweepOutButton = attach(make_unique<IMyBitmapControl>(this, 282, 11, action::SweepOut, &bitmap));
  mSweepOutButton->Hide(true);

  // Rows 15..17: the radio groups.
  bitmap = LoadBitmap(g, kRadioBitmap);
  mModeRadio = attach(make_unique<IMyRadioButtonsControl>(
      this, IRECT(282, 29, 304, 81), action::ModeSelect, 3, &bitmap, kVertical, false));
  mChannelRadio = attach(make_unique<IMyRadioButtonsControl>(
      this, IRECT(179, 479, 239, 495), action::ChannelSelect, 3, &bitmap, kHorizontal, false));
  mFilterTypeRadio = attach(make_unique<IMyRadioButtonsControl>(
      this, IRECT(93, 507, 291, 523), action::FilterTypeSelect, 3, &bitmap, kHorizontal, false));

  // Row 18: the crossfeed switch.
  bitmap = LoadBitmap(g, kOnOffBitmap);
  mCrossfeedSwitch =
      attach(make_unique<IMyRadioButton>(this, 36, 562, action::CrossfeedOnOff, &bitmap));

  // Rows 19..25: the faders, all horizontal, taking the mouse over their whole rectangle.
  bitmap = LoadBitmap(g, kFaderBitmap);
  auto fader = [&](int x, int y, int len, int action) {
    return attach(
        make_unique<IMyFaderControl>(this, x, y, len, action, &bitmap, kHorizontal, false));
  };
  mSweepVolumeFader = fader(376, 28, 155, action::SweepSignalVolume);
  mBypassVolumeFader = fader(376, 69, 155, action::BypassSignalVolume);
  mSweepFader = fader(45, 416, 678, action::Sweep);
  mGainFader = fader(45, 438, 310, action::Gain);
  mWidthFader = fader(413, 438, 310, action::Width);
  mCrossfeedFader = fader(215, 564, 300, action::Crossfeed);
  mOutputGainFader = fader(49, 69, 155, action::OutputGain);

  // Row 26: the clip lamp, unlit.
  bitmap = LoadBitmap(g, kIndicatorBitmap);
  mClipIndicator = attach(make_unique<IMyIndicator>(this, 31, 69, -1, &bitmap));
  mClipIndicator->SetValueFromUserInput(0.0);

  // Row 27: the output-gain read-out.
  std::snprintf(mOutputGainString, sizeof(mOutputGainString), "%s", "0.0 dB");
  const IText readout = MakeText("Verdana", 12, COLOR_WHITE, IText::kStyleBold, IText::kAlignFar,
                                 DEFAULT_TEXT_ENTRY_BGCOLOR);
  mOutputGainText = attach(make_unique<ITextControl>(this, IRECT(205, 68, kReadoutRight, 81),
                                                     &readout, mOutputGainString));

  // Row 28: the preset-name line, empty.
  mPresetName[0] = '\0';
  const IText presetStyle = MakeText("Verdana", 13, IColor(255, 220, 220, 220), IText::kStyleBold,
                                     IText::kAlignNear, DEFAULT_TEXT_ENTRY_BGCOLOR);
  mPresetNameText =
      attach(make_unique<ITextControl>(this, IRECT(63, 366, 550, 379), &presetStyle, mPresetName));

  // Row 29: the response plot.
  mPlots = attach(make_unique<IMyPlots>(this, IRECT(49, 97, 717, 392)));

  // Rows 30..32: the About page, hidden.
  bitmap = LoadBitmap(g, kAboutBitmap);
  mAboutImage = attach(make_unique<IBitmapControl>(this, 273, 151, -1, &bitmap));
  mAboutImage->Hide(true);
  const IText versionStyle = MakeText("Verdana", 16, COLOR_WHITE, IText::kStyleNormal,
                                      IText::kAlignNear, DEFAULT_TEXT_ENTRY_BGCOLOR);
  mVersionText = attach(make_unique<ITextControl>(this, IRECT(394, 182, 595, 190), &versionStyle,
                                                  tressel::kVersionText));
  mVersionText->Hide(true);
  bitmap = LoadBitmap(g, kOkBitmap);
  mAboutCloseButton =
      attach(make_unique<IMyBitmapControl>(this, 347, 291, action::AboutClose, &bitmap));
  mAboutCloseButton->Hide(true);

  // Rows 33..36: the numeric entry boxes.
  IText entry =
      MakeText("Arial", 18, COLOR_BLACK, IText::kStyleNormal, IText::kAlignNear, COLOR_WHITE);
  char number[16];
  std::snprintf(number, sizeof(number), "%d", mCurrentFilter + 1);
  mFilterNumberEntry = attach(make_unique<AlgDisplayN>(this, IRECT(112, 475, 131, 493),
                                                       action::FilterNumberEntry, &entry, number));
  entry.SetFont(kValueBoxFont);
  mFrequencyEntry = attach(make_unique<AlgDisplayN>(this, IRECT(454, 506, 501, 524),
                                                    action::FrequencyEntry, &entry, ""));
  mGainEntry = attach(
      make_unique<AlgDisplayN>(this, IRECT(577, 506, 616, 524), action::GainEntry, &entry, ""));
  mQEntry =
      attach(make_unique<AlgDisplayN>(this, IRECT(673, 506, 712, 524), action::QEntry, &entry, ""));

  // Row 37: the filter lamp, hidden while the current filter is inactive.
  bitmap = LoadBitmap(g, kLedBitmap);
  mFilterLed = attach(make_unique<IBitmapControl>(this, 117, 467, -1, &bitmap));
  mFilterLed->Hide(true);

  return surface;
}
