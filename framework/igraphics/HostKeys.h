// Keys as both host interfaces hand them to an editor (VST3 IPlugView::onKeyDown/onKeyUp, VST 2
// effEditKeyDown/effEditKeyUp): a character, a virtual-key code and modifier bits, with the same
// numbers in both. Any thread.
#pragma once

#include "framework/platform/IPlatformWindow.h"

namespace hostkeys {

// Virtual-key codes (stored by nobody; the interfaces' own numbers).
inline constexpr int kBackspace = 1, kReturn = 4, kEscape = 6, kSpace = 7, kEnd = 9, kHome = 10,
                     kLeft = 11, kRight = 13, kEnter = 19, kDelete = 22, kNumpad0 = 24,
                     kNumpad9 = 33, kAdd = 35, kSubtract = 37, kDecimal = 38;
// Modifier bits.
inline constexpr int kShift = 1, kAlt = 2, kControl = 8;

// The key a host handed on: character (0: none) and virtualKey (0: a plain character).
inline WindowKeyEvent FromHost(char32_t character, int virtualKey, int modifiers) {
  WindowKeyEvent key;
  key.mShift = (modifiers & kShift) != 0;
  key.mAlt = (modifiers & kAlt) != 0;
  key.mCtrl = (modifiers & kControl) != 0;
  auto characterKey = [&](char32_t c) {
    key.mKey = EWindowKey::kCharacter;
    key.mChar = c;
  };
  switch (virtualKey) {
  case kBackspace:
    key.mKey = EWindowKey::kBackspace;
    break;
  case kReturn:
  case kEnter:
    key.mKey = EWindowKey::kEnter;
    break;
  case kEscape:
    key.mKey = EWindowKey::kEscape;
    break;
  case kSpace:
    characterKey(U' ');
    break;
  case kEnd:
    key.mKey = EWindowKey::kEnd;
    break;
  case kHome:
    key.mKey = EWindowKey::kHome;
    break;
  case kLeft:
    key.mKey = EWindowKey::kLeft;
    break;
  case kRight:
    key.mKey = EWindowKey::kRight;
    break;
  case kDelete:
    key.mKey = EWindowKey::kDelete;
    break;
  case kAdd:
    characterKey(U'+');
    break;
  case kSubtract:
    characterKey(U'-');
    break;
  case kDecimal:
    characterKey(U'.');
    break;
  default:
    if (virtualKey >= kNumpad0 && virtualKey <= kNumpad9)
      characterKey(static_cast<char32_t>(U'0' + (virtualKey - kNumpad0)));
    else if (virtualKey == 0 && character >= 0x20)
      characterKey(character);
    break;
  }
  return key;
}

} // namespace hostkeys
