// The scripted-input syntax: printable characters are keys, `<...>` tokens
// name other keys, mouse events, waits and snapshots; `<<` is the key `<`.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/input_devices.h"
#include "platform/input/scripted_input.h"

namespace talpa {
namespace {

using Kind = ScriptedEvent::Kind;

// Turns the script text into a list of events in one left-to-right pass. Outside angle brackets a
// printable character becomes a key event; inside them the text is gathered without its line
// breaks and split into words, and the first word, in upper or lower case, selects the event. The
// words are views into that gathered text, so it must outlive the parsing of its token. Snapshot
// names go into a separate list and the event keeps an index. The first error ends the parse, and
// no events are returned with it.
struct NamedKey {
  std::string_view name;
  Kind kind;
  uint8_t code;
};

// Names are in lower case, as the word is lowered before the comparison. F1 to F10 have
// consecutive scan codes, so f5 is kF1 + 4.
constexpr std::array<NamedKey, 24> kNamedKeys = {{
    {"enter", Kind::kChar, key::kEnter},    {"esc", Kind::kChar, key::kEsc},
    {"bksp", Kind::kChar, key::kBackspace}, {"tab", Kind::kChar, key::kTab},
    {"f1", Kind::kExtended, scan::kF1},     {"f2", Kind::kExtended, scan::kF1 + 1},
    {"f3", Kind::kExtended, scan::kF1 + 2}, {"f4", Kind::kExtended, scan::kF1 + 3},
    {"f5", Kind::kExtended, scan::kF1 + 4}, {"f6", Kind::kExtended, scan::kF1 + 5},
    {"f7", Kind::kExtended, scan::kF1 + 6}, {"f8", Kind::kExtended, scan::kF1 + 7},
    {"f9", Kind::kExtended, scan::kF1 + 8}, {"f10", Kind::kExtended, scan::kF10},
    {"up", Kind::kExtended, scan::kUp},     {"down", Kind::kExtended, scan::kDown},
    {"left", Kind::kExtended, scan::kLeft}, {"right", Kind::kExtended, scan::kRight},
    {"home", Kind::kExtended, scan::kHome}, {"end", Kind::kExtended, scan::kEnd},
    {"pgup", Kind::kExtended, scan::kPgUp}, {"pgdn", Kind::kExtended, scan::kPgDn},
    {"ins", Kind::kExtended, scan::kIns},   {"del", Kind::kExtended, scan::kDel},
}};

ScriptedEvent KeyEvent(uint8_t ch) {
  ScriptedEvent ev;
  ev.kind = Kind::kChar;
  ev.code = ch;
  return ev;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters for bytes above 0x7F: tolower is undefined for negative values other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Trailing blanks leave j equal to i, and no empty word is added.
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// Reads a whole decimal number within lo to hi; out is left alone on failure. from_chars stops at
// the first non-digit, so the end is checked too: 12x is refused, as is a leading plus.
bool ParseInt(std::string_view s, long lo, long hi, long& out) {
  if (s.empty() || s.size() > 12) return false;
  long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Coordinates are kit pixels; the mouse driver clamps them to its range.
constexpr long kMaxCoord = 32767;
// One day, 86400000 ms, which fits the 32-bit value of an event.
constexpr long kMaxWaitMs = 24L * 60 * 60 * 1000;

// One `<...>` token: its event, and a snapshot's file name.
struct Token {
  ScriptedEvent ev;
  std::string snap_path;
};

// Parses the inside of one `<...>` token, or says what is wrong with it.
Result<Token> ParseToken(std::string_view body) {
  const auto words = SplitBlanks(body);
  if (words.empty()) return Fail("empty token");
  Token token;
  ScriptedEvent& ev = token.ev;
  const std::string name = Lower(words[0]);
  const std::size_t args = words.size() - 1;
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) {
      if (args != 0) return Fail("takes no values");
      ev.kind = key.kind;
      ev.code = key.code;
      return token;
    }
  }
  long a = 0, b = 0, c = 0;
  if (name == "key" || name == "ext") {
    // Code 0 is refused because in the keyboard buffer a 0 announces an extended key.
    if (args != 1 || !ParseInt(words[1], 1, 255, a)) return Fail("needs one code from 1 to 255");
    ev.kind = name == "key" ? Kind::kChar : Kind::kExtended;
    ev.code = static_cast<uint8_t>(a);
    return token;
  }
  if (name == "click" || name == "rclick" || name == "mclick" || name == "move") {
    // The count is tested first, so the words indexed after it exist. The limits let both numbers
    // fit in int16_t unchanged.
    if (args != 2 || !ParseInt(words[1], -kMaxCoord, kMaxCoord, a) ||
        !ParseInt(words[2], -kMaxCoord, kMaxCoord, b)) {
      return Fail("needs two coordinates X Y");
    }
    ev.kind = name == "move" ? Kind::kMove : Kind::kClick;
    // Button mask bits: 1 left, 2 right, 4 middle; a move has none.
    ev.code = name == "click" ? 1 : name == "rclick" ? 2 : name == "mclick" ? 4 : 0;
    ev.x = static_cast<int16_t>(a);
    ev.y = static_cast<int16_t>(b);
    return token;
  }
  if (name == "buttons") {
    // The mask may combine buttons, so 5 holds left and middle, until a later mouse event changes
    // them.
    if (args != 3 || !ParseInt(words[1], -kMaxCoord, kMaxCoord, a) ||
        !ParseInt(words[2], -kMaxCoord, kMaxCoord, b) || !ParseInt(words[3], 0, 7, c)) {
      return Fail("needs X Y and a button mask from 0 to 7");
    }
    ev.kind = Kind::kButtons;
    ev.x = static_cast<int16_t>(a);
    ev.y = static_cast<int16_t>(b);
    ev.code = static_cast<uint8_t>(c);
    return token;
  }
  if (name == "wait") {
    if (args != 1 || !ParseInt(words[1], 0, kMaxWaitMs, a)) return Fail("needs a time in ms");
    ev.kind = Kind::kWait;
    ev.value = static_cast<uint32_t>(a);
    return token;
  }
  if (name == "snap") {
    // The file name is everything after the word, blanks trimmed at both ends.
    std::string_view rest = body;
    // Cut from the body and not from the words, since a name may hold blanks: "snap  my shot "
    // gives "my shot".
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
    rest.remove_prefix(words[0].size());
    const std::size_t first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) return Fail("needs a file name");
    rest.remove_prefix(first);
    rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
    ev.kind = Kind::kSnap;
    token.snap_path = std::string(rest);
    return token;
  }
  return Fail("unknown token");
}

// Line breaks are dropped wherever they stand, inside tokens too.
bool IsDropped(char c) {
  return c == '\r' || c == '\n';
}
std::size_t NextKept(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDropped(text[i])) ++i;
  return i;
}

}  // namespace

// One pass over the text, nothing copied but a token's inside, so that the
// events are all a long script costs.
Result<ScriptedEvents> ParseScriptedInput(std::string_view text) {
  ScriptedEvents events;
  // At most one event per character: one allocation, trimmed at the end
  // when tokens made the events fewer.
  events.list.reserve(text.size());
  std::size_t i = NextKept(text, 0);
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Counted in the raw text, dropped line breaks included.
    const std::size_t pos = i + 1;
    if (c == '<') {
      // A line break between two < signs is passed over, so they still make the key <.
      const std::size_t after = NextKept(text, i + 1);
      if (after < text.size() && text[after] == '<') {
        events.list.push_back(KeyEvent('<'));
        i = NextKept(text, after + 1);
        continue;
      }
      std::string body;
      std::size_t j = after;
      for (; j < text.size() && text[j] != '>'; ++j) {
        if (!IsDropped(text[j])) body.push_back(text[j]);
      }
      if (j >= text.size()) {
        return Fail("unterminated '<' at position " + std::to_string(pos) +
                    " (write << for the key <)");
      }
      Result<Token> token = ParseToken(body);
      if (!token) {
        return Fail("bad token '<" + body + ">' at position " + std::to_string(pos) + ": " +
                    token.error().reason);
      }
      ScriptedEvent& ev = token->ev;
      if (ev.kind == Kind::kSnap) {
        // The size before the push is the index of the name, 0 for the first snapshot; it must be
        // set before the event is copied into the list.
        ev.value = static_cast<uint32_t>(events.snap_paths.size());
        events.snap_paths.push_back(std::move(token->snap_path));
      }
      events.list.push_back(ev);
      i = NextKept(text, j + 1);
      continue;
    }
    // A space is a key, and so is > outside a token; tabs and bytes above 0x7E must be written as
    // tokens.
    if (c < 0x20 || c > 0x7E) {
      return Fail("character code " + std::to_string(c) + " at position " + std::to_string(pos) +
                  " is not a printable key (use <key N>)");
    }
    events.list.push_back(KeyEvent(static_cast<uint8_t>(c)));
    i = NextKept(text, i + 1);
  }
  // Ten-character tokens use a tenth of the reserved room, so the rest is given back; plain keys
  // fill it and nothing moves.
  if (events.list.size() < events.list.capacity() / 2) events.list.shrink_to_fit();
  return events;
}

}  // namespace talpa
