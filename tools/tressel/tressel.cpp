// tressel: a headless host for the plug-in, on the plug-in's core library and the scripted
// platform (no window, no audio device).
//
//   tressel screenshot OUT.png   builds an instance, runs the editor's redraw pass and writes the
//                                730 x 609 editor as a PNG image
//   tressel response             prints the 668 points of both response curves, one line each
//                                ("frequency-in-Hz left right"), then "ResponseNorm value"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/IPlugEffect.h"
#include "core/PlugFactory.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/lice/LICE_PNG.h"
#include "framework/platform/HeadlessPlatform.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tressel screenshot OUT.png\n"
                       "       tressel response\n");
  return 2;
}

// An instance, or null with a message. The instance is owned by the caller.
std::unique_ptr<IPlugEffect> MakeInstance() {
  std::unique_ptr<IPlugEffect> plug(tressel::TryMakePlug(IPlugInstanceInfo{}));
  if (!plug) std::fprintf(stderr, "tressel: the plug-in could not be constructed\n");
  return plug;
}

int Screenshot(const char* path) {
  std::unique_ptr<IPlugEffect> plug = MakeInstance();
  if (!plug) return 1;
  IGraphics* g = plug->GetGUI();
  if (!g) {
    std::fprintf(stderr, "tressel: the plug-in has no editor\n");
    return 1;
  }
  // A fresh surface is dirty everywhere: one pass draws the whole editor.
  g->Draw();
  if (!LICE_WritePNG(path, *g->GetDrawBitmap())) {
    std::fprintf(stderr, "tressel: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int Response() {
  std::unique_ptr<IPlugEffect> plug = MakeInstance();
  if (!plug) return 1;
  WDL_MutexLock lock(plug->GetMutex());
  for (int j = 0; j < kResponsePoints; ++j) {
    const double f = std::pow(10.0, ((j + 0.5) * 3.0) / 667.0) * 20.0;
    std::printf("%.17g %.17g %.17g\n", f, plug->mResponseLeft[j], plug->mResponseRight[j]);
  }
  std::printf("ResponseNorm %.17g\n", plug->ResponseNorm);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  HeadlessPlatform platform;
  IPlatform::SetCurrent(&platform);
  int rc = 2;
  if (argc == 3 && std::strcmp(argv[1], "screenshot") == 0)
    rc = Screenshot(argv[2]);
  else if (argc == 2 && std::strcmp(argv[1], "response") == 0)
    rc = Response();
  else
    rc = Usage();
  IPlatform::SetCurrent(nullptr);
  return rc;
}
