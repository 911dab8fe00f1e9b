// Shared pieces of the editor-surface tests: a plug-in base that records the hooks the surface
// and the controls call, and a control that records the events it receives.
#pragma once

#include "framework/igraphics/IControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/iplug/IPlugBase.h"

#include <cstdio>
#include <string>
#include <vector>

// Records every host hook as a line of text ("begin 3", "inform 3 0.5", "end 3", "menu 3"),
// in call order, into log.
class RecordingPlug : public IPlugBase {
public:
  explicit RecordingPlug(int nParams = 8)
      : IPlugBase(nParams, "1-1 2-2", 1, "Surface test", "", "tressel.example", 0x00010000,
                  0x54737431, 0x5473746d, 0, false, true, false, kAPIHeadless) {}

  void BeginInformHostOfParamChange(int idx) override { Log("begin " + std::to_string(idx)); }
  void InformHostOfParamChange(int idx, double v) override {
    Log("inform " + std::to_string(idx) + " " + Number(v));
  }
  void EndInformHostOfParamChange(int idx) override { Log("end " + std::to_string(idx)); }
  bool PopupHostContextMenuForParam(int idx, int, int) override {
    Log("menu " + std::to_string(idx));
    return mHostOffersMenu;
  }

  static std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", v);
    return buf;
  }
  void Log(const std::string& line) {
    if (mLog) mLog->push_back(line);
  }

  std::vector<std::string>* mLog = nullptr;
  bool mHostOffersMenu = false;
};

// A control that writes each event it receives into log as "<name> <event> ...".
class ProbeControl : public IControl {
public:
  ProbeControl(IPlugBase* plug, const std::string& name, IRECT rect, int paramIdx,
               std::vector<std::string>* log)
      : IControl(plug, rect, paramIdx), mName(name), mLog(log) {}

  void OnMouseDown(int x, int y, IMouseMod*) override { Log("down", x, y); }
  void OnMouseUp(int x, int y, IMouseMod*) override { Log("up", x, y); }
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod*) override {
    Log("drag " + std::to_string(dX) + "," + std::to_string(dY), x, y);
  }
  void OnMouseDblClick(int x, int y, IMouseMod*) override { Log("dblclick", x, y); }
  void OnMouseWheel(int x, int y, IMouseMod*, int d) override {
    Log("wheel " + std::to_string(d), x, y);
  }
  bool Draw(IGraphics*) override {
    if (mLog) mLog->push_back(mName + " draw");
    return true;
  }
  void TextFromTextEntry(const char* text) override {
    if (mLog) mLog->push_back(mName + " text '" + text + "'");
  }

  // Exposes the value for tests that set it as a subclass would.
  void SetRawValue(double v) { mValue = v; }

private:
  void Log(const std::string& what, int x, int y) {
    if (mLog)
      mLog->push_back(mName + " " + what + " @" + std::to_string(x) + "," + std::to_string(y));
  }
  std::string mName;
  std::vector<std::string>* mLog;
};
