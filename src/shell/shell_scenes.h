// The shell's scenes (Start, Menu) and the templates of its persistent singletons.
#pragma once

namespace shell {
void RegisterScenes();
}  // namespace shell
