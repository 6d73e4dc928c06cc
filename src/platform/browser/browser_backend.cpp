// The browser: presents into the page's canvas, takes the page's keys and
// pointer, plays the speaker through WebAudio, and waits by handing the
// browser its event loop back (Asyncify) instead of spinning. The page side
// is web/library_talpa.js and web/talpa-page.js.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/frame/window_frame.h"
#include "platform/frame/window_viewport.h"
#include "platform/input/browser_keys.h"
#include "platform/input/scripted_delivery.h"
#include "platform/output/snapshot_image.h"
#include "platform/platform.h"
#include "sound/mixer.h"

extern "C" {
void talpa_js_open(void* backend, const char* title);
// The title with its notices, and the presentation's name alone (the
// canvas's label).
void talpa_js_set_title(const char* title, const char* name);
void talpa_js_present(const uint8_t* rgba, int width, int height, double shown_width);
// 0: no event; 1: a key press (fields[0] modifiers, key and code as text);
// 2: the pointer (fields[0..1] canvas pixels x 256, fields[2] buttons,
// fields[3] inside the canvas); 3: the canvas needs drawing again.
int talpa_js_next_event(int32_t* fields, char* key, int key_size, char* code, int code_size);
// Returns once an event arrived or `ms` passed; the browser runs meanwhile.
void talpa_js_wait(double ms);
// The run sounds: the page pulls the mixer's samples (talpa_web_audio) until
// it has been quiet a while.
void talpa_js_audio_wake();
void talpa_js_pointer_hidden(int hidden);
void talpa_js_display_action(int action);  // 1 full screen, 2 screenshot
// The screen's words for the page's live region (Backend::Words, UTF-8).
void talpa_js_words(int what, const char* utf8);
// A short note over the picture, as the window shows (UTF-8).
void talpa_js_note(const char* utf8);
void talpa_js_close();
}

namespace talpa {
namespace {

// A poll with nothing due still looks again after this long.
constexpr double kLongestWaitMs = 1000.0;
// The page shows at most one frame per display refresh.
constexpr double kFrameIntervalMs = 1000.0 / 60.0;
// idle() holds once the frame stayed the same for this many empty polls.
constexpr int kSteadyPolls = 2;
// After this many, the poll loop waits for input alone (see Idle).
constexpr int kLongWaitPolls = 5;
constexpr int kVolumeStep = 10;
// The page renders sound for run times this far behind the clock, so that
// every change stamped before a buffer's end is known when it is mixed.
constexpr double kAudioDelayMs = 40.0;
// A buffer further off the sample clock starts a new time base (the page was
// in the background, the audio device rested).
constexpr double kAudioResyncMs = 80.0;
constexpr int kMaxAudioFrames = 16384;

class WebBackend final : public Backend {
 public:
  WebBackend() : start_ms_(emscripten_get_now()) {}
  ~WebBackend() override { Close(); }

  bool Open(const std::string& title) override {
    talpa_js_open(this, title.c_str());
    return true;
  }
  void SetTitle(const std::string& title) override {
    title_ = title;
    ShowTitle();
  }
  uint64_t NowMs() override { return static_cast<uint64_t>(Now()); }
  void Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) override;
  void Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) override;
  void Pump(InputDevices& devices) override;
  void Present(const VideoMemory& video) override;
  // Everything sounds through the one mixer, as in the window.
  void Tone(uint32_t hz, uint64_t at_ms) override {
    mixer_.Tone(hz, static_cast<double>(at_ms));
    if (hz != 0) WakeAudio();
  }
  void PlaySound(std::shared_ptr<const sound::Sound> s, uint64_t at_ms) override {
    mixer_.Play(std::move(s), static_cast<double>(at_ms));
    WakeAudio();
  }
  void StopSounds(uint64_t at_ms) override { mixer_.StopSounds(static_cast<double>(at_ms)); }
  void SetVolume(int volume, bool muted, uint64_t at_ms) override {
    volume_ = volume;
    muted_ = muted;
    mixer_.SetVolume(volume, muted, static_cast<double>(at_ms));
  }
  std::optional<Volume> TakeVolumeChange() override {
    auto v = volume_change_;
    volume_change_.reset();
    return v;
  }
  void SetMouseCursor(bool visible, int x, int y) override {
    const DriverCursor c{visible, x, y};
    if (!(c == cursor_)) {
      cursor_ = c;
      redraw_ = true;
    }
    UpdatePointer();
  }
  // A page cannot move the user's pointer: only the driver's cursor moves.
  void WarpMouse(int x, int y) override {
    if (cursor_.visible && (cursor_.x != x || cursor_.y != y)) {
      cursor_.x = x;
      cursor_.y = y;
      redraw_ = true;
    }
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    talpa_js_close();
  }
  void Attach(const Platform& p) override { platform_ = &p; }
  void ShowWords(Words what, const std::string& utf8) override {
    talpa_js_words(static_cast<int>(what), utf8.c_str());
  }

  // The test hooks.
  const int32_t* Frame();
  bool IsIdle() const;
  // The next `frames` samples for the page's audio output.
  const float* RenderAudio(int frames);
  bool AudioQuiet() const { return mixer_.Quiet(); }

 private:
  double Now() const { return emscripten_get_now() - start_ms_; }
  double NextPlatformDeadline() const;
  void Wait(double ms) { talpa_js_wait(std::max(ms, 0.0)); }
  double CapForPresent(double wait_ms) const {
    if (!pending_) return wait_ms;
    return std::min(wait_ms, std::max(0.0, last_present_ms_ + kFrameIntervalMs - Now()));
  }
  void MovePointer(double px, double py, bool inside, InputDevices& devices);
  void UpdatePointer() {
    const bool hidden = cursor_.visible && pointer_inside_;
    if (hidden == pointer_hidden_) return;
    pointer_hidden_ = hidden;
    talpa_js_pointer_hidden(hidden ? 1 : 0);
  }

  void WakeAudio() {
    if (!audio_awake_) talpa_js_audio_wake();
    audio_awake_ = true;
  }
  void StepVolume(int delta, bool toggle_mute);
  void ShowTitle() {
    const std::string base = title_.empty() ? "TALPA" : title_;
    const std::string shown =
        volume_noted_ ? base + " [" + VolumeNote(volume_, muted_) + "]" : base;
    talpa_js_set_title(shown.c_str(), base.c_str());
  }

  double start_ms_;
  std::string title_;
  int volume_ = sound::kDefaultVolume;
  bool muted_ = false;
  bool volume_noted_ = false;
  std::optional<Volume> volume_change_;
  sound::Mixer mixer_;
  bool audio_awake_ = false;
  bool audio_anchored_ = false;
  double audio_anchor_ms_ = 0.0;
  uint64_t audio_rendered_ = 0;
  std::vector<float> audio_;
  const Platform* platform_ = nullptr;
  const VideoMemory* video_ = nullptr;
  bool closed_ = false;

  std::vector<uint32_t> argb_;
  std::vector<uint8_t> rgba_;
  uint64_t presented_generation_ = ~0ull;
  bool redraw_ = true;
  bool pending_ = false;
  double last_present_ms_ = -1e9;
  Size frame_ = kTextFrame;
  bool frame_is_text_ = true;
  DriverCursor cursor_;
  bool pointer_inside_ = false;
  bool pointer_hidden_ = false;

  bool waiting_idle_ = false;
  bool paused_since_poll_ = true;
  int steady_polls_ = 0;
  uint64_t idle_generation_ = ~0ull;
  // Input since a poll: a scripted event used, or a page event taken.
  struct InputMark {
    std::size_t scripted_next = 0;
    uint64_t page_events = 0;
    friend bool operator==(const InputMark&, const InputMark&) = default;
  };
  InputMark CurrentInputMark() const {
    return {platform_ ? platform_->scripted.next : 0, page_events_};
  }
  uint64_t page_events_ = 0;
  InputMark idle_input_;

  SnapshotImage frame_image_;
  std::array<int32_t, 5> frame_header_{};
};

void WebBackend::Present(const VideoMemory& video) {
  video_ = &video;
  if (closed_ || (video.generation == presented_generation_ && !redraw_)) return;
  const double now = Now();
  if (now < last_present_ms_ + kFrameIntervalMs) {
    pending_ = true;
    return;
  }
  pending_ = false;
  const Size size = RenderFrame(video, cursor_, argb_);
  // 0xAARRGGBB words to the canvas's R, G, B, A bytes.
  rgba_.resize(argb_.size() * 4);
  for (std::size_t i = 0; i < argb_.size(); ++i) {
    const uint32_t c = argb_[i];
    rgba_[i * 4] = static_cast<uint8_t>(c >> 16);
    rgba_[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    rgba_[i * 4 + 2] = static_cast<uint8_t>(c);
    rgba_[i * 4 + 3] = 255;
  }
  frame_ = size;
  frame_is_text_ = !ShowsGraphics(video);
  const double shown = frame_is_text_ ? ShownWidth(kTextFrame, kTextAspect, false)
                                      : ShownWidth(size, video.aspect, false);
  talpa_js_present(rgba_.data(), size.w, size.h, shown);
  presented_generation_ = video.generation;
  redraw_ = false;
  last_present_ms_ = now;
}

void WebBackend::Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) {
  waiting_idle_ = false;
  steady_polls_ = 0;
  paused_since_poll_ = true;
  const double deadline = Now() + ms;
  for (;;) {
    Pump(devices);
    Present(video);
    if (devices.close_requested || closed_) return;
    const double now = Now();
    if (now >= deadline) return;
    Wait(CapForPresent(std::min(deadline - now, kLongestWaitMs)));
  }
}

void WebBackend::Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) {
  Present(video);
  if (devices.close_requested || !devices.keyboard.bytes.empty() || closed_) return;
  // Steady: the same frame, and no input delivered since the last poll.
  const InputMark mark = CurrentInputMark();
  steady_polls_ =
      video.generation == idle_generation_ && mark == idle_input_ ? steady_polls_ + 1 : 0;
  idle_generation_ = video.generation;
  idle_input_ = mark;
  // Like the headless clock, an empty poll lets at least a millisecond pass.
  const double now = Now();
  double wait = std::max(static_cast<double>(deadline_ms) - now, 1.0);
  // The program keeps no clock of its own: its timing is its pauses. A loop
  // that only polls, with the frame standing still, waits for input alone,
  // so the page need not wake it 100 times a second for nothing; the next
  // scripted event and the end of --linger still come on time.
  if (!paused_since_poll_ && steady_polls_ >= kLongWaitPolls) {
    wait = std::max(wait, std::min(kLongestWaitMs, NextPlatformDeadline() - now));
  }
  paused_since_poll_ = false;
  waiting_idle_ = true;
  Wait(CapForPresent(std::min(wait, kLongestWaitMs)));
  waiting_idle_ = false;
  Pump(devices);
  Present(video);
}

void WebBackend::Pump(InputDevices& devices) {
  std::array<int32_t, 4> f{};
  std::array<char, 32> key{};
  std::array<char, 32> code{};
  // Bounded by the page's queue, which only the user's events fill.
  for (;;) {
    const int type =
        talpa_js_next_event(f.data(), key.data(), key.size(), code.data(), code.size());
    if (type == 0) return;
    ++page_events_;
    if (type == 1) {
      const BrowserKey k{key.data(), code.data(), static_cast<uint8_t>(f[0])};
      const KeyAction a = DeliverBrowserKey(k, devices.keyboard);
      if (a.kind == KeyAction::Kind::kToggleFullscreen) talpa_js_display_action(1);
      if (a.kind == KeyAction::Kind::kScreenshot) talpa_js_display_action(2);
      if (a.kind == KeyAction::Kind::kToggleMute) StepVolume(0, true);
      if (a.kind == KeyAction::Kind::kVolumeDown) StepVolume(-kVolumeStep, false);
      if (a.kind == KeyAction::Kind::kVolumeUp) StepVolume(kVolumeStep, false);
    } else if (type == 2) {
      MovePointer(f[0] / 256.0, f[1] / 256.0, f[3] != 0, devices);
      if (devices.mouse.present) devices.mouse.buttons = static_cast<uint8_t>(f[2] & 7);
    } else if (type == 3) {
      redraw_ = true;
    } else if (type == 4) {
      // The wheel's notches (a finger's swipe on a touch screen too).
      if (devices.mouse.present) devices.mouse.wheel_notches += f[0];
    }
  }
}

void WebBackend::MovePointer(double px, double py, bool inside, InputDevices& devices) {
  pointer_inside_ = inside;
  UpdatePointer();
  if (!devices.mouse.present) return;
  const Size grid = frame_is_text_ ? kTextMouseGrid : frame_;
  const Viewport canvas{0, 0, frame_.w, frame_.h};
  const KitPoint k = MapToKit(canvas, grid, px, py, devices.mouse.range_x, devices.mouse.range_y);
  devices.mouse.x = k.x;
  devices.mouse.y = k.y;
  if (cursor_.visible && (cursor_.x != k.x || cursor_.y != k.y)) {
    cursor_.x = k.x;
    cursor_.y = k.y;
    redraw_ = true;
  }
}

void WebBackend::StepVolume(int delta, bool toggle_mute) {
  // A step of the volume also ends a mute, as players do.
  const bool muted = toggle_mute ? !muted_ : false;
  const int volume = std::clamp(volume_ + delta, 0, 100);
  SetVolume(volume, muted, NowMs());
  volume_change_ = Volume{volume, muted};
  volume_noted_ = true;
  ShowTitle();
  // The window's words, without its bar of block characters.
  const std::string note = muted ? std::string("Muted") : "Volume " + std::to_string(volume) + "%";
  talpa_js_note(note.c_str());
}

const float* WebBackend::RenderAudio(int frames) {
  frames = std::clamp(frames, 0, kMaxAudioFrames);
  constexpr double kMsPerFrame = 1000.0 / sound::kMixRate;
  const double span_ms = frames * kMsPerFrame;
  // The buffer ends a delay before now; one that strays starts a new base.
  const double wanted = Now() - kAudioDelayMs - span_ms;
  double start = audio_anchor_ms_ + static_cast<double>(audio_rendered_) * kMsPerFrame;
  if (!audio_anchored_ || std::fabs(start - wanted) > kAudioResyncMs) {
    audio_anchored_ = true;
    audio_anchor_ms_ = wanted;
    audio_rendered_ = 0;
    start = wanted;
  }
  audio_rendered_ += static_cast<uint64_t>(frames);
  audio_.resize(static_cast<std::size_t>(frames));
  mixer_.Render(audio_.data(), frames, start);
  // Quiet: the page lets the device rest until the next sound wakes it.
  if (mixer_.Quiet()) audio_awake_ = false;
  return audio_.data();
}

const int32_t* WebBackend::Frame() {
  std::optional<SnapshotImage> img;
  if (video_) img = CaptureSnapshot(*video_);
  frame_image_ = img ? std::move(*img) : SnapshotImage{};
  frame_header_ = {frame_image_.width, frame_image_.height,
                   static_cast<int32_t>(frame_image_.palette.size()),
                   static_cast<int32_t>(reinterpret_cast<uintptr_t>(frame_image_.pixels.data())),
                   static_cast<int32_t>(reinterpret_cast<uintptr_t>(frame_image_.palette.data()))};
  return frame_header_.data();
}

double WebBackend::NextPlatformDeadline() const {
  double at = Now() + kLongestWaitMs;
  if (!platform_ || !platform_->scripted.active) return at;
  const Platform& p = *platform_;
  if (const uint64_t due = NextScriptedDueMs(p); due > 0)
    return std::min(at, static_cast<double>(due));
  const ScriptedInput& s = p.scripted;
  if (s.exhausted) {
    const uint64_t since = std::max(s.exhausted_since_ms, p.last_real_input_ms);
    at = std::min(at, static_cast<double>(since + p.config.linger_ms));
  }
  return at;
}

bool WebBackend::IsIdle() const {
  if (!waiting_idle_ || steady_polls_ < kSteadyPolls || !platform_) return false;
  const Platform& p = *platform_;
  if (!p.devices.keyboard.bytes.empty() || p.devices.mouse.has_one_shot) return false;
  return NextScriptedDueMs(p) == 0;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const PlatformConfig&) {
  return std::make_unique<WebBackend>();
}

}  // namespace talpa

// The page's test hooks (window.talpa.frame() and idle()), on the backend the
// page was handed at Open.
extern "C" {
EMSCRIPTEN_KEEPALIVE const int32_t* talpa_web_frame(void* backend) {
  return static_cast<talpa::WebBackend*>(backend)->Frame();
}
EMSCRIPTEN_KEEPALIVE int talpa_web_idle(void* backend) {
  return static_cast<talpa::WebBackend*>(backend)->IsIdle() ? 1 : 0;
}
// The page's audio output pulls the mixer's samples.
EMSCRIPTEN_KEEPALIVE const float* talpa_web_audio(void* backend, int frames) {
  return static_cast<talpa::WebBackend*>(backend)->RenderAudio(frames);
}
EMSCRIPTEN_KEEPALIVE int talpa_web_audio_quiet(void* backend) {
  return static_cast<talpa::WebBackend*>(backend)->AudioQuiet() ? 1 : 0;
}
}
