// Skeleton data: bones, slots, skins with their attachments, and animations, as read from a
// skeleton JSON file (docs/skeleton-format.md). One SkeletonData is shared by every skeleton that
// shows it and does not change once loaded; the pose lives in Skeleton.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {

class Texture;

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // always lower than index: bones are stored parents first
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color color = Color::white();
  int attachment = -1;  // the setup attachment's name id, -1 for none
};

// One image of the skeleton, shared by the attachments that show it (or a region of it).
struct SkeletonImage {
  std::string path;      // as written in the file, relative to the skeleton's folder
  std::string fullPath;  // resolved against the skeleton's folder
  // Made on the main thread once the data is loaded (see skeleton_textures.h); the only part of
  // the data that is filled in after parsing.
  mutable std::shared_ptr<Texture> texture;
  // The widest whole-image attachment showing it, in world units (0 when only regions show it):
  // an SVG is rasterised to that width times the parts' pixels per unit.
  float worldWidth = 0;
  // An SVG's text, kept when the texture was made from pixels decoded elsewhere (the loader's
  // workers), so that a sharper raster can be made when the part shows larger.
  std::string svgSource;
  mutable int wantedWidth = 0;  // a sharper raster asked for while drawing; made in the next step
  // Where the image sits in the data's atlas (0..1, v down), while it draws from there.
  mutable bool inAtlas = false;
  mutable float atlasU = 0, atlasV = 0, atlasW = 1, atlasH = 1;
};

// A picture carried by a bone: an image (or a region of one) of size width x height world units,
// whose pivot (fractions of the picture, 0,0 at its bottom-left) sits at (x, y) in bone space,
// turned by rotation degrees.
struct AttachmentData {
  std::string name;  // the name the attachment was given in its skin
  int image = -1;    // index into SkeletonData::images, -1: draws nothing
  float width = 1, height = 1;
  Vector2 pivot{0.5f, 0.5f};
  float x = 0, y = 0, rotation = 0;
  bool hasRegion = false;                                    // a pixel rectangle of the image instead of all of it
  float regionX = 0, regionY = 0, regionW = 0, regionH = 0;  // pixels, from the image's top-left
  Color color = Color::white();
  // The picture's corners in bone space (lower left, lower right, upper right, upper left).
  Vector2 corners[4];
  void ComputeCorners();
};

struct SkinData {
  std::string name;
  // (slot, attachment name id) -> index into SkeletonData::attachments
  std::unordered_map<uint64_t, int> entries;
  static uint64_t Key(int slot, int nameId) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(slot)) << 32) | static_cast<uint32_t>(nameId);
  }
  int Find(int slot, int nameId) const {
    auto it = entries.find(Key(slot, nameId));
    return it == entries.end() ? -1 : it->second;
  }
};

// How a key eases into the next one.
struct Curve {
  enum class Kind : uint8_t { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // Bezier control points, as CSS cubic-bezier()
  // Maps the fraction of time between two keys to the fraction of the value change.
  float Evaluate(float t) const;
  // The exact Bezier value, solved each time (Evaluate reads a table made from it).
  float Solve(float t) const;
  // Named eases ("easeInQuad", "easeOutBack", ...) as Bezier curves; false for an unknown name.
  static bool FromName(std::string_view name, Curve& out);
  static Curve Bezier(float x1, float y1, float x2, float y2);

  // A Bezier curve's values at kSamples + 1 even steps of t.
  static constexpr int kSamples = 24;
  float samples[kSamples + 1] = {};
};

enum class TimelineKind : uint8_t { Rotate, Translate, Scale, Attachment, Color };

// Keys of one property of one bone or slot. Values per key: Rotate 1 (degrees added to the setup
// rotation), Translate 2 (added to the setup position), Scale 2 (multiplying the setup scale),
// Attachment 1 (a name id, -1 for none; never interpolated), Color 4 (r, g, b, a).
struct Timeline {
  TimelineKind kind = TimelineKind::Rotate;
  int target = 0;  // bone index, or slot index for Attachment and Color
  std::vector<float> times;
  std::vector<float> values;  // ValueCount() per key
  std::vector<Curve> curves;  // one per key: the easing towards the next key
  int ValueCount() const {
    switch (kind) {
      case TimelineKind::Rotate:
      case TimelineKind::Attachment: return 1;
      case TimelineKind::Translate:
      case TimelineKind::Scale: return 2;
      case TimelineKind::Color: return 4;
    }
    return 1;
  }
  // The key at or before time (-1 before the first key).
  int KeyBefore(float time) const;
  // Interpolated values at time into out (ValueCount() floats); false before the first key.
  bool Sample(float time, float* out) const;
};

struct EventKey {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
 public:
  std::string name;        // the file's stem, or given by the caller
  std::string sourcePath;  // the file it came from, if any
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;               // in draw order, back to front
  std::vector<std::string> attachmentNames;  // name ids used by slots, skins and timelines
  std::vector<AttachmentData> attachments;
  std::vector<SkeletonImage> images;
  // Every image packed into one texture, so that a skeleton draws in one batch (see
  // PackSkeletonAtlas). Images shown larger than their raster leave it for a sharper texture.
  mutable std::shared_ptr<Texture> atlas;
  std::vector<SkinData> skins;  // the default skin "original" first (empty if the file has none)
  std::vector<Animation> animations;

  // What Parse found wrong, when the caller collects it instead of logging (worker threads).
  using Messages = std::vector<std::pair<LogLevel, std::string>>;
  // Parses a skeleton file's text. Bad elements are logged (one error line each) and skipped;
  // text that is not a skeleton at all gives null. baseDir resolves the image paths. With
  // messages given, the lines go there instead of the log.
  static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::string_view sourceName,
                                             std::string_view baseDir = {}, Messages* messages = nullptr);
  // Reads and parses a file (blocking: call it on a worker thread or in tools).
  static std::shared_ptr<SkeletonData> LoadFile(const std::string& path);

  int FindBone(std::string_view boneName) const;
  // Where a bone stands in the setup pose, in skeleton space (zero for an unknown bone).
  Vector2 SetupPosition(std::string_view boneName) const;
  int FindSlot(std::string_view slotName) const;
  const SkinData* FindSkin(std::string_view skinName) const;
  const SkinData* DefaultSkin() const { return skins.empty() ? nullptr : &skins.front(); }
  const Animation* FindAnimation(std::string_view animationName) const;
  bool HasAnimation(std::string_view animationName) const { return FindAnimation(animationName); }
  int FindAttachmentName(std::string_view attachmentName) const;
  // The attachment a slot shows for a name id: the skin's, else the default skin's, else none.
  const AttachmentData* ResolveAttachment(const SkinData* skin, int slot, int nameId) const;
};

}  // namespace platform
