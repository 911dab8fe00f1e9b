// The editor surface: a fixed-size drawing bitmap, the list of controls in attach order (which
// is also the draw order), the mouse dispatch, the redraw pass driven by the timer, the bitmap
// loader with its process-wide cache, text entry and the file prompt through the platform, and
// the window on the desktop that shows the surface (through the platform).
//
// Threads: the editor thread, except where an operation says otherwise. The surface takes no
// lock of its own; controls take the plug-in lock where they inform the host.
#pragma once

#include "framework/igraphics/IBitmap.h"
#include "framework/igraphics/IControl.h"
#include "framework/igraphics/TextEntryField.h"
#include "framework/iplug/IEditorSurface.h"
#include "framework/iplug/IPlugStructs.h"
#include "framework/lice/LICE_Bitmap.h"
#include "framework/platform/IPlatform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IPlugBase;
class WDL_String;

class IGraphics : public IEditorSurface, public ITextEntryReceiver, private IWindowClient {
public:
  // Redraw passes per second when the frame-rate argument is 0 or less.
  static constexpr int kDefaultFPS = 25;

  // A surface of w by h editor pixels (negative sizes count as 0) for the plug-in pPlug (may be
  // null; not owned). fps <= 0 selects kDefaultFPS. The draw bitmap starts opaque black; its
  // pixels are allocated when it is first used (the first pass, or a window asking for it), since
  // an instance may live without its editor ever opening.
  IGraphics(IPlugBase* pPlug, int w, int h, int fps = 0);
  // Closes the window and an open text entry and deletes every control, the last attached
  // first.
  ~IGraphics() override;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  // Milliseconds between two timer ticks: 1000 / FPS (40 at the default rate).
  int TimerIntervalMs() const { return 1000 / mFPS; }
  IPlugBase* GetPlug() const { return mPlug; }

  // Bitmaps and controls. ----------------------------------------------------------------

  // The bitmap of resource id with nStates frames (values below 1 count as 1), laid out as
  // framesAreHorizontal says. Nothing is loaded unless name ends in "png" in any letter case;
  // the image comes from the process-wide cache (its size read at once, its pixels decoded when
  // first drawn, once per process). A bitmap that cannot be loaded comes back empty (no image,
  // size 0) with the frame count and layout asked for.
  // Any thread.
  IBitmap LoadIBitmap(int id, const char* name, int nStates = 1, bool framesAreHorizontal = false);
  // Loads bitmap id with one frame and inserts a stock bitmap control showing it as the first
  // control (index 0): rectangle (0, 0, image width, image height) - the whole surface when the
  // bitmap cannot be loaded -, no parameter, plain copy (blend method 1) with weight 1.
  void AttachBackground(int id, const char* name);
  // Appends pControl (the surface takes ownership, also when appending fails and the allocation
  // error goes on to the caller; null is refused with -1) and returns its index.
  int AttachControl(IControl* pControl);
  // The control at idx in attach order, or null.
  IControl* GetControl(int idx) const;
  int GetNControls() const { return static_cast<int>(mControls.size()); }

  // From the plug-in base. ---------------------------------------------------------------

  // This surface (what the plug-in base hands out as GetGUI).
  IGraphics* Graphics() override { return this; }
  // Pushes value into every control bound to paramIdx with IControl::SetValueFromPlug; a plain
  // value (normalized false) is first normalised by the plug-in's parameter. Any thread that
  // holds the plug-in lock (the plug-in base calls it so).
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override;
  // Marks every control dirty (no host is informed).
  void SetAllControlsDirty();

  // Mouse dispatch (called by the platform window, or directly by tests). ---------------

  // A press: the topmost (last attached) visible, not greyed control whose IsHit accepts the
  // point becomes the capture. For a control bound to a parameter: a right-button press first
  // asks the plug-in for the host's context menu (IPlugBase::PopupHostContextMenuForParam) and,
  // when the host took the press, goes no further (no capture); otherwise the host is told that
  // an edit begins before the control's OnMouseDown runs.
  void OnMouseDown(int x, int y, IMouseMod* pMod);
  // A release: the captured control, else the topmost hit control, gets OnMouseUp; then an
  // edit begun by the press is ended (EndInformHostOfParamChange). The capture is released.
  void OnMouseUp(int x, int y, IMouseMod* pMod);
  // The pointer moved with a button held: only when the position differs from the last one
  // reported, the captured control (only it) gets OnMouseDrag with the movement.
  void OnMouseDrag(int x, int y, IMouseMod* pMod);
  // The second press of a double click: the topmost hit control's OnMouseDblClick, without
  // capture and without beginning an edit.
  void OnMouseDblClick(int x, int y, IMouseMod* pMod);
  // d whole wheel notches (positive: up): to the captured control, else the topmost hit.
  void OnMouseWheel(int x, int y, IMouseMod* pMod, int d);
  // Index of the topmost visible, not greyed control that IsHit accepts at x, y, or -1.
  int GetMouseControlIdx(int x, int y) const;
  // Index of the captured control, or -1.
  int GetMouseCapture() const { return mMouseCapture; }

  // Redraw pass. -------------------------------------------------------------------------

  // A control's redraw rectangle is its rectangle together with what it painted when a pass
  // last drew it (IControl::GetRedrawRECT): the same as its rectangle for a control that paints
  // only inside it, and larger for one whose text runs past its edges.

  // True when any control is dirty; *pR (when given) receives the union of the redraw
  // rectangles of the dirty controls.
  bool IsDirty(IRECT* pR = nullptr);
  // The redraw pass over the area r (the union IsDirty reports; null: computed now), limited to
  // the surface: draws, in attach order, every visible control whose redraw rectangle meets the
  // area, then cleans every control (IControl::SetClean). The pass changes no pixel outside
  // its area, so the draw bitmap stays whole: the background and the controls are drawn only
  // within it. When a control paints beyond everything it covered before (a longer text), the
  // area grows by what it painted and the pass starts again over the larger area. Returns the
  // area drawn: the pixels a window has to show anew.
  IRECT Draw(const IRECT* pR = nullptr);
  // One timer tick: hands a committed text entry to its control, runs every control's
  // OnGUIIdle, then the redraw pass when anything is dirty. Returns true when it drew; *pDrawn
  // (when given) receives the area drawn (see Draw).
  bool OnTimer(IRECT* pDrawn = nullptr);

  // Drawing into the draw bitmap (used by controls inside Draw). ------------------------

  // Draws frame `frame` (1..N, clamped) of pBitmap into pDest with the blend (null: method 0,
  // weight 1): method 1 copies the pixels as they are, method 0 lays them over by their alpha.
  // At most one frame is copied; everything is clipped to the draw bitmap. False when nothing
  // could be drawn (no bitmap, no pixels, no rectangle).
  bool DrawBitmap(const IBitmap* pBitmap, const IRECT* pDest, int frame,
                  const IChannelBlend* pBlend = nullptr);
  // Draws str in the style from the top edge of *pR, placed near, centred or far by the style's
  // alignment, not clipped to the rectangle (only to the draw bitmap); bold at weight 700.
  // With measure, nothing is drawn and *pR receives the box the text would cover.
  // False when pText, str or pR is null.
  bool DrawIText(const IText* pText, const char* str, IRECT* pR, bool measure = false);
  // Fills *pR with the colour (its alpha honoured) and blend (null: method 0, weight 1; method
  // 1 writes the colour as it is). False when pColor or pR is null.
  bool FillIRect(const IColor* pColor, const IRECT* pR, const IChannelBlend* pBlend = nullptr);
  // The bitmap the surface draws into (Width() by Height()), e.g. for LICE_Line. Pixels a
  // control sets here directly are not part of its redraw rectangle: inside a pass they must
  // lie within the control's rectangle. Drawing through the operations above is recorded.
  LICE_SysBitmap* GetDrawBitmap() { return &Surface(); }
  const LICE_SysBitmap* GetDrawBitmap() const { return &Surface(); }

  // The window (through the current platform). ------------------------------------------

  // Opens the surface's window as a child of the host's window parent (an X window id, a window
  // handle) and shows the whole surface in it, drawn anew. False when a window is open already
  // or none can be made there.
  bool OpenWindow(std::uintptr_t parent);
  // Closes the window, if one is open (an open text entry is cancelled first).
  void CloseWindow();
  bool WindowIsOpen() const { return mWindow != nullptr; }
  // A file descriptor that becomes readable when the window has events waiting, or -1.
  int WindowEventFd() const;
  // Hands the window's waiting events to the controls (nothing without a window). Call it
  // without the plug-in lock: the controls take it where they need it.
  void OnWindowEvents();
  // One tick of the window's timer: its waiting events, then OnTimer, then the area drawn shown
  // in the window. Without a window it is OnTimer alone. Without the plug-in lock.
  void OnWindowTimer() override;
  // True when the open window ticks OnWindowTimer itself: the host's timer then leaves it be.
  bool WindowHasOwnTimer() const;

  // Text entry and file prompt (through the current platform). --------------------------

  // Opens a text entry for pControl over rect, in the style text, starting with str (null:
  // empty), holding at most the control's text-entry length where the platform limits it. At
  // most one entry is open at a time: while one is open (or its committed text has not been
  // handed over yet) further requests are ignored. A committed text reaches the control's
  // TextFromTextEntry on the next timer tick (also when empty); a cancelled entry calls nothing.
  // While the surface's window is open and its form has no field of its own, the surface draws
  // the field itself (TextEntryField.h) and takes the keyboard for the window until the entry
  // ends; a press outside the field commits it (the press then goes on as usual). Where the
  // window's form has a field of its own, that one opens over the window (closed as a cancel
  // with the window). Without a window the platform's entry opens.
  virtual void CreateTextEntry(IControl* pControl, const IText& text, const IRECT& rect,
                               const char* str);
  // A key pressed (down) or released in the window or handed on by the host. True when the
  // surface used it: every key while the surface's own field is open, none otherwise.
  bool OnKey(const WindowKeyEvent& key, bool down);
  // True while a text entry is open or its committed text waits for the next tick.
  bool TextEntryPending() const { return mTextEntryControl != nullptr; }
  // Modal file prompt: action, start folder dir, extensions (types separated by blanks).
  // *pFilename receives the chosen full path, or becomes empty when nothing was chosen.
  // Call without the plug-in lock.
  virtual void PromptForFile(WDL_String* pFilename, EFileAction action, const char* dir,
                             const char* extensions);

  // ITextEntryReceiver: the platform's answer to the open entry.
  void OnTextEntryCommitted(const char* text) override;
  void OnTextEntryCancelled() override;

  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

private:
  // IWindowClient: the window's input goes to the mouse dispatch above.
  WindowPixels GetWindowPixels() override;
  void OnWindowMouseDown(int x, int y, const IMouseMod& mod) override;
  void OnWindowMouseUp(int x, int y, const IMouseMod& mod) override;
  void OnWindowMouseDrag(int x, int y, const IMouseMod& mod) override;
  void OnWindowMouseDblClick(int x, int y, const IMouseMod& mod) override;
  void OnWindowMouseWheel(int x, int y, const IMouseMod& mod, int d) override;
  bool OnWindowKey(const WindowKeyEvent& key, bool down) override;

  void DeliverTextEntry();
  void EndEdit();
  // Draws the visible controls whose redraw rectangle meets area and records what each painted;
  // returns area together with what a control painted beyond its former redraw rectangle.
  IRECT DrawControlsMeeting(const IRECT& area);
  // Adds r to what the control being drawn by the pass has painted.
  void NotePainted(const IRECT& r);
  static void CopyPixels(LICE_Bitmap* pDest, const LICE_Bitmap& src, const IRECT& r);
  // The draw bitmap, allocated and made opaque black on first use.
  LICE_SysBitmap& Surface() const;

  IPlugBase* mPlug;
  int mWidth;
  int mHeight;
  int mFPS;
  // Empty until Surface() first runs (mutable: the first use may be a const one).
  mutable LICE_SysBitmap mDrawBitmap;
  mutable bool mSurfaceMade = false;
  // The draw bitmap as a pass found it (kept between passes to avoid reallocating).
  LICE_Bitmap mPassSaved;
  // What the control being drawn by the pass has painted so far.
  IRECT mPainted;
  bool mRecordPainted = false;
  std::vector<IControl*> mControls;

  int mMouseCapture = -1;
  int mMouseX = 0;
  int mMouseY = 0;
  // Parameter whose edit the last press began, or -1.
  int mEditParam = -1;
  // The last press went to the host's context menu: its release reaches no control.
  bool mPressTakenByHost = false;

  // Ends the surface's own field: its text committed (commit) or dropped, the keyboard given
  // back, its rectangle drawn anew by the next pass.
  void EndField(bool commit);

  std::unique_ptr<IPlatformWindow> mWindow;
  std::unique_ptr<TextEntryField> mField;
  // What the next pass must draw for the field (it changed, or it closed).
  IRECT mFieldArea;

  IControl* mTextEntryControl = nullptr;
  // Who opened the entry of mTextEntryControl: the platform, or the window (its own field).
  ITextEntryHost* mTextEntryHost = nullptr;
  std::optional<std::string> mCommittedText;
};
