// The test bundle through the binary interface: module, factory, instances, interfaces, host
// call orders, buses and the parameter list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "framework/vst3/abi/IPlugView.h"
#include "framework/vst3/abi/IProcessContextRequirements.h"
#include "tests/support/Vst3ModuleHost.h"
#include "tests/vst3/TestPlugIdentity.h"

using namespace vst3;
using namespace vst3test;

namespace {

// The identifiers the wrapper gives its own parameters (part of what hosts store).
constexpr ParamID kPresetId = 0x50727374;
// Both wrapper identifiers lie far above the plug-in's own, which run from 0 to 5 here, so the two
// groups cannot collide.
constexpr ParamID kBypassId = 0x42797073;

// Loads the module anew for each test. Instances are locals of the test bodies, so they are
// destroyed before these members, while the module's code is still loaded and the host context
// still exists. Within the fixture, the context goes first and the module last, because members
// are destroyed in reverse order.
class ModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    module = std::make_unique<Module>(TestBundleBinary());
    // A fatal failure in SetUp keeps the test body from running, so the bodies use the module
    // without checking it again.
    ASSERT_TRUE(module->Ok()) << module->Error() << " (" << TestBundleBinary() << ")";
  }
  std::unique_ptr<Module> module;
  HostContext context;
};

TEST(Vst3Bundle, BinaryIsNamedLikeItsBundleFolder) {
  struct stat st {};
  const std::string folder = TestBundleFolder();
  ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The expected ending has 17 characters: the slash, 11 for the name and 5 for the extension. The
  // slash is included so that a folder with a longer name ending the same way doesn't pass.
  EXPECT_EQ(folder.substr(folder.size() - 17), "/TresselTest.vst3");
  ASSERT_EQ(stat(TestBundleBinary().c_str(), &st), 0) << TestBundleBinary();
}

TEST_F(ModuleTest, FactoryDescribesOneAudioEffectClass) {
  IPluginFactory* f = module->Factory();
  PFactoryInfo fi{};
  ASSERT_EQ(f->getFactoryInfo(&fi), kResultOk);
  EXPECT_STREQ(fi.vendor, testplug::kFactoryVendor);
  EXPECT_STREQ(fi.url, testplug::kFactoryUrl);
  EXPECT_STREQ(fi.email, testplug::kFactoryEmail);
  // Written as a number, not as PFactoryInfo::kUnicode, which the module itself uses: a wrong
  // constant would otherwise agree with itself. The cardinality and category below are spelled out
  // for the same reason.
  EXPECT_EQ(fi.flags, 16);
  ASSERT_EQ(f->countClasses(), 1);

  const Uid cid = testplug::ClassId();
  PClassInfo ci{};
  ASSERT_EQ(f->getClassInfo(0, &ci), kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, cid.bytes, 16), 0);
  EXPECT_EQ(ci.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(ci.category, "Audio Module Class");
  EXPECT_STREQ(ci.name, testplug::kEffectName);

  ASSERT_NE(module->Factory2(), nullptr);
  PClassInfo2 c2{};
  ASSERT_EQ(module->Factory2()->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(std::memcmp(c2.cid, cid.bytes, 16), 0);
  EXPECT_EQ(c2.classFlags, testplug::kClassFlags);
  EXPECT_STREQ(c2.subCategories, testplug::kSubCategories);
  EXPECT_STREQ(c2.vendor, "");
  EXPECT_STREQ(c2.version, testplug::kVersionText);
  EXPECT_STREQ(c2.sdkVersion, testplug::kSdkVersion);

  ASSERT_NE(module->Factory3(), nullptr);
  PClassInfoW cw{};
  ASSERT_EQ(module->Factory3()->getClassInfoUnicode(0, &cw), kResultOk);
  // The wide record holds 16-bit characters, so its texts go through Text with the field length of
  // 64 before they are compared.
  EXPECT_EQ(Text(cw.name, 64), testplug::kEffectName);
  EXPECT_EQ(Text(cw.version, 64), testplug::kVersionText);
  EXPECT_STREQ(cw.category, "Audio Module Class");

  // With one class, 0 is the only valid index, which makes 1 the first one past the end. The three
  // record versions have to refuse the same indices.
  for (int bad : {-1, 1, 1000}) {
    EXPECT_EQ(f->getClassInfo(bad, &ci), kInvalidArgument) << bad;
    EXPECT_EQ(module->Factory2()->getClassInfo2(bad, &c2), kInvalidArgument) << bad;
    EXPECT_EQ(module->Factory3()->getClassInfoUnicode(bad, &cw), kInvalidArgument) << bad;
  }
  EXPECT_EQ(f->getClassInfo(0, nullptr), kInvalidArgument);
}

TEST_F(ModuleTest, ClassIdBytesAreTheFourWordsMostSignificantByteFirst) {
  // The bytes are spelled out instead of taken from testplug::ClassId(), which would hide a
  // changed byte order in FromWords. The first word, 0x7E57C1A5, has to give 7E 57 C1 A5; the last
  // eight bytes are the manufacturer and plug-in codes as characters.
  const unsigned char expected[16] = {0x7E, 0x57, 0xC1, 0xA5, 0x00, 0xDE, 0x4F, 0x4E,
                                      'T',  's',  't',  'm',  'T',  's',  't',  '1'};
  EXPECT_EQ(std::memcmp(module->ClassId(), expected, 16), 0);
}

TEST_F(ModuleTest, SecondGetPluginFactoryAddsAReferenceToTheSameFactory) {
  IPluginFactory* again = module->FactoryEntry()();
  EXPECT_EQ(again, module->Factory());
  EXPECT_EQ(again->addRef(), 3u); // the module's, this call's, and this addRef
  // These two releases return the reference from addRef and the one from the second entry call.
  // The module's own reference stays, for the module to give back later.
  again->release();
  again->release();
}

TEST_F(ModuleTest, FactoryAfterFullReleaseOffersTheSameClass) {
  // The entry function is fetched first, since it remains callable for as long as the library is
  // loaded, even with no factory alive.
  GetFactoryProc proc = module->FactoryEntry();
  module->DropFactory(); // the last reference: the factory goes away
  IPluginFactory* again = proc();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->countClasses(), 1);
  PClassInfo ci{};
  ASSERT_EQ(again->getClassInfo(0, &ci), kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, testplug::ClassId().bytes, 16), 0);
  // Zero shows that the caller held the only reference to the new factory. Its address isn't
  // compared with the old one, because freed memory may be used again.
  EXPECT_EQ(again->release(), 0u);
}

TEST_F(ModuleTest, CreateInstanceRefusesUnknownClassesAndInterfaces) {
  const Uid unknownIid =
      Uid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1); // IConnectionPoint
  // Each row has exactly one wrong identifier: a known class with an unknown interface, then an
  // unknown class with a known interface. A refusal can therefore be traced to one check.
  const Uid unknownCid = Uid::FromWords(1, 2, 3, 4);
  struct Case {
    const char* cid;
    const char* iid;
  } cases[] = {
      {module->ClassId(), unknownIid.data()},
      {unknownCid.data(), kIComponentIid.data()},
  };
  for (const Case& c : cases) {
    // The pointer starts as a non-null marker, so finding null afterwards proves that the refusing
    // call cleared it and didn't just leave it alone.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(module->Factory()->createInstance(c.cid, c.iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  void* obj = nullptr;
  // A missing class identifier or result pointer is a faulty call and gives kInvalidArgument,
  // unlike a well-formed request for something unknown, which gives kNoInterface.
  EXPECT_EQ(module->Factory()->createInstance(nullptr, kIComponentIid.data(), &obj),
            kInvalidArgument);
  EXPECT_EQ(module->Factory()->createInstance(module->ClassId(), kIComponentIid.data(), nullptr),
            kInvalidArgument);
}

TEST_F(ModuleTest, EveryInterfaceOfTheSingleComponentSharesOneObject) {
  const Uid wanted[] = {kFUnknownIid,        kIPluginBaseIid,     kIComponentIid,
                        kIAudioProcessorIid, kIEditControllerIid, kIProcessContextRequirementsIid,
                        kIUnitInfoIid};
  // Created through each interface the host may ask for.
  for (const Uid& createAs : wanted) {
    void* obj = nullptr;
    ASSERT_EQ(module->Factory()->createInstance(module->ClassId(), createAs.data(), &obj),
              kResultOk);
    // The cast from the untyped pointer relies on every interface starting with the methods of
    // FUnknown. It is valid whichever interface the object was created through.
    auto* unk = static_cast<FUnknown*>(obj);
    void* identity = nullptr;
    // By the COM identity rule, asking any interface of an object for FUnknown gives the same
    // pointer. That pointer is the reference value for the comparisons below; other interface
    // pointers may differ from it.
    ASSERT_EQ(unk->queryInterface(kFUnknownIid.data(), &identity), kResultOk);
    for (const Uid& other : wanted) {
      void* p = nullptr;
      ASSERT_EQ(unk->queryInterface(other.data(), &p), kResultOk);
      auto* q = static_cast<FUnknown*>(p);
      void* id2 = nullptr;
      ASSERT_EQ(q->queryInterface(kFUnknownIid.data(), &id2), kResultOk);
      EXPECT_EQ(id2, identity);
      // Each pass takes two references, p and id2, and gives both back, so the count is 2 again
      // after every pass. The exact counts further down depend on this.
      static_cast<FUnknown*>(id2)->release();
      q->release();
    }
    // Refused: the connection point, the second controller interface, MIDI mapping.
    const Uid refused[] = {Uid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1),
                           Uid::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038),
                           Uid::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5)};
    for (const Uid& r : refused) {
      // A refused query must clear the pointer and must not add a reference; the count check after
      // this loop would notice an extra one.
      void* p = reinterpret_cast<void*>(0x1);
      EXPECT_EQ(unk->queryInterface(r.data(), &p), kNoInterface);
      EXPECT_EQ(p, nullptr);
    }
    // One count for all sub-objects: identity + obj held now.
    EXPECT_EQ(unk->addRef(), 3u);
    // Creation and the identity query make 2, addRef makes 3. The releases then give 2, 1 and 0.
    // The second release through identity returns the reference that was added through unk, which
    // only works if both pointers share one count.
    EXPECT_EQ(static_cast<FUnknown*>(identity)->release(), 2u);
    EXPECT_EQ(static_cast<FUnknown*>(identity)->release(), 1u);
    EXPECT_EQ(unk->release(), 0u);
  }
}

TEST_F(ModuleTest, ProcessContextIsNotNeeded) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  void* p = nullptr;
  ASSERT_EQ(inst.component->queryInterface(kIProcessContextRequirementsIid.data(), &p), kResultOk);
  auto* req = static_cast<IProcessContextRequirements*>(p);
  EXPECT_EQ(req->getProcessContextRequirements(), 0u);
  // Gives back the reference from queryInterface; without it the object would outlive inst.
  req->release();
}

// The sequences of the hosts examined: a scanner, an instantiation with a second initialize on
// the controller, and teardown that terminates twice.
TEST_F(ModuleTest, HostCallOrdersOfRealHosts) {
  { // Scanner: create, initialize, buses, setProcessing/setActive false without activation.
    // The block ends the instance's life before the reference count of the context is checked
    // below it.
    Instance inst;
    ASSERT_TRUE(inst.Create(*module));
    ASSERT_EQ(inst.component->initialize(&context), kResultOk);
    EXPECT_EQ(inst.processor->canProcessSampleSize(kSample32), kResultTrue);
    for (int32 dir : {kInput, kOutput}) {
      EXPECT_EQ(inst.component->getBusCount(kAudio, dir), 1);
      EXPECT_EQ(inst.component->getBusCount(kEvent, dir), 0);
      BusInfo bus{};
      EXPECT_EQ(inst.component->getBusInfo(kAudio, dir, 0, &bus), kResultOk);
    }
    // Stopping and deactivating have to succeed although nothing was started, since a scanner
    // makes these calls on a component it never activated.
    EXPECT_EQ(inst.processor->setProcessing(0), kResultOk);
    EXPECT_EQ(inst.component->setActive(0), kResultOk);
    EXPECT_EQ(inst.component->terminate(), kResultOk);
  }
  EXPECT_EQ(context.Refs(), 0);

  { // Instantiation and teardown of a host that initializes and terminates twice.
    Instance inst;
    ComponentHandler handler;
    ASSERT_TRUE(inst.Create(*module));
    ASSERT_EQ(inst.component->initialize(&context), kResultOk);
    // Component and controller are one object, so this is a second initialize on the same state.
    // It must not take another reference to the context, or the count after this block would not
    // return to 0.
    inst.controller->initialize(&context); // result ignored by that host
    ASSERT_EQ(inst.controller->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(handler.Refs(), 1);
    MemoryStream sync;
    ASSERT_EQ(inst.component->getState(&sync), kResultOk);
    // Saving leaves the stream position behind the written data; without rewinding,
    // setComponentState would start reading at the end.
    sync.Rewind();
    EXPECT_EQ(inst.controller->setComponentState(&sync), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(inst.processor->setupProcessing(&setup), kResultOk);
    EXPECT_EQ(inst.component->activateBus(kAudio, kInput, 0, 1), kResultOk);
    EXPECT_EQ(inst.component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
    SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kStereo;
    EXPECT_EQ(inst.processor->setBusArrangements(&in, 1, &out, 1), kResultTrue);
    // Three full cycles of activate, process and stop. The output bus is on in rounds 0 and 2 and
    // off in round 1, and processing has to report success either way.
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(inst.component->activateBus(kAudio, kOutput, 0, round == 1 ? 0 : 1), kResultOk);
      EXPECT_EQ(inst.component->setActive(1), kResultOk);
      EXPECT_EQ(inst.component->setActive(1), kResultOk); // twice is harmless
      EXPECT_EQ(inst.processor->setProcessing(1), kResultOk);
      float l[64] = {}, r[64] = {};
      float* ch[2] = {l, r};
      // The same channel pointers serve as input and output, so this also covers processing in
      // place.
      EXPECT_EQ(Process<float>(inst.processor, ch, 2, ch, 2, 64), kResultOk);
      EXPECT_EQ(inst.processor->setProcessing(0), kResultOk);
      EXPECT_EQ(inst.component->setActive(0), kResultOk);
    }
    // Rate and block size changed while processing.
    ASSERT_EQ(inst.component->setActive(1), kResultOk);
    ASSERT_EQ(inst.processor->setProcessing(1), kResultOk);
    // Four times the first block size and twice the rate, sent without stopping first. The block
    // of 2048 frames that follows would overrun anything still sized for 512.
    ProcessSetup bigger{kRealtime, kSample32, 2048, 96000.0};
    EXPECT_EQ(inst.processor->setupProcessing(&bigger), kResultOk);
    {
      std::vector<float> l(2048, 0.5f), r(2048, -0.5f);
      float* ch[2] = {l.data(), r.data()};
      EXPECT_EQ(Process<float>(inst.processor, ch, 2, ch, 2, 2048), kResultOk);
      // With its parameters at their defaults the plug-in passes the signal through. The last
      // frame of one channel shows that the whole block was handled, and the opposite signs show
      // that the channels weren't swapped.
      EXPECT_EQ(l[2047], 0.5f);
      EXPECT_EQ(r[0], -0.5f);
    }
    // handler is declared after inst and is therefore destroyed before it. Passing null makes the
    // controller give its reference back while handler still exists.
    EXPECT_EQ(inst.controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler.Refs(), 0);
    // The first terminate already ends the shared object; the second, through the component, has
    // to succeed without releasing the context again.
    EXPECT_EQ(inst.controller->terminate(), kResultOk);
    EXPECT_EQ(inst.component->terminate(), kResultOk);
  }
  EXPECT_EQ(context.Refs(), 0);

  { // initialize after terminate works again; a second initialize while initialized changes
    // nothing; destruction while active and processing.
    ComponentHandler handler; // outlives the instance, which still holds it at the end
    Instance inst;
    ASSERT_TRUE(inst.Create(*module));
    // Two rounds show that terminate leaves the object ready for another initialize. In each round
    // the count goes to 1, stays there through the refused second initialize, drops to 0 and stays
    // 0 through the second terminate.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(inst.component->initialize(&context), kResultOk);
      EXPECT_EQ(inst.component->initialize(&context), kResultFalse);
      EXPECT_EQ(context.Refs(), 1);
      EXPECT_EQ(inst.component->terminate(), kResultOk);
      EXPECT_EQ(inst.component->terminate(), kResultOk);
      EXPECT_EQ(context.Refs(), 0);
    }
    // Started once more and deliberately not stopped: the destructor of the instance has to return
    // the references to context and handler by itself.
    ASSERT_TRUE(StartInstance(inst, &context, 44100, 256, kSample32));
    inst.controller->setComponentHandler(&handler);
    // The host drops the object without stopping it: every host interface is given back.
  }
  EXPECT_EQ(context.Refs(), 0);
}

TEST_F(ModuleTest, ProcessBeforeAnySetupRuns) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  // The output arrays are left unset on purpose, so the values expected below can only come from
  // the process call. Not even initialize has been called at this point, only Create.
  float l[16], r[16], ol[16], orr[16];
  for (int i = 0; i < 16; ++i)
    l[i] = r[i] = 0.5f;
  float* in[2] = {l, r};
  float* out[2] = {ol, orr};
  EXPECT_EQ(Process<float>(inst.processor, in, 2, out, 2, 16), kResultOk);
  EXPECT_EQ(ol[15], 0.5f);
  EXPECT_EQ(orr[0], 0.5f);
}

TEST_F(ModuleTest, BusesAndArrangements) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  for (int32 dir : {kInput, kOutput}) {
    BusInfo bus{};
    ASSERT_EQ(inst.component->getBusInfo(kAudio, dir, 0, &bus), kResultOk);
    EXPECT_EQ(bus.mediaType, kAudio);
    EXPECT_EQ(bus.direction, dir);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, kMain);
    EXPECT_EQ(bus.flags, BusInfo::kDefaultActive);
    EXPECT_FALSE(Text(bus.name).empty());
    SpeakerArrangement arr = 0;
    EXPECT_EQ(inst.processor->getBusArrangement(dir, 0, &arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
  }
  // Each row breaks one thing: an index past the single bus, a negative index, an event bus (there
  // are none), a direction that is neither input nor output, and an unknown media type. Describing
  // and activating a bus have to refuse the same rows.
  struct BadBus {
    int32 type, dir, index;
  } badBuses[] = {{kAudio, kInput, 1},
                  {kAudio, kOutput, -1},
                  {kEvent, kInput, 0},
                  {kAudio, 2, 0},
                  {7, kInput, 0}};
  for (const BadBus& b : badBuses) {
    BusInfo bus{};
    EXPECT_EQ(inst.component->getBusInfo(b.type, b.dir, b.index, &bus), kInvalidArgument);
    EXPECT_EQ(inst.component->activateBus(b.type, b.dir, b.index, 1), kInvalidArgument);
  }
  EXPECT_EQ(inst.component->getBusInfo(kAudio, kInput, 0, nullptr), kInvalidArgument);
  SpeakerArrangement arr = 0;
  EXPECT_EQ(inst.processor->getBusArrangement(kInput, 1, &arr), kInvalidArgument);
  EXPECT_EQ(inst.processor->getBusArrangement(kInput, 0, nullptr), kInvalidArgument);

  // Requests matched by channel count: stereo only, one bus each way.
  struct Request {
    // An arrangement is a bit mask with one bit per speaker, so its channel count is the number of
    // set bits: 7 is binary 111 and means three channels, 1 means one.
    SpeakerArrangement in, out;
    int32 nIn, nOut;
    tresult expected;
  } requests[] = {
      {SpeakerArr::kStereo, SpeakerArr::kStereo, 1, 1, kResultTrue},
      {SpeakerArr::kMono, SpeakerArr::kStereo, 1, 1, kResultFalse},
      {1, 1, 1, 1, kResultFalse}, // mono the way some hosts build it
      {7, 7, 1, 1, kResultFalse}, // three channels
      {SpeakerArr::kStereo, SpeakerArr::kStereo, 0, 1, kResultFalse},
      {SpeakerArr::kStereo, SpeakerArr::kStereo, 2, 2, kResultFalse},
      {SpeakerArr::kEmpty, SpeakerArr::kEmpty, 1, 1, kResultFalse},
  };
  for (const Request& r : requests) {
    // Two entries per side, so that the request with two buses each way reads valid elements.
    // Where fewer are announced, the rest is ignored.
    SpeakerArrangement ins[2] = {r.in, r.in}, outs[2] = {r.out, r.out};
    EXPECT_EQ(inst.processor->setBusArrangements(ins, r.nIn, outs, r.nOut), r.expected)
        << r.in << " " << r.out << " " << r.nIn << " " << r.nOut;
    // Whether accepted or refused, a request must leave stereo in place. A host reads the
    // arrangement back after a refusal to learn what it can use.
    EXPECT_EQ(inst.processor->getBusArrangement(kOutput, 0, &arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
  }
  // Missing arrays count as an arrangement that isn't supported, so the answer is kResultFalse and
  // not kInvalidArgument as for the null pointers above.
  EXPECT_EQ(inst.processor->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
  EXPECT_EQ(inst.processor->canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(inst.processor->canProcessSampleSize(2), kResultFalse);
  EXPECT_EQ(inst.processor->getLatencySamples(), 0u);
  EXPECT_EQ(inst.processor->getTailSamples(), 0u);
  inst.component->terminate();
}

TEST_F(ModuleTest, SetupProcessingRefusesWhatItCannotRun) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  // Two kinds of refusal are told apart: an unknown sample size gives kResultFalse, as from
  // canProcessSampleSize, while a rate that isn't finite and above zero gives kInvalidArgument.
  // NaN has a row of its own because it fails every ordered comparison, so a check written only as
  // "rate <= 0" would let it through.
  struct Case {
    int32 sampleSize, maxBlock;
    double rate;
    tresult expected;
  } cases[] = {
      {kSample32, 512, 44100.0, kResultOk},
      {kSample64, 4096, 384000.0, kResultOk},
      {kSample32, 0, 12345.678, kResultOk}, // a block size of 0 keeps the previous one
      {2, 512, 44100.0, kResultFalse},
      {kSample32, 512, 0.0, kInvalidArgument},
      {kSample32, 512, -48000.0, kInvalidArgument},
      {kSample32, 512, std::numeric_limits<double>::quiet_NaN(), kInvalidArgument},
      {kSample32, 512, std::numeric_limits<double>::infinity(), kInvalidArgument},
  };
  for (const Case& c : cases) {
    ProcessSetup setup{kRealtime, c.sampleSize, c.maxBlock, c.rate};
    // The cases share one instance, so setups also have to be accepted or refused correctly after
    // earlier ones, not just on a fresh object.
    EXPECT_EQ(inst.processor->setupProcessing(&setup), c.expected) << c.rate;
  }
  EXPECT_EQ(inst.processor->setupProcessing(nullptr), kInvalidArgument);
  inst.component->terminate();
}

// One row of the list a host sees. Defaults are normalized, from 0 to 1: the 0.5 of "Trim" stands
// for -12 + 24 * 0.5 = 0 dB. A step count of 0 means continuous and 1 means a switch with two
// states.
struct ExpectedParam {
  ParamID id;
  const char* title;
  const char* units;
  int32 stepCount;
  double defaultValue;
  int32 flags;
};
// The order matters, because row i is compared with the parameter at index i: the plug-in's own
// come first, then the wrapper's two. The preset parameter isn't marked as automatable, and having
// a single program it has a step count of 0.
const ExpectedParam kExpectedParams[] = {
    {0, "Level", "", 0, 0.8, ParameterInfo::kCanAutomate},
    {1, "Mode", "", 0, 0.5, ParameterInfo::kCanAutomate},
    {2, "Switch", "", 0, 0.0, ParameterInfo::kCanAutomate},
    {3, "Trim", "dB", 0, 0.5, ParameterInfo::kCanAutomate},
    {4, "", "", 1, 0.0, ParameterInfo::kCanAutomate},
    {5, "", "", 1, 0.0, ParameterInfo::kCanAutomate},
    {kPresetId, "Preset", "", 0, 0.0, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList},
    {kBypassId, "Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
};

TEST_F(ModuleTest, ParameterListOfThePlugInAndTheWrapper) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  const int n = inst.controller->getParameterCount();
  // This has to be a fatal check: the loop below uses the same index for the table and would read
  // past its end if the controller reported more parameters.
  ASSERT_EQ(n, static_cast<int>(std::size(kExpectedParams)));
  int bypassCount = 0;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const ExpectedParam& e = kExpectedParams[i];
    ParameterInfo info{};
    ASSERT_TRUE(ParamInfo(inst.controller, i, &info));
    EXPECT_EQ(info.id, e.id);
    EXPECT_EQ(Text(info.title), e.title);
    EXPECT_EQ(Text(info.units), e.units);
    EXPECT_EQ(info.stepCount, e.stepCount);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, e.defaultValue);
    EXPECT_EQ(info.unitId, kRootUnitId);
    EXPECT_EQ(info.flags, e.flags);
    // The current value is read by identifier and not by index; for the wrapper's parameters the
    // two differ.
    EXPECT_DOUBLE_EQ(inst.controller->getParamNormalized(info.id), e.defaultValue);
    if (info.flags & ParameterInfo::kIsBypass) ++bypassCount;
  }
  EXPECT_EQ(bypassCount, 1);
  ParameterInfo info{};
  for (int bad : {-1, n, n + 1, 1 << 30})
    EXPECT_EQ(inst.controller->getParameterInfo(bad, &info), kInvalidArgument) << bad;
  EXPECT_EQ(inst.controller->getParameterInfo(0, nullptr), kInvalidArgument);
  inst.component->terminate();
}

TEST_F(ModuleTest, ParameterTextsAndConversions) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values are limited before they are shown: 2.0 reads as 1.0000, and both -1.0 and NaN read as
  // 0.0000. Trim maps 0.75 to -12 + 24 * 0.75 = 6.0. Bypass has two texts only, and 0.49 is still
  // off. The preset text is the same for every value because there is one program.
  struct Case {
    ParamID id;
    double value;
    const char* text;
  } cases[] = {
      {0, 0.8, "0.8000"},
      {0, 1.0, "1.0000"},
      {1, 0.5, "0.5"},
      {2, 1.0, "1"},
      {3, 0.75, "6.0"},
      {3, 0.0, "-12.0"},
      {4, 0.0, "0"},
      {kPresetId, 0.0, "-"},
      {kPresetId, 1.0, "-"},
      {kPresetId, nan, "-"},
      {kBypassId, 0.0, "off"},
      {kBypassId, 1.0, "on"},
      {kBypassId, 0.49, "off"},
      {kBypassId, nan, "off"},
      {0, nan, "0.0000"},
      {0, 2.0, "1.0000"},
      {0, -1.0, "0.0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParamText(inst.controller, c.id, c.value), c.text) << c.id << " " << c.value;
  }
  // Every parameter: text of 100 values, and the text read back gives the value again
  // (within the displayed precision).
  for (const ExpectedParam& e : kExpectedParams) {
    // Both ends are included, so exactly 0.0 and 1.0 are tried too.
    for (int k = 0; k <= 100; ++k) {
      const double v = k / 100.0;
      String128 s{};
      ASSERT_EQ(inst.controller->getParamStringByValue(e.id, v, s), kResultOk);
      // Starts outside the valid range, so a call that reports success without writing a value
      // fails the next check.
      ParamValue back = -1.0;
      ASSERT_EQ(inst.controller->getParamValueByString(e.id, s, &back), kResultOk)
          << e.id << " " << Text(s);
      EXPECT_GE(back, 0.0);
      EXPECT_LE(back, 1.0);
      const double plain = inst.controller->normalizedParamToPlain(e.id, v);
      EXPECT_TRUE(std::isfinite(plain));
      if (e.id == 0) {
        // Four decimals round by at most 0.00005, which is inside this tolerance. Other parameters
        // are only checked for range, since their texts can lose the value: "off" can't lead back
        // to 0.49.
        EXPECT_NEAR(back, v, 1e-4);
      }
      if (e.id == 3) {
        // Trim is linear over 24 dB starting at -12. The plain value is a number and not a rounded
        // text, so the way back can be checked much more tightly.
        EXPECT_NEAR(plain, -12.0 + 24.0 * v, 1e-9);
        EXPECT_NEAR(inst.controller->plainParamToNormalized(e.id, plain), v, 1e-9);
      }
    }
  }
  // Zeroed first, so the characters copied in below are already terminated.
  String128 junk{};
  const char* bad = "12abc";
  for (int i = 0; bad[i]; ++i)
    junk[i] = static_cast<char16>(bad[i]);
  ParamValue v = 0.0;
  // Text that merely starts with a number is refused as a whole and not read as 12.
  EXPECT_EQ(inst.controller->getParamValueByString(0, junk, &v), kResultFalse);
  EXPECT_EQ(inst.controller->getParamValueByString(0, nullptr, &v), kInvalidArgument);
  EXPECT_EQ(inst.controller->getParamStringByValue(0, 0.5, nullptr), kInvalidArgument);
  EXPECT_EQ(inst.controller->getParamStringByValue(999, 0.5, junk), kInvalidArgument);
  // Bypass snaps to a plain 0 or 1, so 0.7 becomes 1. The preset's plain value is a program index
  // and with one program stays 0, in both directions.
  EXPECT_DOUBLE_EQ(inst.controller->normalizedParamToPlain(kBypassId, 0.7), 1.0);
  EXPECT_DOUBLE_EQ(inst.controller->normalizedParamToPlain(kPresetId, 0.7), 0.0);
  EXPECT_DOUBLE_EQ(inst.controller->plainParamToNormalized(kPresetId, 5.0), 0.0);
  EXPECT_DOUBLE_EQ(inst.controller->plainParamToNormalized(0, nan), 0.0);
  inst.component->terminate();
}

TEST_F(ModuleTest, HostValuesAreClampedOrRefusedNeverStoredNonFinite) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Finite values are limited to 0..1 and stored, even 1e308. NaN and the infinities are refused
  // and leave the old value, so 0.8 remains.
  struct Case {
    double value;
    tresult result;
    double stored; // for parameter 0, starting at its default 0.8
  } cases[] = {
      {-1.0, kResultOk, 0.0},        {2.0, kResultOk, 1.0},        {1e308, kResultOk, 1.0},
      {-0.0, kResultOk, 0.0},        {nan, kInvalidArgument, 0.8}, {inf, kInvalidArgument, 0.8},
      {-inf, kInvalidArgument, 0.8}, {0.25, kResultOk, 0.25},
  };
  for (ParamID id : {ParamID{0}, ParamID{3}, kBypassId, kPresetId}) {
    for (const Case& c : cases) {
      // Set before every case, so that a refused value is compared with a known start and not with
      // what the previous case left.
      inst.controller->setParamNormalized(id, id == 0 ? 0.8 : 0.0);
      EXPECT_EQ(inst.controller->setParamNormalized(id, c.value), c.result) << id << " " << c.value;
      const double now = inst.controller->getParamNormalized(id);
      EXPECT_TRUE(now >= 0.0 && now <= 1.0) << id << " " << c.value << " -> " << now;
      if (id == 0) {
        EXPECT_DOUBLE_EQ(now, c.stored) << c.value;
        // -0.0 compares equal to 0.0, so the check above can't tell them apart. Only the sign bit
        // shows that a negative zero was replaced by a positive one.
        EXPECT_FALSE(std::signbit(now)) << c.value;
      }
    }
  }
  // 6 is the first identifier after the plug-in's own, so this catches a bound that is off by one.
  EXPECT_EQ(inst.controller->setParamNormalized(6, 0.5), kInvalidArgument);
  EXPECT_EQ(inst.controller->setParamNormalized(0x7FFFFFFF, 0.5), kInvalidArgument);
  // This method returns a bare value and has no way to report an error; an unknown identifier
  // reads as 0.
  EXPECT_DOUBLE_EQ(inst.controller->getParamNormalized(0xFFFFFFFF), 0.0);
  inst.component->terminate();
}

TEST_F(ModuleTest, OneUnitWithOneProgramList) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  IUnitInfo* u = inst.units;
  ASSERT_EQ(u->getUnitCount(), 1);
  UnitInfo unit{};
  ASSERT_EQ(u->getUnitInfo(0, &unit), kResultOk);
  EXPECT_EQ(unit.id, kRootUnitId);
  EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
  EXPECT_FALSE(Text(unit.name).empty());
  EXPECT_EQ(u->getUnitInfo(1, &unit), kResultFalse);
  ASSERT_EQ(u->getProgramListCount(), 1);
  ProgramListInfo list{};
  ASSERT_EQ(u->getProgramListInfo(0, &list), kResultOk);
  // The unit refers to its program list by identifier, not by index, so the two records have to
  // agree. A negative identifier would mean that the unit has no list.
  EXPECT_EQ(list.id, unit.programListId);
  EXPECT_GE(list.id, 0);
  EXPECT_FALSE(Text(list.name).empty());
  EXPECT_EQ(list.programCount, testplug::kNumPresets);
  EXPECT_EQ(u->getProgramListInfo(1, &list), kResultFalse);
  String128 name{};
  ASSERT_EQ(u->getProgramName(list.id, 0, name), kResultOk);
  EXPECT_EQ(Text(name), testplug::kDefaultPresetName);
  // A program past the end, a negative one and a list that doesn't exist are answered with
  // kResultFalse; only a missing name buffer counts as an invalid argument.
  EXPECT_EQ(u->getProgramName(list.id, 1, name), kResultFalse);
  EXPECT_EQ(u->getProgramName(list.id, -1, name), kResultFalse);
  EXPECT_EQ(u->getProgramName(list.id + 1, 0, name), kResultFalse);
  EXPECT_EQ(u->getProgramName(list.id, 0, nullptr), kInvalidArgument);
  EXPECT_EQ(u->hasProgramPitchNames(list.id, 0), kResultFalse);
  EXPECT_EQ(u->getProgramInfo(list.id, 0, "MusicalInstrument", name), kResultFalse);
  EXPECT_EQ(u->getSelectedUnit(), kRootUnitId);
  EXPECT_EQ(u->selectUnit(0), kResultTrue);
  inst.component->terminate();
}

TEST_F(ModuleTest, ControllerOffersTheEditorViewOnly) {
  Instance inst;
  ASSERT_TRUE(inst.Create(*module));
  ASSERT_EQ(inst.component->initialize(&context), kResultOk);
  // A fresh view per call, each with the one reference the caller owns (a host that asks
  // without a name gets the editor too); no other view, and none through queryInterface.
  for (const char* name : {"editor", static_cast<const char*>(nullptr)}) {
    IPlugView* view = inst.controller->createView(name);
    ASSERT_NE(view, nullptr);
    // Reaching 0 at once shows that the controller keeps no reference of its own: the caller alone
    // decides how long the view lives.
    EXPECT_EQ(view->release(), 0u);
  }
  // The name is matched exactly, including case. An empty name is not treated like a missing one.
  EXPECT_EQ(inst.controller->createView("Editor"), nullptr);
  EXPECT_EQ(inst.controller->createView(""), nullptr);
  void* p = reinterpret_cast<void*>(0x1);
  // The view is a separate object made by createView and not another interface of the controller,
  // so its identifier has to be refused here and the marker cleared.
  const Uid plugView = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  EXPECT_EQ(inst.controller->queryInterface(plugView.data(), &p), kNoInterface);
  EXPECT_EQ(p, nullptr);
  inst.component->terminate();
}

TEST(Vst3ModuleLife, LoadAndUnloadTwiceWithSeveralInstances) {
  for (int round = 0; round < 2; ++round) {
    // Declared first, so it is destroyed last, after the instances whose code it holds. The second
    // round then loads the bundle again and has to find it in working order.
    Module module(TestBundleBinary());
    ASSERT_TRUE(module.Ok()) << module.Error();
    HostContext context;
    Instance a, b, c;
    ASSERT_TRUE(a.Create(module));
    ASSERT_TRUE(b.Create(module));
    // This one is created but never initialized, which shows that parameters already have their
    // defaults before initialize.
    ASSERT_TRUE(c.Create(module));
    ASSERT_TRUE(StartInstance(a, &context, 44100, 128, kSample32));
    ASSERT_TRUE(StartInstance(b, &context, 96000, 64, kSample64));
    // Instances are independent: a parameter set on one stays off the others.
    a.controller->setParamNormalized(0, 0.1);
    EXPECT_DOUBLE_EQ(b.controller->getParamNormalized(0), 0.8);
    EXPECT_DOUBLE_EQ(c.controller->getParamNormalized(0), 0.8);
    StopInstance(a);
    StopInstance(b);
    // Released by hand, because the instances would otherwise live until the end of the round and
    // the count below would be read too early.
    a.Release();
    b.Release();
    c.Release();
    EXPECT_EQ(context.Refs(), 0);
  }
}

TEST(Vst3ModuleLife, ModuleHooksAreCountedAndOnlyTheEntryPointsExported) {
  // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not at its
  // first call.
  void* handle = dlopen(TestBundleBinary().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(handle, "ModuleEntry"));
  auto exit = reinterpret_cast<ModuleExitProc>(dlsym(handle, "ModuleExit"));
  ASSERT_TRUE(entry && exit);
  // The hooks keep a count: two entries raise it to 2, two exits bring it back to 0, and a third
  // exit has nothing left to undo and must report failure. A host may load the same bundle more
  // than once, so the first exit must not shut the module down.
  EXPECT_TRUE(entry(handle));
  EXPECT_TRUE(entry(handle));
  EXPECT_TRUE(exit());
  EXPECT_TRUE(exit());
  EXPECT_FALSE(exit()); // an exit without its entry
  // dlsym finds exported symbols only, so null means that the name is not visible from outside.
  // The hooks tested here are internal; exported, they could be mixed up with equal names in other
  // plug-ins of the same process.
  for (const char* hidden : {"InitModule", "DeinitModule", "_ZN9IPlugBaseD2Ev"})
    EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
  dlclose(handle);
}

TEST(Vst3ModuleLife, ManyCreateDestroyCycles) {
  Module module(TestBundleBinary());
  ASSERT_TRUE(module.Ok()) << module.Error();
  // One context serves all cycles, so a reference left behind in any of them still shows in the
  // final count.
  HostContext context;
  for (int i = 0; i < 100; ++i) {
    // Lives for one pass of the loop, so each cycle covers construction, initialize, terminate and
    // destruction.
    Instance inst;
    ASSERT_TRUE(inst.Create(module));
    ASSERT_EQ(inst.component->initialize(&context), kResultOk);
    inst.component->terminate();
  }
  EXPECT_EQ(context.Refs(), 0);
}

} // namespace
