// A whole run: the presentation made of the input played from its screen list
// through the navigation loop, the menu and its commands, driven by the
// input's last part as scripted keys, on the headless backend and its virtual
// clock, until the keys run out and the run ends the way a real one does:
// through the player's exit, unwinding to here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_presentation.h"
#include "platform/input/scripted_input.h"
#include "platform/platform.h"
#include "program/session.h"
#include "program/startup.h"

namespace {

// Lines executed over the whole run: a chain of screens that jump to each
// other without reading input would otherwise never reach the keys, and with
// a flood fill on each screen 250 lines already take seconds under ASan.
constexpr uint32_t kLineBudget = 250;

bool UsableKeys(std::string_view keys) {
  if (keys.size() > 2000) return false;
  const talpa::Result<talpa::ScriptedEvents> events = talpa::ParseScriptedInput(keys);
  // No snapshots: a fuzzed name could be any path.
  return events && events->snap_paths.empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  talpa::fuzz::EnterScratchFolder("navigation");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = talpa::fuzz::WritePresentation(data, size);
  const std::string_view keys =
      parts.size() == talpa::fuzz::kPresentationFiles.size() ? parts.back() : std::string_view();
  if (!UsableKeys(keys)) return 0;
  talpa::Options options;
  options.headless = true;
  options.safe = true;
  options.keys = std::string(keys) + "<Esc>q<wait 100>y";  // every run ends by quitting
  options.has_keys = true;
  options.linger_ms = 200;
  options.printer_path = "printer.out";
  options.seed = 1;
  options.params = {"talpa.cfg"};
  auto platform = talpa::MakePlatform(options);
  if (!platform) return 0;
  auto session = std::make_unique<talpa::Session>(std::move(platform), options);
  talpa::Session& s = *session;
  s.script.reader.line_budget_on = true;
  s.script.reader.line_budget = kLineBudget;
  // As main does: the end of the run unwinds to here, and a run ended from
  // outside (the keys used up) still goes through the one exit.
  try {
    talpa::StartSession(s);
    talpa::RunFromCommandLine(s, options.params);
  } catch (const talpa::RunEnd&) {
  }
  if (!s.display.Exiting) {
    try {
      talpa::ExitProgram(s);
    } catch (const talpa::RunEnd&) {
    }
  }
  return 0;
}
