// Stand-in for the music select until it is built: the catalogue's songs
// in a plain list drawn with the system font over the front-end
// background, the cursor moved with UP and DOWN (with wrap), the song
// chosen with CIRCLE, or with START to set its options first. It leaves
// the chosen song in g_game_w.mip.
#include "src/CS/fe_flow.h"

#include "core/pad.h"                // pad_repeat
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter
#include "data/minfo.h"              // the song table
#include "render/font.h"             // font_printf
#include "render/gs_state.h"         // font_set_rgba
#include "render/spr.h"              // spr_reset_load_set
#include "src/AM/q840/play/game_w.h"
#include "src/CS/fe_parts/fe_parts.h"

namespace {

constexpr int ROWS = 11;
constexpr u32 SPR_SET_MUSIC_SELECT = 0x10;
constexpr int FADE = 20;
constexpr s32 TEXT = FONT_COLOUR | FONT_ALPHA | FONT_PROP << 4;
constexpr s32 TITLE = FONT_COLOUR | FONT_ALPHA | FONT_CENTRE | 3 << 4;

struct SongListWork {
  s32 enter_time;
  s32 decide_time; // -1 until a song is chosen
  s32 cursor;
  s32 count;
  s16 dance[MINFO_DANCE_MAX]; // the dance numbers offered
};

SongListWork& work_of(void* w) { return *static_cast<SongListWork*>(w); }

void draw(const SongListWork& w, int alpha) {
  fe_back_disp(0, 0);
  font_set_rgba(255, 210, 60, static_cast<u32>(alpha));
  font_printf(TITLE, 0, -150, "SELECT A SONG  (%d)", w.count);
  int first = w.cursor - ROWS / 2;
  for (int r = 0; r < ROWS; r++) {
    int i = ((first + r) % w.count + w.count) % w.count;
    const music_info* m = minfo_get_by_dance(w.dance[i]);
    if (!m) continue;
    bool cur = i == w.cursor;
    int y = -118 + 24 * r;
    if (cur) fe_rect(-250, y - 3, 500, 24, 20480, 20, 90, 160, 96);
    font_set_rgba(cur ? 255 : 170, cur ? 255 : 190, cur ? 255 : 210, static_cast<u32>(alpha));
    font_printf(TEXT, -230, static_cast<f32>(y), "%s", m->title ? m->title : m->base_name);
    font_printf(TEXT | FONT_RIGHT, 230, static_cast<f32>(y), "BPM %d", m->bpm_max);
  }
  font_set_rgba(200, 200, 200, static_cast<u32>(alpha));
  font_printf(TITLE, 0, 150, "CIRCLE: PLAY    START: OPTIONS");
}

} // namespace

void msel_init(void* p) {
  SongListWork& w = work_of(p);
  w = SongListWork{};
  w.enter_time = static_cast<s32>(g_sys_w.s_counter);
  w.decide_time = -1;
  for (int d = 0; d < MINFO_DANCE_MAX; d++)
    if (const music_info* m = minfo_get_by_dance(d); m && m->album >= 0 && m->title && m->title[0])
      w.dance[w.count++] = static_cast<s16>(d);
  // The music select's pictures of the texture bank (the option select's
  // among them).
  spr_reset_load_set(SPR_SET_MUSIC_SELECT);
  fe_lines_init(1);
}

int msel_update(void* p) {
  SongListWork& w = work_of(p);
  int t = static_cast<int>(g_sys_w.s_counter) - w.enter_time;
  if (w.count == 0) return 4;
  fe_lines_move(1);
  fe_lines_draw();
  if (w.decide_time >= 0) {
    int d = static_cast<int>(g_sys_w.s_counter) - w.decide_time;
    draw(w, 128 - d * 128 / FADE < 0 ? 0 : 128 - d * 128 / FADE);
    fe_wipe_draw(1, FE_WIPE_FADE, 0, d, FADE);
    fe_bar_disp(0, 0, FE_BAR_MUSIC, 2, 1);
    return d >= FADE ? 4 : 3;
  }
  draw(w, t < FADE ? t * 128 / FADE : 128);
  if (t < FADE) {
    fe_wipe_draw(0, FE_WIPE_FADE, 0, t, FADE);
    fe_bar_disp(0, 0, FE_BAR_MUSIC, t, FADE);
    return 0;
  }
  fe_bar_disp(0, 0, FE_BAR_MUSIC, 1, 1);
  for (int pl = 0; pl < 2; pl++) {
    if (!fe_player_active(pl)) continue;
    u32 rep = pad_repeat(pl);
    if (rep & (PAD_UP | PAD_DOWN)) {
      w.cursor = (w.cursor + ((rep & PAD_UP) ? w.count - 1 : 1)) % w.count;
      SdRequest(10);
    }
    bool start = fe_decide_trg(pl) && (pad_trigger(pl) & PAD_START);
    if (fe_decide_trg(pl)) {
      g_game_w.mip = minfo_get_by_dance(w.dance[w.cursor]);
      g_game_w.to_opt_select = start ? 1 : 0;
      w.decide_time = static_cast<s32>(g_sys_w.s_counter);
      return 2;
    }
  }
  return 1;
}

void msel_finish(void*) {}
