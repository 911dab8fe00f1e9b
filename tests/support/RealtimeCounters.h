#pragma once
// Counts of calls a real-time audio thread must not make (allocation, sleep, file access) and of
// mutex locks, made by the calling thread between Arm() and Disarm(). The calls are interposed by
// this test program (it exports them, so a loaded module resolves them here).

namespace rtcount {

struct Counts {
  int allocations = 0;     // malloc, calloc, realloc, operator new (all forms)
  int sleeps = 0;          // sleep, usleep, nanosleep, clock_nanosleep
  int fileCalls = 0;       // open, openat, fopen (and their 64-bit forms)
  int locks = 0;           // pthread_mutex_lock, pthread_mutex_trylock
  int distinctMutexes = 0; // different mutexes among those locks
};

// Starts counting on the calling thread (counts reset).
void Arm();
// Stops counting on the calling thread and returns what was counted.
Counts Disarm();
// True when allocations through malloc are counted too (not under the address sanitizer, whose
// own allocator must not be bypassed); operator new is always counted.
bool CountsMalloc();

} // namespace rtcount
