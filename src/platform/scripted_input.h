#pragma once
// Scripted input (--keys): parsed events and their delivery timing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talpa {

struct ScriptedEvent {
  enum class Kind { kChar, kExtended, kClick, kButtons, kMove, kWait, kSnap };
  Kind kind = Kind::kChar;
  uint8_t code = 0;  // character or scan code; button mask for clicks and buttons
  int x = 0;
  int y = 0;
  uint32_t wait_ms = 0;
  std::string path;  // kSnap
  friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};

// Parses the scripted-input syntax. On a bad token returns false and sets
// `error` to one line naming the token and its position (1-based).
bool ParseScriptedInput(std::string_view text, std::vector<ScriptedEvent>& events,
                        std::string& error);

struct ScriptedInput {
  std::vector<ScriptedEvent> events;
  std::size_t next = 0;
  uint64_t last_delivery_ms = 0;  // the start of the run counts as a delivery
  uint32_t pending_wait_ms = 0;
  bool active = false;     // headless always; a window only with --keys
  bool exhausted = false;  // every event used
  uint64_t exhausted_since_ms = 0;
};

}  // namespace talpa
