#pragma once
// Shared pieces of the plug-in core tests: a scripted platform whose documents folder is a fresh
// temporary folder (tests/support/Environment.h), and a fixture holding one constructed instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/Environment.h"

namespace coretest {

// Makes a headless platform current for the fixture's life, documents folder in a temp folder.
class PlatformFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(mDocs.Path().empty());
    mPlatform.SetDocumentsFolder(mDocs.Path());
    IPlatform::SetCurrent(&mPlatform);
  }
  void TearDown() override { IPlatform::SetCurrent(nullptr); }

  testsupport::TempFolder mDocs;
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
