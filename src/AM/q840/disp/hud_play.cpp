// The play HUD's dispatcher, the HUD frame (gauge frames, light streaks,
// player and dancing tags, the panels inside), the ready and go pictures,
// the demonstration HUD and the HUD of a course stage's load.
//
// Needs: the gauge (gauge_disp.cpp), the panels (hud_panel.cpp), the
// transitions (stage_trans.cpp), the primitive objects for the bitmap
// text. Leaves out: everything the lanes draw.
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"

#include "core/sys_w.h"              // g_sys_w.u_counter
#include "render/draw_buf.h"         // g_draw_w.li_rect
#include "render/prim.h"             // primitive objects and layers, debug_print
#include "src/AM/q840/play/game_w.h" // the players' records

#include <initializer_list> // the layers set up in turn

// -1 means nobody has lost yet. play_hud_disp writes 0 or 1 for the player, or 2 for both, and
// only while the value is still -1, so the first loss found stays until it is set back.
s32 hud_lose_player = -1;
s32 hud_lose_timer = 0;

namespace {

constexpr u32 Z_BAND = 0xC000, Z_FRAME = 0xC200, Z_TAG = 0xC300;

// How one player's side of the frame is drawn this frame.
struct Side {
  // b is the brightness, and most animations run only at the full 128. o is the slide offset given
  // to hud_gauge_y, 0 at rest. kind 1 is the narrower course layout; 0 and 2 both take the
  // ordinary one.
  int b, o, kind;
  bool animate;  // the animated pieces are shown
  bool demo;     // the demonstration's rules
};

// With the widths in side_disp (248 or 280), the left side ends at -54 or -32 and the right starts
// at 55 or 31, so the two mirror each other about x = 0 to within a pixel.
int frame_x(int p, int kind) { return kind == 1 ? (p == 0 ? -302 : 55) : (p == 0 ? -312 : 31); }

// A pulse 64..192..64 over a period of 2 n frames.
int pulse_k(int n) {
  // For n = 21 the phase m runs 0 to 41: 64 at m = 0, 192 at m = 21, 71 at m = 41. n must not be
  // 0, because the counter is divided by 2 n.
  int m = static_cast<int>(g_sys_w.u_counter % (2 * n));
  return m < n ? 64 + 128 * m / n : 192 - 128 * (m - n) / n;
}

// Drawing also moves the streak: light_offset is kept in the player's work and steps once per
// call, so a second call in the same frame would double its speed.
void light_streak(int p, int X, const Side& s) {
  play_w& w = g_game_w.player[p].play_work;
  bool course = s.kind == 1;
  // Player 0's streak starts at the left end and runs right, player 1's starts at the right and
  // runs left, so both travel towards the middle of the screen.
  int c = p == 0 ? X : X + (course ? 248 : 266);
  int period = course ? 239 : 252, half = course ? 119 : 126;
  // These values hold while the frame is still sliding or fading: a full-length streak parked at
  // its start point.
  int len = 64, alpha = 128, point = c;
  if (s.b == 128) {
    // The step is in pixels per frame: a tempo of 150 gives 3, and one below 40 leaves the streak
    // standing.
    w.light_offset = static_cast<s16>(w.light_offset + (s.demo ? 2 : g_game_w.now_bpm / 40));
    if (w.light_offset >= period || w.light_offset < 0) w.light_offset = 0;
    int lo = w.light_offset;
    // The tail is no longer than the distance travelled, so the streak grows out of its start
    // point instead of reaching back past it.
    len = lo < 64 ? lo : 64;
    // The added 18 delays the fade and keeps it from reaching 0. With period 252 the alpha stays
    // 128 up to offset 143, is 127 at 144 and ends at 19 at 251.
    alpha = lo < half ? 128 : hud_clamp((period - lo) * 128 / half + 18, 0, 128);
    point = p == 0 ? c + lo : c - lo;
  }
  static const HudColour k_colour[2] = {{28, 200, 135, 0}, {236, 80, 59, 0}};
  HudColour head = k_colour[p];
  int scale = s.demo ? 128 : s.b;
  head = {head.r * scale / 128, head.g * scale / 128, head.b * scale / 128, alpha};
  HudColour tail = {0, 0, 0, alpha};
  int end = p == 0 ? point - len : point + len;
  for (int yl : {hud_gauge_y(-204, 192, s.o), hud_gauge_y(-193, 203, s.o)}) {
    float y = static_cast<float>(yl);
    hud_line_g(static_cast<float>(point), y, static_cast<float>(end), y, Z_FRAME, head, tail);
  }
}

// The gauge frame and its pieces of one player.
void side_disp(int p, const Side& s) {
  const g_each_w& pl = g_game_w.player[p];
  const play_w& w = pl.play_work;
  bool course = s.kind == 1;
  int X = frame_x(p, s.kind), Y = hud_gauge_y(-211, 185, s.o);
  int fw = course ? 248 : 280, fh = course ? 28 : 32;
  int u = course ? (p == 0 ? 0 : 249) : (p == 0 ? 0 : 280), v = course ? 164 : 0;
  int state = w.meter_state;
  HudColour frame = hud_grey(s.b);
  // In meter state 1 one frame in four is tinted, red for player 0 and blue for player 1, which
  // makes the frame flicker.
  if (s.b == 128 && !course && g_sys_w.u_counter % 4 == 0 && state == 1 && s.animate)
    frame = p == 0 ? HudColour{128, 0, 0, 128} : HudColour{0, 0, 128, 128};
  hud_cell(HUD_SPR_SHEET, u, v, fw, fh, X, Y, Z_FRAME, frame);
  // Nonstop mode 1 is left out because the next block uses the same strip of the frame for its
  // dead label.
  if (g_game_w.oni_nonstop_mode != 1 && state == 3 && s.b == 128 && s.animate) {
    int k = pulse_k(21);
    hud_cell(HUD_SPR_SHEET, 144, 240, 112, 16, p == 0 ? X + 122 : X + 44, Y + 5, Z_TAG, {k, k, 0, 128});
  }
  if (g_game_w.oni_nonstop_mode == 1 && w.dead) {
    int k = pulse_k(42);
    hud_cell(HUD_SPR_SHEET, 0, 240, 144, 16, p == 0 ? X + 56 : X + 51, Y + 5, Z_TAG, {0, k, 0, 128});
  }
  if ((s.demo || hud_plays(p)) && !w.dead && s.animate) light_streak(p, X, s);
  hud_cell(HUD_SPR_SHEET, u, course ? 192 : 32, fw, 16, X, Y + (course ? 8 : 5), Z_BAND, hud_grey(s.b));
  // The demonstration glows in state 3 only, while real play glows in state 2 as well.
  bool glow_state = s.demo ? state == 3 : (state == 2 || state == 3);
  if (g_game_w.use_oni_gauge <= 0 && glow_state && s.b == 128 && s.animate) {
    int m = static_cast<int>(g_sys_w.u_counter % 84);
    // The ramp would peak at 168, so the clamp holds the glow at 128 from m = 32 to m = 52 of the
    // 84 frames.
    int a = hud_clamp(m < 42 ? 4 * m : 4 * (84 - m), 0, 128);
    hud_rect(static_cast<float>(X + 17), static_cast<float>(Y + 8), 246, 10, Z_BAND, {196, 100, 255, a});
  }
  int tag_x = p == 0 ? -318 : (course ? 283 : 281);
  hud_cell(HUD_SPR_TAGS, p == 0 ? 0 : 36, 192, 36, 40, tag_x, hud_gauge_y(-216, 180, s.o), Z_TAG, hud_grey(s.b));
}

// The dancing tag of one player: its animation runs with the tempo (or
// every 9 frames in the demonstration).
void dancing_tag(int p, const Side& s) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  bool plays = s.demo ? s.animate : hud_plays(p);
  int state = w.meter_state;
  int x = p == 0 ? -312 : (s.kind == 1 ? 288 : 286), y = hud_gauge_y(-208, 188, s.o);
  // The ordinary dance has eight cells in its column of the sheet; the other meter states have
  // three, starting at v = 0 or, for the danger row, v = 96.
  int frames = state == 0 ? 8 : 3;
  bool running = s.b == 128 && plays;
  if (running) {
    int period = s.demo ? 9 : hud_tag_period(g_game_w.now_bpm);
    if (g_sys_w.u_counter % period == 0) w.anm_no = static_cast<s16>(w.anm_no + 1);
    // The test runs every frame, not just on a step: a change from eight to three frames can leave
    // anm_no as high as 7, which would pick a cell outside the row.
    if (w.anm_no >= frames || w.anm_no < 0) w.anm_no = 0;
  }
  bool danger_row = s.demo ? state == 3 : (state == 2 || state == 3);
  int u = (p == 0 ? 0 : 24) + (state != 0 ? 48 : 0);
  int v = (danger_row ? 96 : 0) + (running ? 24 * w.anm_no : 0);
  // The dead cell at v = 72 lies directly below the three cells of the non-danger dance.
  if (s.kind == 1 && w.dead) u = p == 0 ? 48 : 72, v = 72;
  // A side nobody plays is drawn at half brightness, in the demonstration as well as in play.
  int grey = s.demo ? (s.animate ? 128 : 64) : (hud_plays(p) ? s.b : s.b / 2);
  if (s.demo && !s.animate) u = p == 0 ? 0 : 24, v = 0;
  hud_cell(HUD_SPR_TAGS, u, v, 24, 24, x, y, Z_TAG, hud_grey(grey));
}

void ready_go_disp() {
  if (g_game_w.challenge_flag) return;
  // Only player 0's counter is read, so one picture serves both sides.
  int which = hud_ready_go(g_game_w.player[0].play_work.cur_p_counter, g_game_w.oni_nonstop_mode == 2,
                           g_game_w.stage);
  if (which == 0) return;
  hud_cell(HUD_SPR_SONG_END, 0, which == 1 ? 0 : 76, 510, 76, -255, -20, 0x9000, hud_grey(128));
}

// Training has its own sub-state for the end of a song; play_hud_disp treats it like state 5.
bool training_end() { return g_game_w.state == 48 && g_game_w.train_state == 5; }

} // namespace

// Turns elapsed frames into brightness and offset. With d = 24 and dir 0, frame 6 gives brightness
// 32 and offset 48, and frame 24 gives 128 and 0; any other dir runs the same ramp backwards. hold
// skips the ramp but keeps the time window.
HudSlide hud_slide(int u, int start, int d, int dir, int hold) {
  int e = u - start;
  // One frame past the end is still shown. Its raw values overshoot (133 and -2 for d = 24), which
  // the clamps below bring back into range.
  if (d == 0 || e < 0 || e > d + 1) return {false, 0, 0};
  if (hold) return {true, 128, 0};
  int b, o;
  if (dir == 0) {
    b = e * 128 / d;
    o = 64 - e * 64 / d;
  } else {
    o = e * 64 / d;
    b = 128 - e * 128 / d;
  }
  return {true, hud_clamp(b, 0, 128), hud_clamp(o, 0, 64)};
}

// The ready picture (1) shows from counter -4094 to -1 and the go picture (2) from 0 to 3071.
// Nonstop play shows only the go picture, from the start of the window, and only on stage 0.
int hud_ready_go(int c, int nonstop, int stage) {
  if (c + 4096 < 2) return 0;
  int h = (c + 4096) / 2;
  if (nonstop) return stage == 0 && h < 3584 ? 2 : 0;
  if (h < 2048) return 1;
  return h < 3584 ? 2 : 0;
}

// Frames per animation step: tempo 150 gives 6. The clamp keeps the result between 3 and 48, so
// dancing_tag never takes a remainder by 0.
int hud_tag_period(int bpm) {
  int t = hud_clamp(bpm, 20, 300);
  return 960 / t;
}

// Draws the whole frame for one moment of its slide. Outside the window it returns with nothing
// drawn and both counts unchanged.
void hud_frame_disp(int obj, int* obj_count, int layer, int* layer_count, int dir, int hold, int kind, int start,
                    int duration) {
  HudSlide s = hud_slide(static_cast<int>(g_sys_w.u_counter), start, duration, dir, hold);
  if (!s.shown) return;
  int b = s.bright, o = s.offset;
  if (!(g_game_w.oni_nonstop_mode != 0 && g_game_w.state == 1)) hud_difficulty_disp(layer, *layer_count, 3 * o);
  // Kind 2 is not a course here: it falls through to the endless or the ordinary panels.
  if (kind == 1) {
    hud_course_score_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
    hud_course_time_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
    hud_course_stage_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
    hud_course_life_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
    hud_stage_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
  } else if (g_game_w.endless_flag & 1) {
    hud_endless_score_disp(layer, *layer_count, b, o);
    hud_stage_count_disp(layer, *layer_count, b, o);
  } else {
    hud_score_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
    hud_stage_disp(HUD_SPR_SHEET, layer, *layer_count, b, o);
  }
  *obj_count = hud_option_icons_disp(obj, *obj_count, b, o);
  // The dancing tags share Z_TAG with the larger tags beneath them, so both sides are drawn first.
  for (int p = 0; p < 2; p++) side_disp(p, {b, o, kind, true, false});
  for (int p = 0; p < 2; p++) dancing_tag(p, {b, o, kind, true, false});
}

void play_hud_disp() {
  pobj_set_kind(3, POBJ_KIND_RAW);
  pobj_set_blend(3, -1);
  pobj_set_layer(3, 4);
  pobj_set_kind(4, POBJ_KIND_RAW);
  pobj_set_blend(4, -1);
  pobj_set_layer(4, 13);
  for (int l : {2, 0, 3, 1}) {
    prim_layer_open(l, 1);
    prim_layer_start(l, 0);
    prim_layer_count(l, 0);
    prim_layer_set_blend(l, -1);
  }
  prim_layer_set_prio(2, 9);
  prim_layer_set_prio(0, 10);
  prim_layer_set_prio(3, 1);
  prim_layer_set_prio(1, 1);
  prim_layer_enable_header(2, 16, 0, 608, 448);
  prim_layer_enable_header(0, 16, 0, 608, 448);
  prim_layer_enable_header(3, -1, -1, -1, -1);
  prim_layer_enable_header(1, 16, 0, 608, 448);
  int n3 = 0, n4 = 0, l0 = 0, l3 = 0;
  const g_each_w* pl = g_game_w.player;
  bool both = hud_plays(0) && hud_plays(1);
  if (g_game_w.oni_nonstop_mode == 1 && hud_lose_player == -1 && both) {
    // Player 1 is tested first, so if both are found dead on the same frame player 1 is recorded
    // as the loser.
    if (pl[1].play_work.dead) hud_lose_player = 1;
    else if (pl[0].play_work.dead) hud_lose_player = 0;
  }
  if (g_game_w.challenge_flag && pl[0].mode.style == 5) {
    if (hud_lose_player == -1) {
      bool d0 = pl[0].play_work.dead, d1 = pl[1].play_work.dead;
      hud_lose_player = d0 && d1 ? 2 : d0 ? 0 : d1 ? 1 : -1;
    }
    l0 = hud_lose_disp(0, l0);
  }
  int state = g_game_w.state;
  int u = static_cast<int>(g_sys_w.u_counter);
  // In these states the frame and gauge give way to the count-in, song end or camera demonstration
  // chosen further down.
  if (!(state == 2 || state == 5 || state == 37 || training_end())) {
    if (g_game_w.use_oni_gauge <= 0) {
      l3 = hud_gauge_disp(3, l3);
      // Start 0 with the counter itself as duration puts the slide at its last frame every time,
      // so the frame stands at full brightness and offset 0. At counter 0 the duration is 0 and
      // nothing is drawn.
      hud_frame_disp(4, &n4, 3, &l3, 0, 0, 0, 0, u);
    } else {
      hud_frame_disp(4, &n4, 3, &l3, 0, 0, 1, 0, u);
    }
    hud_difficulty_disp(1, 0, 0);
  }
  if (state != 37 && state != 8) {
    // Object 4 also carries the option icons added by hud_frame_disp, so the new layer applies to
    // them too.
    pobj_set_layer(4, 8);
    n4 = hud_edit_name_disp(4, n4);
  }
  bool ready_go = false;
  if (state == 37) {
    hud_camera_demo_disp();
  } else if (state == 5 || training_end()) {
    hud_song_end_disp();
  } else if (state == 2 || (state == 48 && g_game_w.train_state == 2)) {
    hud_count_in_disp();
    ready_go = true;
  } else if (state == 4 || state == 48) {
    ready_go = true;
  } else {
    debug_print(-40, -206, "unexpected play disp", 0);
  }
  if (ready_go) ready_go_disp();
  // The counts are set only now, after all parts have added their primitives.
  pobj_set_count(3, n3);
  pobj_disp(3);
  pobj_set_count(4, n4);
  pobj_disp(4);
  for (int l : {2, 0, 3, 1}) prim_layer_disp(l);
}

void play_hud_load_disp() {
  pobj_set_kind(3, POBJ_KIND_RAW);
  pobj_set_blend(3, -1);
  pobj_set_layer(3, 4);
  prim_layer_open(3, 1);
  prim_layer_start(3, 0);
  prim_layer_set_prio(3, 1);
  prim_layer_enable_header(3, -1, -1, -1, -1);
  int n3 = 0, l3 = 0;
  // hold is set, so dir has no effect: the frame stays fully lit for counter values 0 to 25 and
  // then disappears. The shutter is added to the same object, after the option icons.
  hud_frame_disp(3, &n3, 3, &l3, 1, 1, g_game_w.oni_nonstop_mode == 2 ? 2 : 1, 0, 24);
  n3 = hud_shutter_disp(3, n3, 4, -1, static_cast<int>(g_sys_w.u_counter), 24);
  pobj_set_count(3, n3);
  pobj_disp(3);
  prim_layer_disp(3);
}

// Builds object 3 afresh from count 0 and shows it at once; play_hud_disp and play_hud_load_disp
// use the same object.
void play_hud_shutter_disp(int mode, int colour_mode, int start, int speed) {
  pobj_set_kind(3, POBJ_KIND_RAW);
  pobj_set_layer(3, 4);
  int n = hud_shutter_disp(3, 0, mode, colour_mode, start, speed);
  pobj_set_count(3, n);
  pobj_disp(3);
}

void play_hud_demo_disp(int frame) {
  // The frame slides in over 25 calls, one step per frame number. The gauge takes no offset, so it
  // waits until the slide is done.
  int o = 25 - frame < 0 ? 0 : 25 - frame;
  prim_layer_open(2, 1);
  prim_layer_start(2, 0);
  prim_layer_set_prio(2, 9);
  prim_layer_enable_header(2, -1, -1, -1, -1);
  prim_layer_set_blend(2, -1);
  if (o == 0) hud_gauge_disp(2, 0);
  const g_each_w* pl = g_game_w.player;
  for (int p = 0; p < 2; p++) {
    // At most one side is animated. If one player's gauge flag is set, it is the opposite side; if
    // both are set, it is player 1's; if neither, none.
    bool animate = pl[p ^ 1].gauge_disp_flag && (!pl[p].gauge_disp_flag || p == 1);
    Side s = {128, o, 0, animate, true};
    side_disp(p, s);
    dancing_tag(p, s);
  }
  prim_layer_disp(2);
}

void play_hud_gauge_init() { hud_gauge_init(); }

int play_hud_stub() { return 1; }

void hud_light_rect_clear() {
  // Only entries 2 and 3 are emptied, by giving them no size; their positions stay as they were.
  for (int i = 2; i <= 3; i++) g_draw_w.li_rect[i].w = g_draw_w.li_rect[i].h = 0;
}
