// The video file through FFmpeg's libraries: H.264 (libx264) and AAC in MP4,
// VP9 (libvpx) and Opus in WebM, FFV1 and FLAC in Matroska. Every setting
// that could differ between two runs is fixed: the encoders' threads, and
// bit-exact muxing (no library versions, no random ids, no dates), so the
// same run gives the same bytes.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/os/os.h"
#include "platform/output/libav/libav_api.h"
#include "platform/output/video_file.h"
#include "platform/output/video_picture.h"

namespace talpa {
namespace {

struct Codecs {
  VideoContainer container;
  const char* extension;
  const char* muxer;
  const char* video;
  const char* audio;
  const char* names;  // as the user knows them
};

constexpr std::array<Codecs, 3> kCodecs = {{
    {VideoContainer::kMp4, ".mp4", "mp4", "libx264", "aac", "H.264, AAC"},
    {VideoContainer::kWebm, ".webm", "webm", "libvpx-vp9", "libopus", "VP9, Opus"},
    {VideoContainer::kMkv, ".mkv", "matroska", "ffv1", "flac", "FFV1, FLAC"},
}};

// Fixed, not the machine's cores: x264's output depends on its thread count.
constexpr int kVideoThreads = 8;
// A key frame at least every this many pictures (a held picture is one).
constexpr int kKeyInterval = 240;

const Codecs& CodecsOf(VideoContainer c) {
  for (const Codecs& k : kCodecs) {
    if (k.container == c) return k;
  }
  return kCodecs[0];
}

// What is missing for `c`, or "" when everything is there.
std::string MissingFor(const Libav& lib, const Codecs& k) {
  if (lib.av_guess_format(k.muxer, nullptr, nullptr) == nullptr)
    return std::string("no ") + k.muxer + " muxer";
  if (lib.avcodec_find_encoder_by_name(k.video) == nullptr)
    return std::string("no ") + k.video + " encoder";
  if (lib.avcodec_find_encoder_by_name(k.audio) == nullptr)
    return std::string("no ") + k.audio + " encoder";
  return "";
}

std::string AvError(const Libav& lib, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  lib.av_strerror(code, text, sizeof text);
  return text;
}

struct Dictionary {
  explicit Dictionary(const Libav& library) : lib(library) {}
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  ~Dictionary() { lib.av_dict_free(&d); }
  void Set(const char* key, const char* value) { lib.av_dict_set(&d, key, value, 0); }
  const Libav& lib;
  AVDictionary* d = nullptr;
};

class LibavVideoFile final : public VideoFile {
 public:
  LibavVideoFile(std::unique_ptr<Libav> lib, std::string path, std::string temp)
      : lib_(std::move(lib)), path_(std::move(path)), temp_(std::move(temp)) {}
  LibavVideoFile(const LibavVideoFile&) = delete;
  LibavVideoFile& operator=(const LibavVideoFile&) = delete;
  ~LibavVideoFile() override {
    Close();
    if (!finished_) os::RemoveFile(temp_);
  }

  Status Open(const VideoSettings& settings);
  Status AddPicture(const uint32_t* pixels, int64_t at, int64_t ticks) override;
  Status AddSound(const float* samples, std::size_t count) override;
  Status Finish() override;
  void Abandon() override {
    Close();
    os::RemoveFile(temp_);
    failed_ = true;
  }

 private:
  Status OpenVideo(const Codecs& k, const VideoSettings& s);
  Status OpenAudio(const Codecs& k, const VideoSettings& s);
  Status EncodeAudioFrame(std::size_t frames);
  // Sends `frame` (nullptr: the end) and writes every packet that comes out.
  Status Send(AVCodecContext* enc, AVStream* st, AVFrame* frame);
  Status Failed(const std::string& what, int code);
  void Close();

  std::unique_ptr<Libav> lib_;
  std::string path_, temp_;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* video_st_ = nullptr;
  AVStream* audio_st_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool finished_ = false;
  bool failed_ = false;
  std::string failure_;
  // How long each picture stands, by its tick: the encoder's packets carry it.
  std::map<int64_t, int64_t> durations_;
  std::vector<float> samples_;  // not yet a whole frame of the audio encoder
  int64_t sample_pts_ = 0;
  // Matroska keeps Opus's pre-skip as CodecDelay, to be taken off its blocks'
  // times: its first block is at 0, so that no stream is shifted later.
  int64_t sample_pts_offset_ = 0;
};

Status LibavVideoFile::Failed(const std::string& what, int code) {
  failed_ = true;
  if (failure_.empty()) failure_ = what + (code < 0 ? ": " + AvError(*lib_, code) : std::string());
  return Fail(failure_);
}

void LibavVideoFile::Close() {
  lib_->avcodec_free_context(&video_);
  lib_->avcodec_free_context(&audio_);
  lib_->av_frame_free(&picture_);
  lib_->av_frame_free(&sound_);
  lib_->av_packet_free(&packet_);
  if (fmt_) {
    if (fmt_->pb) lib_->avio_closep(&fmt_->pb);
    lib_->avformat_free_context(fmt_);
    fmt_ = nullptr;
  }
}

Status LibavVideoFile::OpenVideo(const Codecs& k, const VideoSettings& s) {
  const AVCodec* codec = lib_->avcodec_find_encoder_by_name(k.video);
  video_ = codec ? lib_->avcodec_alloc_context3(codec) : nullptr;
  if (!video_) return Failed(std::string("no ") + k.video + " encoder", 0);
  AVCodecContext& c = *video_;
  c.width = s.width;
  c.height = s.height;
  c.time_base = AVRational{1, kVideoTicksPerSecond};
  c.framerate = AVRational{kVideoTicksPerSecond, 1};
  c.sample_aspect_ratio = AVRational{1, 1};
  c.gop_size = kKeyInterval;
  c.thread_count = kVideoThreads;
  c.flags |= AV_CODEC_FLAG_BITEXACT;
  if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Dictionary options(*lib_);
  if (s.container == VideoContainer::kMkv) {
    // The palette's colours exactly: RGB as the frame holds it.
    c.pix_fmt = AV_PIX_FMT_BGR0;
    c.colorspace = AVCOL_SPC_RGB;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_IEC61966_2_1;
    c.color_range = AVCOL_RANGE_JPEG;
    c.thread_type = FF_THREAD_SLICE;
    options.Set("level", "3");
    options.Set("slices", "16");
    options.Set("slicecrc", "1");
    options.Set("coder", "range_def");
    options.Set("context", "1");
  } else {
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.color_range = AVCOL_RANGE_MPEG;
    if (s.container == VideoContainer::kMp4) {
      options.Set("preset", "veryfast");
      options.Set("tune", "animation");
      options.Set("crf", "18");
    } else {
      c.bit_rate = 0;  // constant quality
      options.Set("deadline", "realtime");
      options.Set("cpu-used", "8");
      options.Set("crf", "30");
      options.Set("row-mt", "1");
      options.Set("tile-columns", "2");
      options.Set("tune-content", "screen");
    }
  }
  if (const int r = lib_->avcodec_open2(video_, codec, &options.d); r < 0)
    return Failed(std::string("cannot start the ") + k.video + " encoder", r);
  video_st_ = lib_->avformat_new_stream(fmt_, nullptr);
  if (!video_st_) return Failed("out of memory", 0);
  video_st_->time_base = c.time_base;
  video_st_->sample_aspect_ratio = c.sample_aspect_ratio;
  if (const int r = lib_->avcodec_parameters_from_context(video_st_->codecpar, video_); r < 0)
    return Failed("cannot describe the video", r);
  picture_ = lib_->av_frame_alloc();
  if (!picture_) return Failed("out of memory", 0);
  picture_->format = c.pix_fmt;
  picture_->width = c.width;
  picture_->height = c.height;
  if (const int r = lib_->av_frame_get_buffer(picture_, 0); r < 0)
    return Failed("out of memory", r);
  return {};
}

Status LibavVideoFile::OpenAudio(const Codecs& k, const VideoSettings& s) {
  const AVCodec* codec = lib_->avcodec_find_encoder_by_name(k.audio);
  audio_ = codec ? lib_->avcodec_alloc_context3(codec) : nullptr;
  if (!audio_) return Failed(std::string("no ") + k.audio + " encoder", 0);
  AVCodecContext& c = *audio_;
  c.sample_rate = s.audio_rate_hz;
  lib_->av_channel_layout_default(&c.ch_layout, 1);
  c.time_base = AVRational{1, s.audio_rate_hz};
  c.thread_count = 1;
  c.flags |= AV_CODEC_FLAG_BITEXACT;
  if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  switch (s.container) {
    case VideoContainer::kMp4:
      c.sample_fmt = AV_SAMPLE_FMT_FLTP;
      c.bit_rate = 128000;
      break;
    case VideoContainer::kWebm:
      c.sample_fmt = AV_SAMPLE_FMT_FLT;
      c.bit_rate = 96000;
      break;
    case VideoContainer::kMkv:
      // The samples of --audio-out, losslessly.
      c.sample_fmt = AV_SAMPLE_FMT_S16;
      break;
  }
  if (const int r = lib_->avcodec_open2(audio_, codec, nullptr); r < 0)
    return Failed(std::string("cannot start the ") + k.audio + " encoder", r);
  if (s.container == VideoContainer::kWebm) sample_pts_offset_ = c.initial_padding;
  audio_st_ = lib_->avformat_new_stream(fmt_, nullptr);
  if (!audio_st_) return Failed("out of memory", 0);
  audio_st_->time_base = c.time_base;
  if (const int r = lib_->avcodec_parameters_from_context(audio_st_->codecpar, audio_); r < 0)
    return Failed("cannot describe the sound", r);
  sound_ = lib_->av_frame_alloc();
  if (!sound_) return Failed("out of memory", 0);
  sound_->format = c.sample_fmt;
  sound_->sample_rate = c.sample_rate;
  sound_->nb_samples = c.frame_size > 0 ? c.frame_size : 4096;
  lib_->av_channel_layout_copy(&sound_->ch_layout, &c.ch_layout);
  if (const int r = lib_->av_frame_get_buffer(sound_, 0); r < 0) return Failed("out of memory", r);
  return {};
}

Status LibavVideoFile::Open(const VideoSettings& settings) {
  const Codecs& k = CodecsOf(settings.container);
  if (const int r = lib_->avformat_alloc_output_context2(&fmt_, nullptr, k.muxer, temp_.c_str());
      r < 0 || !fmt_) {
    return Failed(std::string("no ") + k.muxer + " muxer", r);
  }
  // No library versions, no random track ids: the same run, the same bytes.
  fmt_->flags |= AVFMT_FLAG_BITEXACT;
  // Packets are written in time order across the streams, however far the
  // video encoder's look-ahead holds its pictures back.
  fmt_->max_interleave_delta = 0;
  if (Status s = OpenVideo(k, settings); !s) return s;
  if (Status s = OpenAudio(k, settings); !s) return s;
  packet_ = lib_->av_packet_alloc();
  if (!packet_) return Failed("out of memory", 0);
  if (const int r = lib_->avio_open(&fmt_->pb, temp_.c_str(), AVIO_FLAG_WRITE); r < 0)
    return Failed("cannot write " + path_, r);
  Dictionary options(*lib_);
  // The index first, so that a player can start before the file is whole.
  if (settings.container == VideoContainer::kMp4) options.Set("movflags", "+faststart");
  if (const int r = lib_->avformat_write_header(fmt_, &options.d); r < 0)
    return Failed("cannot write " + path_, r);
  return {};
}

Status LibavVideoFile::Send(AVCodecContext* enc, AVStream* st, AVFrame* frame) {
  if (const int r = lib_->avcodec_send_frame(enc, frame); r < 0 && r != AVERROR_EOF)
    return Failed("cannot encode " + path_, r);
  for (;;) {
    const int r = lib_->avcodec_receive_packet(enc, packet_);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return {};
    if (r < 0) return Failed("cannot encode " + path_, r);
    if (enc == video_) {
      const auto it = durations_.find(packet_->pts);
      if (it != durations_.end()) {
        packet_->duration = it->second;
        durations_.erase(it);
      }
    }
    packet_->stream_index = st->index;
    lib_->av_packet_rescale_ts(packet_, enc->time_base, st->time_base);
    if (const int w = lib_->av_interleaved_write_frame(fmt_, packet_); w < 0)
      return Failed("cannot write " + path_, w);
  }
}

Status LibavVideoFile::AddPicture(const uint32_t* pixels, int64_t at, int64_t ticks) {
  if (failed_) return Fail(failure_);
  if (const int r = lib_->av_frame_make_writable(picture_); r < 0)
    return Failed("out of memory", r);
  const int w = video_->width, h = video_->height;
  if (video_->pix_fmt == AV_PIX_FMT_BGR0) {
    for (int y = 0; y < h; ++y) {
      std::memcpy(picture_->data[0] + static_cast<std::ptrdiff_t>(y) * picture_->linesize[0],
                  pixels + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w) * 4);
    }
  } else {
    RgbToYuv420(pixels, w, h, picture_->data[0], picture_->linesize[0], picture_->data[1],
                picture_->linesize[1], picture_->data[2], picture_->linesize[2]);
  }
  picture_->pts = at;
  picture_->pict_type = AV_PICTURE_TYPE_NONE;
  durations_[at] = std::max<int64_t>(ticks, 1);
  return Send(video_, video_st_, picture_);
}

Status LibavVideoFile::EncodeAudioFrame(std::size_t frames) {
  if (const int r = lib_->av_frame_make_writable(sound_); r < 0) return Failed("out of memory", r);
  sound_->nb_samples = static_cast<int>(frames);
  const float* in = samples_.data();
  if (audio_->sample_fmt == AV_SAMPLE_FMT_S16) {
    auto* out = reinterpret_cast<int16_t*>(sound_->data[0]);
    // As libsndfile writes --audio-out's WAV: to 32 bits, rounded, clipped,
    // then the top 16 of them.
    for (std::size_t i = 0; i < frames; ++i) {
      const float scaled = in[i] * 2147483648.0f;
      const int32_t wide = scaled >= 2147483647.0f    ? INT32_MAX
                           : scaled <= -2147483648.0f ? INT32_MIN
                                                      : static_cast<int32_t>(std::lrintf(scaled));
      out[i] = static_cast<int16_t>(wide >> 16);
    }
  } else {
    std::memcpy(sound_->data[0], in, frames * sizeof(float));
  }
  sound_->pts = sample_pts_ + sample_pts_offset_;
  sample_pts_ += static_cast<int64_t>(frames);
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(frames));
  return Send(audio_, audio_st_, sound_);
}

Status LibavVideoFile::AddSound(const float* samples, std::size_t count) {
  if (failed_) return Fail(failure_);
  samples_.insert(samples_.end(), samples, samples + count);
  const auto frame = static_cast<std::size_t>(audio_->frame_size > 0 ? audio_->frame_size : 4096);
  while (samples_.size() >= frame) {
    if (Status s = EncodeAudioFrame(frame); !s) return s;
  }
  return {};
}

Status LibavVideoFile::Finish() {
  if (failed_) return Fail(failure_);
  // The last, shorter frame of sound, then whatever the encoders hold.
  if (!samples_.empty()) {
    if (Status s = EncodeAudioFrame(samples_.size()); !s) return s;
  }
  if (Status s = Send(video_, video_st_, nullptr); !s) return s;
  if (Status s = Send(audio_, audio_st_, nullptr); !s) return s;
  if (const int r = lib_->av_write_trailer(fmt_); r < 0) return Failed("cannot write " + path_, r);
  const int closed = lib_->avio_closep(&fmt_->pb);
  if (closed < 0) return Failed("cannot write " + path_, closed);
  Close();
  if (!os::RenameReplacing(temp_, path_)) return Failed("cannot write " + path_, 0);
  finished_ = true;
  return {};
}

}  // namespace

namespace {

// FFmpeg, if it can make `container`; else one line naming what it can.
Result<std::unique_ptr<Libav>> LibavFor(VideoContainer container) {
  Result<std::unique_ptr<Libav>> loaded = Libav::Load();
  if (!loaded) return loaded;
  const Libav& lib = **loaded;
  // What goes wrong is said in one line of ours; the libraries keep quiet.
  lib.av_log_set_level(AV_LOG_QUIET);
  const Codecs& wanted = CodecsOf(container);
  const std::string missing = MissingFor(lib, wanted);
  if (missing.empty()) return loaded;
  std::string can;
  for (const Codecs& k : kCodecs) {
    if (!MissingFor(lib, k).empty()) continue;
    can += std::string(can.empty() ? "" : ", ") + k.extension + " (" + k.names + ")";
  }
  return Fail(std::string("this FFmpeg cannot make ") + wanted.extension + " (" + missing +
              "); it can make " + (can.empty() ? "none" : can));
}

}  // namespace

Status VideoFile::CanEncode(VideoContainer container) {
  if (Result<std::unique_ptr<Libav>> lib = LibavFor(container); !lib) return lib.error();
  return {};
}

Result<std::unique_ptr<VideoFile>> VideoFile::Create(const std::string& path,
                                                     const VideoSettings& settings) {
  Result<std::unique_ptr<Libav>> lib = LibavFor(settings.container);
  if (!lib) return lib.error();
  // Written under a fresh name beside the file and renamed once whole: a full
  // disk or a stopped run never leaves half a video under the name.
  Result<os::FileBeside> temp = os::CreateFileBeside(path);
  if (!temp) return Fail("cannot write " + path + ": " + temp.reason());
  ::close(temp->fd);  // libavformat opens it by its name (MP4 reads it back to move its index)
  auto file = std::make_unique<LibavVideoFile>(std::move(*lib), path, temp->path);
  if (Status s = file->Open(settings); !s) return s.error();
  return std::unique_ptr<VideoFile>(std::move(file));
}

}  // namespace talpa
