// The two built modules, loaded the way hosts load them (dlopen or LoadLibraryA, binary
// interface only).
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/Environment.h"
#include "tests/support/ModuleLoad.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/support/Vst3ModuleHost.h"

namespace {

// The class identifier as the module hands it out: the words' bytes in order on Linux, the
// Windows GUID layout there.
#if defined(_WIN32)
const unsigned char kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                    'Q',  'e',  'l',  't',  'Q',  'e',  'l',  '4'};
#else
const unsigned char kClassId[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                    'Q',  'e',  'l',  't',  'Q',  'e',  'l',  '4'};
#endif

// The modules create their per-user folder in the documents folder: HOME points at a temporary
// folder so that the tests leave the real one alone.
class ModuleTest : public ::testing::Test {
protected:
  testsupport::TemporaryHome mHome;
};

TEST_F(ModuleTest, Vst3FactoryClassParametersProgramAndState) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  vst3::IPluginFactory* f = module.Factory();
  vst3::PFactoryInfo fi{};
  ASSERT_EQ(f->getFactoryInfo(&fi), vst3::kResultOk);
  EXPECT_STREQ(fi.vendor, "orvanta.example");
  EXPECT_EQ(fi.flags, 16);
  ASSERT_EQ(f->countClasses(), 1);
  vst3::PClassInfo ci{};
  ASSERT_EQ(f->getClassInfo(0, &ci), vst3::kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, kClassId, 16), 0);
  EXPECT_STREQ(ci.name, "Orvanta Tressel");
  EXPECT_STREQ(ci.category, "Audio Module Class");

  // A second GetPluginFactory hands out the same factory.
  vst3::IPluginFactory* again = module.FactoryEntry()();
  EXPECT_EQ(again, f);
  again->release();

  vst3test::Instance inst;
  ASSERT_TRUE(inst.Create(module));
  vst3test::HostContext context;
  ASSERT_TRUE(vst3test::StartInstance(inst, &context, 48000.0, 512, vst3::kSample32));

  // 34 parameters of the plug-in, then the wrapper's program change and bypass.
  ASSERT_EQ(inst.controller->getParameterCount(), 36);
  struct Expected {
    int index;
    const char* title;
    double def;
  };
  for (const Expected& e :
       {Expected{3, "Gain", 0.5}, Expected{4, "Width", 0.85}, Expected{6, "Tressel Gain", 1.0},
        Expected{7, "Sweep/EQ/Bypass", 0.5}, Expected{29, "", 0.0}, Expected{33, "", 0.0}}) {
    vst3::ParameterInfo info{};
    ASSERT_TRUE(vst3test::ParamInfo(inst.controller, e.index, &info));
    EXPECT_EQ(info.id, static_cast<vst3::ParamID>(e.index));
    EXPECT_EQ(vst3test::Text(info.title), e.title);
    EXPECT_EQ(info.defaultNormalizedValue, e.def);
  }
  EXPECT_EQ(vst3test::ParamText(inst.controller, 0, 0.8), "0.8000");
  EXPECT_EQ(vst3test::ParamText(inst.controller, 6, 1.0), "1.000");

  ASSERT_NE(inst.units, nullptr);
  ASSERT_EQ(inst.units->getProgramListCount(), 1);
  vst3::ProgramListInfo list{};
  ASSERT_EQ(inst.units->getProgramListInfo(0, &list), vst3::kResultOk);
  EXPECT_EQ(list.programCount, 1);
  vst3::String128 name{};
  ASSERT_EQ(inst.units->getProgramName(list.id, 0, name), vst3::kResultOk);
  EXPECT_EQ(vst3test::Text(name), "-");

  const std::vector<uint8_t> state = vst3test::ComponentState(inst.component);
  ASSERT_EQ(state.size(), 3500u);
  int32_t tag = 0;
  std::memcpy(&tag, state.data(), 4);
  EXPECT_EQ(tag, 555);
  vst3test::StopInstance(inst);
}

// Once the host has released the factory completely, the next call builds a new one that
// offers the same single class.
TEST_F(ModuleTest, Vst3FactoryIsBuiltAgainAfterItsRelease) {
  vst3test::Module module(vst3test::TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  module.DropFactory();
  vst3::IPluginFactory* f = module.FactoryEntry()();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->countClasses(), 1);
  vst3::PClassInfo ci{};
  ASSERT_EQ(f->getClassInfo(0, &ci), vst3::kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, kClassId, 16), 0);
  f->release();
}

TEST_F(ModuleTest, Vst2EntryPointsProgramAndChunk) {
  vst2test::Module module(vst2test::TestModulePath());
  ASSERT_TRUE(module.Loaded()) << module.Error();
  for (vst2::EntryProc entry : {module.Entry(), module.MainEntry()}) {
    ASSERT_NE(entry, nullptr);
    vst2test::Instance inst(entry);
    ASSERT_TRUE(inst.Valid());
    vst2::Effect* e = inst.Get();
    EXPECT_EQ(e->uniqueID, 0x51656C34);
    EXPECT_EQ(e->numParams, 34);
    EXPECT_EQ(e->numPrograms, 1);
    inst.Start();
    EXPECT_EQ(inst.Text(vst2::effGetEffectName), "Orvanta Tressel");
    EXPECT_EQ(inst.Text(vst2::effGetVendorString), "orvanta.example");
    EXPECT_EQ(inst.Text(vst2::effGetProgramNameIndexed, 0), "-");
    // Program chunk: the framework's 8-byte header, then the block.
    const std::vector<uint8_t> chunk = inst.Chunk(1);
    ASSERT_EQ(chunk.size(), 3508u);
    int32_t tag = 0;
    std::memcpy(&tag, chunk.data() + 8, 4);
    EXPECT_EQ(tag, 555);
  }
}

#if defined(_WIN32)
// The Windows modules carry the editor's bitmaps as "PNG" resources and the help files as "BIN"
// resources, under the numbers of the resource table, byte for byte the files of the tree.
TEST_F(ModuleTest, WindowsModulesCarryTheBitmapsAndHelpFilesAsResources) {
  struct Item {
    int id;
    const char* type;
    const char* file;
  };
  const Item items[] = {
      {101, "PNG", "img/background.png"},   {102, "PNG", "img/fader.png"},
      {103, "PNG", "img/led.png"},          {104, "PNG", "img/OK.png"},
      {105, "PNG", "img/onoff.png"},        {106, "PNG", "img/radio.png"},
      {108, "PNG", "img/about_dialog.png"}, {112, "PNG", "img/sweep_out.png"},
      {113, "PNG", "img/indicator.png"},    {200, "BIN", "help/1.htm"},
      {201, "BIN", "help/2.htm"},           {203, "BIN", "help/style.css"},
      {204, "BIN", "help/h1.png"},          {212, "BIN", "help/h9.png"},
  };
  const std::string root = testsupport::PathFromEnvironment("TRESSEL_SOURCE_DIR");
  ASSERT_FALSE(root.empty());
  for (const std::string& path : {vst3test::TestBundleBinary(), vst2test::TestModulePath()}) {
    SCOPED_TRACE(path);
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    for (const Item& item : items) {
      SCOPED_TRACE(item.file);
      HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(item.id), item.type);
      ASSERT_NE(found, nullptr);
      const void* bytes = LockResource(LoadResource(module, found));
      std::ifstream in(root + "/resources/" + item.file, std::ios::binary);
      const std::string expected{std::istreambuf_iterator<char>(in), {}};
      ASSERT_FALSE(expected.empty());
      ASSERT_EQ(SizeofResource(module, found), expected.size());
      EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
    }
    FreeLibrary(module);
  }
}
#endif

} // namespace
