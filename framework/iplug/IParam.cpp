/*
 * Keeps one parameter's value inside its range and converts it between plain, normalised and text
 * form. InitDouble sets the bounds, shape and precision on which the other methods rely; both
 * setters then pass through Clamp. ToNormalized and FromNormalized apply inverse power curves, so
 * a value survives the round trip up to floating-point rounding.
 */
#include "framework/iplug/IParam.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
void CopyField(char* field, int fieldSize, const char* text) {
  std::memset(field, 0, static_cast<size_t>(fieldSize));
  // The last byte is left out of the copy and stays zero from the memset, which keeps a cut text
  // terminated.
  if (text) std::strncpy(field, text, static_cast<size_t>(fieldSize - 1));
}

// The fewest decimals with which step is shown exactly (within a relative tolerance that
// absorbs binary representation error: 0.0001 gives 4, 0.5 gives 1, 1 gives 0).
int PrecisionFromStep(double step, int maxPrecision) {
  if (!(step > 0.0) || !std::isfinite(step)) return 0;
  double scaled = step;
  for (int d = 0; d < maxPrecision; ++d) {
    // A step of 0.25 is tried as 0.25, 2.5 and 25; the third is whole, so the result is 2.
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled))) return d;
    scaled *= 10.0;
  }
  return maxPrecision;
}
} // namespace

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, const char* group, double shape) {
  mType = kTypeDouble;
  CopyField(mName, kNameSize, name);
  CopyField(mLabel, kLabelSize, label);
  CopyField(mGroup, kGroupSize, group);
  if (std::isfinite(minVal) && std::isfinite(maxVal)) {
    mMin = std::min(minVal, maxVal);
    mMax = std::max(minVal, maxVal);
  } else {
    // One non-finite bound is enough to drop both, so the range is never half given and half
    // default.
    mMin = 0.0;
    mMax = 1.0;
  }
  mStep = std::isfinite(step) ? step : 1.0;
  mShape = (std::isfinite(shape) && shape > 0.0) ? shape : 1.0;
  mDisplayPrecision = PrecisionFromStep(mStep, kMaxDisplayPrecision);
  // Clamp needs mMin and mMax, so the default comes after them. NaN is caught first because
  // std::clamp would let it through.
  mDefault = std::isnan(defaultVal) ? mMin : Clamp(defaultVal);
  mValue = mDefault;
}

double IParam::Clamp(double value) const {
  return std::clamp(value, mMin, mMax);
}

void IParam::Set(double value) {
  if (std::isnan(value)) return;
  mValue = Clamp(value);
}

void IParam::SetNormalized(double normalizedValue) {
  if (std::isnan(normalizedValue)) return;
  mValue = FromNormalized(normalizedValue);
}

double IParam::ToNormalized(double value) const {
  double range = mMax - mMin;
  if (std::isnan(value) || !(range > 0.0)) return 0.0;
  double n = (Clamp(value) - mMin) / range;
  // With range 0..100 and shape 2, the value 25 gives 0.25 and then 0.25^(1/2) = 0.5;
  // FromNormalized squares 0.5 and returns to 25.
  if (mShape != 1.0) n = std::pow(n, 1.0 / mShape);
  return std::clamp(n, 0.0, 1.0);
}

double IParam::FromNormalized(double normalizedValue) const {
  if (std::isnan(normalizedValue)) return mMin;
  double n = std::clamp(normalizedValue, 0.0, 1.0);
  if (mShape != 1.0) n = std::pow(n, mShape);
  return Clamp(mMin + n * (mMax - mMin));
}

void IParam::GetDisplayForHost(char* buf, int bufSize) const {
  GetDisplayForHost(mValue, false, buf, bufSize);
}

void IParam::GetDisplayForHost(double value, bool normalized, char* buf, int bufSize) const {
  if (!buf || bufSize <= 0) return;
  buf[0] = 0;
  double v = normalized ? FromNormalized(value) : value;
  if (std::isnan(v)) v = mMin;
  v = Clamp(v);
  if (v == 0.0) v = 0.0; // show -0 as 0
  // to_chars formats independently of the process locale.
  char tmp[400];
  // The largest double has 309 digits before the point; with a sign, the point and at most 10
  // decimals that is 321 characters, so tmp holds it.
  auto res = std::to_chars(tmp, tmp + sizeof(tmp), v, std::chars_format::fixed, mDisplayPrecision);
  if (res.ec != std::errc()) return;
  size_t len = static_cast<size_t>(res.ptr - tmp);
  // A text too long for buf is cut at the end, keeping one byte for the terminator.
  if (len > static_cast<size_t>(bufSize - 1)) len = static_cast<size_t>(bufSize - 1);
  std::memcpy(buf, tmp, len);
  buf[len] = 0;
}
