// The viewer's help box.
#include <array>
#include <string_view>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

// Characters 25 and 24 are the down and up arrows of the ROM character set.
constexpr std::array<std::string_view, 13> kHelpLines{
    "Live Text - Help",
    "Use \x19,\x18,[Page Up],[Page Down],",
    "[Home] or [End] to view text.",
    "",
    "Press 1 - 9, for AutoScroll.",
    "Higher numbers scroll faster.",
    "Press any key to end AutoScroll.",
    "",
    "[S] to search for word or phrase",
    "[P] to make paper copy.",
    "",
    "Press [Esc] or right mouse",
    "button to end Live Text.",
};

}  // namespace

void LiveTextHelp(LiveTextSession& s) {
  FlushInput(s);
  ClearMessageLines(s);
  for (const std::string_view line : kHelpLines) AddMessageLine(s, line);
  PromptKey(s, -1, -1);
  FlushInput(s);
}

}  // namespace talpa
