#pragma once
// Looking into a video from outside the player: FFmpeg's own command-line
// tools (ffprobe, ffmpeg) and ImageMagick's convert, never the player's code.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talpa::test {

// ffprobe and ffmpeg are installed (deps/debian.txt).
bool HaveFfmpeg();

// ffprobe's streams and format as "streams.stream.0.codec_name" -> "h264".
std::map<std::string, std::string> ProbeVideo(const std::string& path);
// The times (s) of the video frames, in display order.
std::vector<double> FrameTimes(const std::string& path);
// Frame `index` (display order) decoded as RGB, 3 bytes a pixel.
std::string DecodeFrame(const std::string& path, std::size_t index);
// Every frame, in display order, as RGB (`frame_bytes` each).
std::vector<std::string> DecodeFrames(const std::string& path, std::size_t frame_bytes);
// The index of the frame shown at `seconds`: the last that starts at or
// before it.
std::size_t FrameAt(const std::vector<double>& times, double seconds);
// A snapshot PNG resized by ImageMagick, each pixel a block (-filter point),
// as RGB, 3 bytes a pixel.
std::string ScaledSnapshot(const std::string& png, int width, int height);
// The video's sound decoded to 48 kHz 16-bit mono.
std::vector<int16_t> DecodeSound(const std::string& path);
// The samples of a 16-bit mono WAV (its data chunk).
std::vector<int16_t> WavSamples(const std::string& path);

// The mean absolute difference of two RGB pictures, per component (0..255).
double MeanError(const std::string& a, const std::string& b);
// The correlation of two sound tracks over their common length.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

}  // namespace talpa::test
