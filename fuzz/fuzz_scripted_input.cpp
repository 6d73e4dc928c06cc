// Scripted input (--keys): any text parses or is refused with a message, and
// delivering the parsed events on the headless backend ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const talpa::Result<talpa::ScriptedEvents> parsed = talpa::ParseScriptedInput(text);
  if (parsed || !parsed.error().reason.empty()) {
    const bool ok = parsed.ok();
    // Deliver everything except snapshots (no files written while fuzzing).
    bool has_snap = false;
    if (ok) {
      for (const auto& e : parsed->list) has_snap |= e.kind == talpa::ScriptedEvent::Kind::kSnap;
    }
    if (ok && !has_snap && parsed->size() < 200) {
      talpa::PlatformConfig o;
      o.headless = true;
      o.keys = std::string(text);
      o.has_keys = true;
      auto p = talpa::MakePlatform(o);
      try {
        for (int i = 0; i < 20000 && !p->scripted.exhausted; ++i) {
          if (talpa::KeyWaiting(*p)) talpa::ReadKeyByte(*p);
          talpa::ReadMouse(*p);
          talpa::PauseMs(*p, 30);
        }
      } catch (const talpa::RunEnd&) {
        // A long <wait> runs past --max-time: the run ends, as it defines.
      }
    }
    return 0;
  }
  __builtin_trap();  // a refusal always says why
}
