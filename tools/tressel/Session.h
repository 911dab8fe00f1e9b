#pragma once
// One plug-in instance driven as a host and a listener drive it, for the command-line host:
// host state in and out through the VST3 component, the editor's Import, Load and Save buttons
// pressed on the headless surface with the file prompt answered by the given path, the mode and
// crossfeed set by clicking their controls. Every notice the plug-in shows is printed.
// Single-threaded: everything runs on the calling thread.

#include <memory>
#include <string>

#include "core/IPlugEffect.h"
#include "framework/platform/headless/HeadlessPlatform.h"

namespace tresselcli {

class Session {
public:
  // platform is the scripted platform in use (IPlatform::SetCurrent); not owned.
  explicit Session(HeadlessPlatform& platform);
  ~Session();

  // False when the plug-in could not be constructed (a message was printed).
  bool Ok() const { return mPlug != nullptr; }
  IPlugEffect& Plug() { return *mPlug; }

  // Restores the host state block stored in the file, as a host does on project load.
  bool RestoreState(const std::string& path);
  // Writes the host state block (the component state) to the file.
  bool SaveState(const std::string& path);
  // The sample rate and block size a host sets before processing.
  void SetupProcessing(double sampleRate, int blockSize);
  // The editor's Import / Load / Save buttons with the prompt answered by path. False when the
  // plug-in showed a notice.
  bool Import(const std::string& path);
  bool LoadPreset(const std::string& path);
  bool SavePreset(const std::string& path);
  // mode "eq", "sweep" or "bypass"; on "on" or "off". False for another word.
  bool SetMode(const std::string& mode);
  bool SetCrossfeed(const std::string& on);
  // Redraws the whole editor and writes it as a PNG image.
  bool Screenshot(const std::string& path);

private:
  // Clicks the middle of the rectangle L, T, R, B of the editor.
  void Click(int l, int t, int r, int b);
  // Prints the notices shown since the last call; returns how many there were.
  int PrintNotices();

  HeadlessPlatform& mPlatform;
  std::unique_ptr<IPlugEffect> mPlug;
  std::size_t mNoticesSeen = 0;
};

} // namespace tresselcli
