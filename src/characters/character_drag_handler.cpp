/*
 * Passes a finger's drag on to a character: Start finds it and readies its body, and moves pull it
 * until the drag is interrupted.
 */
#include "characters/character_drag_handler.h"

#include "characters/road_character.h"
#include "platform/core/game_object.h"

using namespace platform;

namespace characters {

void CharacterDragHandler::Start() {
  StartPosition = transform().position().xy();
  character = GetComponent<RoadCharacter>();
  if (RoadCharacter* c = character.Get()) {
    c->ActivatePhysics();
    c->ActivateCollider();
  }
}

void CharacterDragHandler::OnClickStarted(Vector2) {
  // An interrupted drag stays dead until a new press clears the flag here.
  if (isDragable) DragIsInterrupted = false;
}

void CharacterDragHandler::OnDrag(Vector2 position) {
  if (!isDragable || DragIsInterrupted) return;
  if (RoadCharacter* c = character.Get()) c->MagnetTowards(position);
}

void CharacterDragHandler::OnDrop(Vector2, IDropTarget*) {}

}  // namespace characters
