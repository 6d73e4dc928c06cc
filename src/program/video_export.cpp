/*
 * Replaces the platform's backend with one that records, runs the presentation on it and turns the
 * outcome into an exit status. PrepareVideoExport has to come first, as it settles the path and
 * refuses a container that cannot be encoded. The recorder's tick keeps the progress line moving,
 * and a walk also announces each screen to it. A run that ends by throwing RunEnd is caught here,
 * so that the video can still be completed.
 */
#include "program/video_export.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/os/file_system.h"
#include "platform/output/recording_backend.h"
#include "platform/output/terminal_text.h"
#include "platform/output/video_file.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_choice.h"
#include "program/options.h"
#include "program/session.h"
#include "program/startup.h"
#include "program/video_walk.h"

namespace talpa {
namespace {

// Minutes do not roll over into hours, and parts of a second are dropped: 3725900 ms gives 62:05.
std::string Clock(uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(ms / 60000),
                static_cast<unsigned long long>(ms / 1000 % 60));
  return text;
}

// The progress line on a terminal: the screen and the run's time, rewritten
// in place; nothing at all when standard error is no terminal.
class Progress {
 public:
  explicit Progress(Session& s) : s_(s), shown_(StandardErrorIsTerminal()) {}

  void Screen(int number, int count, const std::string& name) {
    number_ = number;
    count_ = count;
    name_ = TerminalSafe(name);
    Show(true);
  }
  void Show(bool changed = false) {
    if (!shown_) return;
    const uint64_t now = NowMs(s_.platform);
    // With scripted input the run's own place in its list.
    if (!walking_ && s_.nav.CurrentScreen >= 1 && s_.nav.CurrentScreen <= s_.nav.ScreenCount &&
        s_.nav.CurrentScreen != number_) {
      number_ = s_.nav.CurrentScreen;
      count_ = s_.nav.ScreenCount;
      name_ = TerminalSafe(s_.nav.ScreenList[static_cast<std::size_t>(number_)].view());
      changed = true;
    }
    // While the screen stays the same, the line is rewritten only when the run's clock has entered
    // another second.
    if (!changed && now / 1000 == second_) return;
    second_ = now / 1000;
    std::string line = "video: ";
    if (count_ > 0) {
      line += "screen " + std::to_string(number_) + " of " + std::to_string(count_) + " " + name_ +
              ", ";
    }
    line += Clock(now);
    // Measured before the padding. A line of 40 characters after one of 46 gets 6 spaces to wipe
    // the old tail, and the next call compares with 40.
    const std::size_t width = line.size();
    if (line.size() < last_width_) line.append(last_width_ - line.size(), ' ');
    last_width_ = width;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    written_ = true;
  }
  void Walking() { walking_ = true; }
  // Ends the line, before any other line is written.
  void End() {
    if (written_) std::fputc('\n', stderr);
    written_ = false;
  }
  bool shown() const { return shown_; }

 private:
  Session& s_;
  bool shown_;
  bool walking_ = false;
  bool written_ = false;
  int number_ = 0;
  int count_ = 0;
  std::string name_;
  // No time in ms divided by 1000 reaches this value, so the first Show writes even at time 0.
  uint64_t second_ = ~0ull;
  std::size_t last_width_ = 0;
};

}  // namespace

int VideoWidthFor(int height) {
  // An odd width goes up to the next even one: 100 rows give 133, then 134, while 480 rows give
  // 640 and keep it.
  return (height * 4 / 3 + 1) / 2 * 2;
}

int PrepareVideoExport(Options& options) {
  if (!options.export_dir.empty()) {
    PrintWarning("--export and --export-video: one at a time");
    return 2;
  }
  // Needs start_dir, which FindWhereItLies fills in. That function makes other option paths
  // absolute but not this one, and it may change the current directory.
  options.export_video = FromStartDir(options.start_dir, options.export_video);
  const Result<VideoContainer> container = VideoContainerOf(options.export_video);
  Status can = container ? VideoFile::CanEncode(*container) : Status(container.error());
  if (!can) {
    PrintWarning("--export-video: " + can.reason());
    return 2;
  }
  return 0;
}

int ExportVideo(Session& s, const Options& options) {
  Platform& p = s.platform;
  const std::string& path = options.export_video;
  VideoSettings settings;
  settings.container = VideoContainerOf(path).value_or(VideoContainer::kMp4);
  settings.height = options.video_height;
  settings.width = VideoWidthFor(options.video_height);
  Result<std::unique_ptr<VideoFile>> file = VideoFile::Create(path, settings);
  if (!file) {
    PrintWarning(file.reason());
    return 1;
  }
  // The headless backend gives way to the recording one, on the same clock.
  auto recording = std::make_unique<RecordingBackend>(
      std::move(*file), Size{settings.width, settings.height}, NowMs(p));
  // Taken before the move below: p.backend then owns the same object, so this reference holds for
  // as long as that backend stays in place.
  RecordingBackend& recorder = *recording;
  p.backend->Close();
  p.backend = std::move(recording);
  p.backend->SetVolume(p.audio.volume, p.audio.muted, 0);
  // The video is the run's output: console text is not echoed.
  p.echo_console = false;
  // --max-time does not cut a video short.
  p.config.max_time_ms = UINT32_MAX;
  // The picture at the start is the first.
  recorder.Present(p.video);
  p.last_present_generation = p.video.generation;

  Progress progress(s);
  recorder.OnTick([&progress] { progress.Show(); });
  int status = 0;
  try {
    if (options.has_keys) {
      // Does not return, so the status of a run with scripted input arrives through the catch
      // below.
      RunFromCommandLine(s, options.params);
    } else {
      progress.Walking();
      WalkSettings walk;
      walk.dwell_ms = options.video_dwell_ms;
      walk.start = options.start;
      walk.params = options.params;
      walk.on_screen = [&progress](int n, int count, const std::string& name) {
        progress.Screen(n, count, name);
      };
      status = WalkPresentation(s, recorder, walk);
    }
  } catch (const RunEnd& end) {
    status = end.status;
  }
  // The recorder lives on in p.backend after this function, while progress is a local, so the
  // callback that refers to it has to be removed.
  recorder.OnTick(nullptr);
  progress.End();
  const uint64_t length_ms = NowMs(p);
  if (!recorder.failure().empty()) {
    recorder.Abandon();
    PrintWarning(recorder.failure());
    FinishAudio(p);
    return 1;
  }
  // Asked before Finish, so a request that arrives while the file is being completed does not mark
  // the run as cut short.
  const bool stopped = EndRequestedFromOutside(p);
  if (const Status finished = recorder.Finish(); !finished) {
    PrintWarning(finished.reason());
    FinishAudio(p);
    return 1;
  }
  if (stopped) {
    PrintWarning("stopped: " + path + " holds the run up to " + Clock(length_ms));
    // A stopped run fails even though its file was completed, so a caller can tell it from a whole
    // one.
    status = 1;
  } else if (progress.shown()) {
    WriteUserLine("video", path + ": " + Clock(length_ms) + ", " +
                               std::to_string(recorder.pictures()) + " pictures");
  }
  // The exit snapshot (--snapshot), as a run ends; the video has ended before.
  if (!s.display.Exiting) {
    try {
      ExitProgram(s);
    } catch (const RunEnd& end) {
      // A zero status from the exit does not hide an earlier failure, such as the 1 of a stopped
      // run.
      if (end.status != 0) status = end.status;
    }
  }
  FinishAudio(p);
  return status;
}

}  // namespace talpa
