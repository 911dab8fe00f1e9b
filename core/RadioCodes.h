#pragma once
// Radio-group values of the channel and filter-type codes, both ways. A code shows as 0 (first
// code), 0.5 (second) or 1 (any other); a value of exactly 0 gives the first code, exactly 0.5
// the second, any other value the third.

#include "engine/Codes.h"

namespace tressel {

constexpr double ChannelRadioValue(int32_t code) {
  return code == ChannelLR ? 0.0 : (code == ChannelL ? 0.5 : 1.0);
}
constexpr int32_t ChannelFromRadio(double v) {
  return v == 0.0 ? ChannelLR : (v == 0.5 ? ChannelL : ChannelR);
}
constexpr double FilterTypeRadioValue(int32_t code) {
  return code == FilterPK ? 0.0 : (code == FilterLS ? 0.5 : 1.0);
}
constexpr int32_t FilterTypeFromRadio(double v) {
  return v == 0.0 ? FilterPK : (v == 0.5 ? FilterLS : FilterHS);
}

} // namespace tressel
