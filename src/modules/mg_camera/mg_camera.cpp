// The camera games' module: three games played over songs, chosen by the
// game record's camera bits (bit 1 frost, bit 3 solo, neither behind).
// Its screen says how the game is played; decide starts the camera and the
// game's own song flow (music select, option select, stage, result), which
// runs again after each game until the player backs out; then the camera
// is told to stop and destroy (code 4) and the module ends.
//
//   frost:  a frosted pane over the play that the hands wipe clear and that
//           grows back faster as the song goes on;
//   behind: the camera picture behind the lanes; with the effect on, every
//           step judged in the two best levels pulses a snapshot of it;
//   solo:   the hands are lanes of their own: the camera looks for motion
//           on each hand's target; L1 and R1 stand in for them.
//
// While the solo game is played, the play logic calls its entry points:
// the hand input, the judgement messages and freeze states of the hand
// arrows, the solo chart and the module's pictures; the lanes hand it the
// hand lanes' step zone, arrows and bursts to draw and read its two
// judgement words. The option select reads and sets the frost back picture
// and the behind effect through the module's setting entry points.
//
// Its data file holds its texts, the hand sheet (the hands' targets,
// arrows, glow and bursts), the frost game's cover and its six back
// pictures (packed); without it the screen shows no texts, the hands are
// drawn as shapes and the frost is a plain white pane without a cover. The
// file is read where the song flow's screens read nothing, so its pictures
// stay whole while the games are played. At a solo stage's start the
// module loads the play's sprite sheets (the stage leaves that to it) and
// the hand sheet from the file after them, on the sprite registry's stack,
// so no later picture of the play takes its slot. At a frost stage's start
// the chosen back picture is unpacked into the camera area, no further
// than the picture's room there.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"            // PAD_L1, PAD_R1
#include "core/sys_w.h"          // g_sys_w.v_counter: the console's trace
#include "core/util.h"           // rand_next
#include "data/minfo.h"          // music_info: the song's tempo; sprset_play_load
#include "render/render.h"        // tex_clear
#include "render/spr.h"           // spr_register_image, spr_get: the hand sheet in play
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_flow.h" // the song flow
#include "src/CS/game_flow.h"            // usr_work: the quit hold
#include "src/eyetoy/eye_eff.h"         // the frost and fluct effects
#include "src/eyetoy/eye_ref.h"         // the motion checks
#include "src/modules/mg_camera/frost_motif.h" // the frost back pictures' number and size
#include "render/tcb/tcb.h"             // tcb_file_bytes: the back picture's room

#include <algorithm> // clamp, min
#include <cstdio>    // printf: the hands' and players' judgements
#include <cmath>     // cos, sin: the bursts

namespace {

// The data file's pictures.
enum { PICT_HANDS, PICT_COVER, PICT_FROST0 }; // then the other five frost pictures

// The hand sheet's 64 x 64 cells, by their corner (tools/mkmoddata draws
// them), and the radius of what each holds.
struct Cell {
  f32 u, v;
};
constexpr f32 CELL = 64;
constexpr Cell CELL_TARGET[2] = {{0, 0}, {64, 0}};
constexpr Cell CELL_ARROW[2] = {{128, 0}, {192, 0}};
constexpr Cell CELL_GLOW = {0, 64}, CELL_BURST = {64, 64}, CELL_BURST_BRIGHT = {128, 64}, CELL_HALO = {192, 64};
constexpr f32 CELL_TARGET_R = 31, CELL_SPARK_R = 25, CELL_HALO_R = 30;
// The hand sheet's number in the play's sprite registry (one of those the
// screens register themselves, which no play screen uses).
constexpr int SPR_HANDS = 300;

enum { T_TITLE, T_HOWTO, T_STAND_IN, T_GUIDE, T_LEFT, T_RIGHT, T_MESSAGE0 }; // then the other four messages
constexpr int MESSAGES = 5;
constexpr int T_GAME0 = T_MESSAGE0 + MESSAGES; // the three games' names: behind, frost, solo
constexpr int HANDS = 2;
constexpr int PANEL_LEFT_HAND = 4, PANEL_RIGHT_HAND = 6;
constexpr u8 STYLE_SOLO = 10; // a player's style in the solo game
constexpr s32 MESSAGE_FRAMES = 36;

// The solo chart: a bar of count-in, then 32 bars of one arrow a beat.
constexpr s32 BEAT = 1024;
constexpr int CHART_BEATS = 128;
constexpr int DEFAULT_BPM = 140;

// The games, by the camera bits of the game record.
enum CameraGame { GAME_BEHIND, GAME_FROST, GAME_SOLO };
constexpr u8 EYE_FLAG_CAMERA = 0x01, EYE_FLAG_FROST = 0x02, EYE_FLAG_SOLO = 0x08;

// The frost back pictures: 0-5 (jungle, cobweb, snow, planets, bubbles,
// ghosts), 6 one of them at random for each stage. A pane whose picture
// the camera area has no room for, or that does not unpack whole, is a
// plain white one.
constexpr int FROST_BACKS = FROST_MOTIFS, FROST_BACK_RANDOM = 6;
// Regrowth speeds from the song's start to its end.
constexpr s32 FROST_SPEED_FIRST = 1, FROST_SPEED_LAST = 9;

// The hand targets of the solo game on the play screen (the lanes' step
// zone: lanes 4 and 6 of the solo layout), and where the camera looks for
// them, in its picture's units (x -320..320, y -240..240).
// Until the lanes first place them (their sprites' corner + LANE_HALF).
constexpr f32 LANE_HALF = 32;
constexpr f32 HAND_ZONE_X[HANDS] = {-128 - 122 + LANE_HALF, -128 + 314 + LANE_HALF};
constexpr f32 HAND_ZONE_Y = -178 + LANE_HALF, HAND_ZONE_Y_REVERSE = 115 + LANE_HALF;
constexpr s32 HAND_CHECK_R = 32;
constexpr f32 TARGET_R = 40, ARROW_R = 26;
// A hand lane's burst: a ring of sparks that widens and fades.
constexpr s32 BURST_FRAMES = 12, BURST_SPARKS = 12;

enum { PHASE_SCREEN, PHASE_SONGS };

struct HandState {
  s32 message; // 1-5 judgement level + 1, 6 miss; 0 none
  s32 ct;      // frames it still shows
  s32 hold;    // 1 held, 2 completed, 3 failed; 0 none
};

struct HandBurst {
  f32 x, y;
  s32 start; // the module's frame of the push, 0 none
  s32 code3; // a burst of code 3: the brighter kind
};

struct CameraWork {
  ModBase base;
  HandState hand[HANDS];
  HandBurst burst[HANDS];
  f32 zone_x[HANDS], zone_y[HANDS]; // the hands' targets as the lanes placed them
  s32 zone_placed[HANDS];
  s32 seen[HANDS]; // the camera sees the hand on its target
  s32 hands_slot;  // texture slot of the hand sheet on the module's screen, 0 = none, else slot + 1
  s32 frost_back;  // the frost game's back picture, 0..6
  s32 behind_eff;  // the behind game's snapshot pulses, 0 off or 1 on
  s32 motion;      // the solo game's motion check is on
  s32 phase;
  s32 flow[PLAY_CTX_WORDS]; // the song flow's context
  s32 flow_state;           // its state the frame before
  s32 frost_started;        // the frost slot was started at the go mark
  s16 last_message_ct[2];   // the players' judgement-word counters the frame before
  _EYEEFF_W* frost;         // the stage's effect slots, null none
  _EYEEFF_W* fluct;
};
CameraWork* g_cam;

void camera_bind() { g_cam = static_cast<CameraWork*>(mod_work_bind(sizeof(CameraWork), "mg_camera")); }

void camera_init() {
  if (!g_cam) return;
  mod_base_init(&g_cam->base, OVL_ROW_MG_CAMERA, "mg_camera", false);
  g_cam->motion = 1;
}

CameraGame camera_game() {
  if (g_game_w.eyetoy_flag & EYE_FLAG_FROST) return GAME_FROST;
  if (g_game_w.eyetoy_flag & EYE_FLAG_SOLO) return GAME_SOLO;
  return GAME_BEHIND;
}

int camera_is_input_hand(int hand) { return g_cam && hand >= 0 && hand < HANDS ? g_cam->seen[hand] : 0; }

void camera_dec_message_ct() {
  if (!g_cam) return;
  for (HandState& h : g_cam->hand)
    if (h.ct > 0 && --h.ct == 0) h.message = 0;
}

void camera_set_message(int hand, int message, int frames) {
  if (!g_cam || hand < 0 || hand >= HANDS || message < 1 || message > 6) return;
  g_cam->hand[hand].message = message;
  g_cam->hand[hand].ct = frames > 0 ? frames : MESSAGE_FRAMES;
}

void camera_set_hold(int hand, int state) {
  if (g_cam && hand >= 0 && hand < HANDS && state >= 0 && state <= 3) g_cam->hand[hand].hold = state;
}

// The play logic's judgement of a hand arrow; the console hears each one
// (a test's trace of the hands' play).
void solo_judged(int hand, int message, int frames) {
  if (g_cam && g_cam->phase == PHASE_SONGS && hand >= 0 && hand < HANDS)
    std::printf("mg_camera: hand %d judged %d at %u\n", hand, message, g_sys_w.v_counter);
  camera_set_message(hand, message, frames);
}

int camera_get_message(int hand) { return g_cam && hand >= 0 && hand < HANDS ? g_cam->hand[hand].message : 0; }
int camera_get_message_ct(int hand) { return g_cam && hand >= 0 && hand < HANDS ? g_cam->hand[hand].ct : 0; }

// --- the settings the option select reads and sets

int frost_get_back_type() { return g_cam ? g_cam->frost_back : 0; }
void frost_set_back_type(int v) {
  if (g_cam && v >= 0 && v <= FROST_BACK_RANDOM) g_cam->frost_back = v;
}
int behind_get_eff_type() { return g_cam ? g_cam->behind_eff : 0; }
void behind_set_eff_type(int v) {
  if (g_cam && (v == 0 || v == 1)) g_cam->behind_eff = v;
}

// The end of the solo game's music select entry: the player who plays
// takes the solo game's style (six panels, the hands on 4 and 6), the
// hands start afresh and the camera looks for them.
void solo_music_select_init() {
  for (g_each_w& p : g_game_w.player)
    if (p.mode.style != 0 && p.mode.style != 7) p.mode.style = STYLE_SOLO;
  if (!g_cam) return;
  for (HandState& h : g_cam->hand) h = {};
  for (HandBurst& b : g_cam->burst) b = {};
  for (s32& s : g_cam->seen) s = 0;
  for (s32& s : g_cam->zone_placed) s = 0;
  g_cam->motion = 1;
}

// The panel of the chart's arrow on beat k: the hands on the first and
// third beat of a bar, the pad's arrows in turn between them.
int chart_panel(int k) {
  if (k % 4 == 0) return PANEL_LEFT_HAND;
  if (k % 4 == 2) return PANEL_RIGHT_HAND;
  return (k / 2) % 4;
}

sequence record(s32 beat, s16 kind, s32 bpm) {
  sequence r = {};
  r.beat_count = beat;
  r.kind = kind;
  r.next_change = -1;
  r.music_count = static_cast<s16>(static_cast<s64>(beat) * 9000 / (static_cast<s64>(bpm) * BEAT));
  r.judge_count = SEQ_NOT_JUDGED;
  r.op_note_ct = -1;
  for (u8& h : r.hold_stat) h = 255;
  return r;
}

// Both players' records of the solo chart, at the song's tempo, and the
// eight single-arrow rows it uses.
void camera_setup_sequence() {
  int bpm = g_game_w.mip && g_game_w.mip->bpm_max ? g_game_w.mip->bpm_max : DEFAULT_BPM;
  bpm = bpm < 60 ? 60 : (bpm > 300 ? 300 : bpm);
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    sequence* seq = pl.sequence_buff;
    int n = 0;
    seq[n++] = record(0, SEQ_KIND_LEADING, bpm);
    seq[n++] = record(0, SEQ_KIND_BEGIN, bpm);
    seq[n++] = record(4 * BEAT, SEQ_KIND_GO, bpm);
    for (int k = 0; k < CHART_BEATS; k++) seq[n++] = record((5 + k) * BEAT, static_cast<s16>(chart_panel(k)), bpm);
    seq[n++] = record((6 + CHART_BEATS) * BEAT, SEQ_KIND_FINISH, bpm);
    seq[n] = record((8 + CHART_BEATS) * BEAT, SEQ_KIND_END, bpm);
    seq[0].next_change = static_cast<s16>(n);
    seq[n].next_change = 0;
    pl.total_notes = CHART_BEATS;
    pl.total_jump = 0;
    pl.total_freez = 0;
  }
  for (int row = 0; row < 8; row++) {
    note_status& ns = g_game_w.note_status_table[row];
    ns = {};
    ns.state[row] = 1;
  }
  note_status& end = g_game_w.note_status_table[8];
  end = {};
  for (u8& s : end.state) s = 5;
}

// The module's pictures. On its own screen the hand sheet is read from the
// data file where it lies. At a solo stage's start (the stage loads no
// sprites of its own there): the play's sprite sheets, then the hand sheet
// from the work, next on the registry's stack.
void camera_setup_texture() {
  if (!g_cam) return;
  CameraWork& w = *g_cam;
  if (w.phase == PHASE_SONGS) {
    sprset_play_load();
    u32 addr, bytes;
    if (w.base.data_ok && mod_data_pict(&w.base.data, PICT_HANDS, &addr, &bytes) &&
        spr_register_image(addr, SPR_HANDS, bytes) < 0)
      std::printf("mg_camera: the hand sheet was refused; the hands are drawn as shapes\n");
    return;
  }
  if (w.hands_slot) tex_clear(w.hands_slot - 1);
  int slot = mod_pict_register(&w.base, PICT_HANDS);
  w.hands_slot = slot + 1;
}

// The hand sheet's texture slot, or -1 (the hands are then drawn as shapes).
int sheet_slot(const CameraWork& w) {
  if (w.phase != PHASE_SONGS) return w.hands_slot - 1;
  const tex_bind* b = spr_get(SPR_HANDS);
  return b && b->state == 1 ? b->id : -1;
}

void draw_cell(int slot, Cell c, f32 x, f32 y, f32 scale, u32 z, int bright, int alpha) {
  mod_sprite_scaled(slot, c.u, c.v, CELL, CELL, x, y, scale, z, static_cast<u8>(std::clamp(bright, 0, 255)),
                    static_cast<u8>(std::clamp(alpha, 0, 128)));
}

// The hand target of radius r on its plate, which lights (with a halo round
// it) while the hand is seen or its stand-in held: the sheet's target, or
// as shapes a ring in the hand's colour and a raised arrow.
void draw_target(const CameraWork& w, int hand, f32 x, f32 y, f32 r, bool lit) {
  f32 k = r / 70.0f;
  ModColour fill = lit ? ModColour{230, 190, 70} : ModColour{40, 50, 90};
  f32 plate = lit ? r * 78 / 70 : r;
  mod_disc(x, y, plate, MOD_Z_PANEL, fill);
  int slot = sheet_slot(w);
  if (slot >= 0) {
    if (lit) draw_cell(slot, CELL_HALO, x, y, (plate + 10) / CELL_HALO_R, MOD_Z_PANEL - 1, 128, 128);
    draw_cell(slot, CELL_TARGET[hand], x, y, r * 0.66f / CELL_TARGET_R, MOD_Z_ART, lit ? 150 : 128, 128);
    return;
  }
  mod_disc(x, y, 31 * k, MOD_Z_ART, hand ? ModColour{90, 200, 255} : ModColour{255, 90, 160});
  mod_disc(x, y, 25 * k, MOD_Z_ART + 1, fill);
  mod_arrow(x, y, 30 * k, 2, MOD_Z_ART + 2, {235, 240, 255});
}

ModColour hand_colour(int hand) { return hand ? ModColour{90, 200, 255} : ModColour{255, 90, 160}; }

// `c` at level/128 (0..128), darkened toward black.
ModColour dim(ModColour c, int level) {
  level = std::clamp(level, 0, 128);
  return {static_cast<u8>(c.r * level / 128), static_cast<u8>(c.g * level / 128), static_cast<u8>(c.b * level / 128)};
}

bool hand_lit(const CameraWork& w, int hand) {
  return w.seen[hand] || (mod_held() & (hand ? PAD_R1 : PAD_L1)) || w.hand[hand].hold == 1;
}

// --- the hand lanes, handed over by the lanes (hand 0 lane 4, 1 lane 6)

bool hand_ok(int hand) { return g_cam && g_cam->phase == PHASE_SONGS && hand >= 0 && hand < HANDS; }

// The hand's target at its step zone, shrunk while pressed; the camera
// looks for the hand there.
void solo_step_zone(int hand, int x, int y, int shrink) {
  if (!hand_ok(hand)) return;
  CameraWork& w = *g_cam;
  f32 cx = static_cast<f32>(x) + LANE_HALF, cy = static_cast<f32>(y) + LANE_HALF;
  w.zone_x[hand] = cx, w.zone_y[hand] = cy, w.zone_placed[hand] = 1;
  draw_target(w, hand, cx, cy, TARGET_R - static_cast<f32>(std::clamp(shrink, 0, 16)), hand_lit(w, hand));
}

// A hand arrow: its glow around it, then the arrow at its main level, or
// at the fade level once it has passed the step zone (below 128). The
// colour index (the beat position) lightens the hand's colour a step.
void solo_arrow(int hand, int x, int y, int colour, int main, int glow, int fade) {
  if (!hand_ok(hand)) return;
  f32 cx = static_cast<f32>(x) + LANE_HALF, cy = static_cast<f32>(y) + LANE_HALF;
  if (int slot = sheet_slot(*g_cam); slot >= 0) {
    if (glow > 0) draw_cell(slot, CELL_GLOW, cx, cy, 1.25f, MOD_Z_CARD, 128, glow * 128 / 180);
    if (main > 0)
      draw_cell(slot, CELL_ARROW[hand], cx, cy, 1.0f, MOD_Z_CARD + 1, 128 + 8 * std::clamp(colour, 0, 3),
                fade < 128 ? fade : std::min(main, 128));
    return;
  }
  ModColour base = hand_colour(hand);
  int lift = std::clamp(colour, 0, 3) * 24;
  base = {static_cast<u8>(std::min(255, base.r + lift)), static_cast<u8>(std::min(255, base.g + lift)),
          static_cast<u8>(std::min(255, base.b + lift))};
  if (glow > 0) mod_disc(cx, cy, ARROW_R + 6, MOD_Z_CARD, dim({255, 250, 220}, glow * 128 / 180));
  if (main <= 0) return;
  int level = fade < 128 ? fade : std::min(main, 128);
  mod_disc(cx, cy, ARROW_R, MOD_Z_CARD + 1, dim(base, level));
  mod_arrow(cx, cy, ARROW_R, 2, MOD_Z_CARD + 2, dim({245, 245, 255}, level));
}

void solo_burst(int hand, int x, int y, int code3) {
  if (!hand_ok(hand)) return;
  // The lanes give the burst square's corner; its centre is the target's.
  CameraWork& w = *g_cam;
  w.burst[hand] = {w.zone_placed[hand] ? w.zone_x[hand] : static_cast<f32>(x) + LANE_HALF,
                   w.zone_placed[hand] ? w.zone_y[hand] : static_cast<f32>(y) + LANE_HALF, w.base.frame, code3 ? 1 : 0};
}

void draw_bursts(const CameraWork& w) {
  int slot = sheet_slot(w);
  for (int h = 0; h < HANDS; h++) {
    const HandBurst& b = w.burst[h];
    s32 t = w.base.frame - b.start;
    if (!b.start || t < 0 || t > BURST_FRAMES) continue;
    f32 r = TARGET_R + 3.0f * static_cast<f32>(t);
    int level = 128 * (BURST_FRAMES - t) / BURST_FRAMES;
    if (slot >= 0) {
      draw_cell(slot, b.code3 ? CELL_BURST_BRIGHT : CELL_BURST, b.x, b.y, r / CELL_SPARK_R, MOD_Z_CARD + 3, 128, level);
      continue;
    }
    ModColour c = dim(b.code3 ? ModColour{255, 240, 120} : hand_colour(h), level);
    for (int i = 0; i < BURST_SPARKS; i++) {
      f32 a = 6.2831853f * static_cast<f32>(i) / BURST_SPARKS;
      mod_disc(b.x + r * std::cos(a), b.y + r * std::sin(a), 7.0f - 0.4f * static_cast<f32>(t), MOD_Z_CARD + 3, c);
    }
  }
}

void draw_message(const CameraWork& w, int hand, f32 x, f32 y) {
  const HandState& h = w.hand[hand];
  if (!h.message) return;
  ModColour c = h.message == 6 ? ModColour{160, 170, 200} : ModColour{255, 230, 90};
  // Levels 0-2 by name, the two lowest as one word, and the miss.
  int id = h.message == 6 ? MESSAGES - 1 : (h.message - 1 > MESSAGES - 2 ? MESSAGES - 2 : h.message - 1);
  mod_text_at(x, y + static_cast<f32>(h.ct) / 3, MOD_FONT_16, c, true, mod_text(&w.base, T_MESSAGE0 + id));
}

void draw_hand(const CameraWork& w, int hand, bool lit) {
  f32 x = hand ? 170.0f : -170.0f;
  draw_target(w, hand, x, 40, 70, lit);
  mod_text_at(x, 126, MOD_FONT_20, {230, 235, 255}, true, mod_text(&w.base, T_LEFT + hand));
  draw_message(w, hand, x, -60);
}

// --- the games during a stage

bool stage_playing(int state) { return state == PLAY_ST_COUNT_IN || state == PLAY_ST_PLAY; }

// The player whose chart the games follow: the first one playing.
const g_each_w& lead_player() {
  const g_each_w& p0 = g_game_w.player[0];
  return p0.select != 0 || g_game_w.player[1].select == 0 ? p0 : g_game_w.player[1];
}

// The frost pane's back picture: the data file's picture `back` unpacked
// into the camera area (given back with it when the camera is destroyed),
// into no more than the room of one 320 x 240 32-bit picture file. A
// stream that is damaged or does not fit gives no picture; the frost then
// checks the picture's header and length before it copies the pixels.
u32 frost_unpack(const CameraWork& w, int back, u32* addr) {
  const u32 cap = tcb_file_bytes(TCB_CT32, FROST_MOTIF_W, FROST_MOTIF_H, 0);
  if (!w.base.data_ok) return 0;
  *addr = EyeSystemGetMemalign(64, cap);
  u32 bytes = *addr ? mod_data_unpack(&w.base.data, PICT_FROST0 + back, *addr, cap) : 0;
  if (*addr && !bytes) std::printf("mg_camera: frost picture %d does not unpack whole; the pane is plain\n", back);
  return bytes;
}

void frost_back_picture(const CameraWork& w, _EYEEFF_W* slot, int back) {
  u32 addr = 0, bytes = frost_unpack(w, back, &addr);
  EyeEffFrostSetBackTex(slot, bytes ? addr : 0, EYE_FROST_WHITE, bytes);
}

// The stage begins: the camera starts (its picture behind the lanes comes
// with the background) and the game takes its effect slot.
void stage_begin(CameraWork& w) {
  g_game_w.eyetoy_flag |= EYE_FLAG_CAMERA;
  EyeSystemInit();
  w.frost = w.fluct = nullptr;
  w.frost_started = 0;
  w.last_message_ct[0] = w.last_message_ct[1] = 0;
  for (s32& s : w.seen) s = 0;
  for (HandBurst& b : w.burst) b = {};
  switch (camera_game()) {
  case GAME_FROST: {
    w.frost = EyeRegGetEffectWork();
    EyeRefSetEffect(w.frost, EyeEffFrostFunc);
    int back = w.frost_back == FROST_BACK_RANDOM ? rand_next() % FROST_BACKS : w.frost_back % FROST_BACKS;
    frost_back_picture(w, w.frost, back);
    // The window frame with its icicles stands over the frost.
    u32 cover, cover_bytes;
    if (w.base.data_ok && mod_data_pict(&w.base.data, PICT_COVER, &cover, &cover_bytes))
      EyeEffFrostSetCovTex(w.frost, cover, EYE_COVER_OVER_Z);
    EyeEffFrostSetFrostSpeed(w.frost, FROST_SPEED_FIRST);
    break;
  }
  case GAME_BEHIND:
    if (w.behind_eff) {
      w.fluct = EyeRegGetEffectWork();
      EyeRefSetEffect(w.fluct, EyeEffFluctFunc);
      w.fluct->code = 2;
    }
    break;
  case GAME_SOLO: EYETOYW->di_flg |= EYE_DI_CHECK; break;
  }
}

// The frost starts at the go mark and grows back faster as the song
// goes on, up to its fastest at the finish mark.
void frost_frame(CameraWork& w) {
  if (!w.frost) return;
  const play_w& pw = lead_player().play_work;
  s32 start = pw.game_start_music_count, finish = pw.game_finish_music_count;
  if (!w.frost_started && pw.music_counter >= start) {
    w.frost->code = 2;
    w.frost_started = 1;
  }
  if (!w.frost_started || finish <= start) return;
  s32 done = std::clamp(pw.music_counter - start, 0, finish - start);
  s32 speed = FROST_SPEED_FIRST + (FROST_SPEED_LAST - FROST_SPEED_FIRST) * done / (finish - start);
  EyeEffFrostSetFrostSpeed(w.frost, speed);
}

// A new judgement word of the two best levels pulses a snapshot. The
// console hears each new word of a player with the effect on, and whether
// it pulsed.
void behind_frame(CameraWork& w) {
  for (int p = 0; p < 2; p++) {
    const play_w& pw = g_game_w.player[p].play_work;
    bool fresh = pw.message_ct > w.last_message_ct[p];
    w.last_message_ct[p] = pw.message_ct;
    if (!w.fluct || !fresh || g_game_w.player[p].select == 0) continue;
    bool pulse = pw.message_id == 1 || pw.message_id == 2;
    if (pulse) EyeEffFluctDispStart(w.fluct);
    std::printf("mg_camera: player %d judged %d at %u%s\n", p, pw.message_id, g_sys_w.v_counter,
                pulse ? ", a snapshot pulse" : "");
  }
}

f32 hand_zone_y() {
  return lead_player().mode.scroll ? HAND_ZONE_Y_REVERSE : HAND_ZONE_Y;
}

// The solo game's hands: motion inside each hand's target, where the
// lanes' step zone placed it (in the camera picture's units).
void solo_frame(CameraWork& w) {
  bool running = EyeRegGetSystemStatus() >= 4;
  for (int h = 0; h < HANDS; h++) {
    f32 x = w.zone_placed[h] ? w.zone_x[h] : HAND_ZONE_X[h];
    f32 y = w.zone_placed[h] ? w.zone_y[h] : hand_zone_y();
    s32 cx = static_cast<s32>(x), cy = static_cast<s32>(y * 240 / 224);
    w.seen[h] = w.motion && running && EyeRefGetCircleCheckStrike(cx, cy, HAND_CHECK_R, 0) ? 1 : 0;
  }
}

// One frame of the song flow and the game over it: 1 once the player has
// backed out of the flow.
int songs_frame(CameraWork& w) {
  // The players' time in the game, as the arcade game counts it (the front
  // end's screens wait for it before they take a button).
  for (g_each_w& p : g_game_w.player)
    if (p.select != 0) p.play_time++;
  // The games' round goes through the option select after each music
  // select (its SCREEN or EFFECT row is the game's own setting); the music
  // select clears the request when it opens, so it is made again each frame.
  if (w.flow[0] == PLAY_ST_FRONT_END) g_game_w.to_opt_select = 1;
  int done = play_flow_step(w.flow);
  int state = w.flow[0];
  if (state != w.flow_state) {
    if (state == PLAY_ST_COUNT_IN) stage_begin(w);
    if (state == PLAY_ST_SONG_END && w.frost) w.frost->code = 3; // back to Set for the next stage
    if (state == PLAY_ST_RESULT || state == PLAY_ST_FINISHED) {
      EyeSystemRequest(EYE_CODE_END);
      w.frost = w.fluct = nullptr;
    }
    w.flow_state = state;
  }
  if (stage_playing(state)) {
    switch (camera_game()) {
    case GAME_FROST: frost_frame(w); break;
    case GAME_BEHIND: behind_frame(w); break;
    case GAME_SOLO:
      solo_frame(w);
      draw_bursts(w);
      break;
    }
  }
  if (!done) return 0;
  play_flow_finish(w.flow);
  if (!g_game_w.mode_quit_flg) {
    // A game has ended: the next one starts at its music select.
    play_flow_init(w.flow);
    w.flow_state = w.flow[0];
    return 0;
  }
  return 1;
}

void songs_begin(CameraWork& w, int port) {
  G_GAME_W_& g = g_game_w;
  g.eyetoy_flag |= EYE_FLAG_CAMERA;
  g.mode_quit_flg = 0;
  // The player who started plays (unless the mode's select chose one), and
  // holding back in the song flow leaves it.
  if (g.player[0].select == 0 && g.player[1].select == 0) g.player[port].select = 1;
  usr_work[0] = 1;
  // The song flow's screens take the textures: the screen's slot is given
  // back (the stage registers the sheet again).
  if (w.hands_slot) tex_clear(w.hands_slot - 1);
  w.hands_slot = 0;
  w.phase = PHASE_SONGS;
  play_flow_init(w.flow);
  w.flow_state = w.flow[0];
}

// The module ends: the camera is told to stop and destroy itself.
s32 camera_leave() {
  EyeSystemRequest(EYE_CODE_END);
  g_game_w.eyetoy_flag &= static_cast<u8>(~EYE_FLAG_CAMERA);
  return 1;
}

s32 camera_main(s32) {
  if (!g_cam) return 1;
  CameraWork& w = *g_cam;
  w.base.frame++;
  if (w.phase == PHASE_SONGS) return songs_frame(w) ? camera_leave() : 0;
  if (!w.hands_slot) camera_setup_texture();
  // The stand-ins light their target and show a hit as the game would.
  u32 held = mod_held(), trig = mod_trig();
  camera_dec_message_ct();
  if (trig & PAD_L1) camera_set_message(0, 1, MESSAGE_FRAMES);
  if (trig & PAD_R1) camera_set_message(1, 1, MESSAGE_FRAMES);
  mod_backdrop({40, 60, 90}, {4, 8, 20});
  mod_text_at(0, -190, MOD_FONT_16, {255, 255, 255}, true, mod_text(&w.base, T_TITLE));
  mod_text_at(0, -166, MOD_FONT_20, {255, 230, 150}, true, mod_text(&w.base, T_GAME0 + camera_game()));
  mod_text_at(0, -136, MOD_FONT_20, {220, 230, 255}, true, mod_text(&w.base, T_HOWTO));
  mod_text_at(0, -110, MOD_FONT_20, {170, 190, 230}, true, mod_text(&w.base, T_STAND_IN));
  draw_hand(w, 0, (held & PAD_L1) || w.seen[0]);
  draw_hand(w, 1, (held & PAD_R1) || w.seen[1]);
  mod_guide(mod_text(&w.base, T_GUIDE));
  if (mod_back()) return camera_leave();
  if (mod_decide()) songs_begin(w, (pad_trigger(1) & (PAD_CIRCLE | PAD_START)) && !(pad_trigger(0) & (PAD_CIRCLE | PAD_START)) ? 1 : 0);
  return 0;
}

void camera_term() {
  if (!g_cam) return;
  if (g_cam->hands_slot) tex_clear(g_cam->hands_slot - 1);
  g_cam->hands_slot = 0;
  mod_base_term(&g_cam->base);
}

const OvlFn k_funcs[] = {camera_init,
                         reinterpret_cast<OvlFn>(camera_main),
                         camera_term,
                         reinterpret_cast<OvlFn>(camera_is_input_hand),
                         camera_dec_message_ct,
                         reinterpret_cast<OvlFn>(solo_judged),
                         reinterpret_cast<OvlFn>(camera_set_hold),
                         camera_setup_sequence,
                         camera_setup_texture,
                         reinterpret_cast<OvlFn>(frost_get_back_type),
                         reinterpret_cast<OvlFn>(frost_set_back_type),
                         reinterpret_cast<OvlFn>(behind_get_eff_type),
                         reinterpret_cast<OvlFn>(behind_set_eff_type),
                         solo_music_select_init,
                         reinterpret_cast<OvlFn>(solo_step_zone),
                         reinterpret_cast<OvlFn>(solo_arrow),
                         reinterpret_cast<OvlFn>(solo_burst),
                         reinterpret_cast<OvlFn>(camera_get_message),
                         reinterpret_cast<OvlFn>(camera_get_message_ct),
                         camera_bind};

} // namespace

extern const OvlModuleDef mod_mg_camera = {"mg_camera", k_funcs, 20, 19};
