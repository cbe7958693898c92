// Pointers: the mouse and every finger as one stream of samples with identifiers, and the polling
// view the game reads each frame (pressed, held or released this frame, where, how many).
//
// Samples reach the stream from the window (SDL events, see sdl_pointer_source.h) or from a replay
// (pointer_script.h). Either way they are delivered in the input phase of a frame, in the order
// they came, and the same samples give the same frames. Positions are screen pixels, origin at the
// lower left, y up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/pointer_event.h"
#include "platform/core/world.h"
#include "platform/math/vector.h"

namespace platform {

enum class PointerKind : uint8_t { Down, Move, Up };

// One thing a pointer did. t is the game time at which it was (or is to be) delivered.
struct PointerSample {
  double t = 0.0;
  PointerKind kind = PointerKind::Move;
  int32_t id = kNoPointer;
  Vector2 position;  // screen pixels, origin lower left
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

// A pointer as the polling view shows it during one frame.
struct Touch {
  int32_t fingerId = kNoPointer;
  Vector2 position;
  Vector2 deltaPosition;  // movement during this frame
  Vector2 pressPosition;
  TouchPhase phase = TouchPhase::Stationary;
  double pressTime = 0.0;  // game time of the press
};

class Input : public Subsystem {
 public:
  static constexpr int kMaxPointers = 10;

  explicit Input(World& world);

  // The current world's input.
  static Input& Current();

  // --- settings --------------------------------------------------------------------------------
  // Single-touch mode: while one pointer is down every other one is ignored, from its press to its
  // release (the game turns this on at start-up: one finger plays).
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  bool multiTouchEnabled() const { return multiTouch_; }
  // The screen in pixels; replays given in screen fractions are scaled by it.
  void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
  Vector2 screenSize() const { return screenSize_; }

  // --- feeding ---------------------------------------------------------------------------------
  // A sample from a live source, delivered in the next input phase (stamped with its game time).
  void Push(PointerKind kind, int32_t id, Vector2 screenPosition);
  // Samples to replay, in time order, positions as fractions of the screen (0..1, lower left).
  // Each is delivered in the first frame whose game time has reached its time.
  void SetReplay(std::vector<PointerSample> normalisedSamples);
  bool ReplayFinished() const { return replayNext_ >= replay_.size(); }
  // Every delivered sample is appended here (positions as fractions of the screen), for
  // --record-input. Null stops recording.
  void SetRecorder(std::vector<PointerSample>* sink) { recorder_ = sink; }
  // A pointer id that no pressed pointer uses (live sources number their pointers with it).
  int32_t FreePointerId() const;

  // --- the polling view (valid from the input phase to the end of the frame) --------------------
  // Primary pointer: the earliest pressed of those held, or the one released this frame.
  bool GetPointerDown() const { return primaryDown_; }  // pressed this frame
  bool GetPointer() const { return primaryHeld_; }      // held now (true on the press frame)
  bool GetPointerUp() const { return primaryUp_; }      // released this frame
  Vector2 pointerPosition() const { return primaryPosition_; }
  int32_t primaryPointerId() const { return primaryId_; }
  // Pointers held or released this frame (a released one shows phase Ended for one frame).
  int touchCount() const { return touchCount_; }
  Touch GetTouch(int index) const;
  bool IsHeld(int32_t id) const;

  // What this frame delivered, after single-touch filtering, in order (screen pixels).
  std::span<const PointerSample> FrameSamples() const { return frameSamples_; }

  // Runs the input phase once per frame; the event system calls it before routing, so the order
  // of subsystems does not matter.
  void Update();
  void OnInput(World&) override { Update(); }
  void OnSceneUnloaded(World&) override {}

 private:
  struct Slot {
    bool used = false;
    bool held = false;
    bool releasedThisFrame = false;
    bool pressedThisFrame = false;
    bool moved = false;
    Touch touch;
    Vector2 frameStart;
    int64_t order = 0;  // press order, for the primary pointer
  };
  Slot* Find(int32_t id);
  const Slot* Find(int32_t id) const;
  void Deliver(const PointerSample& s);

  World& world_;
  bool multiTouch_ = true;
  Vector2 screenSize_{1280, 720};
  std::vector<PointerSample> pending_;  // live samples waiting for the input phase
  std::vector<PointerSample> replay_;
  size_t replayNext_ = 0;
  std::vector<PointerSample>* recorder_ = nullptr;
  std::vector<PointerSample> frameSamples_;
  std::array<Slot, kMaxPointers> slots_{};
  int32_t singleTouchOwner_ = kNoPointer;
  int64_t pressCounter_ = 0;
  int64_t updatedFrame_ = -1;

  bool primaryDown_ = false, primaryHeld_ = false, primaryUp_ = false;
  Vector2 primaryPosition_;
  int32_t primaryId_ = kNoPointer;
  int touchCount_ = 0;
};

}  // namespace platform
