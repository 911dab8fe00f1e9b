/*
 * Builds fuzz inputs by damaging copies of known ones. Next returns either plain noise or a copied
 * corpus entry that MutateOnce has edited in place one to four times, so a later step may meet a
 * buffer that an earlier one emptied. The choices all draw on the one engine mRng, which makes an
 * input depend on the draws before it: adding, removing or reordering a draw, or resizing a table,
 * changes what a given seed produces from there on.
 */
#include "tests/fuzz/Mutator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace fuzztest {

namespace {

const double kDoubles[] = {std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           -0.0,
                           0.0,
                           1.0,
                           0.5,
                           -1.0,
                           1.0000000000000002,
                           -1e-300,
                           1e19,
                           -1e19,
                           2147483648.0,
                           -2147483649.0,
                           1e300,
                           4.0};
const int32_t kInts[] = {0,    -1,   1,      98,         99,
                         100,  555,  128128, 128131,     128132,
                         3,    12,   15,     0x7FFFFFFF, static_cast<int32_t>(0x80000000),
                         3444, 3500, -99};
// In ReferenceScan, after a keyword, "1e5" becomes two tokens, "1" and "5", because the letter
// ends a token, while ".." stays one token that reads as 0.
const std::string_view kTexts[] = {
    "PK ",  "LS ",  "HS ", "-",  ".",  "..", "1e5",   "nan",   "inf", "0x",
    "1000", "-6.5", " ",   "\n", "99", "0",  "1e400", "0x1p3", "-.",  "99999999999999999999999999",
    ",",    "e"};

} // namespace

Mutator::Mutator(uint64_t seed, std::vector<std::vector<uint8_t>> corpus)
    : mRng(seed), mCorpus(std::move(corpus)) {}

std::vector<uint8_t> Mutator::Next() {
  // An empty corpus short-circuits the draw; otherwise about one input in sixteen is noise. This
  // branch also keeps MutateOnce from running without a corpus, which its splice relies on.
  if (mCorpus.empty() || Below(16) == 0) {
    std::vector<uint8_t> v(Below(mCorpus.empty() ? 64 : 4000));
    for (uint8_t& b : v)
      b = static_cast<uint8_t>(mRng());
    return v;
  }
  std::vector<uint8_t> v = mCorpus[Below(mCorpus.size())];
  const uint64_t n = 1 + Below(4);
  for (uint64_t i = 0; i < n; ++i)
    MutateOnce(v);
  return v;
}

void Mutator::MutateOnce(std::vector<uint8_t>& v) {
  switch (Below(10)) {
  case 0: // bit flips
    // Flips can hit the same bit twice and cancel out, so the buffer may come back unchanged.
    for (uint64_t k = 1 + Below(8); k > 0 && !v.empty(); --k)
      v[Below(v.size())] ^= static_cast<uint8_t>(1u << Below(8));
    break;
  case 1: { // one byte stored
    static const uint8_t kBytes[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x20};
    if (!v.empty())
      v[Below(v.size())] = Below(2) ? kBytes[Below(sizeof(kBytes))] : static_cast<uint8_t>(mRng());
    break;
  }
  case 2: { // a double at a 4-aligned place (the readers' fields are 4-aligned)
    if (v.size() < 8) break;
    // The + 1 counts the last place that fits: 13 bytes give 5 / 4 + 1 = 2 places, offsets 0 and
    // 4, and a double at 4 ends at 12.
    const size_t at = Below((v.size() - 8) / 4 + 1) * 4;
    const double d = kDoubles[Below(sizeof(kDoubles) / sizeof(kDoubles[0]))];
    // memcpy, as an offset of 4 need not be aligned for a double.
    std::memcpy(v.data() + at, &d, 8);
    break;
  }
  case 3: { // a 32-bit word at a 4-aligned place
    if (v.size() < 4) break;
    const size_t at = Below((v.size() - 4) / 4 + 1) * 4;
    const int32_t w = kInts[Below(sizeof(kInts) / sizeof(kInts[0]))];
    std::memcpy(v.data() + at, &w, 4);
    break;
  }
  case 4: // truncation
    v.resize(Below(v.size() + 1));
    break;
  case 5: // growth with random bytes
    for (uint64_t k = 1 + Below(64); k > 0; --k)
      v.push_back(static_cast<uint8_t>(mRng()));
    break;
  case 6: { // a cut-out
    if (v.empty()) break;
    const size_t at = Below(v.size());
    // The cut stops at the end of the buffer: with 10 bytes and at = 7, len is 1 to 3.
    const size_t len = 1 + Below(std::min<size_t>(v.size() - at, 64));
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(at),
            v.begin() + static_cast<std::ptrdiff_t>(at + len));
    break;
  }
  case 7: { // an inserted text
    const std::string_view t = kTexts[Below(sizeof(kTexts) / sizeof(kTexts[0]))];
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(Below(v.size() + 1)), t.begin(), t.end());
    break;
  }
  case 8: { // a splice: this one's start, another's end
    // May be the very entry v was copied from; v is a separate copy, so inserting from it is
    // valid.
    const std::vector<uint8_t>& other = mCorpus[Below(mCorpus.size())];
    const size_t keep = Below(v.size() + 1);
    const size_t from = Below(other.size() + 1);
    v.resize(keep);
    v.insert(v.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
    break;
  }
  default: // a run of one byte
    if (v.empty()) break;
    {
      const size_t at = Below(v.size());
      const size_t len = 1 + Below(std::min<size_t>(v.size() - at, 32));
      std::memset(v.data() + at, static_cast<int>(mRng() & 0xFF), len);
    }
    break;
  }
}

} // namespace fuzztest
