// A plug-in instance with its editor on the scripted platform, a fresh temporary folder, and
// what a listener does with the file buttons: press Save, Load, Import or Help with the file
// prompt answered (or cancelled). Observations: the notices, the prompts, and a bit-exact
// snapshot of everything the file actions may change.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "framework/platform/headless/HeadlessPlatform.h"

namespace fileactionstest {

// The bytes of every member a file action may touch, the undo ring and the preset name
// included, and the host's view of the 34 parameters. Equal snapshots: nothing changed.
struct Snapshot {
  std::vector<unsigned char> mBytes;
  std::vector<double> mParams;
  std::vector<double> mControls;
  std::string mPresetLine;
};

// "" when the snapshots are equal, else which parts differ.
std::string Diff(const Snapshot& a, const Snapshot& b);

} // namespace fileactionstest

using fileactionstest::Diff;

class FileActionsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Presses the editor's button for Save, Load, Import or Help (a left click in its middle).
  void Press(int action);
  // Presses Save / Load / Import with the prompt answered by path ("" cancels it).
  void PressWithAnswer(int action, const std::string& path);
  // The notice texts shown since the start (or the last ClearRecords), in order.
  std::vector<std::string> NoticeTexts() const;
  fileactionstest::Snapshot Take() const;
  // Gives every filter, the current filter and the global settings unusual values (as a
  // listener could set them), the way the state reader would, and shows them.
  void MakeBusyState() { MakeBusyState(*plug); }
  static void MakeBusyState(IPlugEffect& p);
  std::string Path(const char* name) const { return (mDir / name).string(); }

  HeadlessPlatform platform;
  std::unique_ptr<IPlugEffect> plug;
  std::filesystem::path mDir;
};
