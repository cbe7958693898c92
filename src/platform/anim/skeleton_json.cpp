// Reading skeleton files. Every bad element gets one error line naming the file and the element,
// and is left out; the rest of the skeleton still loads.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "platform/anim/skeleton_data.h"
#include "platform/assets/json_asset.h"
#include "platform/core/log.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Thrown inside the parser for one bad element; caught where the element is skipped.
struct BadElement {
  // Only the reason; the catching code adds which element it was.
  std::string what;
};

// Fills a SkeletonData from parsed JSON. The static helpers read single fields and throw
// BadElement on a bad value, while the Read methods catch it around one element, report it and go
// on with the next. Elements refer to each other by index, and names are resolved to indices while
// reading, so an element can only refer to what has been stored before it.
class Reader {
 public:
  // The data and the message list are borrowed and must outlive the reader, while the source name
  // is copied. A null message list sends the lines to the log.
  Reader(SkeletonData& data, std::string_view source, SkeletonData::Messages* messages)
      : data_(data), source_(source), messages_(messages) {}

  void Report(LogLevel level, std::string line) {
    if (messages_) messages_->emplace_back(level, std::move(line));
    else Log::Write(level, line);
  }
  void Error(const std::string& where, const std::string& what) {
    Report(LogLevel::Error, StrCat("skeleton ", source_, ": ", where, ": ", what, "; skipped"));
  }

  // An absent or null field gives the fallback, but a value of the wrong type throws, so the
  // element is dropped instead of loading with a default.
  static float Number(const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw BadElement{StrCat("'", key, "' is not a number")};
    // Read as a double so that the range is checked before the value is narrowed to float.
    double v = it->get<double>();
    if (!std::isfinite(v)) throw BadElement{StrCat("'", key, "' is not a finite number")};
    if (std::fabs(v) > JsonAsset::kLargestNumber) throw BadElement{StrCat("'", key, "' is out of range")};
    return static_cast<float>(v);
  }

  // An optional field that is absent or null reads as an empty string, so callers treat empty and
  // absent alike. A required field must be present but may still be empty.
  static std::string String(const Json& obj, const char* key, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      if (required) throw BadElement{StrCat("'", key, "' is missing")};
      return {};
    }
    if (!it->is_string()) throw BadElement{StrCat("'", key, "' is not a string")};
    return it->get<std::string>();
  }

  // Takes six or eight hex digits of either case, with or without a leading '#'. "#FF8000" becomes
  // the bits 0xFF8000, then 0xFF8000FF with full alpha added, which is red 255, green 128, blue 0
  // and alpha 255.
  static Color ParseColor(const Json& v) {
    if (!v.is_string()) throw BadElement{"a colour is not a string"};
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) throw BadElement{"colour '" + s + "' is not RRGGBB or RRGGBBAA"};
    uint32_t bits = 0;
    for (char ch : s) {
      int d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else throw BadElement{"colour '" + s + "' is not hexadecimal"};
      // Each digit adds four bits, so eight digits exactly fill the 32 bits.
      bits = (bits << 4) | static_cast<uint32_t>(d);
    }
    if (s.size() == 6) bits = (bits << 8) | 0xFF;
    // Each cast keeps the lowest eight bits of the shifted value, which picks out one channel.
    return Color::FromBytes(static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits));
  }

  static Color ColorField(const Json& obj, const char* key, Color fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    return ParseColor(*it);
  }

  // A key without a curve eases linearly, which is what a default Curve does.
  static Curve ParseCurve(const Json& key) {
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return Curve{};
    Curve c;
    if (it->is_string()) {
      if (!Curve::FromName(it->get<std::string>(), c)) {
        throw BadElement{"unknown curve '" + it->get<std::string>() + "'"};
      }
      return c;
    }
    if (it->is_array() && it->size() == 4) {
      float v[4];
      for (int i = 0; i < 4; ++i) {
        const Json& e = (*it)[static_cast<size_t>(i)];
        if (!e.is_number()) throw BadElement{"a curve's control point is not a number"};
        v[i] = e.get<float>();
        if (!std::isfinite(v[i])) throw BadElement{"a curve's control point is not finite"};
      }
      // With both x values in 0..1, x never falls along the curve, and Curve::Solve relies on
      // that. The y values are left free so that a curve can overshoot.
      if (v[0] < 0 || v[0] > 1 || v[2] < 0 || v[2] > 1) {
        throw BadElement{"a curve's x control values must lie in 0..1"};
      }
      return Curve::Bezier(v[0], v[1], v[2], v[3]);
    }
    throw BadElement{"'curve' is neither a name nor four numbers"};
  }

  // An id is the name's position in attachmentNames. Names are only appended here, so an id
  // already stored in a slot, skin or timeline stays valid.
  int InternName(const std::string& n) {
    int id = data_.FindAttachmentName(n);
    if (id >= 0) return id;
    data_.attachmentNames.push_back(n);
    return static_cast<int>(data_.attachmentNames.size()) - 1;
  }

  void ReadBones(const Json& root) {
    auto it = root.find("bones");
    if (it == root.end()) return;
    if (!it->is_array()) {
      Error("bones", "not a list");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& b = (*it)[i];
      // Until the name has been read, errors can point to the element only by its position in the
      // list.
      std::string where = StrCat("bone #", i);
      try {
        if (!b.is_object()) throw BadElement{"not an object"};
        BoneData bone;
        bone.name = String(b, "name", true);
        where = "bone '" + bone.name + "'";
        // FindBone returns the first match, so a second bone of the same name could never be
        // reached by name.
        if (data_.FindBone(bone.name) >= 0) throw BadElement{"a second bone of that name"};
        std::string parent = String(b, "parent", false);
        if (!parent.empty()) {
          // The search sees only bones already stored, so a parent's index is lower than its
          // child's and a bone cannot be its own ancestor. Children of a skipped bone fail here
          // and are skipped too.
          bone.parent = data_.FindBone(parent);
          if (bone.parent < 0) throw BadElement{"parent '" + parent + "' is not an earlier bone"};
        }
        bone.x = Number(b, "x", 0);
        bone.y = Number(b, "y", 0);
        bone.rotation = Number(b, "rotation", 0);
        bone.scaleX = Number(b, "scaleX", 1);
        bone.scaleY = Number(b, "scaleY", 1);
        bone.length = Number(b, "length", 0);
        // Counts the stored bones and not the list position, so skipped elements leave no gaps: if
        // bone #1 is bad, bone #2 gets index 1.
        bone.index = static_cast<int>(data_.bones.size());
        data_.bones.push_back(std::move(bone));
      } catch (const BadElement& e) {
        Error(where, e.what);
      }
    }
  }

  void ReadSlots(const Json& root) {
    auto it = root.find("slots");
    if (it == root.end()) return;
    if (!it->is_array()) {
      Error("slots", "not a list");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& s = (*it)[i];
      std::string where = StrCat("slot #", i);
      try {
        if (!s.is_object()) throw BadElement{"not an object"};
        SlotData slot;
        slot.name = String(s, "name", true);
        where = "slot '" + slot.name + "'";
        if (data_.FindSlot(slot.name) >= 0) throw BadElement{"a second slot of that name"};
        std::string bone = String(s, "bone", true);
        slot.bone = data_.FindBone(bone);
        // A slot needs a bone that was stored, so slots on a skipped bone are dropped as well.
        if (slot.bone < 0) throw BadElement{"unknown bone '" + bone + "'"};
        slot.color = ColorField(s, "color", Color::white());
        std::string att = String(s, "attachment", false);
        // Skins are read later, so the name gets its id without a check that any skin has it. If
        // none does, ResolveAttachment gives null for the slot.
        if (!att.empty()) slot.attachment = InternName(att);
        slot.index = static_cast<int>(data_.slots.size());
        data_.slots.push_back(std::move(slot));
      } catch (const BadElement& e) {
        Error(where, e.what);
      }
    }
  }

  // Returns the index of the image with this path, adding it on first use, so attachments with the
  // same path share one entry. Paths are compared as written, so two spellings of one file make
  // two entries.
  int Image(const std::string& path) {
    for (size_t i = 0; i < data_.images.size(); ++i) {
      if (data_.images[i].path == path) return static_cast<int>(i);
    }
    SkeletonImage img;
    img.path = path;
    // An absolute path, or any path when there is no base folder, is used unchanged. Otherwise
    // "body.png" under "skeletons/a" becomes "skeletons/a/body.png".
    img.fullPath = baseDir_.empty() || (!path.empty() && path[0] == '/') ? path : baseDir_ + "/" + path;
    data_.images.push_back(std::move(img));
    return static_cast<int>(data_.images.size()) - 1;
  }

  // Builds the attachment without storing it. The checks that can throw come before the call to
  // Image, so a rejected attachment does not leave an unused image behind.
  AttachmentData ReadAttachment(const Json& a, const std::string& attName) {
    if (!a.is_object()) throw BadElement{"not an object"};
    AttachmentData att;
    att.name = attName;
    std::string image = String(a, "image", false);
    att.width = Number(a, "width", 1);
    att.height = Number(a, "height", 1);
    // Applies to attachments without an image as well; an absent width or height counts as 1.
    if (att.width <= 0 || att.height <= 0) throw BadElement{"width and height must be positive"};
    auto pivot = a.find("pivot");
    if (pivot != a.end() && !pivot->is_null()) {
      if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number()) {
        throw BadElement{"'pivot' is not two numbers"};
      }
      att.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
      if (!std::isfinite(att.pivot.x) || !std::isfinite(att.pivot.y)) {
        throw BadElement{"'pivot' is not finite"};
      }
    }
    att.x = Number(a, "x", 0);
    att.y = Number(a, "y", 0);
    att.rotation = Number(a, "rotation", 0);
    att.color = ColorField(a, "color", Color::white());
    auto region = a.find("region");
    // Without a region the attachment shows the whole image, and hasRegion stays false.
    if (region != a.end() && !region->is_null()) {
      if (!region->is_array() || region->size() != 4) throw BadElement{"'region' is not four numbers"};
      float v[4];
      for (int i = 0; i < 4; ++i) {
        const Json& e = (*region)[static_cast<size_t>(i)];
        if (!e.is_number()) throw BadElement{"'region' is not four numbers"};
        v[i] = e.get<float>();
        if (!std::isfinite(v[i])) throw BadElement{"'region' is not finite"};
      }
      if (v[2] <= 0 || v[3] <= 0) throw BadElement{"'region' needs a positive size"};
      att.hasRegion = true;
      att.regionX = v[0];
      att.regionY = v[1];
      att.regionW = v[2];
      att.regionH = v[3];
    }
    // An attachment without an image keeps index -1 and draws nothing, but still takes its name in
    // the skin. A skin can use that to hide a part that the default skin would otherwise supply.
    if (!image.empty()) {
      att.image = Image(image);
      // This reference is good only until the next image is added, because the vector may then
      // move its elements.
      SkeletonImage& img = data_.images[static_cast<size_t>(att.image)];
      // Whole-image widths of 1.5 and 2 leave worldWidth at 2. A region's width says nothing
      // direct about the width of the full image, so it is left out.
      if (!att.hasRegion) img.worldWidth = std::max(img.worldWidth, att.width);
    }
    // Must follow the reading of size, pivot, position and rotation, since the corners are worked
    // out from them.
    att.ComputeCorners();
    return att;
  }

  void ReadSkins(const Json& root) {
    auto it = root.find("skins");
    if (it == root.end()) return;
    if (!it->is_object()) {
      Error("skins", "not an object of skins by name");
      return;
    }
    std::vector<std::string> names;
    // The JSON library hands out object keys sorted by name and not in file order. Skins "b",
    // "original" and "a" arrive as "a", "b", "original", and the partition below makes that
    // "original", "a", "b".
    for (auto& [skinName, _] : it->items()) names.push_back(skinName);
    // "original" is the default skin and always comes first.
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n == "original"; });
    if (!names.empty() && names.front() != "original") {
      Report(LogLevel::Warning,
             StrCat("skeleton ", source_, ": no skin 'original'; '", names.front(), "' is the default skin instead"));
    }
    for (const std::string& skinName : names) {
      const Json& skinJson = (*it)[skinName];
      SkinData skin;
      skin.name = skinName;
      if (!skinJson.is_object()) {
        Error("skin '" + skinName + "'", "not an object of slots");
        continue;
      }
      for (auto& [slotName, slotAtts] : skinJson.items()) {
        int slot = data_.FindSlot(slotName);
        std::string where = "skin '" + skinName + "' slot '" + slotName + "'";
        // An unknown slot costs only its own attachments; the skin's other slots are still read.
        if (slot < 0) {
          Error(where, "unknown slot");
          continue;
        }
        if (!slotAtts.is_object()) {
          Error(where, "not an object of attachments by name");
          continue;
        }
        for (auto& [attName, attJson] : slotAtts.items()) {
          try {
            AttachmentData att = ReadAttachment(attJson, attName);
            // Interned only after the attachment has been read, so a rejected one does not add its
            // name. The animations' name check depends on that.
            int nameId = InternName(attName);
            data_.attachments.push_back(std::move(att));
            // Stores an index and not a pointer, because the vector grows as more attachments
            // arrive. The same name under two slots shares one name id but has two entries.
            skin.entries[SkinData::Key(slot, nameId)] = static_cast<int>(data_.attachments.size()) - 1;
          } catch (const BadElement& e) {
            Error(where + " attachment '" + attName + "'", e.what);
          }
        }
      }
      // The skin is kept even if some or all of its attachments were skipped, so it can still be
      // found by name.
      data_.skins.push_back(std::move(skin));
    }
  }

  // Reads the keys of one timeline; values(key, out) fills the key's values.
  template <typename F>
  Timeline ReadKeys(const Json& keys, TimelineKind kind, int target, F values) {
    // A bad key throws out of this function, so the whole timeline is dropped and not just that
    // key.
    if (!keys.is_array()) throw BadElement{"not a list of keys"};
    Timeline tl;
    tl.kind = kind;
    tl.target = target;
    // Depends on the kind set just above.
    const int n = tl.ValueCount();
    struct Key {
      float time;
      // Room for the largest kind, Color with four values; kinds with fewer leave the rest at zero
      // and those are not copied out.
      float v[4];
      Curve curve;
    };
    std::vector<Key> read;
    for (const Json& k : keys) {
      if (!k.is_object()) throw BadElement{"a key is not an object"};
      Key key{};
      key.time = Number(k, "time", 0);
      if (key.time < 0) throw BadElement{"a key has a negative time"};
      values(k, key.v);
      key.curve = ParseCurve(k);
      read.push_back(key);
    }
    // The duration calculation in ReadAnimation takes the last time of each timeline, so a stored
    // timeline must have at least one key.
    if (read.empty()) throw BadElement{"no keys"};
    // Timeline::KeyBefore does a binary search and needs ascending times. The stable sort keeps
    // keys of equal time in file order, so the one written last takes effect at that time.
    std::stable_sort(read.begin(), read.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    for (const Key& key : read) {
      tl.times.push_back(key.time);
      // The key's values lie next to each other, so key k starts at k * n, which is where
      // Timeline::Sample looks.
      for (int i = 0; i < n; ++i) tl.values.push_back(key.v[i]);
      tl.curves.push_back(key.curve);
    }
    return tl;
  }

  // Adds one animation. An unknown target or a bad timeline or event is reported and left out, and
  // the animation is still stored with what remains. Only an animation that is not an object is
  // dropped whole.
  void ReadAnimation(const std::string& animName, const Json& a) {
    Animation anim;
    anim.name = animName;
    const std::string where = "animation '" + animName + "'";
    if (!a.is_object()) {
      Error(where, "not an object");
      return;
    }
    auto bones = a.find("bones");
    if (bones != a.end() && bones->is_object()) {
      for (auto& [boneName, props] : bones->items()) {
        int bone = data_.FindBone(boneName);
        if (bone < 0) {
          Error(where + " bone '" + boneName + "'", "unknown bone");
          continue;
        }
        if (!props.is_object()) {
          Error(where + " bone '" + boneName + "'", "not an object of timelines");
          continue;
        }
        for (auto& [prop, keys] : props.items()) {
          std::string tlWhere = where + " bone '" + boneName + "' " + prop;
          try {
            if (prop == "rotate") {
              // The timeline is added only once ReadKeys returns, so a throw leaves nothing half
              // read. A missing angle is 0, which means no turn from the setup pose.
              anim.timelines.push_back(ReadKeys(keys, TimelineKind::Rotate, bone,
                                                [](const Json& k, float* v) { v[0] = Number(k, "angle", 0); }));
            } else if (prop == "translate") {
              anim.timelines.push_back(ReadKeys(keys, TimelineKind::Translate, bone, [](const Json& k, float* v) {
                v[0] = Number(k, "x", 0);
                v[1] = Number(k, "y", 0);
              }));
            } else if (prop == "scale") {
              anim.timelines.push_back(ReadKeys(keys, TimelineKind::Scale, bone, [](const Json& k, float* v) {
                // Scale multiplies the setup scale, so a missing axis defaults to 1 and leaves it
                // unchanged, where rotation and translation default to 0.
                v[0] = Number(k, "x", 1);
                v[1] = Number(k, "y", 1);
              }));
            } else {
              throw BadElement{"unknown timeline (rotate, translate or scale)"};
            }
          } catch (const BadElement& e) {
            Error(tlWhere, e.what);
          }
        }
      }
    } else if (bones != a.end()) {
      Error(where + " bones", "not an object");
    }
    auto slots = a.find("slots");
    if (slots != a.end() && slots->is_object()) {
      for (auto& [slotName, props] : slots->items()) {
        int slot = data_.FindSlot(slotName);
        if (slot < 0) {
          Error(where + " slot '" + slotName + "'", "unknown slot");
          continue;
        }
        if (!props.is_object()) {
          Error(where + " slot '" + slotName + "'", "not an object of timelines");
          continue;
        }
        for (auto& [prop, keys] : props.items()) {
          std::string tlWhere = where + " slot '" + slotName + "' " + prop;
          try {
            if (prop == "attachment") {
              anim.timelines.push_back(ReadKeys(keys, TimelineKind::Attachment, slot, [&](const Json& k, float* v) {
                std::string n = String(k, "name", false);
                // A missing or empty name means that the slot shows nothing from this key on. The
                // name is looked up and not interned, so a misspelt one is reported instead of
                // getting a new id.
                int id = n.empty() ? -1 : data_.FindAttachmentName(n);
                if (!n.empty() && id < 0) throw BadElement{"no skin has an attachment '" + n + "'"};
                // Ids share the float storage of the other kinds; a float holds whole numbers
                // exactly up to 16777216.
                v[0] = static_cast<float>(id);
              }));
            } else if (prop == "color") {
              anim.timelines.push_back(ReadKeys(keys, TimelineKind::Color, slot, [](const Json& k, float* v) {
                Color c = ColorField(k, "color", Color::white());
                v[0] = c.r;
                v[1] = c.g;
                v[2] = c.b;
                v[3] = c.a;
              }));
            } else {
              throw BadElement{"unknown timeline (attachment or color)"};
            }
          } catch (const BadElement& e) {
            Error(tlWhere, e.what);
          }
        }
      }
    } else if (slots != a.end()) {
      Error(where + " slots", "not an object");
    }
    auto events = a.find("events");
    if (events != a.end() && events->is_array()) {
      for (const Json& e : *events) {
        // The try sits inside the loop, so a bad event is skipped alone, unlike a bad key, which
        // takes its timeline with it.
        try {
          if (!e.is_object()) throw BadElement{"not an object"};
          EventKey ev;
          ev.time = Number(e, "time", 0);
          if (ev.time < 0) throw BadElement{"negative time"};
          ev.name = String(e, "name", true);
          auto iv = e.find("int");
          if (iv != e.end() && !iv->is_null()) {
            // A number written with a decimal point, such as 2.0, is not an integer to the JSON
            // library and is rejected.
            if (!iv->is_number_integer()) throw BadElement{"'int' is not an integer"};
            ev.intValue = iv->get<int>();
          }
          ev.floatValue = Number(e, "float", 0);
          ev.stringValue = String(e, "string", false);
          anim.events.push_back(std::move(ev));
        } catch (const BadElement& err) {
          Error(where + " event", err.what);
        }
      }
      // Events with the same time keep their order from the file.
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    } else if (events != a.end()) {
      Error(where + " events", "not a list");
    }
    // The default length is the latest key or event: timelines ending at 0.8 and 1.2 with an event
    // at 1.5 give 1.5. Skipped timelines and events do not count.
    float duration = 0;
    for (const Timeline& tl : anim.timelines) duration = std::max(duration, tl.times.back());
    for (const EventKey& ev : anim.events) duration = std::max(duration, ev.time);
    try {
      // The fallback of -1 stands for no duration given, so a negative value in the file is
      // treated the same way. A given length wins even when it is shorter than the keys.
      float given = Number(a, "duration", -1);
      if (given >= 0) duration = given;
    } catch (const BadElement& e) {
      // A bad duration costs only itself; the length worked out from the keys is kept.
      Error(where + " duration", e.what);
    }
    anim.duration = duration;
    data_.animations.push_back(std::move(anim));
  }

  void ReadAnimations(const Json& root) {
    auto it = root.find("animations");
    if (it == root.end()) return;
    if (!it->is_object()) {
      Error("animations", "not an object of animations by name");
      return;
    }
    // Animations are stored sorted by name, since that is how the JSON library iterates an object.
    for (auto& [animName, a] : it->items()) ReadAnimation(animName, a);
  }

  void Read(const Json& root, std::string_view baseDir) {
    // Must be set before the skins are read, because Image builds full paths from it.
    baseDir_ = std::string(baseDir);
    auto info = root.find("skeleton");
    // The header is optional: if it or its name is absent or of another type, the name stays empty
    // without a message, and LoadFile then uses the file's stem.
    if (info != root.end() && info->is_object()) {
      auto n = info->find("name");
      if (n != info->end() && n->is_string()) data_.name = n->get<std::string>();
    }
    // The order matters. Slots look up bones, skins look up slots, and animations look up bones,
    // slots and the attachment names that slots and skins have interned.
    ReadBones(root);
    ReadSlots(root);
    ReadSkins(root);
    ReadAnimations(root);
  }

 private:
  SkeletonData& data_;
  std::string source_;
  SkeletonData::Messages* messages_;
  std::string baseDir_;
};

}  // namespace

// Returns null after one error line when the text as a whole is unusable. Bad elements inside a
// usable skeleton are reported by the Reader and do not make this fail.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view json, std::string_view sourceName,
                                                  std::string_view baseDir, Messages* messages) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<SkeletonData> {
    std::string line = StrCat("skeleton ", sourceName, ": ", why);
    if (messages) messages->emplace_back(LogLevel::Error, std::move(line));
    else Log::Error(line);
    return nullptr;
  };
  // With exceptions off, a syntax error gives a discarded value, which is tested next.
  Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object() || !root.contains("bones")) return fail("not a skeleton (no 'bones' list)");
  auto data = std::make_shared<SkeletonData>();
  try {
    Reader(*data, sourceName, messages).Read(root, baseDir);
  } catch (const std::exception& e) {
    // Anything the element checks missed (a value of a surprising JSON type).
    return fail(e.what());
  }
  // Reached when the list is empty, is not a list or has only bad bones. In the last two cases the
  // Reader has already reported the causes, and this line comes after them.
  if (data->bones.empty()) return fail("no usable bones");
  return data;
}

}  // namespace platform
