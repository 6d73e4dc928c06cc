#pragma once
// Browser keys in BIOS terms. A page sees each press once, as a KeyboardEvent:
// `key` says what it means on the user's layout ("a", "A", "Home", "F3"),
// `code` which physical key it is ("KeyA", "Numpad7"). Pure: no browser here.

#include <cstdint>
#include <string_view>

#include "platform/input/key_action.h"

namespace talpa {

// KeyboardEvent's modifier state, as bits.
inline constexpr uint8_t kBrowserShift = 1, kBrowserCtrl = 2, kBrowserAlt = 4, kBrowserAltGraph = 8,
                         kBrowserMeta = 16;

struct BrowserKey {
  std::string_view key;
  std::string_view code;
  uint8_t modifiers = 0;
};

struct BrowserKeyMeaning {
  KeyAction action;       // a BIOS code or a display action
  std::string_view text;  // or the character it types (UTF-8, from `key`)
};

// What the press means: at most one of action and text.
BrowserKeyMeaning TranslateBrowserKey(const BrowserKey& k);

// The press into the keyboard buffer; returns a display action (full screen,
// screenshot) for the caller, else kNone.
KeyAction DeliverBrowserKey(const BrowserKey& k, KeyboardBuffer& keyboard);

}  // namespace talpa
