// A video player: decodes an MP4 file on a worker thread into a texture, looping by default.
//
//   player->source = VideoSource::Url; player->url = path;
//   player->prepareCompleted += [&] { image->sprite = player->sprite(); player->Play(); };
//   player->errorReceived += [&](const std::string& why) { ... };
//   player->Prepare();
//
// Notifications come on the main thread, in the player's Update. Frames are shown by game time;
// the worker decodes a few frames ahead into buffers made once per clip, so steady playback
// allocates nothing. Only MP4 files on disk are opened, with a small set of video codecs, and no
// picture larger than kMaxSide on either side.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"

namespace platform {

class Texture;
class Sprite;

enum class VideoSource { Clip, Url };

class VideoPlayer : public Component {
 public:
  static constexpr int kMaxSide = 1920;

  VideoSource source = VideoSource::Clip;
  // The built-in clip: a path under the assets folder (or absolute).
  std::string clip;
  // A file path, used when source is Url.
  std::string url;
  bool isLooping = true;

  // Opening and the first frame are done; the texture has the clip's size and first picture.
  Event<> prepareCompleted;
  // The file could not be opened or decoded; the message says why. Playback stops.
  Event<const std::string&> errorReceived;

  // Starts opening the current source (a clip under way is dropped).
  void Prepare();
  // Plays once prepared (Play before that starts as soon as it is).
  void Play();
  void Stop();
  bool isPrepared() const;
  bool isPlaying() const { return playing_; }
  // The picture; replaced by a new one when a clip of another size is prepared.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  std::shared_ptr<Sprite> sprite();
  int width() const;
  int height() const;
  // Frames shown since Play, loops included.
  long long framesShown() const { return framesShown_; }
  // Times the clip started again from its beginning.
  int loops() const;
  // The path that Prepare opens for the current source.
  std::string SourcePath() const;

  VideoPlayer();
  ~VideoPlayer() override;
  void Update() override;
  void OnDestroy() override;

  struct Decoder;

 private:
  void Drop();
  std::shared_ptr<Decoder> decoder_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
  bool playing_ = false, wantPlay_ = false, preparedSent_ = false, errorSent_ = false;
  double clock_ = 0.0;
  long long framesShown_ = 0;
};

}  // namespace platform
