#pragma once
// Shared pieces of the plug-in core tests: a scripted platform whose documents folder is a fresh
// temporary folder, and a fixture holding one constructed instance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/platform/headless/HeadlessPlatform.h"

namespace coretest {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tressel-core-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) mPath = buf.data();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};

// Makes a headless platform current for the fixture's life, documents folder in a temp folder.
class PlatformFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(mDocs.Path().empty());
    mPlatform.SetDocumentsFolder(mDocs.Path());
    IPlatform::SetCurrent(&mPlatform);
  }
  void TearDown() override { IPlatform::SetCurrent(nullptr); }

  TempFolder mDocs;
  HeadlessPlatform mPlatform;
};

// One freshly constructed instance.
class PlugFixture : public PlatformFixture {
protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    mPlug = std::make_unique<IPlugEffect>(IPlugInstanceInfo{});
  }
  void TearDown() override {
    mPlug.reset();
    PlatformFixture::TearDown();
  }
  // The state block the instance writes now.
  std::vector<uint8_t> State() {
    ByteChunk c;
    EXPECT_TRUE(mPlug->SerializeState(&c));
    return std::vector<uint8_t>(c.GetBytes(), c.GetBytes() + c.Size());
  }
  std::unique_ptr<IPlugEffect> mPlug;
};

} // namespace coretest
