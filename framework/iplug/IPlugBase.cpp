/*
 * Sets up a plug-in's identity, channel layouts, parameters and presets, and carries parameter
 * values between editor, host and saved state. Each of these routes stores values through IParam
 * under mMutex and then calls OnParamChange, but they differ in whom they tell: an editor change
 * goes on to the host, a host change goes on to the surface, and a state load does neither. State
 * is a bare run of doubles, which CheckState can measure before UnserializeState lets anything
 * change.
 */
#include "framework/iplug/IPlugBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {
void CopyName(char* field, const char* text) {
  std::memset(field, 0, kIdentityNameSize);
  if (text) std::strncpy(field, text, kIdentityNameSize - 1);
}

// Reads a non-negative decimal number at s; advances s. -1 when there is no digit.
int ReadCount(const char*& s) {
  if (!std::isdigit(static_cast<unsigned char>(*s))) return -1;
  long n = 0;
  while (std::isdigit(static_cast<unsigned char>(*s))) {
    // Once n is above kMaxChannels it stops growing, so a long run of digits cannot overflow it;
    // the digits are still consumed, and the return caps the result.
    if (n <= kMaxChannels) n = n * 10 + (*s - '0');
    ++s;
  }
  return static_cast<int>(std::min<long>(n, kMaxChannels));
}
} // namespace

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
                     int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks,
                     bool plugIsInst, EAPI plugAPI)
    : mVersion(vendorVersion), mUniqueID(uniqueID), mMfrID(mfrID), mLatency(std::max(0, latency)),
      mDoesMIDI(plugDoesMidi), mStateChunks(plugDoesChunks), mIsInst(plugIsInst), mAPI(plugAPI) {
  CopyName(mEffectName, effectName);
  CopyName(mProductName, productName);
  CopyName(mMfrName, mfrName);

  mParams.resize(static_cast<size_t>(std::max(0, nParams)));
  for (int i = 0; i < nPresets; ++i)
    mPresets.Add(new IPreset);

  // "in-out" pairs separated by spaces; anything else is skipped.
  const char* s = channelIOStr ? channelIOStr : "";
  // For "1-1 2-2" the first pass stores {1,1}, the second {2,2}, and both channel counts end at 2.
  // A piece such as "1-2x" is dropped, because a pair must be followed by a space or the end.
  while (*s) {
    const char* start = s;
    int nIn = ReadCount(s);
    if (nIn >= 0 && *s == '-') {
      ++s;
      int nOut = ReadCount(s);
      if (nOut >= 0 && (*s == 0 || *s == ' ')) {
        mIOConfigs.push_back({nIn, nOut});
        // The two maxima are independent: "1-2 2-1" gives two inputs and two outputs, though
        // LegalIO accepts only the listed pairs.
        mNInChannels = std::max(mNInChannels, nIn);
        mNOutChannels = std::max(mNOutChannels, nOut);
      }
    }
    while (*s && *s != ' ')
      ++s;
    while (*s == ' ')
      ++s;
    if (s == start) ++s;
  }
  // Comes after the parse because the scratch space is laid out per channel.
  AllocScratch(kDefaultBlockSize);
}

IPlugBase::~IPlugBase() {
  // The surface goes first: its controls may still look at parameters while they are deleted.
  delete mGraphics;
  mGraphics = nullptr;
  mPresets.Empty(true);
}

void IPlugBase::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) {
  if (!outputs || nFrames <= 0) return;
  for (int c = 0; c < NOutChannels(); ++c) {
    if (!outputs[c]) continue;
    const double* in = (inputs && c < NInChannels()) ? inputs[c] : nullptr;
    // An output that shares its input's buffer already holds the right samples and is left alone.
    if (in && in != outputs[c])
      std::memmove(outputs[c], in, sizeof(double) * static_cast<size_t>(nFrames));
    else if (!in)
      std::memset(outputs[c], 0, sizeof(double) * static_cast<size_t>(nFrames));
  }
}

bool IPlugBase::SerializeState(ByteChunk* pChunk) {
  return SerializeParams(pChunk);
}

int IPlugBase::UnserializeState(ByteChunk* pChunk, int startPos) {
  // UnserializeParams changes parameters as it reads, so a short block has to be refused before it
  // starts.
  if (CheckState(pChunk, startPos) < 0) return -1;
  return UnserializeParams(pChunk, startPos);
}

int IPlugBase::CheckState(const ByteChunk* pChunk, int startPos) const {
  // Each parameter takes one 8-byte double: three parameters from position 8 end at 32. The sum is
  // 64-bit so that a large startPos cannot wrap.
  const long long end = static_cast<long long>(startPos) + 8LL * NParams();
  if (!pChunk || startPos < 0 || end > pChunk->Size()) return -1;
  return static_cast<int>(end);
}

IParam* IPlugBase::GetParam(int idx) const {
  if (idx < 0 || idx >= NParams()) return nullptr;
  return const_cast<IParam*>(&mParams[static_cast<size_t>(idx)]);
}

void IPlugBase::PushParamsToGraphics(IEditorSurface* pGraphics) {
  for (int i = 0; i < NParams(); ++i)
    pGraphics->SetParameterFromPlug(i, mParams[static_cast<size_t>(i)].GetNormalized(), true);
}

void IPlugBase::AttachGraphics(IEditorSurface* pGraphics) {
  // Attaching the current surface again must do nothing, since the code below would delete the
  // surface it had just kept.
  if (!pGraphics || pGraphics == mGraphics) return;
  IEditorSurface* old = nullptr;
  {
    WDL_MutexLock lock(&mMutex);
    // The controls get their values before mGraphics is set, so other holders of the lock never
    // meet a surface without them.
    PushParamsToGraphics(pGraphics);
    old = mGraphics;
    mGraphics = pGraphics;
  }
  // Deleted after this method's lock is released, so that other threads need not wait while the
  // old controls are destroyed.
  delete old;
}

void IPlugBase::RedrawParamControls() {
  WDL_MutexLock lock(&mMutex);
  if (mGraphics) PushParamsToGraphics(mGraphics);
}

void IPlugBase::SetParameterFromGUI(int paramIdx, double normalizedValue) {
  IParam* pParam = GetParam(paramIdx);
  if (!pParam || std::isnan(normalizedValue)) return;
  double stored;
  {
    WDL_MutexLock lock(&mMutex);
    pParam->SetNormalized(normalizedValue);
    // Reads back what was kept, so the host hears the clamped value: 1.2 is reported as 1.0 in a
    // parameter with a non-empty range.
    stored = pParam->GetNormalized();
  }
  InformHostOfParamChange(paramIdx, stored);
  // Runs after this method has released the lock, whereas SetParameterFromHost and
  // UnserializeParams call it with the lock held; an override has to work both ways.
  OnParamChange(paramIdx);
}

void IPlugBase::SetParameterFromHost(int paramIdx, double normalizedValue) {
  IParam* pParam = GetParam(paramIdx);
  if (!pParam || std::isnan(normalizedValue)) return;
  WDL_MutexLock lock(&mMutex);
  pParam->SetNormalized(normalizedValue);
  OnParamChange(paramIdx);
  // The lock is still held, so AttachGraphics on another thread cannot replace and delete the
  // surface during the call.
  if (mGraphics) mGraphics->SetParameterFromPlug(paramIdx, pParam->GetNormalized(), true);
}

bool IPlugBase::SerializeParams(ByteChunk* pChunk) {
  if (!pChunk) return false;
  WDL_MutexLock lock(&mMutex);
  // Neither a count nor an index is written, so the order and number of the parameters are the
  // format; changing them changes how saved blocks are read.
  for (const IParam& param : mParams) {
    double v = param.Value();
    if (pChunk->Put(&v) <= 0) return false;
  }
  return true;
}

int IPlugBase::UnserializeParams(ByteChunk* pChunk, int startPos) {
  WDL_MutexLock lock(&mMutex);
  // A null chunk skips the reading loop, yet OnParamChange still runs for every parameter.
  int pos = pChunk ? startPos : -1;
  for (int i = 0; i < NParams() && pos >= 0; ++i) {
    double v = 0.0;
    pos = pChunk->Get(&v, pos);
    // The parameter at which the block runs short is set to 0 (within its range).
    mParams[static_cast<size_t>(i)].Set(pos < 0 ? 0.0 : v);
  }
  // A separate pass, so that OnParamChange sees the whole new set of values and not a mix of old
  // and new.
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i);
  return pos;
}

int IPlugBase::GetEffectVersion(bool decimal) const {
  if (!decimal) return mVersion;
  // 0x00010203 splits into 1, 2 and 3 and gives 10203.
  int major = (mVersion >> 16) & 0xFFFF, minor = (mVersion >> 8) & 0xFF, rev = mVersion & 0xFF;
  return major * 10000 + minor * 100 + rev;
}

bool IPlugBase::LegalIO(int nIn, int nOut) const {
  // With no stored pair, as after a null channelIOStr, the answer is false for every combination.
  return std::any_of(mIOConfigs.begin(), mIOConfigs.end(),
                     [&](const IOConfig& c) { return c.nIn == nIn && c.nOut == nOut; });
}
