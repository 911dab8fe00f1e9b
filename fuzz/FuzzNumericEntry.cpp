// Numeric entry texts: the input is a text committed to one of the four entry boxes (first
// byte: which, in the order filter number, frequency, gain, Q; the text ends at the input's end
// or at its first zero byte). Entries only ever store encodings within 0..1, so every filter of
// the fresh instance stays within them.
#include <cstring>
#include <string>

#include "core/GuiAction.h"
#include "core/IPlugEffect.h"
#include "editor/AlgDisplayN.h"
#include "fuzz/FuzzPlugin.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IPlugEffect& plug = fuzz::FreshPlugin();
  AlgDisplayN* const boxes[] = {plug.mFilterNumberEntry, plug.mFrequencyEntry, plug.mGainEntry,
                                plug.mQEntry};
  AlgDisplayN* box = boxes[size > 0 ? data[0] % 4 : 0];
  if (!box) {
    fuzz::Fail("entry box missing");
    return 0;
  }
  const std::string text =
      size > 1 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : std::string();
  box->TextFromTextEntry(text.c_str()); // stops at the first zero byte, as a C string does

  for (int i = 0; i < kMaxFilters; ++i) {
    const double v[] = {plug.mFilterFreq[i], plug.mFilterGain[i], plug.mFilterWidth[i]};
    for (double x : v)
      if (!(x >= 0.0 && x <= 1.0))
        fuzz::Fail("entry left filter " + std::to_string(i) + " outside 0..1");
  }
  if (!std::memchr(plug.mEntryText, 0, sizeof(plug.mEntryText)))
    fuzz::Fail("mEntryText not terminated");
  fuzz::CheckPlugin(plug);
  return 0;
}
