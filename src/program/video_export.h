#pragma once
// --export-video FILE: the run recorded as a video, pictures on a 1/60 s
// time base and the mixed sound (platform/output/video_file.h encodes it;
// program/video_walk.h plays a presentation that has no scripted input).

namespace talpa {

struct Options;
struct Session;

// Before anything runs: the file named from where the user typed it, and
// whether this build can make its container. 0, or the exit status after
// one line on standard error.
int PrepareVideoExport(Options& options);
// Plays the run into the video and completes it; the exit status.
int ExportVideo(Session& s, const Options& options);
// The width of the 4:3 picture `height` rows high (even, as 4:2:0 needs).
int VideoWidthFor(int height);

}  // namespace talpa
