// The window: presents video memory, collects keys and the pointer, plays the
// speaker, and waits in SDL's event wait instead of spinning.
#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/frame/window_frame.h"
#include "platform/frame/window_note.h"
#include "platform/frame/window_viewport.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/os/window_system.h"
#include "platform/output/screenshot.h"
#include "platform/platform.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_keys.h"

namespace talpa {
namespace {

using Clock = std::chrono::steady_clock;

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// A notice in the title stays this long; a note over the picture, shorter.
constexpr uint64_t kNoticeUs = 4'000'000;
constexpr uint64_t kNoteUs = 1'500'000;

// A poll with nothing due still looks again after this long.
constexpr uint32_t kLongestWaitMs = 1000;
// What a window manager's frame takes above the window's inside.
constexpr int kTitleBarPx = 32;
constexpr int kVolumeStep = 10;

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const PlatformConfig& options)
      : options_(options), start_(Clock::now()), audio_(start_) {
    trace_first_frame_ = os::GetEnv("TALPA_TRACE_FIRST_FRAME").has_value();
    if (os::GetEnv("TALPA_TRACE_TONES")) audio_.TraceToneStarts();
  }
  ~WindowBackend() override { Close(); }

  bool Open(const std::string& title) override;
  void SetTitle(const std::string& title) override {
    title_ = title;
    NameScreenshots();
    ShowTitle();
  }
  uint64_t NowMs() override { return NowUs() / 1000; }
  void Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) override;
  void Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) override;
  void Pump(InputDevices& devices) override;
  void Present(const VideoMemory& video) override;
  void Tone(uint32_t hz, uint64_t at_ms) override { audio_.Tone(hz, at_ms); }
  void PlaySound(std::shared_ptr<const sound::Sound> s, uint64_t at_ms) override {
    audio_.Play(std::move(s), at_ms);
  }
  void StopSounds(uint64_t at_ms) override { audio_.StopSounds(at_ms); }
  void SetVolume(int volume, bool muted, uint64_t at_ms) override {
    volume_ = volume;
    muted_ = muted;
    audio_.SetVolume(volume, muted, at_ms);
  }
  std::optional<Volume> TakeVolumeChange() override {
    auto v = volume_change_;
    volume_change_.reset();
    return v;
  }
  std::optional<bool> TakeReadAloudChange() override {
    auto r = read_aloud_change_;
    read_aloud_change_.reset();
    return r;
  }
  void SetMouseCursor(bool visible, int x, int y) override {
    const DriverCursor c{visible, x, y};
    if (!(c == cursor_)) {
      cursor_ = c;
      redraw_ = true;
    }
    UpdateSystemCursor();
  }
  void WarpMouse(int x, int y) override;
  void ShowMessage(const std::string& title, const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                             window_.get());
  }
  void CloseWindow() override;
  bool DisplayError() const override { return WindowSystemFailed(); }
  void Close() override;

 private:
  void Handle(const SDL_Event& e, InputDevices& devices);
  // An X error has arrived (platform/os/window_system.h): the run ends as
  // when the window closed.
  static void CheckWindowSystem(InputDevices& devices) {
    if (WindowSystemFailed()) devices.close_requested = true;
  }
  void HandleKey(const SDL_KeyboardEvent& key, InputDevices& devices);
  void MovePointer(int wx, int wy, InputDevices& devices);
  // Blocks for an event at most `wait_us`; handles it. True when one came.
  bool Wait(uint64_t wait_us, InputDevices& devices);
  // Caps a wait of `wait_us` so that a held-back present is not late.
  uint64_t CapForPresent(uint64_t wait_us);
  uint64_t NowUs() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
  }
  void UpdateOutputSize();
  void UpdateSystemCursor();
  void ToggleFullscreen();
  void SetFullscreen(bool full);
  // A volume key: the new level, and a note of it in the title and over the picture.
  void StepVolume(int delta, bool toggle_mute);
  void ShowTitle();
  // `text` (CP437) over the picture for a while.
  void ShowNote(std::string text);
  void DrawNote();
  void SaveScreenshot(const VideoMemory& video);
  // The screenshots' names follow the title's presentation.
  void NameScreenshots();
  void TraceFirstFrame(uint64_t now_us);
  // The texture to stretch onto the viewport, after the filter's prescale.
  SDL_Texture* Prescaled(Size frame);

  PlatformConfig options_;
  std::string title_;
  int volume_ = 80;
  bool muted_ = false;
  bool volume_noted_ = false;
  std::optional<Volume> volume_change_;
  bool read_aloud_ = options_.read_aloud;  // Ctrl+R
  std::optional<bool> read_aloud_change_;
  Clock::time_point start_;
  WindowAudio audio_;
  bool video_subsystem_ = false;
  SdlPtr<SDL_Window> window_;
  SDL_Window* abandoned_window_ = nullptr;  // after an X error (CloseWindow)
  SdlPtr<SDL_Renderer> renderer_;
  SdlPtr<SDL_Texture> texture_;
  Size texture_size_;
  SdlPtr<SDL_Texture> prescaled_;  // the sharp filter's whole-multiple step
  Size prescaled_size_;
  std::vector<uint32_t> rgb_;

  uint64_t presented_generation_ = ~0ull;
  bool redraw_ = true;    // the window or the driver cursor changed
  bool pending_ = false;  // a present was held back by the refresh limit
  uint64_t last_present_us_ = 0;
  bool presented_once_ = false;
  bool traced_graphics_ = false;
  uint64_t frame_interval_us_ = 16667;
  bool trace_first_frame_ = false;
  bool screenshot_requested_ = false;

  Size window_points_;       // SDL's window coordinates
  Size output_px_;           // the drawable in pixels (larger on high-DPI screens)
  Size frame_ = kTextFrame;  // what was last shown
  bool frame_is_text_ = true;
  PixelAspect frame_aspect_;
  Viewport viewport_;
  DriverCursor cursor_;
  bool pointer_in_viewport_ = false;
  bool system_cursor_shown_ = true;
  bool swallow_text_ = false;
  std::string notice_;  // shown after the title for a while
  std::string note_;    // shown over the picture until note_until_us_
  uint64_t note_until_us_ = 0;
  SdlPtr<SDL_Texture> note_texture_;
  std::string note_drawn_;  // what note_texture_ holds, cut to note_chars_
  int note_chars_ = 0;
  std::string name_ = "talpa";         // of the presentation: the screenshots' names
  uint64_t notice_until_us_ = 0;       // the title shows a notice until then
  bool full_ = false;                  // full screen, by the window manager or by hand
  SDL_Rect windowed_{0, 0, 640, 480};  // where the window was before it went full screen
  uint64_t last_pump_us_ = 0;          // the key press already gave its BIOS code
  bool warped_ = false;
  int warp_wx_ = 0, warp_wy_ = 0;
};

bool WindowBackend::Open(const std::string& title) {
  title_ = title.empty() ? "TALPA" : title;
  NameScreenshots();
  // The frame is small and changes rarely: the software renderer straight to
  // the X server starts in a few ms, where a GL context costs ~80 ms (far more
  // without a GPU). SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Before SDL's X11 driver starts: it keeps the handler it finds and puts it
  // back when it closes its connections, which is when its errors are read.
  CatchWindowSystemErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  video_subsystem_ = true;
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window, unless someone asked for that driver.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    return false;
  }

  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 640, 480};
  // The window's inside on the usable area, below a window manager's title
  // bar; its side borders are thin enough to spare.
  const Size room{std::max(usable.w, 1), std::max(usable.h - kTitleBarPx, 1)};
  Size start = StartWindowSize(options_.scale, room);
  if (options_.scale > 0 && (start.w > room.w || start.h > room.h)) {
    const Size fits = StartWindowSize(0, room);
    PrintWarning("--scale " + std::to_string(options_.scale) + " does not fit the display (" +
                 std::to_string(usable.w) + "x" + std::to_string(usable.h) + "): using " +
                 std::to_string(fits.w / 640));
    start = fits;
  }
  // A display smaller than 640x480: the window as large as it allows, 4:3.
  start.w = std::min(start.w, std::max(usable.w, 160));
  start.h = std::min(start.h, start.w * 3 / 4);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Centred on the usable area, not on the whole display under the panels;
  // raised where a window manager's frame, put where the window was asked to
  // go, would otherwise hang below it.
  const int x = usable.x + std::max(0, (usable.w - start.w) / 2);
  const int y =
      usable.y + std::max(0, std::min((usable.h - start.h) / 2, usable.h - start.h - kTitleBarPx));
  window_.reset(
      SDL_CreateWindow(title.empty() ? "TALPA" : title.c_str(), x, y, start.w, start.h, flags));
  if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) {
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_subsystem_ = false;
    return false;
  }
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    frame_interval_us_ = static_cast<uint64_t>(1000000 / std::clamp(mode.refresh_rate, 30, 240));
  SDL_StartTextInput();
  if (options_.fullscreen) SetFullscreen(true);
  UpdateOutputSize();
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
  return true;
}

void WindowBackend::NameScreenshots() {
  // "show - TALPA": the screenshots are named "show-0001.png".
  name_ = "talpa";
  const std::size_t dash = title_.rfind(" - TALPA");
  if (dash != std::string::npos && dash > 0) name_ = title_.substr(0, dash);
  for (char& c : name_) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) c = '_';
  }
}

void WindowBackend::CloseWindow() {
  note_texture_.reset();
  prescaled_.reset();
  texture_.reset();
  renderer_.reset();
  if (window_ && WindowSystemFailed()) {
    // After an X error SDL's teardown may wait for ever (window_system.h).
    AbandonWindow(window_.get());
    abandoned_window_ = window_.release();
  }
  window_.reset();
}

void WindowBackend::Close() {
  // The window goes first: it is what the viewer waits to see gone. The audio
  // shutdown may wait for SDL's device-watching thread.
  CloseWindow();
  if (abandoned_window_) {
    // SDL's video, which would destroy that window too, is left to the end
    // of the process.
    audio_.Close();
    return;
  }
  if (video_subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_subsystem_ = false;
  }
  audio_.Close();
  SDL_Quit();
}

void WindowBackend::UpdateOutputSize() {
  if (!window_) return;
  SDL_GetWindowSize(window_.get(), &window_points_.w, &window_points_.h);
  if (SDL_GetRendererOutputSize(renderer_.get(), &output_px_.w, &output_px_.h) != 0)
    output_px_ = window_points_;
  viewport_ = FitFrame(frame_, frame_is_text_ ? kTextAspect : frame_aspect_, options_.square_pixels,
                       output_px_, options_.integer_scale ? FitSteps::kWhole : FitSteps::kAny);
}

void WindowBackend::Present(const VideoMemory& video) {
  if (!renderer_) return;
  if (screenshot_requested_) {
    screenshot_requested_ = false;
    SaveScreenshot(video);
  }
  if (notice_until_us_ != 0 && NowUs() >= notice_until_us_) {
    notice_until_us_ = 0;
    notice_.clear();
    ShowTitle();
  }
  if (note_until_us_ != 0 && NowUs() >= note_until_us_) {
    note_until_us_ = 0;
    note_.clear();
    redraw_ = true;
  }
  if (video.generation == presented_generation_ && !redraw_) return;
  const uint64_t now_us = NowUs();
  // At most one present per display refresh; the waits come back for it.
  if (presented_once_ && now_us < last_present_us_ + frame_interval_us_) {
    pending_ = true;
    return;
  }
  pending_ = false;
  const Size size = RenderFrame(video, cursor_, rgb_);
  if (!texture_ || !(size == texture_size_)) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, size.w, size.h));
    texture_size_ = size;
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_.get(), nullptr, rgb_.data(), size.w * 4);
  frame_ = size;
  frame_is_text_ = !ShowsGraphics(video);
  frame_aspect_ = video.aspect;
  UpdateOutputSize();
  SDL_Texture* shown = Prescaled(size);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  const SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
  SDL_RenderCopy(renderer_.get(), shown, nullptr, &dst);
  DrawNote();
  SDL_RenderPresent(renderer_.get());
  presented_generation_ = video.generation;
  redraw_ = false;
  last_present_us_ = now_us;
  if (!presented_once_ || (!traced_graphics_ && !frame_is_text_)) TraceFirstFrame(now_us);
  presented_once_ = true;
}

SDL_Texture* WindowBackend::Prescaled(Size frame) {
  const ScaleFilter filter = options_.filter;
  SDL_SetTextureScaleMode(
      texture_.get(), filter == ScaleFilter::kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (filter != ScaleFilter::kSharp || frame.w <= 0 || frame.h <= 0) return texture_.get();
  // Sharp: whole-pixel steps to the next multiple at or above the shown size,
  // then smoothed down to it, so an edge blurs by at most one device pixel.
  const int kx = std::clamp((viewport_.w + frame.w - 1) / frame.w, 1, 16);
  const int ky = std::clamp((viewport_.h + frame.h - 1) / frame.h, 1, 16);
  if (kx * frame.w == viewport_.w && ky * frame.h == viewport_.h) return texture_.get();
  const Size want{frame.w * kx, frame.h * ky};
  if (!prescaled_ || !(want == prescaled_size_)) {
    prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, want.w, want.h));
    prescaled_size_ = want;
    if (!prescaled_) return texture_.get();
    SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_.get(), prescaled_.get()) != 0) return texture_.get();
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return prescaled_.get();
}

void WindowBackend::TraceFirstFrame(uint64_t now_us) {
  const char* what = presented_once_ ? "first graphics frame" : "first frame";
  if (!frame_is_text_) traced_graphics_ = true;
  if (!trace_first_frame_) return;
  const auto epoch_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  char line[160];
  std::snprintf(line, sizeof line, "%s presented after %.1f ms (epoch %lld ms)", what,
                static_cast<double>(now_us) / 1000.0, static_cast<long long>(epoch_ms));
  PrintWarning(line);
}

uint64_t WindowBackend::CapForPresent(uint64_t wait_us) {
  const uint64_t now_us = NowUs();
  // A note goes when its time is up, even while nothing else is drawn.
  if (note_until_us_ != 0)
    wait_us = std::min(wait_us, note_until_us_ > now_us ? note_until_us_ - now_us : 0);
  if (!pending_) return wait_us;
  const uint64_t due_us = last_present_us_ + frame_interval_us_;
  return std::min(wait_us, due_us > now_us ? due_us - now_us : 0);
}

bool WindowBackend::Wait(uint64_t wait_us, InputDevices& devices) {
  // SDL waits in whole milliseconds: round up, so that a wait never spins.
  const uint64_t ms = std::min<uint64_t>((wait_us + 999) / 1000, kLongestWaitMs);
  SDL_Event e;
  const bool came = SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0;
  if (came) Handle(e, devices);
  CheckWindowSystem(devices);
  return came;
}

void WindowBackend::Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) {
  const uint64_t deadline_us = NowUs() + uint64_t{ms} * 1000;
  for (;;) {
    Pump(devices);
    Present(video);
    if (devices.close_requested || !window_) return;
    const uint64_t now_us = NowUs();
    if (now_us >= deadline_us) return;
    Wait(CapForPresent(deadline_us - now_us), devices);
  }
}

void WindowBackend::Pump(InputDevices& devices) {
  // A poll asks several times in a row (keys, then the mouse): one trip to the
  // X server per millisecond is enough; what is already queued is always taken.
  const uint64_t now_us = NowUs();
  if (now_us - last_pump_us_ >= 1000 || last_pump_us_ == 0) {
    last_pump_us_ = now_us;
    SDL_PumpEvents();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e, devices);
  CheckWindowSystem(devices);
}

void WindowBackend::Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) {
  // The poll has just pumped, and the wait pumps again before it blocks: an
  // idle loop costs one trip to the X server less per turn without a pump here.
  Present(video);
  if (devices.close_requested || !devices.keyboard.bytes.empty() || !window_) return;
  // Like the headless clock, an empty poll lets at least a millisecond pass.
  const uint64_t now_us = NowUs();
  const uint64_t deadline_us = std::max(deadline_ms * 1000, now_us + 1000);
  if (Wait(CapForPresent(deadline_us - now_us), devices)) Pump(devices);
  Present(video);
}

void WindowBackend::Handle(const SDL_Event& e, InputDevices& devices) {
  if (e.type != 0 && e.type == audio_.QuietEvent()) {
    audio_.CloseIfQuiet();
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      devices.close_requested = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          devices.close_requested = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointer_in_viewport_ = false;
          UpdateSystemCursor();
          break;
        default:  // resized, exposed, restored: draw again
          UpdateOutputSize();
          redraw_ = true;
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key, devices);
      break;
    case SDL_TEXTINPUT:
      if (!swallow_text_) PushTextInput(e.text.text, devices.keyboard);
      break;
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y, devices);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(e.button.x, e.button.y, devices);
      uint8_t bit = 0;
      if (e.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (e.button.button == SDL_BUTTON_RIGHT) bit = 2;
      if (e.button.button == SDL_BUTTON_MIDDLE) bit = 4;
      if (!devices.mouse.present) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        devices.mouse.buttons = static_cast<uint8_t>(devices.mouse.buttons | bit);
        devices.mouse.latched_buttons = static_cast<uint8_t>(devices.mouse.latched_buttons | bit);
      } else {
        devices.mouse.buttons = static_cast<uint8_t>(devices.mouse.buttons & ~bit);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (devices.mouse.present) devices.mouse.wheel_notches += notches;
      break;
    }
    default:
      break;
  }
}

void WindowBackend::HandleKey(const SDL_KeyboardEvent& key, InputDevices& devices) {
  const KeyAction a = TranslateKeyDown(key.keysym.scancode, key.keysym.mod);
  swallow_text_ = a.kind != KeyAction::Kind::kNone;
  switch (a.kind) {
    case KeyAction::Kind::kChar:
      devices.keyboard.PushChar(a.code);
      break;
    case KeyAction::Kind::kExtended:
      devices.keyboard.PushExtended(a.code);
      break;
    case KeyAction::Kind::kToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      break;
    case KeyAction::Kind::kScreenshot:
      if (!key.repeat) screenshot_requested_ = true;
      break;
    case KeyAction::Kind::kToggleMute:
      if (!key.repeat) StepVolume(0, true);
      break;
    case KeyAction::Kind::kVolumeDown:
      StepVolume(-kVolumeStep, false);
      break;
    case KeyAction::Kind::kVolumeUp:
      StepVolume(kVolumeStep, false);
      break;
    case KeyAction::Kind::kToggleReadAloud:
      if (!key.repeat) {
        read_aloud_ = !read_aloud_;
        read_aloud_change_ = read_aloud_;
        ShowNote(NoteText(read_aloud_ ? "Reading aloud" : "Not reading aloud"));
      }
      break;
    case KeyAction::Kind::kNone:
      break;
  }
}

void WindowBackend::StepVolume(int delta, bool toggle_mute) {
  // A step of the volume also ends a mute, as players do.
  const bool muted = toggle_mute ? !muted_ : false;
  const int volume = std::clamp(volume_ + delta, 0, 100);
  SetVolume(volume, muted, NowMs());
  volume_change_ = Volume{volume, muted};
  volume_noted_ = true;
  ShowTitle();
  ShowNote(VolumeNoteText(volume, muted));
}

void WindowBackend::ShowNote(std::string text) {
  note_ = std::move(text);
  note_until_us_ = NowUs() + kNoteUs;
  redraw_ = true;
}

void WindowBackend::DrawNote() {
  if (note_.empty()) return;
  const NoteLayout layout = LayOutNote(viewport_);
  if (!note_texture_ || note_drawn_ != note_ || note_chars_ != layout.max_chars) {
    note_texture_.reset();
    note_drawn_ = note_;
    note_chars_ = layout.max_chars;
    std::vector<uint32_t> pixels;
    const Size size = RenderNote(note_, layout.max_chars, pixels);
    if (size.w <= 0 || size.h <= 0) return;
    note_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, size.w, size.h));
    if (!note_texture_) return;
    SDL_UpdateTexture(note_texture_.get(), nullptr, pixels.data(), size.w * 4);
    SDL_SetTextureBlendMode(note_texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(note_texture_.get(), SDL_ScaleModeNearest);
  }
  if (!note_texture_) return;
  int w = 0, h = 0;
  if (SDL_QueryTexture(note_texture_.get(), nullptr, nullptr, &w, &h) != 0) return;
  const Viewport at = PlaceNote(viewport_, {w, h}, layout.scale);
  const SDL_Rect dst{at.x, at.y, at.w, at.h};
  SDL_RenderCopy(renderer_.get(), note_texture_.get(), nullptr, &dst);
}

void WindowBackend::ShowTitle() {
  if (!window_) return;
  const std::string base = title_.empty() ? "TALPA" : title_;
  std::string shown = volume_noted_ ? base + " [" + VolumeNote(volume_, muted_) + "]" : base;
  if (!notice_.empty()) shown += " | " + notice_;
  SDL_SetWindowTitle(window_.get(), shown.c_str());
}

void WindowBackend::MovePointer(int wx, int wy, InputDevices& devices) {
  const double sx = static_cast<double>(output_px_.w) / std::max(window_points_.w, 1);
  const double sy = static_cast<double>(output_px_.h) / std::max(window_points_.h, 1);
  const double px = (wx + 0.5) * sx, py = (wy + 0.5) * sy;
  pointer_in_viewport_ = px >= viewport_.x && px < viewport_.x + viewport_.w && py >= viewport_.y &&
                         py < viewport_.y + viewport_.h;
  UpdateSystemCursor();
  // The motion our own warp caused: the device already holds that position.
  const bool own_warp = warped_ && wx == warp_wx_ && wy == warp_wy_;
  warped_ = false;
  if (own_warp || !devices.mouse.present) return;
  const Size grid = frame_is_text_ ? kTextMouseGrid : frame_;
  const KitPoint k =
      MapToKit(viewport_, grid, px, py, devices.mouse.range_x, devices.mouse.range_y);
  devices.mouse.x = k.x;
  devices.mouse.y = k.y;
  // The driver moves its cursor itself, as the pointer moves.
  if (cursor_.visible && (cursor_.x != k.x || cursor_.y != k.y)) {
    cursor_.x = k.x;
    cursor_.y = k.y;
    redraw_ = true;
  }
}

void WindowBackend::WarpMouse(int x, int y) {
  // The device moved (the program or scripted input): the driver's cursor with it.
  if (cursor_.visible && (cursor_.x != x || cursor_.y != y)) {
    cursor_.x = x;
    cursor_.y = y;
    redraw_ = true;
  }
  // The real pointer only within our own picture, and only while it is there anyway.
  if (!window_ || !pointer_in_viewport_ || viewport_.w <= 0 || viewport_.h <= 0) return;
  if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MOUSE_FOCUS)) return;
  const Size grid = frame_is_text_ ? kTextMouseGrid : frame_;
  if (grid.w <= 0 || grid.h <= 0) return;
  const double px = viewport_.x + (x + 0.5) * viewport_.w / grid.w;
  const double py = viewport_.y + (y + 0.5) * viewport_.h / grid.h;
  warp_wx_ = static_cast<int>(px * window_points_.w / std::max(output_px_.w, 1));
  warp_wy_ = static_cast<int>(py * window_points_.h / std::max(output_px_.h, 1));
  warped_ = true;
  SDL_WarpMouseInWindow(window_.get(), warp_wx_, warp_wy_);
}

void WindowBackend::UpdateSystemCursor() {
  const bool show = !(cursor_.visible && pointer_in_viewport_);
  if (show == system_cursor_shown_ || !window_) return;
  system_cursor_shown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WindowBackend::ToggleFullscreen() {
  if (!window_) return;
  SetFullscreen(!full_);
}

void WindowBackend::SetFullscreen(bool full) {
  if (!window_ || full == full_) return;
  full_ = full;
  if (WindowManagerRuns(window_.get())) {
    SDL_SetWindowFullscreen(window_.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (full) {
    // Nobody would act on the request: cover the display ourselves.
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &bounds);
    SDL_SetWindowBordered(window_.get(), SDL_FALSE);
    SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
    SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
    SDL_RaiseWindow(window_.get());
  } else {
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    SDL_SetWindowSize(window_.get(), windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
  }
  UpdateOutputSize();
  redraw_ = true;
}

void WindowBackend::SaveScreenshot(const VideoMemory& video) {
  const std::string folder = ScreenshotFolder();
  const bool made = !folder.empty() && MakeDirectories(folder);
  const std::string path = made ? NextScreenshotPath(folder, name_) : std::string();
  // The title has room for the whole path; the note over the picture names
  // the file only.
  std::string notice, note;
  const std::string file = path.substr(path.find_last_of("/\\") + 1);
  if (!made) {
    notice = "cannot make the screenshot folder " + (folder.empty() ? "(no home)" : folder);
    note = "No screenshot: cannot make its folder";
  } else if (path.empty()) {
    notice = "no free screenshot name in " + folder;
    note = "No screenshot: no free name left";
  } else if (WriteScreenshot(
                 video, path,
                 {options_.screenshot_scale, {viewport_.w, viewport_.h}, options_.square_pixels})) {
    notice = "screenshot saved as " + path;
    note = "Screenshot saved: " + file;
  } else {
    notice = "cannot write the screenshot " + path;
    note = "No screenshot: cannot write " + file;
  }
  PrintWarning(notice);
  // Told on the window too, where the viewer looks: in the title for a while,
  // and briefly over the picture, where full screen has no title.
  notice_ = notice;
  ShowTitle();
  notice_until_us_ = NowUs() + kNoticeUs;
  ShowNote(NoteText(note));
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const PlatformConfig& options) {
  return std::make_unique<WindowBackend>(options);
}

std::string NextScreenshotPath(const std::string& dir, const std::string& name) {
  for (int n = 1; n <= 9999; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "-%04d.png", n);
    std::string path = dir.empty() || os::IsPathSeparator(dir.back()) ? dir + name + number
                                                                      : dir + "/" + name + number;
    // A dangling link is a taken name too.
    if (!os::NameTaken(path)) return path;
  }
  return {};
}

std::string ScreenshotFolder() {
  return os::ScreenshotFolder();
}

}  // namespace talpa
