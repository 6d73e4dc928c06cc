// The scripted-input syntax: every token, and the errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scripted_input.h"

namespace talpa {
namespace {

using Kind = ScriptedEvent::Kind;

// One event as the tables below write it. A snap's path is kept beside the event, since the event
// itself holds only an index into snap_paths.
struct Expected {
  ScriptedEvent event;
  std::string path;  // kSnap
};

// The defaults let a table row name just the fields its kind uses. Coordinates are narrowed to
// int16_t, so a row must stay within -32768 to 32767.
Expected Ev(Kind kind, uint8_t code = 0, int x = 0, int y = 0, uint32_t wait_ms = 0,
            std::string path = "") {
  Expected e;
  e.event.kind = kind;
  e.event.code = code;
  e.event.x = static_cast<int16_t>(x);
  e.event.y = static_cast<int16_t>(y);
  // For a snap this is a placeholder: Events() overwrites it with the path's index.
  e.event.value = wait_ms;
  e.path = std::move(path);
  return e;
}

// Builds the whole value the parser should return, so that a single == compares the events, their
// order and the snap paths.
ScriptedEvents Events(const std::vector<Expected>& expected) {
  ScriptedEvents out;
  // Taken by copy, because the table is const and a snap's value is filled in here.
  for (Expected e : expected) {
    if (e.event.kind == Kind::kSnap) {
      // The index is the size before the push: in "<snap a.png>x<snap b.png>" the snaps get 0 and
      // 1, though they are events 0 and 2 of the list.
      e.event.value = static_cast<uint32_t>(out.snap_paths.size());
      out.snap_paths.push_back(e.path);
    }
    out.list.push_back(e.event);
  }
  return out;
}

struct GoodCase {
  const char* text;
  std::vector<Expected> events;
};

TEST(ScriptedInputParse, EveryToken) {
  // Line ends are dropped even inside a token, so "<\r\n<" is the doubled '<' that stands for one.
  // Pairs are taken from the left: "<<<<>" gives two '<' and then a plain '>'. The code of a click
  // is its button mask: 1, 2 or 4.
  const std::vector<GoodCase> cases = {
      {"", {}},
      {"a Z", {Ev(Kind::kChar, 'a'), Ev(Kind::kChar, ' '), Ev(Kind::kChar, 'Z')}},
      {"<<", {Ev(Kind::kChar, '<')}},
      {"<<<<>", {Ev(Kind::kChar, '<'), Ev(Kind::kChar, '<'), Ev(Kind::kChar, '>')}},
      {"<Enter><Esc><Bksp><Tab>",
       {Ev(Kind::kChar, 13), Ev(Kind::kChar, 27), Ev(Kind::kChar, 8), Ev(Kind::kChar, 9)}},
      {"<F1><F10>", {Ev(Kind::kExtended, 59), Ev(Kind::kExtended, 68)}},
      {"<Up><Down><Left><Right>",
       {Ev(Kind::kExtended, 72), Ev(Kind::kExtended, 80), Ev(Kind::kExtended, 75),
        Ev(Kind::kExtended, 77)}},
      {"<Home><End><PgUp><PgDn><Ins><Del>",
       {Ev(Kind::kExtended, 71), Ev(Kind::kExtended, 79), Ev(Kind::kExtended, 73),
        Ev(Kind::kExtended, 81), Ev(Kind::kExtended, 82), Ev(Kind::kExtended, 83)}},
      {"<enter><f5>", {Ev(Kind::kChar, 13), Ev(Kind::kExtended, 63)}},
      {"<key 1><key 255>", {Ev(Kind::kChar, 1), Ev(Kind::kChar, 255)}},
      {"<ext 59>", {Ev(Kind::kExtended, 59)}},
      {"<click 10 20>", {Ev(Kind::kClick, 1, 10, 20)}},
      {"<rclick 0 349>", {Ev(Kind::kClick, 2, 0, 349)}},
      {"<mclick 639 0>", {Ev(Kind::kClick, 4, 639, 0)}},
      {"<buttons 5 6 3>", {Ev(Kind::kButtons, 3, 5, 6)}},
      {"<move  7   8 >", {Ev(Kind::kMove, 0, 7, 8)}},
      {"<wait 500>", {Ev(Kind::kWait, 0, 0, 0, 500)}},
      {"<snap out dir/a b.png >", {Ev(Kind::kSnap, 0, 0, 0, 0, "out dir/a b.png")}},
      {"a\r\nb\n", {Ev(Kind::kChar, 'a'), Ev(Kind::kChar, 'b')}},
      {"<wa\nit 5>", {Ev(Kind::kWait, 0, 0, 0, 5)}},
      {"<\r\n<", {Ev(Kind::kChar, '<')}},
      {"<snap a.png>x<snap b.png>",
       {Ev(Kind::kSnap, 0, 0, 0, 0, "a.png"), Ev(Kind::kChar, 'x'),
        Ev(Kind::kSnap, 0, 0, 0, 0, "b.png")}},
      {"<click -32767 32767>", {Ev(Kind::kClick, 1, -32767, 32767)}},
  };
  for (const auto& c : cases) {
    const Result<ScriptedEvents> parsed = ParseScriptedInput(c.text);
    // Has to be an ASSERT: the next line dereferences the result, which holds no events after a
    // refusal.
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.reason();
    EXPECT_EQ(*parsed, Events(c.events)) << c.text;
  }
}

struct BadCase {
  const char* text;
  // Matched as a substring, so the wording around it may change freely.
  const char* in_error;  // a part of the message
};

TEST(ScriptedInputParse, BadTokensAreRefusedWithTheirPosition) {
  // Positions count from 1 and include the dropped line ends: in "a\r\n\x01" the bad byte is at 4.
  // A bad token is placed at its '<'. Bytes are reported unsigned, so \xC3 is 195.
  const std::vector<BadCase> cases = {
      {"ab<Foo>", "'<Foo>' at position 3"},
      {"<", "unterminated '<' at position 1"},
      {"x<Enter", "unterminated"},
      {"<>", "empty token"},
      {"<key 0>", "1 to 255"},
      {"<key 256>", "1 to 255"},
      {"<key>", "1 to 255"},
      {"<key x>", "1 to 255"},
      {"<ext 0>", "1 to 255"},
      {"<Enter 1>", "takes no values"},
      {"<click 10>", "X Y"},
      {"<click 10 20 30>", "X Y"},
      {"<move a b>", "X Y"},
      {"<buttons 1 2 8>", "mask"},
      {"<buttons 1 2>", "mask"},
      {"<wait -5>", "ms"},
      {"<wait>", "ms"},
      {"<snap   >", "file name"},
      {"a\tb", "character code 9 at position 2"},
      {"\xC3\xA9", "character code 195"},
      {"a\r\n\x01", "character code 1 at position 4"},
      {"\n<Foo>", "'<Foo>' at position 2"},
  };
  for (const auto& c : cases) {
    // A refusal holds no events at all, only the reason.
    const Result<ScriptedEvents> parsed = ParseScriptedInput(c.text);
    EXPECT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.reason().find(c.in_error), std::string::npos)
        << c.text << " gave: " << parsed.reason();
  }
}

}  // namespace
}  // namespace talpa
