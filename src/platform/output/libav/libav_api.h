#pragma once
// FFmpeg's functions, loaded from its shared libraries when a video is made,
// never before: linked into the player, its hundred-odd libraries (codecs,
// their own dependencies) would be mapped into every run at start, which
// costs the start-up time and the address space that no other run uses.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <memory>
#include <string>

#include "base/result.h"

namespace talpa {

// Every function of FFmpeg the video file calls.
#define TALPA_LIBAV_FUNCTIONS(F)     \
  F(av_log_set_level)                \
  F(av_strerror)                     \
  F(av_dict_set)                     \
  F(av_dict_free)                    \
  F(av_frame_alloc)                  \
  F(av_frame_free)                   \
  F(av_frame_get_buffer)             \
  F(av_frame_make_writable)          \
  F(av_channel_layout_default)       \
  F(av_channel_layout_copy)          \
  F(avcodec_find_encoder_by_name)    \
  F(avcodec_alloc_context3)          \
  F(avcodec_free_context)            \
  F(avcodec_open2)                   \
  F(avcodec_parameters_from_context) \
  F(avcodec_send_frame)              \
  F(avcodec_receive_packet)          \
  F(av_packet_alloc)                 \
  F(av_packet_free)                  \
  F(av_packet_rescale_ts)            \
  F(av_guess_format)                 \
  F(avformat_alloc_output_context2)  \
  F(avformat_new_stream)             \
  F(avformat_write_header)           \
  F(av_interleaved_write_frame)      \
  F(av_write_trailer)                \
  F(avformat_free_context)           \
  F(avio_open)                       \
  F(avio_closep)

class Libav {
 public:
  // The libraries of the FFmpeg the player was built with (their major
  // versions), or one line saying which cannot be had.
  static Result<std::unique_ptr<Libav>> Load();
  ~Libav();
  Libav(const Libav&) = delete;
  Libav& operator=(const Libav&) = delete;

// A member named as the function: no parentheses can go round it.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define TALPA_LIBAV_POINTER(name) decltype(&::name) name = nullptr;
  TALPA_LIBAV_FUNCTIONS(TALPA_LIBAV_POINTER)
#undef TALPA_LIBAV_POINTER

 private:
  Libav() = default;
  void* util_ = nullptr;
  void* codec_ = nullptr;
  void* format_ = nullptr;
};

}  // namespace talpa
