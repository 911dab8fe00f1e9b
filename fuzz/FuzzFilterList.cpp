// The filter-list scanner, differential: the input is a list file; the scanner must find what
// the independent reference scanner of the tests finds, value for value, and an applied list
// leaves a bank of encodings within 0..1.
#include <cmath>
#include <string_view>
#include <vector>

#include "core/files/FilterListImport.h"
#include "fuzz/FuzzSupport.h"
#include "tests/files/ReferenceScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tressel::FilterList list = tressel::ScanFilterList(size ? data : nullptr, size);
  const std::vector<files_test::RefFilter> ref =
      files_test::ReferenceScan(std::string_view(reinterpret_cast<const char*>(data), size));
  if (list.mCount != static_cast<int>(ref.size())) {
    fuzz::Fail("scanner found " + std::to_string(list.mCount) + " filters, reference " +
               std::to_string(ref.size()));
    return 0;
  }
  for (int i = 0; i < list.mCount; ++i) {
    const tressel::ImportedFilter& f = list.mFilters[i];
    const files_test::RefFilter& r = ref[i];
    if (f.mType != r.type || f.mFreq != files_test::RefFreq(r.fc) ||
        f.mGain != files_test::RefGain(r.gain) || f.mWidth != files_test::RefWidth(r.q))
      fuzz::Fail("filter " + std::to_string(i) + " differs from the reference");
  }

  FilterBank bank;
  tressel::ApplyFilterList(list, bank);
  if (bank.mCurrentFilter != 0) fuzz::Fail("import left a current filter other than 0");
  for (int i = 0; i < kMaxFilters; ++i) {
    const double v[] = {bank.mFilterFreq[i], bank.mFilterGain[i], bank.mFilterWidth[i]};
    for (double x : v)
      if (!(x >= 0.0 && x <= 1.0))
        fuzz::Fail("imported encoding outside 0..1 at " + std::to_string(i));
  }
  return 0;
}
