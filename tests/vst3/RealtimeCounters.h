// Real-time counters for the module test host: while a Scope is alive on a thread, every
// allocation, sleep, file open and mutex lock made on that thread is counted (the test
// executable interposes the C library's functions; the loaded module resolves them here).
#pragma once

namespace rtcount {

struct Counts {
  int allocations = 0;     // malloc, calloc, realloc, aligned allocations (operator new too)
  int sleeps = 0;          // nanosleep, clock_nanosleep, usleep, sleep
  int fileCalls = 0;       // fopen, open, openat
  int distinctMutexes = 0; // different mutexes locked
};

// False in builds whose sanitizer runtime owns these functions (no counting there).
bool Available();

// Counts into *counts on the calling thread for its lifetime.
class Scope {
public:
  explicit Scope(Counts* counts);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

} // namespace rtcount
