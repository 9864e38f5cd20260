// The camera games' module: its screen shows the two hand targets of the
// solo camera game and what a hit on them looks like; while the solo game
// is played, the play logic calls its entry points: the hand input, the
// judgement messages and freeze states of the hand arrows, the solo chart
// and the module's pictures.
//
// Its texts follow the card message window's picture in the resident file
// the system reads to RES_MODULE_DATA_ADDR (the module has no data file of its own);
// the hand targets are drawn as shapes. Without a camera the hands are
// never seen: the play logic takes L1 and R1 for them as well.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"            // PAD_L1, PAD_R1
#include "core/resident_areas.h" // the resident file's area
#include "data/minfo.h"          // music_info: the song's tempo
#include "render/render.h"        // tex_clear
#include "src/AM/q840/play/game_w.h"

namespace {

enum { T_TITLE, T_HOWTO, T_STAND_IN, T_GUIDE, T_LEFT, T_RIGHT, T_MESSAGE0 }; // then the other four messages
constexpr int MESSAGES = 5;
constexpr int HANDS = 2;
constexpr int PANEL_LEFT_HAND = 4, PANEL_RIGHT_HAND = 6;
constexpr s32 MESSAGE_FRAMES = 36;

// The solo chart: a bar of count-in, then 32 bars of one arrow a beat.
constexpr s32 BEAT = 1024;
constexpr int CHART_BEATS = 128;
constexpr int DEFAULT_BPM = 140;

struct HandState {
  s32 message; // 1-5 judgement level + 1, 6 miss; 0 none
  s32 ct;      // frames it still shows
  s32 hold;    // 1 held, 2 completed, 3 failed; 0 none
};

struct CameraWork {
  ModBase base;
  HandState hand[HANDS];
  s32 seen[HANDS]; // the camera sees the hand on its target
  s32 hands_slot;  // texture slot of the hand picture, 0 = none, else slot + 1
};
CameraWork* g_cam;

void camera_bind() { g_cam = static_cast<CameraWork*>(mod_work_bind(sizeof(CameraWork), "mg_camera")); }

void camera_init() {
  if (!g_cam) return;
  const ResidentArea& a = k_resident_areas[0];
  mod_base_init_at(&g_cam->base, a.addr + RES_WINDOW_PICT_ROOM, a.bytes - RES_WINDOW_PICT_ROOM, false, "mg_camera");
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

void camera_setup_texture() {
  if (!g_cam) return;
  if (g_cam->hands_slot) tex_clear(g_cam->hands_slot - 1);
  int slot = mod_pict_register(&g_cam->base, 0);
  g_cam->hands_slot = slot + 1;
}

void draw_hand(const CameraWork& w, int hand, bool lit) {
  f32 x = hand ? 170.0f : -170.0f;
  mod_disc(x, 40, lit ? 78.0f : 70.0f, MOD_Z_PANEL, lit ? ModColour{230, 190, 70} : ModColour{40, 50, 90});
  if (w.hands_slot) {
    mod_sprite_part(w.hands_slot - 1, 64.0f * hand, 0, 64, 64, x, 40, MOD_Z_ART, 128);
  } else {
    // The target as shapes: a ring in the hand's colour and a raised arrow.
    ModColour fill = lit ? ModColour{230, 190, 70} : ModColour{40, 50, 90};
    mod_disc(x, 40, 31, MOD_Z_ART, hand ? ModColour{90, 200, 255} : ModColour{255, 90, 160});
    mod_disc(x, 40, 25, MOD_Z_ART + 1, fill);
    mod_arrow(x, 40, 30, 2, MOD_Z_ART + 2, {235, 240, 255});
  }
  mod_text_at(x, 126, MOD_FONT_20, {230, 235, 255}, true, mod_text(&w.base, T_LEFT + hand));
  const HandState& h = w.hand[hand];
  if (h.message) {
    ModColour c = h.message == 6 ? ModColour{160, 170, 200} : ModColour{255, 230, 90};
    // Levels 0-2 by name, the two lowest as one word, and the miss.
    int id = h.message == 6 ? MESSAGES - 1 : (h.message - 1 > MESSAGES - 2 ? MESSAGES - 2 : h.message - 1);
    mod_text_at(x, -60 + static_cast<f32>(h.ct) / 3, MOD_FONT_16, c, true, mod_text(&w.base, T_MESSAGE0 + id));
  }
}

s32 camera_main(s32) {
  if (!g_cam) return 1;
  CameraWork& w = *g_cam;
  w.base.frame++;
  if (!w.hands_slot) camera_setup_texture();
  // The stand-ins light their target and show a hit as the game would.
  u32 held = mod_held(), trig = mod_trig();
  camera_dec_message_ct();
  if (trig & PAD_L1) camera_set_message(0, 1, MESSAGE_FRAMES);
  if (trig & PAD_R1) camera_set_message(1, 1, MESSAGE_FRAMES);
  mod_backdrop({40, 60, 90}, {4, 8, 20});
  mod_text_at(0, -190, MOD_FONT_16, {255, 255, 255}, true, mod_text(&w.base, T_TITLE));
  mod_text_at(0, -156, MOD_FONT_20, {220, 230, 255}, true, mod_text(&w.base, T_HOWTO));
  mod_text_at(0, -130, MOD_FONT_20, {170, 190, 230}, true, mod_text(&w.base, T_STAND_IN));
  draw_hand(w, 0, (held & PAD_L1) || w.seen[0]);
  draw_hand(w, 1, (held & PAD_R1) || w.seen[1]);
  mod_guide(mod_text(&w.base, T_GUIDE));
  return mod_decide() || mod_back() ? 1 : 0;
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
                         reinterpret_cast<OvlFn>(camera_set_message),
                         reinterpret_cast<OvlFn>(camera_set_hold),
                         camera_setup_sequence,
                         camera_setup_texture,
                         camera_bind};

} // namespace

extern const OvlModuleDef mod_mg_camera = {"mg_camera", k_funcs, 10, 9};
