#include "playgrounds/playgrounds.h"

namespace playgrounds {
void RegisterScenes() {}
}  // namespace playgrounds
