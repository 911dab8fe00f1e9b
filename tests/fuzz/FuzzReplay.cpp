// Replays one fuzz target (fuzz/) as an ordinary test: first every input of its committed
// corpus, then a bounded set of seeded mutations of them. A broken expectation (fuzz::Fail)
// becomes a test failure naming the input; a mutated input that fails is written to the test's
// temporary folder so it can be replayed. Sanitizer reports end the program as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tests/fuzz/Mutator.h"

namespace {

constexpr uint64_t kSeed = 20261218;
constexpr int kMutatedInputs = TRESSEL_FUZZ_MUTATIONS; // per target, see fuzz/FuzzTargets.cmake

std::vector<std::string>* gFailures = nullptr;

// Runs the target on an exactly sized copy of the input (so that a read past its end is
// caught) and returns the expectations it broke.
std::vector<std::string> RunOne(const std::vector<uint8_t>& input) {
  std::vector<std::string> failures;
  gFailures = &failures;
  std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() ? input.size() : 1]);
  std::copy(input.begin(), input.end(), copy.get());
  LLVMFuzzerTestOneInput(copy.get(), input.size());
  gFailures = nullptr;
  return failures;
}

struct CorpusFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<CorpusFile> LoadCorpus() {
  std::vector<CorpusFile> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(TRESSEL_FUZZ_CORPUS, ec)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files.push_back({e.path().filename().string(),
                     std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(files.begin(), files.end(),
            [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
  return files;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines)
    s += "\n  " + l;
  return s;
}

} // namespace

void fuzz::Fail(const std::string& what) {
  if (gFailures)
    gFailures->push_back(what);
  else
    ADD_FAILURE() << what;
}

TEST(TRESSEL_FUZZ_SUITE, CommittedCorpus) {
  const std::vector<CorpusFile> corpus = LoadCorpus();
  ASSERT_FALSE(corpus.empty()) << "no corpus in " << TRESSEL_FUZZ_CORPUS;
  for (const CorpusFile& f : corpus) {
    const std::vector<std::string> failures = RunOne(f.bytes);
    EXPECT_TRUE(failures.empty()) << TRESSEL_FUZZ_TARGET << " corpus input " << f.name << ":"
                                  << Join(failures);
  }
}

TEST(TRESSEL_FUZZ_SUITE, SeededMutations) {
  std::vector<std::vector<uint8_t>> seeds;
  for (CorpusFile& f : LoadCorpus())
    seeds.push_back(std::move(f.bytes));
  std::printf("fuzz %s: %d mutated inputs, seed %llu\n", TRESSEL_FUZZ_TARGET, kMutatedInputs,
              static_cast<unsigned long long>(kSeed));
  fuzztest::Mutator mutator(kSeed, std::move(seeds));
  int reported = 0;
  for (int i = 0; i < kMutatedInputs && reported < 3; ++i) {
    const std::vector<uint8_t> input = mutator.Next();
    const std::vector<std::string> failures = RunOne(input);
    if (failures.empty()) continue;
    ++reported;
    const std::string path =
        ::testing::TempDir() + "fuzz-" + TRESSEL_FUZZ_TARGET + "-" + std::to_string(i) + ".bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()),
               static_cast<std::streamsize>(input.size()));
    ADD_FAILURE() << TRESSEL_FUZZ_TARGET << " mutated input #" << i << " (seed " << kSeed
                  << ", saved as " << path << "):" << Join(failures);
  }
}
