// The transitions around a song: the fourteen shutter strips that open at
// the count-in and close after the song (over the next course picture
// between course stages), the door that slams shut after a failed extra
// stage or course, the cleared picture revealed line by line, the zooming
// failed and extra-stage pictures, and the lose banner of two-player
// challenge play. Everything is a function of the play state's frame clock
// (g_sys_w.u_counter) and the call's parameters.
//
// Needs: the HUD frame and panels for the count-in and song-end displays,
// sound requests. Leaves out: the HUD frame itself (hud_play.cpp).
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"

#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // g_sys_w.u_counter
#include "core/util.h"               // isin
#include "src/AM/q840/play/game_w.h" // the stage's outcome

#include <climits> // INT_MIN

namespace {

// Fourteen strips of 32 rows cover the 448 lines from y = -224 to 223; strip i starts at -224 + 32
// * i.
constexpr int STRIPS = 14;
// At this width the 128-wide edge tile has just left the 640-wide picture: it starts at x = 320 on
// an even strip and ends at -320 on an odd one.
constexpr int CLOSED = 768;
// The song-end pictures stand in front of the shutters and the door.
constexpr u32 Z_SHUTTER = 0xB800, Z_COURSE_PIC = 0xB900, Z_DOOR = 0xBA00, Z_PICTURE = 0xBC00;
constexpr int SE_SHUTTER = 13, SE_SONG_END = 22;

// Signed, so that u - start can go negative before a movement begins.
int u_now() { return static_cast<int>(g_sys_w.u_counter); }

// The strip's head start in steps of 20 half-widths. A closing strip with a larger value shuts
// sooner, while an opening one stays shut longer. Mode 0 lets the middle lead and mode 1 the outer
// strips; the other modes interleave, giving 13, 1, 11, 3 for strips 0 to 3.
int strip_pattern(int mode, int i) {
  int centre = i < 8 ? i : 13 - i;
  switch (mode) {
    case 0: return centre;
    case 1: return 14 - centre;
    default: return i & 1 ? i : 13 - i;
  }
}

bool training() { return g_game_w.state == 48; }

// The course picture's rows inside strip i, its closed part w wide.
void course_picture_strip(int i, int c) {
  // The picture ends where the edge tile begins: for an even strip -256 + w equals the tile's x, c
  // - 448. It first shows above c = 192 and is whole from c = 704.
  int w = hud_clamp(c - 192, 0, 512);
  if (w == 0 || hud_pic_w(HUD_SPR_COURSE_PIC) == 0) return;
  int y0 = -224 + 32 * i, y1 = y0 + 32;
  int top = y0 > -80 ? y0 : -80, bottom = y1 < 80 ? y1 : 80;
  if (bottom <= top) return;
  // The picture is drawn at double size, so screen distances are halved into texels. Strip 4
  // starts at -96 but is cut to -80..-64, which gives v0 = 0 and vh = 8.
  int v0 = (top + 80) / 2, vh = (bottom - top) / 2;
  if (i % 2 == 0)
    hud_cell_scaled(HUD_SPR_COURSE_PIC, 0, v0, w / 2, vh, -256, static_cast<float>(top),
                    static_cast<float>(-256 + w), static_cast<float>(bottom), Z_COURSE_PIC, hud_grey(128));
  else
    hud_cell_scaled(HUD_SPR_COURSE_PIC, (512 - w) / 2, v0, w / 2, vh, static_cast<float>(256 - w),
                    static_cast<float>(top), 256, static_cast<float>(bottom), Z_COURSE_PIC, hud_grey(128));
}

// The three zooming copies of the extra-stage or the failed picture.
void zoom_disp(bool failed, int f_out) {
  int u = u_now();
  int e0 = u - 40 < 0 ? 0 : u - 40;
  // Fades in over five frames: nothing at frame 40, 25 at frame 41, full 128 at frame 45. Once
  // f_out drops below 128 it takes over the brightness.
  int a = e0 * 128 / 5;
  if (a > 128) a = 128;
  if (f_out < 128) a = f_out;
  int bright[3];
  bright[0] = a * 4 / 7;
  bright[1] = bright[0] * 4 / 7;
  bright[2] = bright[1] * 4 / 7;
  int h = failed ? 126 : 74;
  int id = failed ? HUD_SPR_SONG_END : HUD_SPR_EXTRA;
  int v = failed ? 278 : g_game_w.extra_stage >= 2 ? 316 : 240;
  // The dimmest copy is drawn first and lowest in Z. Copy k runs 3 * k frames late, so the copies
  // trail the zoom and meet when the last one has settled.
  for (int k = 2; k >= 0; k--) {
    if (bright[k] <= 0) continue;
    int e = u - 40 - 3 * k;
    int s = hud_zoom_scale(e < 0 ? 0 : e, failed);
    float w2 = 510.0f * s / 4096 / 2, h2 = static_cast<float>(h) * s / 4096 / 2;
    hud_cell_scaled(id, 0, v, 510, h, -w2, -h2, w2, h2, Z_PICTURE + static_cast<u32>(2 - k), {bright[k], bright[k],
                    bright[k], k == 2 ? 128 : bright[k]});
  }
}

// The cleared picture, revealed from the top with a soft edge of 32 rows.
void cleared_disp(int f_in, int f_out) {
  // r goes past the 126 picture rows by the 32 rows of the edge, so the edge can leave the picture
  // completely.
  int r = f_in * 158 / 128;
  if (r >= 32) hud_cell(HUD_SPR_SONG_END, 0, 152, 510, r - 31, -255, -63, Z_PICTURE, {128, 128, 128, f_out});
  // Alpha falls from 124 at the upper end of the edge to 0 at row r. With r = 64 and f_out = 128,
  // rows 0-32 are solid and rows 33-64 fade.
  for (int k = 0; k < 32; k++) {
    int row = r - k;
    if (row < 0 || row > 125) continue;
    int a = f_out * 4 * k / 128;
    if (a <= 0) continue;
    hud_cell(HUD_SPR_SONG_END, 0, 152 + row, 510, 1, -255, row - 63, Z_PICTURE, {128, 128, 128, a});
  }
}

int course_kind() { return g_game_w.oni_nonstop_mode == 2 ? 2 : 1; }

void frame_slide(int dir, int hold, int kind, int duration) {
  int n = 0, l = 0;
  hud_frame_disp(4, &n, 3, &l, dir, hold, kind, 0, duration);
}

} // namespace

// e is left unclamped because strips with a head start move before `start`. In mode 1 with start
// 40 and speed 8, strip 0 has p = 14 and is shut at frame 53, while strip 7 has p = 7 and is shut
// at frame 71. An opening strip holds 768 until its c falls below 384.
int hud_shutter_width(int mode, int i, int u, int start, int speed) {
  int e = u - start;
  int p = strip_pattern(mode, i);
  int c = mode == 2 || mode == 4 ? 20 * p + CLOSED - speed * e : 20 * p + speed * e;
  return hud_clamp(2 * c, 0, CLOSED);
}

int hud_shutter_disp(int, int index, int mode, int, int start, int speed) {
  static const int k_row[5] = {0, 1, 2, 1, 2};
  // Keeps the mode inside k_row; modes 3 and 4 reuse the texture rows of 1 and 2 and add the
  // course picture.
  int m = hud_clamp(mode, 0, 4);
  for (int i = 0; i < STRIPS; i++) {
    int c = hud_shutter_width(m, i, u_now(), start, speed);
    if (c <= 0) continue;
    int y = -224 + 32 * i;
    bool odd = i & 1;
    int tile_u = m == 2 ? (odd ? 128 : 0) : (odd ? 0 : 128);
    int tile_x = odd ? 320 - c : c - 448;
    float fill_x = static_cast<float>(odd ? 427 - c : -427);
    hud_cell(HUD_SPR_SHUTTER, tile_u, 32 * k_row[m], 128, 32, tile_x, y, Z_SHUTTER, hud_grey(128));
    hud_rect(fill_x, static_cast<float>(y), static_cast<float>(c + 21), 32, Z_SHUTTER + 1, {0, 0, 0, 128});
    if (m >= 3) course_picture_strip(i, c);
  }
  return index;
}

// The distance of each half from the middle. With speed 16, d is 20 frames: 320 at e = 0, 16 at e
// = 19, shut at e = 20. The halves then rebound by up to 4, and this dies out by e = d + 16. The
// sign is folded away so that the halves part instead of overlapping.
int hud_door_opening(int u, int start, int speed) {
  if (speed <= 0) return 0;
  int d = (320 + speed - 1) / speed;
  int e = u - start < 0 ? 0 : u - start;
  if (e < d) return (d - e) * speed;
  if (e == d) return 0;
  int a = hud_clamp(d + 16 - e, 0, 4);
  int s = a * isin((e - d) * 4096 / 8) / 4096;
  return s < 0 ? -s : s;
}

int hud_door_disp(int, int index, int grey, int, int start, int speed) {
  if (speed <= 0) return index;
  int d = (320 + speed - 1) / speed;
  int e = u_now() - start < 0 ? 0 : u_now() - start;
  // Requested four frames ahead of the slam. The test is an equality, so a second call in the same
  // frame would request the sound twice.
  if (e == d - 4) SdRequest(SE_SHUTTER);
  int open = hud_door_opening(u_now(), start, speed);
  hud_cell(HUD_SPR_DOOR, 0, 0, 320, 448, -320 - open, -224, Z_DOOR, hud_grey(grey));
  hud_cell(HUD_SPR_DOOR, 320, 0, 320, 448, open, -224, Z_DOOR, hud_grey(grey));
  return index;
}

// The y of the banner's lower edge. It falls 32 a frame from -192 at t = 31 to 32 at t = 38, then
// makes five bounces of 20, 10, 5, 2 and 1 frames with heights 40, 20, 10, 5 and 2. It rests from
// t = 76 and sways by 8 from t = 234. INT_MIN means not yet visible.
int hud_lose_y(int t) {
  int n = t - 30;
  if (n < 1) return INT_MIN;
  if (32 * n <= 256) return 32 * n - 224;
  int m = t - 38;
  for (int j = 0; j < 5; j++) {
    int len = 20 >> j;
    if (m < len) return 32 - (40 >> j) * isin(2048 * m / len) / 4096;
    m -= len;
  }
  if (t < 234) return 32;
  return 32 + 8 * isin((t - 234) * 4096 / 128) / 4096;
}

int hud_lose_disp(int, int index) {
  if (hud_lose_player == -1) return index;
  int y = hud_lose_y(hud_lose_timer);
  if (y != INT_MIN)
    for (int p = 0; p < 2; p++)
      if (hud_lose_player == 2 || hud_lose_player == p)
        hud_cell(HUD_SPR_LOSE, 0, 80 * p, 256, 80, p == 0 ? -288 : 32, y - 80, 0xF000, hud_grey(128));
  // This timer counts calls, not the frame clock. It must also advance while the banner is hidden,
  // or the banner would never appear.
  hud_lose_timer++;
  return index;
}

// 4096 is full size. The scale falls from 12288 (three times) to 3072 at e = 20, or e = 15 for the
// failed picture, then reaches 4096 at e = 21 or 18. The 64-bit q matters because e keeps growing:
// e * e * 160 passes the int range at e = 3664.
int hud_zoom_scale(int e, bool failed) {
  long long q = static_cast<long long>(e) * e * (failed ? 120 : 160) / (failed ? 225 : 400);
  if (q >= 168) return 4096;
  long long base = failed ? 120 : 160, div = failed ? 225 : 400;
  return static_cast<int>(3072 + (q - base) * (q - base) * 9216 / div / 64);
}

// The shutters open from frame 0, so the frame clock has to count from the start of the count-in.
void hud_count_in_disp() {
  int u = u_now();
  bool course = g_game_w.oni_nonstop_mode != 0;
  int window;
  if (course && g_game_w.stage >= 1) {
    hud_shutter_disp(3, 0, 4, -1, 0, 24);
    window = 24;
    if (g_game_w.oni_nonstop_mode == 2) hud_gauge_disp(3, 0);
    frame_slide(1, 1, course_kind(), window);
  } else {
    hud_shutter_disp(3, 0, 2, -1, 0, 16);
    window = 32;
    frame_slide(0, 0, course ? course_kind() : 0, window);
  }
  // The standing gauge, frame and difficulty join after the slide, at frame 26 between course
  // stages and at frame 34 otherwise.
  if (u > window + 1) {
    int n = 0, l = 0;
    if (g_game_w.use_oni_gauge > 0) {
      hud_frame_disp(4, &n, 3, &l, 0, 0, 1, 0, u);
    } else {
      hud_gauge_disp(3, 0);
      hud_frame_disp(4, &n, 3, &l, 0, 0, 0, 0, u);
    }
    hud_difficulty_disp(1, 0, 0);
  }
}

void hud_song_end_disp() {
  int u = u_now();
  int f_in = hud_clamp((u - 60) * 4, 0, 128);
  // Holds 128 through frame 180 and reaches 0 at frame 200.
  int f_out = hud_clamp(128 - (u - 180) * 128 / 20, 0, 128);
  bool train = training(), chal = g_game_w.challenge_flag != 0;
  if (!g_game_w.failed) {
    if (g_game_w.extra_stage) {
      if (u == 40) SdRequest(SE_SONG_END);
      zoom_disp(false, f_out);
      hud_shutter_disp(3, 0, 1, -1, 10, 16);
      frame_slide(1, 0, 0, 64);
    } else if (g_game_w.endless_flag & 1) {
      hud_shutter_disp(3, 0, 1, -1, 40, 8);
      frame_slide(1, 0, 0, 64);
    } else if (g_game_w.oni_nonstop_mode != 0 && g_game_w.next_stage >= 0) {
      // Mode 3 closes over the course picture with the same strip order that mode 4 opens with in
      // the next count-in.
      hud_shutter_disp(3, 0, 3, -1, 6, 24);
      if (g_game_w.oni_nonstop_mode == 2) hud_gauge_disp(3, 0);
      frame_slide(1, 1, course_kind(), 24);
    } else {
      if (!train && !chal) cleared_disp(f_in, f_out);
      hud_shutter_disp(3, 0, 1, -1, 40, 8);
      int kind = g_game_w.use_oni_gauge > 0 ? 1 : g_game_w.oni_nonstop_mode == 2 ? 2 : 0;
      frame_slide(1, 0, kind, 64);
    }
    return;
  }
  if (!g_game_w.extra_fix && g_game_w.oni_nonstop_mode != 1 && !chal) {
    if (!train) {
      if (u == 38) SdRequest(SE_SONG_END);
      // Frame 18 is when the first strip of the mode 0 shutter is shut; the outermost strips
      // follow at frame 22.
      if (u == 18) SdRequest(SE_SHUTTER);
      zoom_disp(true, f_out);
    }
    hud_shutter_disp(3, 0, 0, -1, 10, 32);
  } else {
    // Passing f_out as the grey level darkens the shut door from frame 180 on.
    hud_door_disp(3, 0, f_out, -1, 0, 16);
  }
  if (g_game_w.oni_nonstop_mode == 0 && !(chal && g_game_w.use_oni_gauge > 0)) {
    frame_slide(1, 0, 0, 32);
    if (g_game_w.extra_fix) hud_extra_time_disp(3, 0, u > 180 ? f_out : hud_clamp((u - 40) * 4, 0, 128));
  } else {
    frame_slide(1, 0, course_kind(), 32);
  }
}
