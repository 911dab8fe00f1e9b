#pragma once
// How every value derived from a stored normalised setting reads that setting. The editor and the
// filter-list import only ever store settings within 0..1, but a host state block or a preset file
// may hold anything: a level, frequency, gain or width worked out from such a value could be
// infinite, far louder than any setting gives, or (the crossfeed, a filter) unstable. So wherever a
// value is derived, the setting is taken as held into 0..1; the stored value itself stays as it is
// (the state writer writes back what was read). Any thread; pure.

// The setting within 0..1 exactly as it is (the same bits, -0.0 included); above 1 as 1, below 0
// and NaN as 0.
inline double HeldSetting(double n) {
  return n >= 0.0 ? (n <= 1.0 ? n : 1.0) : 0.0;
}
