/*
 * Encodes pictures drawn by a callback into an MPEG-4 video in an mp4 file. WriteVideo sets up
 * muxer, encoder and converter, then for each frame calls draw, converts RGBA to YUV and passes
 * the result to drain, which writes the finished packets. Failures after the muxer is made leave
 * the do block by break, with why naming the step, and share one cleanup.
 */
#include "platform/video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace platform {

bool WriteVideo(const std::string& path, const VideoWriterOptions& o, const std::function<void(int, uint8_t*)>& draw,
                std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // Sides must be even because YUV 4:2:0 stores colour at half the width and height.
  if (o.width <= 0 || o.height <= 0 || (o.width % 2) || (o.height % 2) || o.fps <= 0 || o.frames <= 0)
    return fail("bad picture size, rate or length");
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0 || !fmt) return fail("no mp4 muxer");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVCodecContext* enc = codec ? avcodec_alloc_context3(codec) : nullptr;
  AVStream* st = enc ? avformat_new_stream(fmt, nullptr) : nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  SwsContext* sws = nullptr;
  bool ok = false;
  const char* why = "no MPEG-4 encoder";
  // One buffer serves all frames: it starts zeroed and is not cleared between draws, so draw finds
  // its previous picture in it.
  std::vector<uint8_t> rgba(static_cast<size_t>(o.width) * static_cast<size_t>(o.height) * 4);
  // Sends one frame, or null to flush, then writes packets until the encoder wants more input or
  // reports its end.
  auto drain = [&](AVFrame* f) -> bool {
    if (avcodec_send_frame(enc, f) < 0) return false;
    for (;;) {
      int rc = avcodec_receive_packet(enc, pkt);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return false;
      // The encoder counts in frames, the stream in its own ticks: at 25 fps with a 1/12800 stream
      // base, 3 becomes 1536.
      av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
      pkt->stream_index = st->index;
      if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
    }
  };
  do {
    if (!st || !frame || !pkt) break;
    enc->width = o.width;
    enc->height = o.height;
    enc->time_base = AVRational{1, o.fps};
    enc->framerate = AVRational{o.fps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->bit_rate = o.bitRate;
    enc->gop_size = o.fps;
    // Must be set before the encoder opens, which is when it places its headers.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    why = "cannot open the encoder";
    if (avcodec_open2(enc, codec, nullptr) < 0) break;
    st->time_base = enc->time_base;
    // Copied after opening, so that the encoder's header data is included.
    if (avcodec_parameters_from_context(st->codecpar, enc) < 0) break;
    why = "cannot create the file";
    if (!(fmt->oformat->flags & AVFMT_NOFILE) && avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) break;
    why = "cannot write the header";
    if (avformat_write_header(fmt, nullptr) < 0) break;
    frame->format = enc->pix_fmt;
    frame->width = o.width;
    frame->height = o.height;
    if (av_frame_get_buffer(frame, 0) < 0) break;
    sws = sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.width, o.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                         nullptr, nullptr, nullptr);
    if (!sws) break;
    why = "cannot encode a picture";
    bool good = true;
    for (int i = 0; i < o.frames && good; ++i) {
      draw(i, rgba.data());
      // The encoder may still hold the last picture's buffer; this gives the frame its own copy
      // before it is overwritten.
      if (av_frame_make_writable(frame) < 0) {
        good = false;
        break;
      }
      const uint8_t* src[1] = {rgba.data()};
      int lines[1] = {o.width * 4};
      sws_scale(sws, src, lines, 0, o.height, frame->data, frame->linesize);
      frame->pts = i;
      good = drain(frame);
    }
    // The flush must come before the trailer, or packets still held by the encoder would be
    // missing.
    if (!good || !drain(nullptr)) break;
    why = "cannot finish the file";
    if (av_write_trailer(fmt) < 0) break;
    ok = true;
  } while (false);
  // An early break leaves some of these null, which the free functions accept.
  sws_freeContext(sws);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&enc);
  if (fmt && !(fmt->oformat->flags & AVFMT_NOFILE) && fmt->pb) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok ? true : fail(why);
}

}  // namespace platform
