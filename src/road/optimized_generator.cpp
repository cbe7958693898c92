/*
 * Hands this generator to both rules before asking for the sequence, which is appended to
 * indexSequence, so a second call would add it again.
 */
#include "road/optimized_generator.h"

#include "platform/core/game_object.h"

namespace road {

void OptimizedGenerator::Initialize() {
  sequenceRule = GetComponent<SequenceRule>();
  attachmentRule = GetComponent<AttachmentRule>();
  if (sequenceRule) sequenceRule->Initialize(this);
  if (attachmentRule) attachmentRule->Initialize(this);
  if (sequenceRule) {
    std::vector<int> seq = sequenceRule->GetSequence();
    indexSequence.insert(indexSequence.end(), seq.begin(), seq.end());
  }
}

}  // namespace road
