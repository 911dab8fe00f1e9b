#include "core/files/FilterListImport.h"

#include "engine/Units.h"

#include <charconv>

namespace tressel {
namespace {

bool IsTokenChar(uint8_t c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Type chosen by a keyword at this byte pair, or -1.
int KeywordType(uint8_t a, uint8_t b) {
  if (a == 'P' && b == 'K') return FilterPK;
  if (a == 'L' && b == 'S') return FilterLS;
  if (a == 'H' && b == 'S') return FilterHS;
  return -1;
}

} // namespace

double ReadDecimalC(const char* text, std::size_t length) {
  // std::from_chars reads the same decimal forms as strtod in the "C" locale (correctly
  // rounded, point as separator), but never looks at the locale. Tokens hold no '+', blanks,
  // exponents or letters, so the forms it does not share with atof never occur; the cut below
  // keeps only the leading [-]digits[.digits] part so that the rest cannot matter either.
  std::size_t end = 0;
  if (end < length && text[end] == '-') ++end;
  std::size_t digits = 0;
  while (end < length && text[end] >= '0' && text[end] <= '9')
    ++end, ++digits;
  if (end < length && text[end] == '.') {
    ++end;
    while (end < length && text[end] >= '0' && text[end] <= '9')
      ++end, ++digits;
  }
  if (digits == 0) return 0.0;
  double value = 0.0;
  const auto res = std::from_chars(text, text + end, value, std::chars_format::fixed);
  return res.ec == std::errc() ? value : 0.0;
}

FilterList ScanFilterList(const uint8_t* bytes, std::size_t length) {
  FilterList out;
  if (bytes == nullptr) return out;
  int type = -1; // none until the first keyword
  int field = 0; // 1 frequency, 2 gain, 3 Q, 0 a token to pass over
  char token[kImportTokenMax];
  std::size_t tokenLength = 0;
  double fc = 0.0, gain = 0.0;
  for (std::size_t k = 0; k < length; ++k) {
    const uint8_t c = bytes[k];
    if (k + 1 < length) {
      const int t = KeywordType(c, bytes[k + 1]);
      if (t >= 0) {
        type = t;
        field = 1;
        continue;
      }
    }
    if (type < 0) continue;
    if (!IsTokenChar(c) && c != '-') continue;
    if (tokenLength < kImportTokenMax) token[tokenLength++] = static_cast<char>(c);
    if (k + 1 < length && IsTokenChar(bytes[k + 1])) continue;

    const double v = ReadDecimalC(token, tokenLength);
    tokenLength = 0;
    switch (field) {
    case 1:
      fc = v;
      field = 2;
      break;
    case 2:
      gain = v;
      field = 3;
      break;
    case 3:
      if (out.mCount < kMaxFilters) {
        ImportedFilter& f = out.mFilters[out.mCount++];
        f.mType = type;
        f.mFreq = FrequencySetting(fc);
        f.mGain = GainSetting(gain);
        f.mWidth = WidthSetting(v);
      }
      field = 0;
      break;
    default:
      field = 1;
      break;
    }
  }
  return out;
}

void ApplyFilterList(const FilterList& list, FilterBank& bank) {
  for (int i = 0; i < kMaxFilters; ++i) {
    bank.mFilterFreq[i] = 0.5;
    bank.mFilterGain[i] = 0.5;
    bank.mFilterWidth[i] = bank.mDefaultWidth;
    bank.mFilterChannel[i] = ChannelLR;
    bank.mFilterType[i] = FilterPK;
  }
  const int count = list.mCount < 0 ? 0 : (list.mCount > kMaxFilters ? kMaxFilters : list.mCount);
  for (int i = 0; i < count; ++i) {
    const ImportedFilter& f = list.mFilters[i];
    bank.mFilterFreq[i] = f.mFreq;
    bank.mFilterGain[i] = f.mGain;
    bank.mFilterWidth[i] = f.mWidth;
    bank.mFilterType[i] = f.mType;
  }
  bank.mCurrentFilter = 0;
}

} // namespace tressel
