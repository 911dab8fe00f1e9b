// One host parameter: name, label, group, range, step, shape, default and current value.
#pragma once

// A host parameter slot. A fresh slot has no type, an empty name, label and group, value and
// default 0, range 0..1, step 1 and shape 1. Values are kept in the parameter's own range;
// the normalised form (0..1) is what hosts and controls exchange. Continuous values are not
// rounded to the step: the step only sets how many decimals GetDisplayForHost shows.
// Non-finite values are never stored: NaN is refused (the value stays), infinities are clamped.
// Not thread-safe by itself: IPlugBase guards its parameters with the plug-in lock.
class IParam {
public:
  // Stored values.
  enum EParamType { kTypeNone = 0, kTypeDouble = 1 };

  static constexpr int kNameSize = 32;  // name field, terminator included
  static constexpr int kLabelSize = 32; // label field, terminator included
  static constexpr int kGroupSize = 32; // group field, terminator included
  static constexpr int kMaxDisplayPrecision = 10;

  IParam() = default;

  // Makes the slot a continuous parameter. The value and the default become defaultVal
  // (clamped into minVal..maxVal). Texts longer than their fields are cut; null means empty.
  // Bounds are swapped when given in reverse; a non-finite bound or step keeps the fresh
  // value (0, 1, 1); a shape that is not finite and above 0 counts as 1.
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", const char* group = "", double shape = 1.0);

  // Sets the value in the parameter's range (clamped; NaN refused).
  void Set(double value);
  // Sets the value from its normalised form (clamped into 0..1; NaN refused).
  void SetNormalized(double normalizedValue);
  // Restores the default value.
  void SetToDefault() { mValue = mDefault; }

  double Value() const { return mValue; }
  // The current value in normalised form, 0..1.
  double GetNormalized() const { return ToNormalized(mValue); }
  // value (in the range, clamped) -> normalised 0..1.
  double ToNormalized(double value) const;
  // normalised 0..1 (clamped) -> value in the range.
  double FromNormalized(double normalizedValue) const;

  EParamType Type() const { return mType; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetShape() const { return mShape; }
  double GetDefault() const { return mDefault; }
  double GetDefaultNormalized() const { return ToNormalized(mDefault); }
  // Decimals shown to the host: the fewest that show the step exactly (0.0001: 4, 0.001: 3,
  // 0.5: 1, 1: 0), at most kMaxDisplayPrecision.
  int GetDisplayPrecision() const { return mDisplayPrecision; }

  // Zero-terminated texts, never null.
  const char* GetNameForHost() const { return mName; }
  const char* GetLabelForHost() const { return mLabel; }
  const char* GetGroupForHost() const { return mGroup; }

  // Writes the current value as text with the display precision, "C"-locale style
  // ("0.8000"), into buf of bufSize bytes (always terminated when bufSize > 0).
  void GetDisplayForHost(char* buf, int bufSize) const;
  // The same for a given value, plain or normalised (normalized true).
  void GetDisplayForHost(double value, bool normalized, char* buf, int bufSize) const;

private:
  double Clamp(double value) const;

  EParamType mType = kTypeNone;
  double mValue = 0.0;
  double mDefault = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  int mDisplayPrecision = 0;
  char mName[kNameSize] = {};
  char mLabel[kLabelSize] = {};
  char mGroup[kGroupSize] = {};
};
