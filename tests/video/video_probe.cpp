/*
 * Runs ffprobe, ffmpeg and convert as child processes and turns what they print or write into
 * maps, vectors and byte strings a test can compare. Text queries are parsed from standard output
 * line by line, while decoded pictures and sound pass through FfmpegOutput, which returns raw
 * bytes from a scratch file. An ffmpeg run that fails comes back as empty bytes, not as an error,
 * so callers notice it by the size. The comparing functions at the end start no process.
 */
#include "video/video_probe.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "support/test_session.h"

namespace talpa::test {
namespace {

const char* const kFfprobe = "/usr/bin/ffprobe";
const char* const kFfmpeg = "/usr/bin/ffmpeg";

// ffmpeg's output through a file of our own (the test's temp folder holds it).
std::string FfmpegOutput(const std::vector<std::string>& args) {
  const std::string dir = MakeTempDir("ffmpeg");
  const std::string out = dir + "/out";
  // -nostdin keeps ffmpeg from reading the terminal or the test's own input.
  std::vector<std::string> all = {"-v", "error", "-nostdin"};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("-y");
  // The name has no extension to tell ffmpeg the format, so the caller's arguments must name it
  // with -f.
  all.push_back(out);
  const RunResult r = RunCommand(kFfmpeg, all);
  // Output left by a failed run is dropped, so a half-decoded file is never taken for a short one.
  std::string bytes = r.exit_code == 0 ? ReadFile(out) : std::string();
  std::filesystem::remove_all(dir);
  return bytes;
}

std::vector<int16_t> Samples(const std::string& bytes) {
  // An odd last byte is dropped: 5 bytes give 2 samples. The copy keeps the host's byte order, so
  // s16le data needs a little-endian host.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace

bool HaveFfmpeg() {
  return ::access(kFfprobe, X_OK) == 0 && ::access(kFfmpeg, X_OK) == 0;
}

std::map<std::string, std::string> ProbeVideo(const std::string& path) {
  const RunResult r =
      RunCommand(kFfprobe, {"-v", "error", "-show_streams", "-show_format", "-of", "flat", path});
  std::map<std::string, std::string> fields;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    // Only the first '=' splits, so a value may hold more of them: tags.comment="a=b" gives a=b.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    fields[line.substr(0, eq)] = value;
  }
  return fields;
}

std::vector<double> FrameTimes(const std::string& path) {
  const RunResult r =
      RunCommand(kFfprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "frame=best_effort_timestamp_time", "-of", "csv=p=0", path});
  std::vector<double> times;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    // Keeps the first csv field alone: "0.040000," gives 0.04. Without a comma, find gives npos
    // and the whole line stays.
    line = line.substr(0, line.find(','));
    if (!line.empty()) times.push_back(std::stod(line));
  }
  return times;
}

std::string DecodeFrame(const std::string& path, std::size_t index) {
  // The backslash keeps the comma inside eq(), where a bare one would end the filter. Passthrough
  // stops ffmpeg from repeating or dropping frames to even out the rate.
  return FfmpegOutput({"-i", path, "-map", "0:v:0", "-vf",
                       "select=eq(n\\," + std::to_string(index) + ")", "-fps_mode", "passthrough",
                       "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24"});
}

std::vector<std::string> DecodeFrames(const std::string& path, std::size_t frame_bytes) {
  const std::string all = FfmpegOutput({"-i", path, "-map", "0:v:0", "-fps_mode", "passthrough",
                                        "-f", "rawvideo", "-pix_fmt", "rgb24"});
  std::vector<std::string> frames;
  // A size of 0 would loop for ever, hence the guard. An incomplete last frame is left out: with
  // 57600 bytes a frame, 120000 bytes give two frames.
  for (std::size_t at = 0; frame_bytes > 0 && at + frame_bytes <= all.size(); at += frame_bytes)
    frames.push_back(all.substr(at, frame_bytes));
  return frames;
}

std::size_t FrameAt(const std::vector<double>& times, double seconds) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    // The tiny margin lets a time that rounding put just below a frame's start still count. With
    // 0, 0.04 and 0.08, 0.05 gives 1; a time before the first frame, or an empty list, gives 0.
    if (times[i] <= seconds + 1e-9) at = i;
  }
  return at;
}

std::string ScaledSnapshot(const std::string& png, int width, int height) {
  const std::string dir = MakeTempDir("convert");
  const std::string out = dir + "/scaled.rgb";
  // The "!" forces the exact size even where it changes the picture's proportions.
  RunCommand("/usr/bin/convert", {png, "-filter", "point", "-resize",
                                  std::to_string(width) + "x" + std::to_string(height) + "!",
                                  "-depth", "8", "rgb:" + out});
  std::string bytes = ReadFile(out);
  std::filesystem::remove_all(dir);
  return bytes;
}

std::vector<int16_t> DecodeSound(const std::string& path) {
  return Samples(FfmpegOutput({"-i", path, "-map", "0:a:0", "-ac", "1", "-ar", "48000", "-f",
                               "s16le", "-c:a", "pcm_s16le"}));
}

std::vector<int16_t> WavSamples(const std::string& path) {
  const std::string wav = ReadFile(path);
  // The chunks after "RIFF....WAVE", to "data".
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    uint32_t size = 0;
    std::memcpy(&size, wav.data() + at + 4, 4);
    if (wav.compare(at, 4, "data") == 0) {
      // A data size larger than what is left of the file is cut to the bytes that are there.
      return Samples(wav.substr(at + 8, std::min<std::size_t>(size, wav.size() - at - 8)));
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return {};
}

double MeanError(const std::string& a, const std::string& b) {
  // Pictures that cannot be compared get the largest possible error, so a failed decode never
  // looks like a match.
  if (a.size() != b.size() || a.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Through uint8_t first, as char may be signed: 0xFF against 0 must differ by 255, not by 1.
    sum += std::abs(static_cast<int>(static_cast<uint8_t>(a[i])) -
                    static_cast<int>(static_cast<uint8_t>(b[i])));
  }
  return sum / static_cast<double>(a.size());
}

double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  // Dividing by both energies takes loudness out: a copy at half volume still gives about 1, an
  // inverted one about -1. Silence on either side gives 0 instead of a division by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace talpa::test
