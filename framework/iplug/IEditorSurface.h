// The editor surface as the plug-in base sees it. The base owns one (IPlugBase::AttachGraphics),
// pushes parameter values into the controls bound to them and deletes it; everything else about
// the surface belongs to the editor layer above (IGraphics implements this). So the base needs
// nothing of that layer but this interface.
#pragma once

class IGraphics;

class IEditorSurface {
public:
  virtual ~IEditorSurface() = default;

  // The surface as the editor layer's type, for code above the base (IPlugBase::GetGUI).
  virtual IGraphics* Graphics() = 0;
  // Pushes value into every control bound to paramIdx; a plain value (normalized false) is first
  // normalised by the plug-in's parameter. Any thread that holds the plug-in lock (the plug-in
  // base calls it so).
  virtual void SetParameterFromPlug(int paramIdx, double value, bool normalized) = 0;
};
