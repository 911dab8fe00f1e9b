// The Windows builds' C library (mingw-w64) computes sin, cos, sincos, tan, pow, exp, log and
// log10 with x87 instructions, and their results follow the x87 precision control of the
// calling thread: at the 64-bit precision a mingw-w64 program starts with they are within an
// ulp or so of the Linux build's, while at the 53-bit precision that Windows gives new threads
// (and hosts built with Microsoft's compiler run at) they may be off by hundreds of ulps, enough
// to move a shelf's response by several percent. Every call of the plug-in's code to them is
// routed here at link time (ld --wrap, cmake/windows/Windows.cmake) and runs at 64-bit
// precision whatever the host set; the host's control word is restored before returning. The
// rounding field is left as the host set it.
#include <cstdint>

extern "C" {
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_tan(double);
double __real_pow(double, double);
double __real_exp(double);
double __real_log(double);
double __real_log10(double);
double __wrap_sin(double x);
double __wrap_cos(double x);
void __wrap_sincos(double x, double* s, double* c);
double __wrap_tan(double x);
double __wrap_pow(double x, double y);
double __wrap_exp(double x);
double __wrap_log(double x);
double __wrap_log10(double x);
}

namespace {

constexpr std::uint16_t kPrecisionField = 0x0300; // 64-bit significand: both bits set

// Sets the x87 precision field to 64 bits for its lifetime.
class ExtendedPrecision {
public:
  ExtendedPrecision() {
    __asm__ volatile("fnstcw %0" : "=m"(mSaved));
    const std::uint16_t wanted = static_cast<std::uint16_t>(mSaved | kPrecisionField);
    mChanged = wanted != mSaved;
    if (mChanged) __asm__ volatile("fldcw %0" : : "m"(wanted));
  }
  ~ExtendedPrecision() {
    if (mChanged) __asm__ volatile("fldcw %0" : : "m"(mSaved));
  }
  ExtendedPrecision(const ExtendedPrecision&) = delete;
  ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
  std::uint16_t mSaved = 0;
  bool mChanged = false;
};

} // namespace

double __wrap_sin(double x) {
  ExtendedPrecision p;
  return __real_sin(x);
}
double __wrap_cos(double x) {
  ExtendedPrecision p;
  return __real_cos(x);
}
void __wrap_sincos(double x, double* s, double* c) {
  ExtendedPrecision p;
  __real_sincos(x, s, c);
}
double __wrap_tan(double x) {
  ExtendedPrecision p;
  return __real_tan(x);
}
double __wrap_pow(double x, double y) {
  ExtendedPrecision p;
  return __real_pow(x, y);
}
double __wrap_exp(double x) {
  ExtendedPrecision p;
  return __real_exp(x);
}
double __wrap_log(double x) {
  ExtendedPrecision p;
  return __real_log(x);
}
double __wrap_log10(double x) {
  ExtendedPrecision p;
  return __real_log10(x);
}
