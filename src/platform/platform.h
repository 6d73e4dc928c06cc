#pragma once
// What DOS and the PC BIOS gave the original program. Every service is a free
// function on the one `Platform`; the backend underneath is a window or headless.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_state.h"
#include "platform/input/input_devices.h"
#include "platform/input/scripted_input.h"
#include "platform/output/log_file.h"
#include "platform/platform_config.h"
#include "platform/video_memory.h"

namespace talpa {

class Backend;
class PresentationRoot;

struct Platform {
  Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform();

  PlatformConfig config;
  std::unique_ptr<Backend> backend;
  VideoMemory video;
  InputDevices devices;
  ScriptedInput scripted;
  // Set when the scripted input is used up and --linger has run out.
  bool linger_expired = false;
  uint32_t last_tone_hz = 0;
  uint64_t last_present_generation = ~0ull;
  // No window could be opened: the platform runs on the headless backend and
  // the program ends as when no graphics mode can be set.
  bool display_failed = false;
  // Console text is also written to standard output.
  bool echo_console = false;
  // When the window last delivered input of its own (linger counts from it).
  uint64_t last_real_input_ms = 0;
  // How many waits that only input ends are running (see UntimedWait).
  int untimed_waits = 0;
  LogFile sound_log;                  // --sound-log
  LogFile exec_log;                   // --exec-log
  bool program_refusal_told = false;  // the one line about a refused program start
  bool dos_emulator_told = false;     // the one line about a missing DOS emulator
  // The programs this run tried to start (the first few), for an export's page.
  std::vector<std::string> program_attempts;
  bool max_time_told = false;  // the one line about --max-time
  // SIGTERM, SIGINT or SIGHUP arrived: the run ends as a closed window does.
  bool stop_requested = false;
  // Where the presentation lies; every DOS name of the run goes through it.
  // Never null: the current directory as a folder until the program puts the
  // folder or archive FIRST names in its place.
  std::unique_ptr<PresentationRoot> root;
  AudioState audio;  // sound files, speech, the audio tracks
  // A snapshot the options asked for (--snapshot, <snap>) could not be
  // written: the run ends with status 1.
  bool snapshot_failed = false;
  // The --printer file could not be written, and stderr has said so once.
  bool printer_failure_told = false;
};

// Marks a wait that only input ends (a key, a click): while one runs and no
// mouse button is held, the idle poll sleeps until an event or a deadline the
// platform has (the next scripted event, --linger, a held-back frame) instead
// of waking on a fixed tick. Timed waits (pauses, auto scroll, a held button
// that repeats) keep the tick.
class UntimedWait {
 public:
  explicit UntimedWait(Platform& p) : p_(p) { ++p_.untimed_waits; }
  UntimedWait(const UntimedWait&) = delete;
  UntimedWait& operator=(const UntimedWait&) = delete;
  ~UntimedWait() { --p_.untimed_waits; }

 private:
  Platform& p_;
};

// Makes the platform for the configuration: the headless or the window backend.
std::unique_ptr<Platform> MakePlatform(const PlatformConfig& config);
// The end of a run (a closed window, scripted input used up with --linger run
// out, the program's own exit) travels as this exception up to `main`, so
// every destructor on the way runs. Deliberately not a std::exception: no
// handler for errors may take it for one.
struct RunEnd {
  int status = 0;
};
// Ends the run: throws RunEnd. The program's exit banner is `main`'s to write.
[[noreturn]] void EndRun(Platform& p);
// The run is ending from outside (the window closed, a stop signal): what the
// viewer would lose (the place to resume at) is to be saved now.
bool EndRequestedFromOutside(const Platform& p);
// Makes the platform on the headless backend whatever the options say.
std::unique_ptr<Platform> MakeHeadlessPlatform(const PlatformConfig& config);

// --- clock ---
uint64_t NowMs(Platform& p);
void PauseMs(Platform& p, uint32_t ms);  // never a busy wait
uint32_t TimeOfDaySeed(Platform& p);     // --seed, else the time of day

// --- keyboard (BIOS terms) ---
bool KeyWaiting(Platform& p);      // the poll's check; scripted input may deliver here
uint8_t ReadKeyByte(Platform& p);  // direct read: waits for a key, skips mouse events
void DiscardKeys(Platform& p);     // the flush; never pulls scripted input

// --- mouse device ---
struct MouseReading {
  int x = 0;
  int y = 0;
  uint8_t buttons = 0;
};
bool MousePresent(const Platform& p);
MouseReading ReadMouse(Platform& p);  // also a delivery point for scripted input
// The wheel's turns since the last call (positive: away from the user, up).
int TakeMouseWheel(Platform& p);
void SetMousePosition(Platform& p, int x, int y);
void SetMouseRange(Platform& p, int max_x, int max_y);
void SetMouseCursorVisible(Platform& p, bool visible);

// A poll found nothing: lets time pass (1 ms headless) and presents. Ends the
// run through `EndRun` once the scripted input is used up and --linger ran out.
void IdlePoll(Platform& p);
// The `chain_length`th jump to another screen since the chain began: as
// IdlePoll, and headless, past the first few dozen, the time of the disk
// read passes too.
void JumpPoll(Platform& p, uint32_t chain_length);

// --- speaker ---
void SpeakerTone(Platform& p, uint32_t hz);  // 0: silence
void SpeakerOff(Platform& p);

// --- console text (text mode) ---
void ConsoleSetColors(Platform& p, uint8_t foreground, uint8_t background);
// Writes at the cursor with the current colours, wrapping at 80 columns and
// scrolling at 25 rows; also echoed to standard output (colours on a terminal).
void ConsoleWrite(Platform& p, std::string_view text);  // "\n" ends a line
void ConsoleClear(Platform& p);
// One line for the user on standard error, "talpa: " first: what the player
// has to say outside the presentation (the screen is the presentation's).
// Control bytes in it are shown as \xHH (output/terminal_text.h).
void PrintWarning(std::string_view line);
// A line for the user outside the presentation: on standard error ("talpa: "
// first) and, when standard error is no terminal (a desktop launcher) and a
// window is open, in a message box too.
void TellUser(Platform& p, std::string_view line);
// The run is ending: the window closes at once, whatever is left to write.
void CloseWindowNow(Platform& p);

// Presents the frame if it changed.
void PresentIfChanged(Platform& p);

}  // namespace talpa
