/*
 * Decodes a video on a worker thread and shows its pictures by game time. Prepare starts
 * Decoder::Run, which fills a small ring of RGBA buffers and sleeps while it is full. Update, on
 * the main thread, copies the first picture into the texture, later the frames that have come due,
 * and raises the events. The ring and the status fields are shared under the decoder's mutex. Drop
 * stops and joins the worker, and must run before a Decoder is released.
 */
#include "platform/video/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace platform {

// The worker: opens the file, decodes frames into a ring of kSlots RGBA buffers and waits while
// they are all full. Everything here but the ring and the flags belongs to the worker alone.
struct VideoPlayer::Decoder {
  static constexpr int kSlots = 3;
  struct Slot {
    std::vector<uint8_t> rgba;
    // Seconds on a timeline that keeps growing across loops, so it can be compared directly with
    // the player's clock_.
    double pts = 0.0;
  };

  std::string path;
  bool looping = true;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable cv;
  // Under mutex:
  std::array<Slot, kSlots> slots;
  int head = 0, count = 0;  // filled slots, oldest at head
  bool prepared = false, failed = false, ended = false;
  std::string error;
  int width = 0, height = 0, loops = 0;
  std::thread thread;

  // Takes the mutex itself, so the caller must not hold it.
  void Fail(std::string why) {
    std::lock_guard lock(mutex);
    failed = true;
    error = std::move(why);
  }

  // FFmpeg polls this during blocking input; a nonzero result aborts the call, so joining the
  // worker need not wait for a slow open or read.
  static int Interrupt(void* self) { return static_cast<Decoder*>(self)->stop.load() ? 1 : 0; }

  void Run() {
    AVFormatContext* fmt = avformat_alloc_context();
    AVCodecContext* dec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVDictionary* opts = nullptr;
    // Serves every exit from Run: the FFmpeg free functions accept null, so it works however far
    // the setup got.
    auto done = [&] {
      av_dict_free(&opts);
      av_frame_free(&frame);
      av_packet_free(&pkt);
      sws_freeContext(sws);
      avcodec_free_context(&dec);
      avformat_close_input(&fmt);
    };
    if (!fmt || !pkt || !frame) {
      Fail("out of memory");
      return done();
    }
    // The context is allocated by hand so that the callback is already in place while the file is
    // being opened.
    fmt->interrupt_callback = {&Decoder::Interrupt, this};
    av_dict_set(&opts, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    av_dict_set(&opts, "codec_whitelist", "h264,hevc,mpeg4,vp9,av1,aac,mp3", 0);
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    // The "file:" prefix keeps a colon in the path from being read as a protocol name.
    int rc = avformat_open_input(&fmt, ("file:" + path).c_str(), mp4, &opts);
    if (rc < 0) {
      fmt = nullptr;  // freed by the failed open
      char buf[128];
      av_strerror(rc, buf, sizeof buf);
      Fail("cannot open '" + path + "': " + buf);
      return done();
    }
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
      Fail("'" + path + "' holds no readable streams");
      return done();
    }
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
      Fail("'" + path + "' holds no video this player can decode");
      return done();
    }
    AVStream* st = fmt->streams[stream];
    int w = st->codecpar->width, h = st->codecpar->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      Fail("'" + path + "' has an unsupported picture size " + std::to_string(w) + "x" + std::to_string(h));
      return done();
    }
    dec = avcodec_alloc_context3(codec);
    if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0) {
      Fail("cannot set up the decoder for '" + path + "'");
      return done();
    }
    // Keeps decoding on this one worker thread.
    dec->thread_count = 1;
    if (avcodec_open2(dec, codec, nullptr) < 0) {
      Fail("cannot open the decoder for '" + path + "'");
      return done();
    }
    {
      std::lock_guard lock(mutex);
      width = w;
      height = h;
      // The ring's picture memory is allocated once here. A 1920x1080 clip takes 8,294,400 bytes
      // per slot, about 25 MB for three.
      for (Slot& s : slots) s.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    }
    // Converts stream ticks to seconds: with a time base of 1/12800, tick 512 is 0.04 s.
    double tb = av_q2d(st->time_base);
    double frameStep = st->avg_frame_rate.num > 0 ? 1.0 / av_q2d(st->avg_frame_rate) : 1.0 / 25.0;
    double offset = 0.0, lastPts = -1.0, firstPts = -1.0;
    long long framesThisPass = 0;
    bool draining = false;

    // Converts the current frame into the next free slot, waiting for one if needed. False means a
    // stop request or a failure already recorded, so the caller only cleans up.
    auto emit = [&]() -> bool {
      // The slots and the converter are set up for w x h, so a frame of another size cannot go
      // through them.
      if (frame->width != w || frame->height != h) {
        Fail("'" + path + "' changes its picture size");
        return false;
      }
      sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!sws) {
        Fail("cannot convert the pictures of '" + path + "'");
        return false;
      }
      double pts = frame->best_effort_timestamp != AV_NOPTS_VALUE
                       ? static_cast<double>(frame->best_effort_timestamp) * tb
                       : lastPts + frameStep;
      if (firstPts < 0) firstPts = pts;
      lastPts = pts;
      ++framesThisPass;
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return stop.load() || count < kSlots; });
      if (stop.load()) return false;
      // With head 2 and count 2 the next free slot is 4 % 3 = 1. The reader moves head up and
      // count down by the same amount, so this slot stays the right one while the lock is
      // released.
      Slot& s = slots[static_cast<size_t>((head + count) % kSlots)];
      lock.unlock();  // the slot is not visible to the reader until count grows
      uint8_t* dst[4] = {s.rgba.data(), nullptr, nullptr, nullptr};
      int lines[4] = {w * 4, 0, 0, 0};
      sws_scale(sws, frame->data, frame->linesize, 0, h, dst, lines);
      // Each pass is shifted to start at offset: with a first timestamp of 0.08, a frame at 0.12
      // lands 0.04 after it.
      s.pts = offset + pts - std::max(0.0, firstPts);
      lock.lock();
      ++count;
      prepared = true;
      return true;
    };

    while (!stop.load()) {
      if (!draining) {
        rc = av_read_frame(fmt, pkt);
        if (rc < 0) {
          // The null packet tells the decoder that no more input comes, so it hands out the frames
          // it still holds.
          draining = true;
          avcodec_send_packet(dec, nullptr);
        } else {
          if (pkt->stream_index == stream) rc = avcodec_send_packet(dec, pkt);
          av_packet_unref(pkt);
          if (rc < 0 && rc != AVERROR(EAGAIN)) {
            Fail("'" + path + "' is damaged");
            return done();
          }
        }
      }
      // Takes every frame that is ready. EAGAIN means another packet is needed; EOF means draining
      // is complete.
      for (;;) {
        rc = avcodec_receive_frame(dec, frame);
        if (rc < 0) break;
        bool ok = emit();
        av_frame_unref(frame);
        if (!ok) return done();
      }
      if (rc == AVERROR_EOF) {
        // Without this check a looping file with no pictures would rewind forever.
        if (framesThisPass == 0) {
          Fail("'" + path + "' holds no pictures");
          return done();
        }
        if (!looping) {
          std::lock_guard lock(mutex);
          ended = true;
          break;
        }
        // The next pass begins one frame after the last picture: from 0 to 2.96 with a step of
        // 0.04 adds 3.0.
        offset += lastPts - std::max(0.0, firstPts) + frameStep;
        framesThisPass = 0;
        lastPts = firstPts = -1.0;
        draining = false;
        if (av_seek_frame(fmt, stream, st->start_time != AV_NOPTS_VALUE ? st->start_time : 0, AVSEEK_FLAG_BACKWARD) <
            0) {
          Fail("cannot loop '" + path + "'");
          return done();
        }
        // A drained decoder refuses new packets until it is flushed.
        avcodec_flush_buffers(dec);
        std::lock_guard lock(mutex);
        // Counted when decoding rewinds, so it can run ahead of the screen by the frames still in
        // the ring.
        ++loops;
      } else if (rc != AVERROR(EAGAIN) && rc < 0) {
        Fail("'" + path + "' is damaged");
        return done();
      }
    }
    done();
  }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { Drop(); }

void VideoPlayer::Drop() {
  if (!decoder_) return;
  decoder_->stop.store(true);
  decoder_->cv.notify_all();
  // The worker holds a bare pointer to the Decoder, so it must have finished before the reset.
  if (decoder_->thread.joinable()) decoder_->thread.join();
  decoder_.reset();
}

// An absolute clip path is used as it stands; other clips are resolved through Assets.
std::string VideoPlayer::SourcePath() const {
  if (source == VideoSource::Url) return url;
  if (!clip.empty() && clip[0] == '/') return clip;
  return Assets::FullPath(clip);
}

void VideoPlayer::Prepare() {
  // The decoders' own messages stay quiet: a failure comes out once, through errorReceived.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  // Ends the previous worker first, so a player has at most one. wantPlay_ is left alone: a Play
  // made earlier still starts the new clip.
  Drop();
  playing_ = false;
  preparedSent_ = errorSent_ = false;
  clock_ = 0.0;
  framesShown_ = 0;
  auto d = std::make_shared<Decoder>();
  d->path = SourcePath();
  d->looping = isLooping;
  if (d->path.empty()) {
    // No thread is started; the next Update reports this like any other failure.
    d->failed = true;
    d->error = "no video file given";
  } else {
    Decoder* raw = d.get();
    // The path and looping flag are already copied, so later changes to the player's fields wait
    // for the next Prepare.
    d->thread = std::thread([raw] { raw->Run(); });
  }
  decoder_ = std::move(d);
}

void VideoPlayer::Play() {
  wantPlay_ = true;
  if (preparedSent_) playing_ = true;
}

// The worker is gone afterwards, so playing again needs a new Prepare; the texture keeps its last
// picture.
void VideoPlayer::Stop() {
  wantPlay_ = playing_ = false;
  Drop();
  preparedSent_ = false;
}

bool VideoPlayer::isPrepared() const { return preparedSent_; }

int VideoPlayer::width() const { return texture_ ? texture_->width() : 0; }
int VideoPlayer::height() const { return texture_ ? texture_->height() : 0; }
int VideoPlayer::loops() const {
  if (!decoder_) return 0;
  std::lock_guard lock(decoder_->mutex);
  return decoder_->loops;
}

std::shared_ptr<Sprite> VideoPlayer::sprite() {
  if (!texture_) return nullptr;
  // Made again only when the texture object has been replaced.
  if (!sprite_ || sprite_->texture() != texture_.get()) sprite_ = Sprite::Create(texture_);
  return sprite_;
}

// Takes one of three branches per call: report a failure, publish the first picture, or advance
// playback. The events are raised after the lock is released, because a handler may call Prepare
// or Stop, which join a worker that may need the mutex.
void VideoPlayer::Update() {
  if (!decoder_) return;
  Decoder& d = *decoder_;
  bool fire = false;
  std::string error;
  {
    std::unique_lock lock(d.mutex);
    if (d.failed && !errorSent_) {
      errorSent_ = true;
      error = d.error;
    } else if (d.prepared && !preparedSent_ && d.count > 0) {
      // A clip of the same size reuses the texture, so sprites made from it remain valid.
      if (!texture_ || texture_->width() != d.width || texture_->height() != d.height) {
        texture_ = Texture::Create(d.width, d.height);
        texture_->filterMode = FilterMode::Bilinear;
      }
      const auto& first = d.slots[static_cast<size_t>(d.head)].rgba;
      std::memcpy(texture_->data(), first.data(), first.size());
      texture_->MarkAllChanged();
      preparedSent_ = true;
      fire = true;
    } else if (playing_ && preparedSent_) {
      clock_ += Time::deltaTime();
      // Show the newest decoded frame that is due; frames passed over go back to the worker. The
      // copy is made before the slots are handed back, so the worker never writes one being read.
      int due = 0;
      // With frames at 0, 0.04 and 0.08 and the clock at 0.05, due becomes 2 and the 0.04 frame is
      // shown. The small margin keeps rounding from delaying a frame that is due right now.
      while (due < d.count && d.slots[static_cast<size_t>((d.head + due) % Decoder::kSlots)].pts <= clock_ + 1e-6)
        ++due;
      if (due > 0) {
        const auto& px = d.slots[static_cast<size_t>((d.head + due - 1) % Decoder::kSlots)].rgba;
        if (texture_ &&
            px.size() == static_cast<size_t>(texture_->width()) * static_cast<size_t>(texture_->height()) * 4) {
          std::memcpy(texture_->data(), px.data(), px.size());
          texture_->MarkAllChanged();
        }
        // Frames passed over count as well.
        framesShown_ += due;
        d.head = (d.head + due) % Decoder::kSlots;
        d.count -= due;
        lock.unlock();
        d.cv.notify_all();
      }
    }
  }
  if (!error.empty()) {
    playing_ = false;
    errorReceived.Invoke(error);
    return;
  }
  if (fire) {
    // The first frame stays in the ring so that playback starts with it.
    if (wantPlay_) playing_ = true;
    prepareCompleted.Invoke();
  }
}

void VideoPlayer::OnDestroy() { Drop(); }

}  // namespace platform
