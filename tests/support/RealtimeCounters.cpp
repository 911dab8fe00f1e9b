/*
 * Puts the test program's own malloc family, operator new, sleeps, file opens and mutex locks in
 * front of the C library's, each counting the call and then passing it on. Arm() clears the counts
 * and raises a flag, the wrappers count only while it is up, and Disarm() lowers it and returns
 * the result. Flag, counts and mutex table are thread-local, so other threads run through the same
 * wrappers without disturbing a measurement. The malloc family reaches glibc through its __libc_
 * names, the sleep, file and lock wrappers through dlsym.
 */
#include "tests/support/RealtimeCounters.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RTCOUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test is nested rather than joined to the defined() above because a preprocessor without
// __has_feature could not parse the call.
#define RTCOUNT_MALLOC 0
#endif
#endif
#ifndef RTCOUNT_MALLOC
#define RTCOUNT_MALLOC 1
#endif

namespace {
thread_local bool tArmed = false;
thread_local rtcount::Counts tCounts;
// The mutexes locked since Arm(), to count the distinct ones (a handful at most in practice).
constexpr int kMaxMutexes = 16;
// Only the first distinctMutexes entries mean anything. Arm() resets that count and leaves old
// pointers behind, which are not read again before being overwritten.
thread_local const void* tMutexes[kMaxMutexes];

// Locking A, B, A gives locks 3 and distinctMutexes 2. With 16 mutexes stored the table stops
// growing but the count goes on, so from there distinctMutexes is an upper bound; this is why the
// loop needs both limits.
void NoteMutex(const void* m) {
  if (!tArmed) return;
  ++tCounts.locks;
  for (int i = 0; i < tCounts.distinctMutexes && i < kMaxMutexes; ++i)
    if (tMutexes[i] == m) return;
  if (tCounts.distinctMutexes < kMaxMutexes) tMutexes[tCounts.distinctMutexes] = m;
  ++tCounts.distinctMutexes;
}

// RTLD_NEXT searches the objects after this one, which finds the library's function; calling it by
// name would land in the wrapper again and recurse without end.
template <class F> F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

namespace rtcount {
void Arm() {
  tCounts = Counts{};
  tArmed = true;
}
// The counts stay in tCounts until the next Arm(), so a second Disarm() returns the same numbers.
Counts Disarm() {
  tArmed = false;
  return tCounts;
}
bool CountsMalloc() {
  return RTCOUNT_MALLOC != 0;
}
} // namespace rtcount

// The do/while makes the macro a single statement that takes a semicolon. On a thread that is not
// armed it costs one flag test.
#define RT_COUNT(field)                                                                            \
  do {                                                                                             \
    if (tArmed) ++tCounts.field;                                                                   \
  } while (0)

// ---- allocation ----------------------------------------------------------------------------

#if RTCOUNT_MALLOC
extern "C" {
// These are glibc's direct entries to its allocator. Next() would not do here, because dlsym can
// itself allocate and so re-enter malloc. Since the blocks come from glibc's heap, its free takes
// them and needs no wrapper.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

__attribute__((visibility("default"))) void* malloc(size_t n) {
  RT_COUNT(allocations);
  return __libc_malloc(n);
}
__attribute__((visibility("default"))) void* calloc(size_t n, size_t m) {
  RT_COUNT(allocations);
  return __libc_calloc(n, m);
}
// Counts one allocation whether the block moves, grows or shrinks.
__attribute__((visibility("default"))) void* realloc(void* p, size_t n) {
  RT_COUNT(allocations);
  return __libc_realloc(p, n);
}
}
#endif

namespace {
// The allocation behind operator new, not counted a second time.
void* RawMalloc(std::size_t n) {
#if RTCOUNT_MALLOC
  return __libc_malloc(n);
#else
  return std::malloc(n);
#endif
}

void* CountedNew(std::size_t n) {
  RT_COUNT(allocations);
  // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null, which would pass for a failure below.
  if (n == 0) n = 1;
  void* p = RawMalloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void* CountedNewAligned(std::size_t n, std::size_t align) {
  RT_COUNT(allocations);
  if (n == 0) n = 1;
  void* p = nullptr;
  // posix_memalign accepts only powers of two that are multiples of the pointer size, so with
  // 8-byte pointers an alignment of 4 is raised to 8 and 64 stays 64. It reports failure by its
  // result and may leave p unspecified, hence the reset to null before the check.
  if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, n) != 0) p = nullptr;
  if (!p) throw std::bad_alloc();
  return p;
}
} // namespace

#define RT_EXPORT __attribute__((visibility("default")))
RT_EXPORT void* operator new(std::size_t n) {
  return CountedNew(n);
}
RT_EXPORT void* operator new[](std::size_t n) {
  return CountedNew(n);
}
// The exception has to be turned into null inside the function, since one leaving a noexcept
// function ends the program.
RT_EXPORT void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(n);
  } catch (...) {
    return nullptr;
  }
}
RT_EXPORT void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(n);
  } catch (...) {
    return nullptr;
  }
}
RT_EXPORT void* operator new(std::size_t n, std::align_val_t a) {
  return CountedNewAligned(n, static_cast<std::size_t>(a));
}
RT_EXPORT void* operator new[](std::size_t n, std::align_val_t a) {
  return CountedNewAligned(n, static_cast<std::size_t>(a));
}
// All the forms of new above take their memory from malloc or posix_memalign, and free accepts
// both, so every delete form is the same call and ignores size and alignment. A new form that
// allocates otherwise would need a matching delete.
RT_EXPORT void operator delete(void* p) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete[](void* p) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
RT_EXPORT void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

// ---- sleeps, files, locks ----------------------------------------------------------------

extern "C" {
// The wrappers from here on share one shape: count, look the real function up on the first call,
// keep the pointer, forward the arguments. Initialising the static with the lookup itself would
// bring in the guard that the null start avoids.
RT_EXPORT unsigned int sleep(unsigned int s) {
  RT_COUNT(sleeps);
  using Fn = unsigned int (*)(unsigned int);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("sleep");
  return next(s);
}
RT_EXPORT int usleep(useconds_t us) {
  RT_COUNT(sleeps);
  using Fn = int (*)(useconds_t);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("usleep");
  return next(us);
}
RT_EXPORT int nanosleep(const struct timespec* req, struct timespec* rem) {
  RT_COUNT(sleeps);
  using Fn = int (*)(const struct timespec*, struct timespec*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("nanosleep");
  return next(req, rem);
}
RT_EXPORT int clock_nanosleep(clockid_t clock, int flags, const struct timespec* req,
                              struct timespec* rem) {
  RT_COUNT(sleeps);
  using Fn = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("clock_nanosleep");
  return next(clock, flags, req, rem);
}

RT_EXPORT int open(const char* path, int flags, ...) {
  RT_COUNT(fileCalls);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  using Fn = int (*)(const char*, int, ...);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("open");
  // The mode goes along even when the flags create nothing; the real function ignores it then.
  return next(path, flags, mode);
}
// A symbol of its own, called by code built for 64-bit file offsets; wrapping open alone would
// miss it.
RT_EXPORT int open64(const char* path, int flags, ...) {
  RT_COUNT(fileCalls);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  using Fn = int (*)(const char*, int, ...);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("open64");
  return next(path, flags, mode);
}
RT_EXPORT int openat(int dir, const char* path, int flags, ...) {
  RT_COUNT(fileCalls);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  using Fn = int (*)(int, const char*, int, ...);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("openat");
  return next(dir, path, flags, mode);
}
RT_EXPORT FILE* fopen(const char* path, const char* mode) {
  RT_COUNT(fileCalls);
  using Fn = FILE* (*)(const char*, const char*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("fopen");
  return next(path, mode);
}
RT_EXPORT FILE* fopen64(const char* path, const char* mode) {
  RT_COUNT(fileCalls);
  using Fn = FILE* (*)(const char*, const char*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("fopen64");
  return next(path, mode);
}

RT_EXPORT int pthread_mutex_lock(pthread_mutex_t* m) {
  NoteMutex(m);
  using Fn = int (*)(pthread_mutex_t*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("pthread_mutex_lock");
  return next(m);
}
// NoteMutex runs before the outcome is known, so a failed attempt counts as a lock too.
RT_EXPORT int pthread_mutex_trylock(pthread_mutex_t* m) {
  NoteMutex(m);
  using Fn = int (*)(pthread_mutex_t*);
  static Fn next = nullptr; // constant-initialised: no guard
  if (!next) next = Next<Fn>("pthread_mutex_trylock");
  return next(m);
}
}
