#pragma once
// Deterministic mutations of fuzz inputs for the replay test: the same seed gives the same
// inputs on every machine and standard library (only the raw 64-bit engine output is used).
#include <cstdint>
#include <random>
#include <vector>

namespace fuzztest {

class Mutator {
public:
  // corpus: the inputs to start from (may be empty: then only random inputs are made).
  Mutator(uint64_t seed, std::vector<std::vector<uint8_t>> corpus);
  // The next input: one to four stacked mutations of a corpus entry (bit flips, stored byte,
  // 32-bit and double values of the awkward kinds, truncation, growth, cut-outs, inserted
  // number and keyword texts, splices of two entries), now and then plain random bytes.
  std::vector<uint8_t> Next();

private:
  uint64_t Below(uint64_t n) { return n ? mRng() % n : 0; }
  void MutateOnce(std::vector<uint8_t>& v);

  std::mt19937_64 mRng;
  std::vector<std::vector<uint8_t>> mCorpus;
};

} // namespace fuzztest
