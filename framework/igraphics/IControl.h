// The control base of the editor surface: a rectangle on the surface, optionally bound to a
// host parameter, with a normalised value, a default, dirty and redraw marks, hidden and greyed
// states. Controls are created by the plug-in, handed to IGraphics::AttachControl (which owns
// them from then on) and driven by the surface's mouse dispatch and redraw pass.
//
// Threads: everything here is for the editor thread, with one allowance: the value and the
// marks (the dirty mark and the redraw request, one atomic word) are atomic, so that the plug-in
// base may push host values (SetValueFromPlug) and the audio thread may light an unbound lamp
// (SetValueFromUserInput) while the editor thread draws and cleans. Everything else is
// editor-thread only.
#pragma once

#include "framework/iplug/IPlugStructs.h"

#include <atomic>
#include <string>

class IGraphics;
class IPlugBase;

class IControl {
public:
  // Default text-entry length of a control, in characters.
  static constexpr int kDefaultTextEntryLength = 8;

  // pPlug may be null (a control that never informs a host). paramIdx -1 binds no parameter.
  // Starts with value 0, no default (-1), value range 0..1, visible, not greyed, dirty, value
  // prompting disabled, no redraw request, an empty tool tip and a default text style.
  IControl(IPlugBase* pPlug, IRECT rect, int paramIdx = -1,
           IChannelBlend blend = IChannelBlend(IChannelBlend::kBlendNone));

  // Virtual operations, in the order of their slots. ---------------------------------------

  virtual ~IControl() = default;
  // A press inside the control (x, y in editor pixels). Default: nothing.
  virtual void OnMouseDown(int x, int y, IMouseMod* pMod);
  // The release after a press on this control (or over it, when nothing was captured).
  // Default: nothing.
  virtual void OnMouseUp(int x, int y, IMouseMod* pMod);
  // The pointer moved to x, y by dX, dY with a button held after a press on this control; x, y
  // may lie outside the rectangle. Default: nothing.
  virtual void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* pMod);
  // The second press of a double click. Default: restores the default value when there is one
  // (default >= 0) and calls SetDirty(true); nothing otherwise.
  virtual void OnMouseDblClick(int x, int y, IMouseMod* pMod);
  // A wheel event of d whole notches (positive: wheel turned up). Default: nothing.
  virtual void OnMouseWheel(int x, int y, IMouseMod* pMod, int d);
  // A key press while the pointer is over the control; true when handled. Default: false.
  virtual bool OnKeyDown(int x, int y, int key);
  // The pointer is over the control / has left it. Default: nothing.
  virtual void OnMouseOver(int x, int y, IMouseMod* pMod);
  virtual void OnMouseOut();
  // Draws the control into the surface's draw bitmap; returns true when it drew.
  virtual bool Draw(IGraphics* pGraphics) = 0;
  // The framework pushes a parameter value (normalised) into a bound control: the value is
  // taken and the control marked dirty; the host is not informed. The first value pushed also
  // becomes the default. A NaN value is ignored.
  virtual void SetValueFromPlug(double value);
  // Another part of the plug-in moves the control: when value differs from the present value,
  // the control takes it, the redraw request is set and SetDirty(true) runs (clamping, host
  // informed for a bound control). An equal value changes nothing. No handler runs.
  // The request is set before the dirty mark, so that a cleaning (SetClean) on the editor
  // thread, whenever it falls, leaves the control dirty for a pass that shows the new value.
  virtual void SetValueFromUserInput(double value);
  // A text entry opened for this control was committed with text (never null). Default: nothing.
  virtual void TextFromTextEntry(const char* text);
  // Hides (true) or shows (false) the control and marks it for redraw; the host is not informed.
  // A hidden control is not drawn and gets no mouse events.
  virtual void Hide(bool hide);
  // Greys the control out (true) or back in; a greyed control is drawn but gets no mouse events.
  virtual void GrayOut(bool gray);
  // Whether a press at x, y hits the control. Default: the rectangle contains the point.
  virtual bool IsHit(int x, int y);
  // Clamps the value into the value range and marks the control dirty. With pushParamToPlug and
  // a bound parameter, the plug-in stores the value in that parameter and informs the host
  // (IPlugBase::SetParameterFromGUI, which takes the plug-in lock).
  virtual void SetDirty(bool pushParamToPlug = true);
  // Cleans the control after a redraw pass: the redraw request becomes the dirty mark (so a
  // control with a redraw request is drawn once more) and the request is cleared, in one atomic
  // step.
  virtual void SetClean();
  virtual bool IsDirty();
  // Called on every timer tick of the surface before the redraw pass. Default: nothing.
  virtual void OnGUIIdle();
  // Auxiliary parameters are not kept by this base; nothing happens.
  virtual void SetAuxParamValueFromPlug(int auxParamIdx, double value);

  // Plain operations. ----------------------------------------------------------------------

  // Offers to type a value for the bound parameter. Value prompting is not offered by this
  // surface: the call returns at once (prompting stays disabled on every control).
  void PromptUserInput();
  // Requests one more redraw: the next cleaning turns the request into the dirty mark. Informs
  // nobody.
  void Redraw() { mMarks.fetch_or(kRedrawMark); }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& rect) { mRECT = rect; }
  int ParamIdx() const { return mParamIdx; }
  double GetValue() const { return mValue; }
  // The default value, or a negative value when there is none.
  double GetDefaultValue() const { return mDefaultValue; }
  // The range SetDirty clamps the value into (0..1 unless changed). lo > hi swaps them.
  void Clamp(double lo, double hi);
  double GetClampLo() const { return mClampLo; }
  double GetClampHi() const { return mClampHi; }
  bool IsHidden() const { return mHide; }
  bool IsGrayed() const { return mGrayed; }
  bool RedrawRequested() const { return (mMarks.load() & kRedrawMark) != 0; }
  bool IsPromptDisabled() const { return mDisablePrompt; }
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  // Characters a text entry for this control may hold (at least 1).
  int GetTextEntryLength() const { return mTextEntryLength; }
  void SetTextEntryLength(int length) { mTextEntryLength = length < 1 ? 1 : length; }
  const IText& GetText() const { return mText; }
  void SetText(const IText& text) { mText = text; }
  const IChannelBlend& GetBlend() const { return mBlend; }
  const char* GetTooltip() const { return mTooltip.c_str(); }
  void SetTooltip(const char* tooltip) { mTooltip = tooltip ? tooltip : ""; }
  IPlugBase* GetPlug() const { return mPlug; }
  // What the control painted the last time a redraw pass drew it (through the surface's drawing
  // operations), or an empty rectangle before that. Set by the redraw pass.
  const IRECT& GetDrawnRECT() const { return mDrawnRECT; }
  void SetDrawnRECT(const IRECT& drawn) { mDrawnRECT = drawn; }
  // The area a redraw of the control concerns: its rectangle together with what it painted last.
  IRECT GetRedrawRECT() const { return mRECT.Union(mDrawnRECT); }
  // The surface the control is attached to, or null before it is attached.
  IGraphics* GetGUI() const { return mGraphics; }
  // Called by IGraphics::AttachControl.
  void SetGUI(IGraphics* pGraphics) { mGraphics = pGraphics; }

  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

protected:
  IPlugBase* mPlug;
  IGraphics* mGraphics = nullptr;
  IRECT mRECT;
  int mParamIdx;
  IChannelBlend mBlend;
  IText mText;
  std::atomic<double> mValue{0.0};
  double mDefaultValue = -1.0;
  double mClampLo = 0.0;
  double mClampHi = 1.0;
  // The dirty mark and the redraw request share one atomic word.
  static constexpr unsigned kDirtyMark = 1u;
  static constexpr unsigned kRedrawMark = 2u;
  std::atomic<unsigned> mMarks{kDirtyMark};
  IRECT mDrawnRECT;
  bool mHide = false;
  bool mGrayed = false;
  bool mDisablePrompt = true;
  int mTextEntryLength = kDefaultTextEntryLength;
  std::string mTooltip;
};
