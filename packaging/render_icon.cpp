// render_icon: the game's icon at one size, from its SVG, for the desktop's hicolor theme.
// Usage: render_icon ICON.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "render_icon: a size from 8 to 1024, not %s\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon) {
    std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  int rc = IMG_SavePNG(icon, argv[3]) == 0 ? 0 : 1;
  if (rc) std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
  SDL_FreeSurface(icon);
  return rc;
}
