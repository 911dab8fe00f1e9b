/*
 * Counts the allocations, sleeps, file opens and mutex locks that one thread makes while a Scope
 * is alive on it. Scope stores the caller's Counts pointer in a thread-local; the replacement C
 * library functions below first call a Note helper, which adds to that record if one is set, and
 * then pass the call on to the real function. Threads without a Scope pass straight through
 * uncounted. In sanitizer builds the replacements are compiled out, so a Scope leaves its Counts
 * untouched; check Available() before relying on the numbers.
 */
#include "tests/vst3/RealtimeCounters.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TRESSEL_RTCOUNT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define TRESSEL_RTCOUNT 0
#endif
#endif
#ifndef TRESSEL_RTCOUNT
#define TRESSEL_RTCOUNT 1
#endif

#if TRESSEL_RTCOUNT
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#endif

namespace rtcount {
namespace {
thread_local Counts* tCounts = nullptr;
thread_local int tMutexCount = 0;
#if TRESSEL_RTCOUNT
constexpr int kMaxMutexes = 8;
// Only the first tMutexCount entries are meaningful, so resetting that count is enough to forget
// the old ones.
thread_local const void* tMutexes[kMaxMutexes] = {};
#endif
} // namespace

bool Available() {
  return TRESSEL_RTCOUNT != 0;
}

// A mutex seen in an earlier Scope counts again in a new one, because the list starts empty here.
Scope::Scope(Counts* counts) {
  tMutexCount = 0;
  tCounts = counts;
}
// Scopes do not nest: when an inner one ends, counting stops for the outer one too.
Scope::~Scope() {
  tCounts = nullptr;
}

#if TRESSEL_RTCOUNT
namespace {
inline void NoteAlloc() {
  if (tCounts) ++tCounts->allocations;
}
inline void NoteSleep() {
  if (tCounts) ++tCounts->sleeps;
}
inline void NoteFile() {
  if (tCounts) ++tCounts->fileCalls;
}
// Counts a mutex once per Scope, by address: locking A, B, A gives 2.
inline void NoteMutex(const void* m) {
  if (!tCounts) return;
  for (int i = 0; i < tMutexCount; ++i)
    if (tMutexes[i] == m) return;
  if (tMutexCount < kMaxMutexes) tMutexes[tMutexCount++] = m;
  ++tCounts->distinctMutexes;
}
// RTLD_NEXT searches the objects after this one, so the result is the library's function and not
// the replacement that asks for it.
template <class F> F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace
#endif

} // namespace rtcount

#if TRESSEL_RTCOUNT
extern "C" {
// The allocators are reached by these direct names because dlsym may itself allocate, and a lookup
// inside malloc could then recurse.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
// The C library's own entry of the lock (a non-default symbol version, bound explicitly).
int tressel_real_mutex_lock(pthread_mutex_t*);
__asm__(".symver tressel_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
int __nanosleep(const struct timespec*, struct timespec*);

// Default visibility keeps the symbol exported even in a build that hides symbols, so that a
// loaded module can bind to it.
__attribute__((visibility("default"))) void* malloc(std::size_t n) {
  rtcount::NoteAlloc();
  return __libc_malloc(n);
}
__attribute__((visibility("default"))) void* calloc(std::size_t n, std::size_t s) {
  rtcount::NoteAlloc();
  return __libc_calloc(n, s);
}
__attribute__((visibility("default"))) void* realloc(void* p, std::size_t n) {
  rtcount::NoteAlloc();
  return __libc_realloc(p, n);
}
__attribute__((visibility("default"))) void* aligned_alloc(std::size_t a, std::size_t n) {
  rtcount::NoteAlloc();
  return __libc_memalign(a, n);
}
__attribute__((visibility("default"))) void* memalign(std::size_t a, std::size_t n) {
  rtcount::NoteAlloc();
  return __libc_memalign(a, n);
}
__attribute__((visibility("default"))) int posix_memalign(void** out, std::size_t a,
                                                          std::size_t n) {
  rtcount::NoteAlloc();
  void* p = __libc_memalign(a, n);
  // On failure the error is the return value and *out is left as it was.
  if (!p) return 12; // ENOMEM
  *out = p;
  return 0;
}
__attribute__((visibility("default"))) int pthread_mutex_lock(pthread_mutex_t* m) {
  rtcount::NoteMutex(m);
  return tressel_real_mutex_lock(m);
}
__attribute__((visibility("default"))) int nanosleep(const struct timespec* req,
                                                     struct timespec* rem) {
  rtcount::NoteSleep();
  return __nanosleep(req, rem);
}
__attribute__((visibility("default"))) int
clock_nanosleep(clockid_t c, int flags, const struct timespec* req, struct timespec* rem) {
  rtcount::NoteSleep();
  using F = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
  // The lookup runs on the first call only; the static keeps its result.
  static F real = rtcount::Next<F>("clock_nanosleep");
  return real(c, flags, req, rem);
}
__attribute__((visibility("default"))) int usleep(useconds_t us) {
  rtcount::NoteSleep();
  struct timespec t {
    // Splits microseconds into whole seconds and nanoseconds: 1500000 becomes 1 s and 500000000
    // ns.
    static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000
  };
  // Calling __nanosleep and not nanosleep keeps this one sleep from being counted twice.
  return __nanosleep(&t, nullptr);
}
__attribute__((visibility("default"))) FILE* fopen(const char* path, const char* mode) {
  rtcount::NoteFile();
  using F = FILE* (*)(const char*, const char*);
  static F real = rtcount::Next<F>("fopen");
  return real(path, mode);
}
__attribute__((visibility("default"))) FILE* fopen64(const char* path, const char* mode) {
  rtcount::NoteFile();
  using F = FILE* (*)(const char*, const char*);
  static F real = rtcount::Next<F>("fopen64");
  return real(path, mode);
}
__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
  rtcount::NoteFile();
  mode_t mode = 0;
  // The mode argument is read only when the flags call for one; otherwise 0 is passed on.
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  using F = int (*)(const char*, int, ...);
  static F real = rtcount::Next<F>("open");
  return real(path, flags, mode);
}
__attribute__((visibility("default"))) int openat(int dir, const char* path, int flags, ...) {
  rtcount::NoteFile();
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  using F = int (*)(int, const char*, int, ...);
  static F real = rtcount::Next<F>("openat");
  return real(dir, path, flags, mode);
}
} // extern "C"
#endif
