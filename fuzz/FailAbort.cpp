// The libFuzzer build's report of a broken expectation: print it and abort, so that libFuzzer
// keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"

void fuzz::Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}
