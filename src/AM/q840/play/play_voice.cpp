// The announcer: a voice every eight measures chosen by the speaker's
// gauge, a voice when the gauge crosses a 64-beat line, and a voice at
// every hundredth step of a combo, all spaced at least two seconds apart.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

#include "core/sound.h"    // SdRequest, se_play_pair
#include "core/sys_w.h"    // g_sys_w.v_counter
#include "core/util.h"     // rand_next
#include "data/savedata.h" // Option.Voice, wk_save

namespace {

s32 g_voice_last_frame;
u32 g_voice_pick;

constexpr u32 VOICE_SPACING = 120;
constexpr u32 VOICE_DOUBLE = 0x47F0029;
// The measure voices by gauge: 501 and up, 251 to 500, 250 and below.
constexpr u32 k_high[9] = {0x47F003A, 0x47F003B, 0x47F003C, 0x47F0040, 0x47F004D,
                           0x47F004F, 0x47F0052, 0x47F0053, 0x47F0054};
constexpr u32 k_mid[6] = {0x47F0039, 0x47F004B, 0x47F004C, 0x47F0050, 0x47F0055, 90};
constexpr u32 k_low[10] = {0x47F003D, 0x47F003F, 0x47F004E, 0x47F0051, 0x47F005E,
                           0x47F005F, 0x47F0060, 0x47F0061, 0x47F0062, 0x47F0063};
constexpr u32 COMBO_VOICE_BASE = 0x47F0040; // + hundreds, 100 to 1,000
constexpr u32 COMBO_VOICE_MORE = 0x47F003E; // 1,100 and on

bool voice_allowed() {
  return g_sys_w.v_counter - static_cast<u32>(g_voice_last_frame) >= VOICE_SPACING && !play_is_voice_muted() &&
         SaveData.Option.Voice != 0;
}

// The low-gauge voices are left out for workout players unless they play
// double.
bool low_voices(int p) {
  return SaveData.Option.Voice != 1 &&
         (SaveData.wk_save[p].calorie_check == 0 || g_game_w.player[p].mode.style == 2);
}

} // namespace

void play_voice_reset() {
  g_voice_last_frame = 0;
  g_voice_pick = 0;
}

bool play_voice(u32 code) {
  if (!voice_allowed()) return false;
  SdRequest(code);
  g_voice_last_frame = static_cast<s32>(g_sys_w.v_counter);
  return true;
}

bool play_voice_pair(int kind) {
  if (!voice_allowed()) return false;
  se_play_pair(0, kind);
  g_voice_last_frame = static_cast<s32>(g_sys_w.v_counter);
  return true;
}

bool play_combo_voice(int p) {
  bool course = g_game_w.oni_nonstop_mode != 0;
  const play_w& w = g_game_w.player[p].play_work;
  s32 c = course ? w.cur_great_combo_total : w.cur_great_combo;
  s32 max = course ? w.max_great_combo_total : w.max_great_combo;
  const g_each_w& other = g_game_w.player[1 - p];
  s32 oc = course ? other.play_work.cur_great_combo_total : other.play_work.cur_great_combo;
  if (c <= max || c <= 0 || c % 100 != 0) return false;
  if (style_plays(other.mode.style) && oc >= c) return false;
  s32 hundreds = c / 100;
  return play_voice(hundreds <= 10 ? COMBO_VOICE_BASE + static_cast<u32>(hundreds) : COMBO_VOICE_MORE);
}

void play_announcer() {
  const g_each_w* pl = g_game_w.player;
  int sp = (!pl[0].play_disp_flag || pl[1].cur_point >= pl[0].cur_point) ? 1 : 0;
  const g_each_w& s = pl[sp];
  const play_w& w = s.play_work;
  s32 b = w.cur_p_counter, b0 = w.last_p_counter;
  if (b <= 0 || w.beat_counter + 4096 >= s.sequence_buff[w.last_fs_nct].beat_count) return;
  s32 g = s.cur_point;
  bool dbl = s.mode.style == 2;

  s32 q = (b - 400) >> 12;
  if (q >= 8 && ((b0 - 400) >> 12) < q && q % 8 == 4) {
    g_voice_pick += 1 + static_cast<u32>(rand_next() % 3);
    if (g >= 501) {
      if (dbl && (rand_next() & 63) == 0)
        play_voice(VOICE_DOUBLE);
      else
        play_voice(k_high[g_voice_pick % 9]);
    } else if (g >= 251) {
      play_voice(k_mid[g_voice_pick % 6]);
    } else if (low_voices(sp)) {
      play_voice(k_low[g_voice_pick % 10]);
    }
  }

  if (((b0 - 900) >> 16) < ((b - 900) >> 16)) {
    int kind = 0;
    if (g >= 701)
      kind = 4;
    else if (g >= 401 || w.cur_great_combo >= 13)
      kind = 5;
    else if (g < 100 && low_voices(sp))
      kind = 6;
    else if (g < 200 && g >= 100 && low_voices(sp))
      kind = 7;
    if (kind != 0) play_voice_pair(kind);
  }
}
