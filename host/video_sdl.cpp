// The window back end on SDL2: one resizable window with a streaming
// texture of the 640 by 448 picture, drawn at the 4:3 or 16:9 display
// aspect as large as the window allows (the rest black), presented on the
// display's vertical sync. F11 or Alt+Enter switch full screen.
//
// Needs: SDL2's video subsystem (initialised here; other subsystems are
// left as they are when it closes).
// Leaves out: picture filters beyond SDL's linear scaling.
#include "host/video.h"

#include "platform/gs/gs.h" // GS_PICTURE_W, GS_PICTURE_H

#include <SDL.h>

namespace {

struct WindowWork {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  int aspect; // the aspect the window was last sized for
  bool resized; // the player has sized the window
};

WindowWork g_win;

// The window's first size: 720 lines at the aspect.
void size_for(int aspect, int* w, int* h) {
  *h = 720;
  *w = aspect == 1 ? 1280 : 960;
}

void toggle_fullscreen() {
  bool full = SDL_GetWindowFlags(g_win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(g_win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace

bool host_window_open(bool fullscreen, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to a driver that shows nothing; that
  // counts as no display unless it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool blind = driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy"));
  if (blind && !SDL_getenv("SDL_VIDEODRIVER")) {
    *error = "no display";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int w, h;
  size_for(0, &w, &h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  g_win.window = SDL_CreateWindow("Vorlante", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (g_win.window) g_win.renderer = SDL_CreateRenderer(g_win.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (g_win.renderer)
    g_win.texture = SDL_CreateTexture(g_win.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      GS_PICTURE_W, GS_PICTURE_H);
  if (!g_win.texture) {
    *error = SDL_GetError();
    host_window_close();
    return false;
  }
  g_win.aspect = 0;
  g_win.resized = false;
  SDL_SetRenderDrawColor(g_win.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_win.renderer);
  SDL_RenderPresent(g_win.renderer);
  return true;
}

void host_window_present(const unsigned char* rgba, int aspect) {
  if (aspect != g_win.aspect) {
    // The launcher's aspect is known once the game has read its arguments;
    // a window the player has not sized follows it.
    g_win.aspect = aspect;
    bool full = SDL_GetWindowFlags(g_win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!g_win.resized && !full) {
      int w, h;
      size_for(aspect, &w, &h);
      SDL_SetWindowSize(g_win.window, w, h);
      SDL_SetWindowPosition(g_win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  SDL_UpdateTexture(g_win.texture, nullptr, rgba, GS_PICTURE_W * 4);
  int ow, oh;
  SDL_GetRendererOutputSize(g_win.renderer, &ow, &oh);
  int num = aspect == 1 ? 16 : 4, den = aspect == 1 ? 9 : 3;
  SDL_Rect dst;
  if (ow * den > oh * num) {
    dst.h = oh;
    dst.w = oh * num / den;
  } else {
    dst.w = ow;
    dst.h = ow * den / num;
  }
  dst.x = (ow - dst.w) / 2;
  dst.y = (oh - dst.h) / 2;
  SDL_RenderClear(g_win.renderer);
  SDL_RenderCopy(g_win.renderer, g_win.texture, nullptr, &dst);
  SDL_RenderPresent(g_win.renderer);
}

bool host_window_events(HostKeyHandler keys) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
    case SDL_QUIT:
      open = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_RESIZED) g_win.resized = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Scancode sc = e.key.keysym.scancode;
      bool alt_enter = sc == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
      if (sc == SDL_SCANCODE_F11 || alt_enter) {
        if (down && !e.key.repeat) toggle_fullscreen();
        break;
      }
      if (keys && !e.key.repeat) keys(sc, down);
      break;
    }
    default:
      break;
    }
  }
  return open;
}

void host_window_close() {
  if (g_win.texture) SDL_DestroyTexture(g_win.texture);
  if (g_win.renderer) SDL_DestroyRenderer(g_win.renderer);
  if (g_win.window) SDL_DestroyWindow(g_win.window);
  g_win = WindowWork{};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
