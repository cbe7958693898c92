// RenderPlayground: a sunny hill road with a driving car, a few hundred sprites, a masked window,
// a star fountain, two virtual cameras and a canvas of buttons, toggles, a gauge and a scroll
// view. Taps on buttons log "button_click" (name) and taps on world objects "world_click" (name)
// to the run's report.
#pragma once

namespace playgrounds {
void RegisterRenderPlayground();
}  // namespace playgrounds
