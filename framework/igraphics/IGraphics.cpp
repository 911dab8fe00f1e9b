/*
 * Runs an editor surface: it owns a list of controls, sends mouse events to them and repaints the
 * changed area of a bitmap in memory, which the window then shows. List order is stacking order,
 * so drawing walks it forwards and hit testing backwards. A press captures a control and may open
 * a host edit, which the release or the next press closes. The timer tick ties the rest together:
 * it hands over committed text, lets controls idle, then redraws what is dirty. Text typed into an
 * entry therefore waits in mCommittedText until a tick delivers it.
 */
#include "framework/igraphics/IGraphics.h"

#include "framework/igraphics/BitmapCache.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/SafeTrunc.h"
#include "framework/igraphics/TextStyle.h"
#include "framework/iplug/IPlugBase.h"
#include "framework/lice/LICE_Draw.h"
#include "framework/lice/LICE_Text.h"
#include "framework/wdl/WDL_String.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// LICE mode and weight of a blend: method 1 copies as is, method 0 (and anything this surface
// does not know) lays the source over by its alpha, method 2 adds.
void ToLiceBlend(const IChannelBlend* pBlend, int& mode, float& alpha) {
  IChannelBlend::EBlendMethod method = pBlend ? pBlend->mMethod : IChannelBlend::kBlendNone;
  float w = pBlend ? pBlend->mWeight : 1.0f;
  // Written as a negated test so that a NaN weight becomes 0 too; 1.5 becomes 1.
  alpha = !(w >= 0.0f) ? 0.0f : (w > 1.0f ? 1.0f : w);
  switch (method) {
  case IChannelBlend::kBlendClobber:
    mode = LICE_BLIT_MODE_COPY;
    break;
  case IChannelBlend::kBlendAdd:
    mode = LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA;
    break;
  default:
    mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
    break;
  }
}

// Width or height of a span from lo to hi, saturated, 0 when hi <= lo.
int Span(int lo, int hi) {
  // The difference is taken in 64 bits, since a span from INT_MIN to INT_MAX does not fit an int.
  const long long d = static_cast<long long>(hi) - lo;
  return d <= 0 ? 0 : (d > INT_MAX ? INT_MAX : static_cast<int>(d));
}

// Looks at the last three characters only. The casts matter because tolower is undefined for
// negative char values other than EOF.
bool EndsWithPngAnyCase(const char* name) {
  if (!name) return false;
  const size_t n = std::strlen(name);
  if (n < 3) return false;
  return std::tolower(static_cast<unsigned char>(name[n - 3])) == 'p' &&
         std::tolower(static_cast<unsigned char>(name[n - 2])) == 'n' &&
         std::tolower(static_cast<unsigned char>(name[n - 1])) == 'g';
}

int Saturate(long long v) {
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

} // namespace

// Negative sizes become 0 and the rate ends up at the default or within 1..1000. The draw bitmap
// is not made here but on the first call of Surface.
IGraphics::IGraphics(IPlugBase* pPlug, int w, int h, int fps)
    : mPlug(pPlug), mWidth(w < 0 ? 0 : w), mHeight(h < 0 ? 0 : h),
      mFPS(fps <= 0 ? kDefaultFPS : (fps > 1000 ? 1000 : fps)) {}

// Makes the draw bitmap on first use and fills it with opaque black. A flag records this rather
// than the size, as a surface of 0 by 0 is valid too.
LICE_SysBitmap& IGraphics::Surface() const {
  if (!mSurfaceMade) {
    mSurfaceMade = true;
    mDrawBitmap.Resize(mWidth, mHeight);
    mDrawBitmap.Clear(LICE_RGBA(0, 0, 0, 255));
  }
  return mDrawBitmap;
}

// The field and the window go before the controls. An entry still open at a host other than the
// window is closed here, since that host outlives this object and would otherwise call back into
// it.
IGraphics::~IGraphics() {
  mField.reset();
  // The window's own field goes with the window.
  if (mWindow && mTextEntryHost == mWindow.get()) mTextEntryHost = nullptr;
  mWindow.reset();
  if (mTextEntryControl && mTextEntryHost && !mCommittedText) mTextEntryHost->CloseTextEntry(this);
  mTextEntryControl = nullptr;
  while (!mControls.empty()) {
    IControl* c = mControls.back();
    // Taken off the list before it is deleted, so the list holds no dangling pointer while the
    // destructor runs.
    mControls.pop_back();
    delete c;
  }
}

// --- bitmaps and controls -------------------------------------------------------------------

IBitmap IGraphics::LoadIBitmap(int id, const char* name, int nStates, bool framesAreHorizontal) {
  // A failed load still returns a bitmap with the frame count, only without pixels; DrawBitmap
  // then returns false for it.
  const int n = nStates < 1 ? 1 : nStates;
  const CachedImage* data = EndsWithPngAnyCase(name) ? GetCachedImage(id) : nullptr;
  if (!data) return IBitmap(nullptr, 0, 0, n, framesAreHorizontal);
  return IBitmap(data, data->Width(), data->Height(), n, framesAreHorizontal);
}

// Puts the background at index 0, so it is drawn first and hit last. It is bound to no parameter,
// and without a picture it takes the size of the surface.
void IGraphics::AttachBackground(int id, const char* name) {
  IBitmap bitmap = LoadIBitmap(id, name, 1);
  auto* background = new IBitmapControl(mPlug, 0, 0, -1, &bitmap, IChannelBlend::kBlendClobber);
  if (bitmap.IsEmpty()) background->SetRECT(IRECT(0, 0, mWidth, mHeight));
  background->SetGUI(this);
  try {
    mControls.insert(mControls.begin(), background);
  } catch (...) {
    delete background;
    throw;
  }
  // The insertion moved the existing controls up by one: a captured index 2 must become 3 to mean
  // the same control.
  if (mMouseCapture >= 0) ++mMouseCapture;
}

// Adds the control on top of the others and returns its index, or -1 for null. A later
// AttachBackground shifts that index by one.
int IGraphics::AttachControl(IControl* pControl) {
  if (!pControl) return -1;
  pControl->SetGUI(this);
  try {
    mControls.push_back(pControl);
  } catch (...) {
    delete pControl; // owned from the call on, also when the list cannot grow
    throw;
  }
  return static_cast<int>(mControls.size()) - 1;
}

// Any index out of range gives null, so callers can pass the -1 of "no capture" or "nothing hit"
// straight in.
IControl* IGraphics::GetControl(int idx) const {
  return idx >= 0 && idx < GetNControls() ? mControls[static_cast<size_t>(idx)] : nullptr;
}

// --- from the plug-in base ------------------------------------------------------------------

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized) {
  // Unbound controls carry the index -1; without this test a negative index would push the value
  // into them.
  if (paramIdx < 0) return;
  if (!normalized) {
    const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    // Without a plug-in or a matching parameter the value is passed on as it came.
    if (param) value = param->ToNormalized(value);
  }
  for (IControl* c : mControls)
    if (c->ParamIdx() == paramIdx) c->SetValueFromPlug(value);
}

void IGraphics::SetAllControlsDirty() {
  // False keeps the host out of it: this only asks for a repaint and changes no parameter.
  for (IControl* c : mControls)
    c->SetDirty(false);
}

// --- mouse dispatch -------------------------------------------------------------------------

int IGraphics::GetMouseControlIdx(int x, int y) const {
  // Searched from the top of the stack down, so the control drawn last wins where several overlap.
  // Hidden and greyed ones let the press through to those below.
  for (int i = GetNControls() - 1; i >= 0; --i) {
    IControl* c = mControls[static_cast<size_t>(i)];
    if (!c->IsHidden() && !c->IsGrayed() && c->IsHit(x, y)) return i;
  }
  return -1;
}

void IGraphics::EndEdit() {
  if (mEditParam < 0) return;
  const int param = mEditParam;
  // Cleared before the host is told, so a call that comes back in from there cannot end the same
  // edit twice.
  mEditParam = -1;
  if (mPlug) mPlug->EndInformHostOfParamChange(param);
}

void IGraphics::OnMouseDown(int x, int y, IMouseMod* pMod) {
  IMouseMod none;
  if (!pMod) pMod = &none;
  if (mField) {
    // A press in the field stays there; one anywhere else ends the entry with its text.
    if (mField->Rect().Contains(x, y)) return;
    EndField(true);
  }
  // A press whose release never arrived still ends its edit, so that every edit begun ends.
  EndEdit();
  // Reset before the hit test, so a press on empty surface leaves no old capture for the drags
  // that follow.
  mMouseCapture = -1;
  mPressTakenByHost = false;
  mMouseX = x;
  mMouseY = y;
  const int idx = GetMouseControlIdx(x, y);
  if (idx < 0) return;
  IControl* c = mControls[static_cast<size_t>(idx)];
  const int param = c->ParamIdx();
  if (mPlug && param >= 0 && param < mPlug->NParams()) {
    if (pMod->R && mPlug->PopupHostContextMenuForParam(param, x, y)) {
      // The host's menu took the press; its release belongs to the menu too.
      mPressTakenByHost = true;
      return;
    }
    // The edit opens before the control's handler runs, so values the handler pushes to the host
    // fall inside it.
    mEditParam = param;
    mPlug->BeginInformHostOfParamChange(param);
  }
  mMouseCapture = idx;
  c->OnMouseDown(x, y, pMod);
}

void IGraphics::OnMouseUp(int x, int y, IMouseMod* pMod) {
  IMouseMod none;
  if (!pMod) pMod = &none;
  int idx = mMouseCapture;
  // The capture and the host's claim on the press are both dropped before any early return, so
  // neither leaks into the next press. A press taken by the host opened no edit, hence none is
  // ended for it.
  mMouseCapture = -1;
  if (mPressTakenByHost) {
    mPressTakenByHost = false;
    return;
  }
  if (idx < 0) idx = GetMouseControlIdx(x, y);
  if (IControl* c = GetControl(idx)) c->OnMouseUp(x, y, pMod);
  // Comes after the handler, so that a last value set on release still belongs to the edit.
  EndEdit();
}

void IGraphics::OnMouseDrag(int x, int y, IMouseMod* pMod) {
  IMouseMod none;
  if (!pMod) pMod = &none;
  // Without a captured control there is no drag; the pointer's present position is not hit tested.
  IControl* c = GetControl(mMouseCapture);
  if (!c) return;
  if (x == mMouseX && y == mMouseY) return;
  // Movement is measured from the last stored position and saturated: from -2000000000 to
  // 2000000000 is more than an int holds.
  const int dX = Saturate(static_cast<long long>(x) - mMouseX);
  const int dY = Saturate(static_cast<long long>(y) - mMouseY);
  mMouseX = x;
  mMouseY = y;
  c->OnMouseDrag(x, y, dX, dY, pMod);
}

void IGraphics::OnMouseDblClick(int x, int y, IMouseMod* pMod) {
  IMouseMod none;
  if (!pMod) pMod = &none;
  mMouseX = x;
  mMouseY = y;
  if (IControl* c = GetControl(GetMouseControlIdx(x, y))) c->OnMouseDblClick(x, y, pMod);
}

void IGraphics::OnMouseWheel(int x, int y, IMouseMod* pMod, int d) {
  IMouseMod none;
  if (!pMod) pMod = &none;
  // A captured control keeps the wheel even when the pointer has left it.
  const int idx = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y);
  if (IControl* c = GetControl(idx)) c->OnMouseWheel(x, y, pMod, d);
}

// --- redraw pass ----------------------------------------------------------------------------

bool IGraphics::IsDirty(IRECT* pR) {
  bool dirty = !mFieldArea.Empty();
  IRECT area = mFieldArea;
  // Hidden controls count as well: one just hidden is dirty, and the place it occupied has to be
  // repainted without it.
  for (IControl* c : mControls) {
    if (c->IsDirty()) {
      dirty = true;
      area = area.Union(c->GetRedrawRECT());
    }
  }
  if (pR) *pR = area;
  return dirty;
}

// Redraws each visible control that touches the area, dirty or not, because overlapping neighbours
// must be laid over each other again. Returns the area, enlarged when a control painted somewhere
// new.
IRECT IGraphics::DrawControlsMeeting(const IRECT& area) {
  const IRECT surface(0, 0, Surface().Width(), Surface().Height());
  IRECT grown = area;
  // Controls are drawn by index, so that a control attached while drawing is not missed and
  // the list may grow safely.
  for (size_t i = 0; i < mControls.size(); ++i) {
    IControl* c = mControls[i];
    if (c->IsHidden()) continue;
    // Read before Draw, as SetDrawnRECT below changes it. A control known to cover (0, 0, 10, 10)
    // that now paints (0, 0, 15, 10) makes the area grow.
    const IRECT before = c->GetRedrawRECT();
    if (!before.Intersects(area)) continue;
    mPainted = IRECT();
    mRecordPainted = true;
    c->Draw(this);
    mRecordPainted = false;
    const IRECT painted = mPainted.Intersect(surface);
    c->SetDrawnRECT(painted);
    // Painting beyond everything the control covered before means that it changed: all of what
    // it paints now belongs to the pass.
    if (!painted.Empty() && !before.Contains(painted)) grown = grown.Union(painted);
  }
  return grown;
}

void IGraphics::CopyPixels(LICE_Bitmap* pDest, const LICE_Bitmap& src, const IRECT& r) {
  if (!r.Empty())
    LICE_Blit(pDest, &src, r.L, r.T, r.L, r.T, r.W(), r.H(), 1.0f, LICE_BLIT_MODE_COPY);
}

IRECT IGraphics::Draw(const IRECT* pR) {
  IRECT area;
  if (pR)
    area = *pR;
  else
    IsDirty(&area);
  const int w = Surface().Width(), h = Surface().Height();
  const IRECT surface(0, 0, w, h);
  area = area.Intersect(surface);
  if (!area.Empty()) {
    // The pass may change no pixel outside its area: controls draw freely, and what they
    // painted outside is put back from the copy taken before.
    const bool whole = area == surface;
    // The whole surface cannot grow and has no outside to restore, so the copy is spared.
    if (!whole) mPassSaved = Surface();
    // The loop ends because each further round has a larger area, and what controls paint is
    // clipped to the surface before it is added.
    for (;;) {
      const IRECT grown = DrawControlsMeeting(area);
      if (grown == area) break;
      // A control painted beyond the area: start again over the larger area.
      area = grown;
      // Back to the pixels from before the pass; otherwise blended controls would be laid over
      // their own first drawing.
      CopyPixels(&Surface(), mPassSaved, surface);
    }
    // Drawn after the controls, so the field lies on top of them.
    if (mField && mField->Rect().Intersects(area)) {
      const IRECT& f = mField->Rect();
      LICE_Blit(&Surface(), &mField->Render(), f.L, f.T, 0, 0, f.W(), f.H(), 1.0f,
                LICE_BLIT_MODE_COPY);
    }
    if (!whole) {
      // Four strips surround the area. For area (20, 30, 60, 70) on a 100 by 100 surface: rows 0
      // to 30, rows 70 to 100, then columns 0 to 20 and 60 to 100 of the rows between.
      CopyPixels(&Surface(), mPassSaved, IRECT(0, 0, w, area.T));
      CopyPixels(&Surface(), mPassSaved, IRECT(0, area.B, w, h));
      CopyPixels(&Surface(), mPassSaved, IRECT(0, area.T, area.L, area.B));
      CopyPixels(&Surface(), mPassSaved, IRECT(area.R, area.T, w, area.B));
    }
  }
  // A control with a redraw request comes out of this dirty, so the next tick draws it once more.
  for (IControl* c : mControls)
    c->SetClean();
  mFieldArea = IRECT();
  return area;
}

bool IGraphics::OnTimer(IRECT* pDrawn) {
  // Delivered first, so that whatever the control changes in response is drawn in this same tick.
  DeliverTextEntry();
  // Walked by index because a control may attach another from its idle call, which would
  // invalidate iterators.
  for (size_t i = 0; i < mControls.size(); ++i)
    mControls[i]->OnGUIIdle();
  if (!IsDirty()) return false;
  const IRECT area = Draw();
  if (pDrawn) *pDrawn = area;
  return true;
}

void IGraphics::NotePainted(const IRECT& r) {
  // Records only while DrawControlsMeeting has a control drawing; painting at other times is not
  // charged to a control.
  if (mRecordPainted) mPainted = mPainted.Union(r);
}

// --- drawing --------------------------------------------------------------------------------

bool IGraphics::DrawBitmap(const IBitmap* pBitmap, const IRECT* pDest, int frame,
                           const IChannelBlend* pBlend) {
  if (!pBitmap || !pBitmap->mData || !pDest) return false;
  const LICE_Bitmap* pixels = pBitmap->mData->Pixels(); // decoded on the first draw
  if (!pixels) return false;
  const int n = pBitmap->Frames();
  // Frames count from 1 and are held within range. Frame 3 of a horizontal strip with frames 20
  // wide starts at source column 40.
  if (frame < 1) frame = 1;
  if (frame > n) frame = n;
  const int fw = pBitmap->FrameWidth();
  const int fh = pBitmap->FrameHeight();
  const int srcX = pBitmap->mFramesAreHorizontal ? (frame - 1) * fw : 0;
  const int srcY = pBitmap->mFramesAreHorizontal ? 0 : (frame - 1) * fh;
  int w = Span(pDest->L, pDest->R);
  int h = Span(pDest->T, pDest->B);
  // The picture is not stretched: a larger destination is filled only up to the frame size, a
  // smaller one cuts the frame off.
  if (w > fw) w = fw;
  if (h > fh) h = fh;
  if (w <= 0 || h <= 0) return false;
  int mode;
  float alpha;
  ToLiceBlend(pBlend, mode, alpha);
  LICE_Blit(&Surface(), pixels, pDest->L, pDest->T, srcX, srcY, w, h, alpha, mode);
  NotePainted(IRECT(pDest->L, pDest->T, SaturatingAdd(pDest->L, w), SaturatingAdd(pDest->T, h)));
  return true;
}

bool IGraphics::DrawIText(const IText* pText, const char* str, IRECT* pR, bool measure) {
  if (!pText || !str || !pR) return false;
  const LICE_TextStyle style = ToLiceTextStyle(*pText, pText->mColor);
  const LICE_TextPlacement placed = LICE_DrawText(measure ? nullptr : &Surface(), str, style, pR->L,
                                                  pR->T, pR->R, pR->B, measure);
  // Measuring passes no bitmap and replaces the caller's rectangle with the placed text; drawing
  // leaves the rectangle alone and records the inked area instead.
  if (measure)
    *pR = IRECT(placed.x, placed.y, SaturatingAdd(placed.x, placed.width),
                SaturatingAdd(placed.y, placed.height));
  else
    NotePainted(IRECT(placed.inkLeft, placed.inkTop, placed.inkRight, placed.inkBottom));
  return true;
}

bool IGraphics::FillIRect(const IColor* pColor, const IRECT* pR, const IChannelBlend* pBlend) {
  if (!pColor || !pR) return false;
  // Clipped here first, so that a rectangle wider than an int can describe is filled right.
  const IRECT r = pR->Intersect(IRECT(0, 0, Surface().Width(), Surface().Height()));
  // A rectangle wholly off the surface counts as filled; false is kept for null arguments.
  if (r.Empty()) return true;
  int mode;
  float alpha;
  ToLiceBlend(pBlend, mode, alpha);
  LICE_FillRect(&Surface(), r.L, r.T, r.W(), r.H(), ToLicePixel(*pColor), alpha, mode);
  NotePainted(r);
  return true;
}

// --- the window -----------------------------------------------------------------------------

bool IGraphics::OpenWindow(std::uintptr_t parent) {
  if (mWindow || !parent) return false;
  // The window shows the surface from its first pixel on: the whole of it drawn now (the draw
  // bitmap made now, when this is its first use).
  const IRECT whole(0, 0, Surface().Width(), Surface().Height());
  Draw(&whole);
  mWindow = IPlatform::Current()->OpenWindow(parent, mWidth, mHeight, this);
  return mWindow != nullptr;
}

void IGraphics::CloseWindow() {
  // Must come before the window is released, as EndField still gives the keyboard back through it.
  if (mField) EndField(false);
  // The window's own field goes with it, as a cancel; a text it committed is still handed over.
  if (mWindow && mTextEntryHost == mWindow.get()) {
    // With a committed text the control stays remembered, so the next DeliverTextEntry can still
    // hand it over.
    if (!mCommittedText) {
      mWindow->CloseTextEntry(this);
      mTextEntryControl = nullptr;
    }
    mTextEntryHost = nullptr;
  }
  mWindow.reset();
}

int IGraphics::WindowEventFd() const {
  return mWindow ? mWindow->EventFd() : -1;
}

bool IGraphics::WindowHasOwnTimer() const {
  return mWindow && mWindow->HasOwnTimer();
}

void IGraphics::OnWindowEvents() {
  if (mWindow) mWindow->ProcessEvents();
}

void IGraphics::OnWindowTimer() {
  // Events are handled first, so their effects are drawn and shown in the same tick.
  OnWindowEvents();
  IRECT drawn;
  // The events may have closed the window (a control's action): look again.
  if (OnTimer(&drawn) && mWindow) mWindow->Show(drawn);
}

WindowPixels IGraphics::GetWindowPixels() {
  LICE_SysBitmap& surface = Surface();
  WindowPixels pixels;
  pixels.mBits = surface.Bits();
  pixels.mWidth = surface.Width();
  pixels.mHeight = surface.Height();
  // A row in memory may be longer than the visible width, so readers must step by the row span.
  pixels.mRowSpan = surface.RowSpan();
  return pixels;
}

void IGraphics::OnWindowMouseDown(int x, int y, const IMouseMod& mod) {
  // The handlers take a pointer they may write through; the copy keeps the window's own state
  // unchanged.
  IMouseMod m = mod;
  OnMouseDown(x, y, &m);
}

void IGraphics::OnWindowMouseUp(int x, int y, const IMouseMod& mod) {
  IMouseMod m = mod;
  OnMouseUp(x, y, &m);
}

void IGraphics::OnWindowMouseDrag(int x, int y, const IMouseMod& mod) {
  IMouseMod m = mod;
  OnMouseDrag(x, y, &m);
}

void IGraphics::OnWindowMouseDblClick(int x, int y, const IMouseMod& mod) {
  IMouseMod m = mod;
  OnMouseDblClick(x, y, &m);
}

void IGraphics::OnWindowMouseWheel(int x, int y, const IMouseMod& mod, int d) {
  IMouseMod m = mod;
  OnMouseWheel(x, y, &m, d);
}

bool IGraphics::OnWindowKey(const WindowKeyEvent& key, bool down) {
  return OnKey(key, down);
}

bool IGraphics::OnKey(const WindowKeyEvent& key, bool down) {
  if (!mField) return false;
  // While the field is open, releases are consumed as well, without reaching the field.
  if (!down) return true;
  const IRECT before = mField->Rect();
  switch (mField->Key(key)) {
  case TextEntryField::EOutcome::kCommit:
    EndField(true);
    break;
  case TextEntryField::EOutcome::kCancel:
    EndField(false);
    break;
  case TextEntryField::EOutcome::kEditing:
    mFieldArea = mFieldArea.Union(before);
    break;
  }
  return true;
}

// Closes the surface's own field. A commit keeps the text for the next tick; a cancel forgets the
// control, so nothing is delivered. The rectangle is read before the field is destroyed, so that
// the place it covered is repainted.
void IGraphics::EndField(bool commit) {
  if (!mField) return;
  const IRECT r = mField->Rect();
  if (commit)
    mCommittedText = mField->Text();
  else
    mTextEntryControl = nullptr;
  mField.reset();
  mFieldArea = mFieldArea.Union(r);
  if (mWindow) mWindow->TakeKeyboard(false);
}

// --- text entry and file prompt -------------------------------------------------------------

void IGraphics::CreateTextEntry(IControl* pControl, const IText& text, const IRECT& rect,
                                const char* str) {
  if (!pControl) return;
  if (mTextEntryControl) return; // one entry at a time
  TextEntryRequest request;
  request.mRect = rect;
  request.mStyle = text;
  request.mText = str ? str : "";
  request.mMaxLength = pControl->GetTextEntryLength();
  // Set before any host is asked: OnTextEntryCommitted drops a text while no control is waiting.
  mTextEntryControl = pControl;
  mCommittedText.reset();
  // The surface draws its own field only in a window that offers none. Otherwise the window hosts
  // the entry, or the platform when no window is open.
  if (mWindow && !mWindow->HasTextEntry()) {
    mField = std::make_unique<TextEntryField>(request);
    mFieldArea = mFieldArea.Union(rect);
    mWindow->TakeKeyboard(true);
    return;
  }
  if (mWindow)
    mTextEntryHost = mWindow.get();
  else
    mTextEntryHost = IPlatform::Current();
  mTextEntryHost->OpenTextEntry(this, request);
}

void IGraphics::OnTextEntryCommitted(const char* text) {
  // The first commit wins; a second one before delivery is ignored.
  if (!mTextEntryControl || mCommittedText) return;
  mCommittedText = text ? text : "";
}

void IGraphics::OnTextEntryCancelled() {
  // A cancel arriving after a commit, such as from the entry closing, must not discard the text.
  if (mCommittedText) return;
  mTextEntryControl = nullptr;
  mTextEntryHost = nullptr;
}

void IGraphics::DeliverTextEntry() {
  if (!mTextEntryControl || !mCommittedText) return;
  IControl* c = mTextEntryControl;
  const std::string text = std::move(*mCommittedText);
  // The entry's state is cleared before the control is called, so the control may open a new entry
  // from its handler.
  mCommittedText.reset();
  mTextEntryControl = nullptr;
  mTextEntryHost = nullptr;
  c->TextFromTextEntry(text.c_str());
}

void IGraphics::PromptForFile(WDL_String* pFilename, EFileAction action, const char* dir,
                              const char* extensions) {
  if (!pFilename) return;
  const std::string chosen = IPlatform::Current()->PromptForFile(action, extensions, dir);
  // The name is replaced whatever the prompt returned, so an empty result empties it.
  pFilename->Set(chosen.c_str());
}
