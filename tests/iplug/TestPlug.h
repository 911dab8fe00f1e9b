// A small plug-in on the plug-in base for the tests: one own setting in its state block,
// records of the hooks the base calls, and a replaceable audio callback.
#pragma once

#include "framework/iplug/IPlugBase.h"

#include <functional>
#include <thread>
#include <vector>

constexpr int FourCC(const char (&s)[5]) {
  return (static_cast<unsigned char>(s[0]) << 24) | (static_cast<unsigned char>(s[1]) << 16) |
         (static_cast<unsigned char>(s[2]) << 8) | static_cast<unsigned char>(s[3]);
}

class TestPlug : public IPlugBase {
public:
  explicit TestPlug(int nParams = 4, int nPresets = 1, const char* io = "1-1 2-2")
      : IPlugBase(nParams, io, nPresets, "Orvanta Tressel", "", "tressel.example", 0x00010502,
                  FourCC("Qel4"), FourCC("Qelt"), 0, false, true, false, kAPIHeadless) {
    for (int i = 0; i < nParams; ++i)
      GetParam(i)->InitDouble("p", 0.5, 0.0, 1.0, 0.0001);
  }

  // Own state: one setting written before the parameter block.
  double mSetting = 0.25;

  bool SerializeState(ByteChunk* pChunk) override {
    WDL_MutexLock lock(&mMutex);
    if (pChunk->Put(&mSetting) <= 0) return false;
    return SerializeParams(pChunk);
  }
  // A block that does not fit whole is refused and changes nothing.
  int UnserializeState(ByteChunk* pChunk, int startPos) override {
    WDL_MutexLock lock(&mMutex);
    if (CheckState(pChunk, startPos) < 0) return -1;
    double v = 0.0;
    const int pos = pChunk->Get(&v, startPos);
    mSetting = v;
    return UnserializeParams(pChunk, pos);
  }
  int CheckState(const ByteChunk* pChunk, int startPos) const override {
    double v = 0.0;
    const int pos = pChunk ? pChunk->Get(&v, startPos) : -1;
    return pos < 0 ? -1 : IPlugBase::CheckState(pChunk, pos);
  }
  void OnParamChange(int paramIdx) override {
    WDL_MutexLock lock(&mMutex);
    mParamChanges.push_back(paramIdx);
  }
  void PresetsChangedByHost() override { ++mPresetsChanged; }
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override {
    mInformed.push_back({paramIdx, normalizedValue});
    if (mCheckLockWhenInforming) mLockFreeWhenInforming = LockIsFreeForOthers();
  }
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override {
    if (mProcess)
      mProcess(inputs, outputs, nFrames);
    else
      IPlugBase::ProcessDoubleReplacing(inputs, outputs, nFrames);
  }

  // True when another thread could take the plug-in lock right now.
  bool LockIsFreeForOthers();

  struct Informed {
    int idx;
    double value;
  };
  std::vector<int> mParamChanges;
  std::vector<Informed> mInformed;
  bool mCheckLockWhenInforming = true;
  bool mLockFreeWhenInforming = false;
  int mPresetsChanged = 0;
  std::function<void(double**, double**, int)> mProcess;
};

inline bool TestPlug::LockIsFreeForOthers() {
  bool got = false;
  std::thread([&] {
    got = GetMutex().TryEnter();
    if (got) GetMutex().Leave();
  }).join();
  return got;
}
