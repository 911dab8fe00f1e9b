// An independent filter-list scanner for the tests, written straight from the format's rules in
// two passes: first the file becomes a list of events (keywords and number tokens), then the
// events are fed through the field counter. Values are read with strtod_l in a "C" locale.
#pragma once

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace files_test {

struct RefFilter {
  int type;
  double fc, gain, q; // raw values as read, before clamping
};

inline double CLocaleAtof(const std::string& s) {
#if defined(_WIN32)
  static _locale_t c = _create_locale(LC_ALL, "C");
  return _strtod_l(s.c_str(), nullptr, c);
#else
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(s.c_str(), nullptr, c);
#endif
}

inline std::vector<RefFilter> ReferenceScan(std::string_view text) {
  struct Event {
    int keyword; // -1 for a token
    std::string token;
  };
  std::vector<Event> events;
  bool seenKeyword = false;
  size_t k = 0;
  while (k < text.size()) {
    const std::string_view pair = text.substr(k, 2);
    if (pair == "PK" || pair == "LS" || pair == "HS") {
      events.push_back({pair == "PK" ? 0 : (pair == "LS" ? 4 : 8), {}});
      seenKeyword = true;
      k += 1; // the second letter is an ordinary byte
      continue;
    }
    const char c = text[k];
    const bool starts = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!seenKeyword || !starts) {
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
      ++end;
    std::string token(text.substr(k, end - k));
    if (token.size() > 49) token.resize(49);
    events.push_back({-1, token});
    k = end;
  }

  std::vector<RefFilter> out;
  int type = 0, field = 0;
  double fc = 0, gain = 0;
  for (const Event& e : events) {
    if (e.keyword >= 0) {
      type = e.keyword;
      field = 1;
      continue;
    }
    const double v = CLocaleAtof(e.token);
    if (field == 1) {
      fc = v;
      field = 2;
    } else if (field == 2) {
      gain = v;
      field = 3;
    } else if (field == 3) {
      if (out.size() < 99) out.push_back({type, fc, gain, v});
      field = 0;
    } else {
      field = 1;
    }
  }
  return out;
}

// The stored encodings of raw values.
inline double RefFreq(double fc) {
  return std::log10(std::fmin(std::fmax(fc, 20.0), 20000.0) / 20.0) / 3.0;
}
inline double RefGain(double g) {
  return (std::fmin(std::fmax(g, -20.0), 20.0) + 20.0) / 40.0;
}
inline double RefWidth(double q) {
  return std::log10(10.0 * std::fmin(std::fmax(q, 0.1), 20.0)) / std::log10(200.0);
}

} // namespace files_test
