// The camera rig: virtual cameras that say where the view should be, and a brain on the real
// camera that follows the live one.
//
//   - VirtualCamera: a lens (orthographic size) and a priority. The live camera is the highest
//     priority among the enabled ones; on a tie, the one most recently enabled or raised.
//   - CameraFraming (on the virtual camera's object): keeps a followed transform at a place on
//     the screen, letting it wander inside a dead zone, catching up with damping.
//   - CameraNoise (on the virtual camera's object, may be added at run time): smooth,
//     deterministic shaking of position and roll, scaled by amplitude and frequency gains.
//   - CameraBrain (on the object of the render Camera): each frame takes the live virtual
//     camera's state, cuts or blends to it when the live camera changes, and writes the result
//     into its transform and its Camera's orthographic size.
//
// Everything runs in the camera-rig phase of the frame (after LateUpdate, before rendering), on
// game time unless the brain is told to ignore the time scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/easing.h"
#include "platform/math/vector.h"

namespace platform {

class Camera;
class CameraBrain;
class CameraFraming;
class CameraNoise;

// Where a camera is and what it sees.
struct CameraState {
  Vector3 position;
  float rotation = 0.0f;  // degrees about z
  float orthographicSize = 5.0f;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

struct LensSettings {
  float orthographicSize = 5.0f;  // half the height of the view in world units
  // Width over height of the output camera; the rig keeps it up to date (16:9 until it knows).
  float aspect = 16.0f / 9.0f;
  float HalfWidth() const { return orthographicSize * aspect; }
};

class VirtualCamera : public Component {
 public:
  LensSettings lens;

  int priority() const { return priority_; }
  // Raising the priority (or enabling the camera) makes it the most recent among equals.
  void SetPriority(int priority);

  // The transform the framing keeps on screen (its game object is held weakly).
  void SetFollow(Transform* target);
  Transform* follow() const;

  // True while this is the camera the brain follows (blends included, as their target).
  bool IsLive() const;
  // The state computed in the last rig update: position and roll with noise, and the lens.
  const CameraState& state() const { return state_; }

  CameraFraming* framing() const;
  CameraNoise* noise() const;
  // The noise component, added when there is none.
  CameraNoise* GetOrAddNoise();

  // Places the camera so that its framing has nothing to catch up with on the next update.
  void SnapToTarget() { snapNext_ = true; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRig;
  int priority_ = 10;
  uint64_t stamp_ = 0;  // when last enabled or raised
  Ref<GameObject> follow_;
  CameraState state_;
  bool snapNext_ = true;
};

// Keeps the followed transform at (screenX, screenY) of the view, 0..1 from the lower left.
class CameraFraming : public Component {
 public:
  float screenX = 0.5f;
  float screenY = 0.5f;
  // Parts of the screen (0..1) around the screen point inside which the target moves freely.
  float deadZoneWidth = 0.0f;
  float deadZoneHeight = 0.0f;
  // Seconds to close 99% of the gap along each axis; 0 follows at once.
  float xDamping = 1.0f;
  float yDamping = 1.0f;
  // Added to the target's position before framing.
  Vector2 trackedObjectOffset;

  // The target's place on screen (0..1) for a camera at cameraPosition with this size and aspect.
  Vector2 ScreenPointOf(Vector2 target, Vector2 cameraPosition, float orthographicSize, float aspect) const;
  // The camera position after dt seconds of following target; snap ignores damping and the
  // dead zone and puts the target exactly on the screen point.
  Vector2 Follow(Vector2 target, Vector2 cameraPosition, float orthographicSize, float aspect, float dt,
                 bool snap) const;
};

// A noise profile: for each channel, octaves of smooth noise (frequency in Hz, amplitude in world
// units for x and y, degrees for roll).
struct NoiseProfile {
  struct Octave {
    float frequency = 1.0f;
    float amplitude = 0.0f;
  };
  std::vector<Octave> x, y, roll;

  // A gentle hand-held drift.
  static NoiseProfile Handheld();
  // A quick shake, for bumps and crashes.
  static NoiseProfile Shake();
};

class CameraNoise : public Component {
 public:
  NoiseProfile profile = NoiseProfile::Shake();
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  // Different seeds shake differently; the same seed shakes the same way every run.
  uint32_t seed = 0;

  // Advances the noise time by dt × frequencyGain.
  void Advance(float dt) { time_ += static_cast<double>(dt) * frequencyGain; }
  void ResetTime() { time_ = 0.0; }
  double noiseTime() const { return time_; }
  // Position offset (x, y) and roll offset in degrees at the current noise time, scaled by the
  // amplitude gain.
  Vector3 PositionOffset() const;
  float RollOffset() const;

  // Smooth gradient noise in about -1..1; 0 at every whole t.
  static float Noise1D(double t, uint32_t seed);

 private:
  float Channel(const std::vector<NoiseProfile::Octave>& octaves, uint32_t channel) const;
  double time_ = 0.0;
};

struct CameraBlendDefinition {
  enum class Style : uint8_t { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };
  Style style = Style::EaseInOut;
  float time = 2.0f;

  // The blend's weight of the new camera at fraction t of its time.
  float Weight(float t) const;
};

class CameraBrain : public Component {
 public:
  CameraBlendDefinition defaultBlend;
  // Blends for particular pairs, by the virtual cameras' object names; "" stands for any camera.
  struct CustomBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
  };
  std::vector<CustomBlend> customBlends;
  // Blend and follow on real time rather than game time.
  bool ignoreTimeScale = false;

  // The live virtual camera (the target of a blend under way); null when none is enabled.
  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // 0..1 through the current blend (1 when not blending).
  float BlendProgress() const;
  // What was written to the camera in the last update.
  const CameraState& outputState() const { return output_; }
  Camera* outputCamera() const;

  // The blend used from one camera to another (custom pairs first, then the default).
  CameraBlendDefinition BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRig;
  void UpdateBrain(VirtualCamera* live, float dt);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> blendFrom_;
  CameraState blendFromSnapshot_;
  bool blendFromFrozen_ = false;  // from a snapshot (the blend began inside another blend)
  CameraBlendDefinition blend_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  CameraState output_;
};

// The rig's frame step and its registry of virtual cameras and brains.
class CameraRig : public Subsystem {
 public:
  explicit CameraRig(World& world) : world_(world) {}

  static CameraRig* Current();

  void OnCameraRig(World& world) override;
  // Moves the rig by dt game seconds and dtReal real seconds (the phase uses the frame's).
  void Step(float dt, float dtReal);

  // The live camera of the enabled ones by priority, or null.
  VirtualCamera* LiveCamera() const;
  // The brain of the current world (the first enabled), or null.
  CameraBrain* Brain() const { return brains_.empty() ? nullptr : brains_.front(); }
  const std::vector<VirtualCamera*>& cameras() const { return cameras_; }

  // Used by the components.
  void Add(VirtualCamera* c);
  void Remove(VirtualCamera* c);
  void Add(CameraBrain* b);
  void Remove(CameraBrain* b);
  uint64_t NextStamp() { return ++stamp_; }

 private:
  float AspectFor() const;
  World& world_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  uint64_t stamp_ = 0;
};

}  // namespace platform
