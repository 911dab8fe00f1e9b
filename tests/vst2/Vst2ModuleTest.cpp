// Loading the VST 2 test module: exports, the entry functions, the effect record, identity
// answers, several instances, unloading and loading again, a null host callback.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Records.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/testplug/TestPlugFacts.h"
#include "tests/vst2/GuardedBuffers.h"

using namespace vst2test;

namespace {

// Compares bytes rather than fields, so it works on any reserved array whatever its element type;
// a length of 0 counts as all zero.
bool AllZero(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

// Processes one block out of place and returns true when every output sample is finite.
bool ProcessesFinite(Instance& inst, int frames) {
  GuardedBuffers<float> in(2, frames), out(2, frames);
  in.FillPattern(1);
  // Output starts as NaN, so a sample the plug-in leaves unwritten fails the finite check below
  // instead of passing with a leftover value.
  out.Fill(std::nanf(""));
  inst.Get()->processReplacing(inst.Get(), in.Channels(), out.Channels(), frames);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i)
      if (!std::isfinite(out[c][i])) return false;
  // A write outside the output buffers also makes the result false, even when every sample is
  // finite.
  return out.GuardsIntact();
}

} // namespace

TEST(Vst2Module, ExportsOnlyTheTwoEntryPoints) {
  // The dynamic symbol table is what a host can look up. The single quotes keep a path with spaces
  // in one piece, and nm's own error text is dropped so that only symbol lines are parsed.
  const std::string cmd = "nm -D --defined-only '" + TestModulePath() + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) GTEST_SKIP() << "nm not available";
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof(line), p)) {
    std::string s(line);
    // fgets keeps the line end, which would otherwise become part of the name. The name is then
    // whatever follows the last space: a line ending in " T main" yields "main".
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
      s.pop_back();
    const auto sp = s.rfind(' ');
    if (sp != std::string::npos) names.insert(s.substr(sp + 1));
  }
  const int rc = pclose(p);
  // popen starts a shell, so a missing nm shows up here as a failing status with no names. If nm
  // succeeds but lists nothing, the test goes on and fails on the comparison, because that means
  // the entry points are not exported.
  if (rc != 0 && names.empty()) GTEST_SKIP() << "nm failed";
  EXPECT_EQ(names, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST(Vst2Module, RecordOfANewInstance) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  ASSERT_NE(mod.Entry(), nullptr);
  ASSERT_NE(mod.MainEntry(), nullptr);

  // Both exported entries must produce the same record, so the whole list of checks runs once for
  // each.
  for (vst2::EntryProc entry : {mod.Entry(), mod.MainEntry()}) {
    Instance inst(entry);
    ASSERT_TRUE(inst.Valid());
    const vst2::Effect* e = inst.Get();
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_NE(e->dispatcher, nullptr);
    EXPECT_NE(e->process, nullptr);
    // The accumulating call and the replacing call have different meanings for the output buffer,
    // so they may not share one function.
    EXPECT_NE(e->process, e->processReplacing);
    EXPECT_NE(e->setParameter, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->processDoubleReplacing, nullptr);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->numPrograms, testplug::kNumPresets);
    EXPECT_EQ(e->numParams, testplug::kNumParams);
    // An effect with an editor, replacing in both precisions, state in chunks.
    EXPECT_EQ(e->flags, vst2::kFlagHasEditor | vst2::kFlagCanReplacing | vst2::kFlagProgramChunks |
                            vst2::kFlagCanDoubleReplacing);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_EQ(e->user, nullptr);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->realQualities, 0);
    EXPECT_EQ(e->offQualities, 0);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_NE(e->object, nullptr);
    EXPECT_EQ(e->uniqueID, testplug::kUniqueID);
    // 0x00010203 is major 1, minor 2, revision 3.
    EXPECT_EQ(e->version, 10203);
    // The reserved tail of the record has to be zero in every byte.
    EXPECT_TRUE(AllZero(e->future, sizeof(e->future)));
  }
}

TEST(Vst2Module, IdentityAnswers) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Dispatch(vst2::effOpen);
  EXPECT_EQ(inst.Dispatch(vst2::effGetVstVersion), 2400);
  // The version is available both by opcode and in the record; a host may read either, so they
  // must agree.
  EXPECT_EQ(inst.Dispatch(vst2::effGetVendorVersion), inst.Get()->version);
  EXPECT_EQ(inst.Dispatch(vst2::effGetPlugCategory), vst2::kCategoryEffect);
  EXPECT_EQ(inst.Dispatch(vst2::effIdentify), 0x4E764566);
  EXPECT_EQ(inst.Dispatch(vst2::effGetTailSize), 0);

  EXPECT_EQ(inst.Text(vst2::effGetEffectName), testplug::kEffectName);
  EXPECT_EQ(inst.Text(vst2::effGetVendorString), testplug::kMfrName);
  EXPECT_EQ(inst.Text(vst2::effGetProductString), testplug::kProductName);
  EXPECT_EQ(inst.Text(vst2::effGetProgramName), testplug::kDefaultPresetName);
  // A null text buffer is refused.
  EXPECT_EQ(inst.Dispatch(vst2::effGetEffectName, 0, 0, nullptr), 0);

  // In VST 2 an answer of -1 is a definite no and 0 means the feature is not known. The last two
  // cases show that the whole text has to match: an empty string and a known name with one letter
  // added both answer 0.
  struct CanDoCase {
    const char* feature;
    vst2::IntPtr answer;
  };
  const CanDoCase cases[] = {
      {"receiveVstEvents", -1},
      {"receiveVstMidiEvent", -1},
      {"receiveVstMidiEvents", -1},
      {"sendVstEvents", -1},
      {"sendVstMidiEvent", -1},
      {"sendVstMidiEvents", -1},
      {"receiveVstTimeInfo", -1},
      {"bypass", -1},
      {"hasCockosExtensions", 0},
      {"hasCockosViewAsConfig", 0},
      {"", 0},
      {"receiveVstEventsX", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inst.Dispatch(vst2::effCanDo, 0, 0, const_cast<char*>(c.feature)), c.answer)
        << c.feature;
  EXPECT_EQ(inst.Dispatch(vst2::effCanDo, 0, 0, nullptr), 0);
  // A feature text without terminator within 64 bytes is read no further than that.
  std::string longText(4096, 'r');
  EXPECT_EQ(inst.Dispatch(vst2::effCanDo, 0, 0, longText.data()), 0);

  // Inputs and outputs follow the same rules, so one body serves both opcodes. Pins 0 and 1 are
  // valid, while 2 and -1 are the nearest indices on either side.
  for (bool input : {true, false}) {
    const vst2::Int32 op = input ? vst2::effGetInputProperties : vst2::effGetOutputProperties;
    for (int pin = 0; pin < 2; ++pin) {
      vst2::PinProperties props;
      // The fill is non-zero, so anything the plug-in fails to write is noticed: an untouched
      // label has no terminator and untouched reserved bytes are not zero.
      std::memset(&props, 0x5a, sizeof(props));
      ASSERT_EQ(inst.Dispatch(op, pin, 0, &props), 1);
      EXPECT_EQ(props.flags, vst2::kPinIsActive | vst2::kPinIsStereo);
      EXPECT_EQ(props.arrangementType, vst2::kSpeakerArrStereo);
      // strnlen returns the full size when it finds no terminator, so a strictly smaller result
      // proves that the label ends inside its array.
      EXPECT_LT(strnlen(props.label, sizeof(props.label)), sizeof(props.label));
      EXPECT_LT(strnlen(props.shortLabel, sizeof(props.shortLabel)), sizeof(props.shortLabel));
      EXPECT_TRUE(AllZero(props.reserved, sizeof(props.reserved)));
    }
    vst2::PinProperties props{};
    EXPECT_EQ(inst.Dispatch(op, 2, 0, &props), 0);
    EXPECT_EQ(inst.Dispatch(op, -1, 0, &props), 0);
    EXPECT_EQ(inst.Dispatch(op, 0, 0, nullptr), 0);
  }
  // Opcodes of no use to an effect, and unknown ones, answer 0 without harm.
  for (vst2::Int32 op : std::initializer_list<vst2::Int32>{
           vst2::effProcessEvents, vst2::effIdle, vst2::effShellGetNextPlugin,
           vst2::effGetNumMidiInputChannels, vst2::effGetNumMidiOutputChannels,
           vst2::effVendorSpecific, vst2::effEditIdle, vst2::effEditKeyDown, vst2::effEditKeyUp,
           vst2::effBeginLoadBank, 9999, -7})
    EXPECT_EQ(inst.Dispatch(op, 0, 0, nullptr), 0) << op;
}

TEST(Vst2Module, EditorAnswersWithoutAWindow) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  Instance inst(mod.Entry());
  ASSERT_TRUE(inst.Valid());
  inst.Dispatch(vst2::effOpen);
  // The rectangle is not copied into host memory; the plug-in writes a pointer to it through the
  // argument, which is why the address of this pointer is passed.
  vst2::Rect* rect = nullptr;
  const bool hasEditor = (inst.Get()->flags & vst2::kFlagHasEditor) != 0;
  // The answer is tied to the flag in the record: non-zero exactly when the effect declares an
  // editor. The rectangle is only read in that case, since otherwise the pointer may still be
  // null.
  EXPECT_EQ(inst.Dispatch(vst2::effEditGetRect, 0, 0, &rect) != 0, hasEditor);
  if (hasEditor) {
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_GT(rect->right - rect->left, 1);
    EXPECT_GT(rect->bottom - rect->top, 1);
  }
  EXPECT_EQ(inst.Dispatch(vst2::effEditGetRect, 0, 0, nullptr), 0);
  // No window can be made in a host window that does not exist (here: no display, or no such
  // window on it); closing one that never opened is harmless.
  EXPECT_EQ(inst.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 0);
  EXPECT_EQ(inst.Dispatch(vst2::effEditClose), 0);
}

TEST(Vst2Module, SeveralInstancesAreIndependent) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  // Declared after the module, so the instances are destroyed before it and their code is still
  // loaded when they close.
  std::vector<std::unique_ptr<Instance>> insts;
  for (int i = 0; i < 4; ++i) {
    // Instances 0 and 2 come from one entry and 1 and 3 from the other, so independence is checked
    // across both.
    insts.push_back(std::make_unique<Instance>(i % 2 ? mod.MainEntry() : mod.Entry()));
    ASSERT_TRUE(insts.back()->Valid());
    insts.back()->Start();
  }
  // A set drops duplicates: if two instances shared a record, its size would be below 4.
  std::set<const void*> records;
  for (auto& inst : insts)
    records.insert(inst->Get());
  EXPECT_EQ(records.size(), insts.size());

  vst2::Effect* a = insts[0]->Get();
  vst2::Effect* b = insts[1]->Get();
  const float before = b->getParameter(b, 0);
  // The target lies on the far side of the middle, at least 0.375 from the old value. With 0.7 the
  // target is 0.125, with 0.5 it is 0.875, so a change leaking into the other instance cannot go
  // unnoticed.
  const float target = before > 0.5f ? 0.125f : 0.875f;
  a->setParameter(a, 0, target);
  EXPECT_FLOAT_EQ(a->getParameter(a, 0), target);
  EXPECT_EQ(b->getParameter(b, 0), before);
  for (auto& inst : insts)
    EXPECT_TRUE(ProcessesFinite(*inst, 64));
  // Instances close in any order.
  insts[1]->Close();
  // Instance 1 is closed while its neighbours live on; the next one must still process, here with
  // an odd block size.
  EXPECT_TRUE(ProcessesFinite(*insts[2], 17));
}

TEST(Vst2Module, LoadUseUnloadTwice) {
  // Each round ends by destroying b, then a, then the module, in reverse order of declaration. The
  // second round therefore begins with a new Module and shows that the first left nothing behind
  // that prevents loading again.
  for (int round = 0; round < 2; ++round) {
    Module mod(TestModulePath());
    ASSERT_TRUE(mod.Loaded()) << mod.Error();
    Instance a(mod.Entry()), b(mod.MainEntry());
    ASSERT_TRUE(a.Valid() && b.Valid());
    a.Start();
    // The two instances run side by side with different settings, and each then processes its own
    // block size.
    b.Start(48000.0, 256);
    EXPECT_TRUE(ProcessesFinite(a, 512));
    EXPECT_TRUE(ProcessesFinite(b, 256));
    EXPECT_FALSE(a.Chunk(vst2::kChunkBank).empty());
  }
}

TEST(Vst2Module, NullHostCallback) {
  Module mod(TestModulePath());
  ASSERT_TRUE(mod.Loaded()) << mod.Error();
  // With no callback to reach the host, every step below has to work without asking it anything:
  // starting, setting parameters, processing, saving and restoring a bank, and changing the
  // program. The last call has no expectation, since returning from it is the point.
  Instance inst(mod.Entry(), /*nullCallback=*/true);
  ASSERT_TRUE(inst.Valid());
  inst.Start();
  vst2::Effect* e = inst.Get();
  for (int i = 0; i < e->numParams; ++i)
    e->setParameter(e, i, 0.3f);
  EXPECT_TRUE(ProcessesFinite(inst, 128));
  const auto bank = inst.Chunk(vst2::kChunkBank);
  ASSERT_FALSE(bank.empty());
  EXPECT_EQ(inst.SetChunk(vst2::kChunkBank, bank.data(), bank.size()), 1);
  inst.Dispatch(vst2::effSetProgram, 0, 0);
}
