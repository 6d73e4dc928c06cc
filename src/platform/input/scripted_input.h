#pragma once
// Scripted input (--keys): parsed events and their delivery timing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace talpa {

// One event in 12 bytes, so that a long script costs little per key.
struct ScriptedEvent {
  enum class Kind : uint8_t { kChar, kExtended, kClick, kButtons, kMove, kWait, kSnap };
  Kind kind = Kind::kChar;
  uint8_t code = 0;  // character or scan code; button mask for clicks and buttons
  int16_t x = 0;     // coordinates are parsed within +-32767
  int16_t y = 0;
  uint32_t value = 0;  // kWait: the time in ms; kSnap: the index of its file name
  friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};
static_assert(sizeof(ScriptedEvent) <= 12);

// The events of a script; the few snapshot file names are held beside them.
struct ScriptedEvents {
  std::vector<ScriptedEvent> list;
  std::vector<std::string> snap_paths;

  std::size_t size() const { return list.size(); }
  bool empty() const { return list.empty(); }
  const ScriptedEvent& operator[](std::size_t i) const { return list[i]; }
  void clear() {
    list.clear();
    snap_paths.clear();
  }
  const std::string& SnapPath(const ScriptedEvent& ev) const { return snap_paths.at(ev.value); }
  friend bool operator==(const ScriptedEvents&, const ScriptedEvents&) = default;
};

// The most text scripted input may hold (--keys and --keys-file together).
inline constexpr std::size_t kMaxScriptedInputBytes = std::size_t{16} << 20;

// Parses the scripted-input syntax; on a bad token, one line naming the token
// and its position (1-based).
Result<ScriptedEvents> ParseScriptedInput(std::string_view text);

struct ScriptedInput {
  ScriptedEvents events;
  std::size_t next = 0;
  uint64_t last_delivery_ms = 0;  // the start of the run counts as a delivery
  uint32_t pending_wait_ms = 0;
  bool active = false;     // headless always; a window only with --keys
  bool exhausted = false;  // every event used
  uint64_t exhausted_since_ms = 0;
};

}  // namespace talpa
