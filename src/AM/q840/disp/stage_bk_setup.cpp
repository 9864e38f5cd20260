// The stage's background set-up: the song's event chunk, its clip names
// turned into labels, the order in which the movie loader fetches the
// clips, the clip slots the manager chooses from, the clip player's and the
// tracker's resets, and the movie area carved from the bump area. The
// spectrum song starts its analysis and display here.
//
// The background data comes from the disc: the chunk walk stays inside the
// decoded item, the event count, the arrays and the name count must fit
// their chunk, and the plan keeps to its 128 labels.
#include "src/AM/q840/disp/bk.h"

#include "src/AM/q840/disp/anime.h"        // SetBeginnerFlg1p, SetBeginnerFlg2p
#include "src/AM/q840/disp/clip_player.h"
#include "src/AM/q840/disp/movie_catalogue.h"
#include "src/AM/q840/disp/movie_play.h"

#include "core/chart/chart.h"  // chart_chunk_find
#include "data/minfo.h"        // music_info
#include "data/savedata.h"     // Option.BgEffect
#include "platform/ee/ee.h"    // ee_addr
#include "platform/le.h"       // le_get32
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play.h" // seq_beat_to_music_count
#include "src/fft/fft_disp.h"      // FFTDispInit, SetFFTDispWork
#include "src/sound/fft/sd_fft.h"  // SdFFTInit, SdSetFFTStart, SdSetFFTEnd

#include <cstring> // memcpy, strncmp, strnlen

bk_clip_table_t bk_clip_table;
bk_events bk_event_list;

namespace {

constexpr u16 SPECTRUM_SONG = 0x7012;
const char k_special_name[BK_NAME_LEN + 1] = "bkspcl";

int command(const u8* e) { return e[0] >> 4; }
s32 beat_of(const u8* beats, u32 j) { return static_cast<s32>(le_get32(beats + 4 * j)); }

// Beat units one pass of a run lasts, from its head's command: four beats
// for the beat-locked command, else the 80 frames of a clip at the
// command's interval at the tempo of beat `b`.
s32 pass_length(int head_command, s32 b, s32 c) {
  s32 t;
  switch (head_command) {
    case 4: return 4096;
    case 1: t = 400; break;
    case 2: t = 600; break;
    case 3: t = 800; break;
    case 10: t = 200; break;
    default: return c;
  }
  // Beats from the disc are kept where the tempo map can answer them.
  constexpr s32 k_last = 0x7FFFFFFF - 1024;
  b = b < 0 ? 0 : b > k_last ? k_last : b;
  s32 d = seq_beat_to_music_count(b + 1024) - seq_beat_to_music_count(b);
  if (d <= 0) d = 100;
  return static_cast<s32>(static_cast<s64>(t) * 1024 / d);
}

void slot_clear(bk_clip_slot& s) {
  s = bk_clip_slot{};
  s.label = BK_NO_CLIP;
  s.index = -1;
}

void slot_name(bk_clip_slot& s, const char* name) {
  size_t n = strnlen(name, BK_NAME_LEN);
  std::memcpy(s.name, name, n);
  s.name[n] = '\0';
}

} // namespace

const bk_events* bk_list() { return bk_event_list.chunk ? &bk_event_list : nullptr; }

void bk_name_unpack(u32 packed, char out[BK_NAME_LEN + 1]) {
  int i = 0;
  for (; i < BK_NAME_LEN; i++) {
    u32 v = (packed >> (5 * i)) & 31;
    if (v >= 27) break;
    out[i] = static_cast<char>('a' + v);
  }
  for (; i <= BK_NAME_LEN; i++) out[i] = '\0';
}

int bk_plan(u8* entries, const u8* beats, u32 n, const char (*names)[BK_NAME_LEN + 1], int name_count, bool ps,
            int extra_first, bool special, s16* out) {
  constexpr int k_max = MOVIE_LIST - 1; // labels, then the end
  for (int i = 0; i < MOVIE_LIST; i++) out[i] = -1;
  s64 t = 0;
  s32 c = 0, m = 0;
  bool first = false, active = false;
  int replays = 0; // passes of the current run planned again
  int w = 0;
  s32 last = 0;
  int extra = extra_first;
  for (s64 j = 0; j < static_cast<s64>(n); j++) {
    const u8* e = entries + 4 * j;
    s64 beat = beat_of(beats, static_cast<u32>(j));
    if (command(e) == 5) {
      if (m == 0 && !first && !active) {
        first = active = true;
        m = 1;
        if (j > 0) c = pass_length(command(e - 4), static_cast<s32>(beat), c);
        t = beat;
      } else {
        t += c;
        if (first) m++;
      }
    } else {
      if (active) t += c;
      if (first) {
        // The run's first pass ended: plan it again from its head.
        first = false;
        j = j - m - 1 < 0 ? 0 : j - m - 1;
      } else if (active) {
        // A pass that lasts nothing never reaches the next event, and more
        // passes than the list holds add nothing it can keep: the run is
        // not planned again.
        if (beat < t || c <= 0 || replays >= MOVIE_LIST) {
          active = false;
          replays = 0;
          if (!special && c > 0 && beat < t) {
            s64 over = (t - beat) / c;
            int back = over > w ? w : static_cast<int>(over);
            w -= back;
            for (int i = w; i < MOVIE_LIST; i++) out[i] = -1;
          }
          t = 0, m = 0, first = false;
        } else {
          j = j - m - 1 < 0 ? 0 : j - m - 1;
          active = true;
          first = false;
          replays++;
        }
      }
    }
    // The label step for the entry under the cursor.
    u8* cur = entries + 4 * j;
    int b = cur[1];
    if (command(cur) == 9) break;
    if (w >= k_max) break;
    if (b < 18) {
      cur[3] = 0;
      last = b < name_count && names[b][0] ? movie_find_code(names[b]) : -1;
      if (last == -1) break;
      out[w++] = static_cast<s16>(last);
    } else if (b >= 20 && b < 30) {
      cur[3] = 0;
      last = MOVIE_LABEL_COMMON + (b - 20);
      out[w++] = static_cast<s16>(last);
    } else if (b >= 100) {
      int k;
      if (ps) {
        k = extra++;
        if (k >= 0 && k < BK_EXTRA_CLIPS) {
          cur[1] = static_cast<u8>(100 + k % 155);
          cur[3] = static_cast<u8>(k / 155);
        }
      } else {
        k = b - 100 + 155 * cur[3];
      }
      if (k >= 0 && k < BK_EXTRA_CLIPS) {
        last = MOVIE_LABEL_EXTRA + k;
        out[w++] = static_cast<s16>(last);
      }
    }
    if (last == -1) break;
  }
  if (w > k_max) w = k_max;
  out[w] = -1;
  return w;
}

void bk_plan_collapse(const s16* in, s16* out) {
  int w = 0;
  for (int i = 0; i < MOVIE_LIST && in[i] != -1; i++)
    if (w == 0 || out[w - 1] != in[i]) out[w++] = in[i];
  for (int i = w; i < MOVIE_LIST; i++) out[i] = -1;
}

void stage_bk_setup(u8* data, u32 len) {
  G_GAME_W_& g = g_game_w;
  const _tag_cKMB8Option& o = SaveData.Option;
  bk_event_list = bk_events{};
  SdSetFFTEnd();
  bool camera = (g.eyetoy_flag & 1) != 0;
  if (o.BgEffect == 0 && g.mip && g.mip->verm_num == SPECTRUM_SONG && !camera) {
    int size = SdFFTInit(ee_addr(g.last_data_addr));
    g.last_data_addr += size;
    SdSetFFTStart();
    FFTDispInit();
    size = SetFFTDispWork(g.last_data_addr);
    g.bk_ef_kind = 0;
    g.last_data_addr += size;
  }
  if (g.state == 21) return;

  ChartChunk ch;
  if (!data || !chart_chunk_find(data, len, CHART_CHUNK_BK, &ch)) return;
  // The events' beats and entries, then the name count, must lie in the
  // chunk; so must the names it counts.
  u32 body = ch.size - CHART_CHUNK_HEAD;
  if (static_cast<u64>(ch.count) * 8 > body) return;
  u8* chunk = const_cast<u8*>(ch.beats) - CHART_OFS_BEATS;
  u8* entries = chunk + CHART_OFS_BEATS + 4 * ch.count;
  u32 rest = body - 8 * ch.count;
  u32 name_count = 0;
  if (rest >= 4) {
    name_count = le_get32(entries + 4 * ch.count);
    if (name_count > (rest - 4) / 4) name_count = (rest - 4) / 4;
  }
  bk_event_list = {chunk, ch.param, ch.count, ch.beats, entries};
  if (ch.param != 0 || o.BgEffect == 3 || camera) return;

  // The names, each with its own end.
  char names[BK_SONG_SLOTS][BK_NAME_LEN + 1] = {};
  int names_used = name_count < BK_SONG_SLOTS ? static_cast<int>(name_count) : BK_SONG_SLOTS;
  const u8* list = entries + 4 * ch.count + 4;
  for (int i = 0; i < names_used; i++) bk_name_unpack(le_get32(list + 4 * i), names[i]);
  bool special = g.mip && (g.mip->special & 1);
  bool ps = names_used > 0 && std::strncmp(names[0], "ps", 2) == 0 && special;
  int extra_first = ps ? movie_find_extra_clip(names[0]) : 0;

  s16 plan[MOVIE_LIST];
  bk_plan(entries, ch.beats, ch.count, names, names_used, ps, extra_first, special, plan);
  bk_plan_collapse(plan, movie_label_list);

  bk_clip_table_t& tb = bk_clip_table;
  for (bk_clip_slot& s : tb.song) slot_clear(s);
  int count = 0;
  for (; count < names_used && names[count][0]; count++) {
    bk_clip_slot& s = tb.song[count];
    slot_name(s, names[count]);
    s.index = movie_index_find(movie_code_pack(names[count]), &s.sector, &s.size);
    int at = movie_code_index(names[count]);
    s.label = at >= 0 ? at : BK_NO_CLIP;
  }
  tb.song_count = count;
  slot_clear(tb.special);
  tb.special.label = BK_SPECIAL_LABEL;
  slot_name(tb.special, k_special_name);
  tb.common_count = 0;
  for (int k = 0; k < BK_COMMON_CLIPS && bk_common_clip_names[k] && bk_common_clip_names[k][0]; k++) {
    slot_clear(tb.common[k]);
    slot_name(tb.common[k], bk_common_clip_names[k]);
    tb.common[k].label = MOVIE_LABEL_COMMON + k;
    tb.common_count = k + 1;
  }
  tb.extra_count = 0;
  for (int k = 0; k < BK_EXTRA_CLIPS && bk_extra_clip_names[k]; k++) {
    slot_clear(tb.extra[k]);
    slot_name(tb.extra[k], bk_extra_clip_names[k]);
    tb.extra[k].label = MOVIE_LABEL_EXTRA + k;
    tb.extra_count = k + 1;
  }

  clip_init();
  if (clip_is_large())
    clip_reset(320, 240, 4);
  else
    clip_reset(304, 176, 4);
  clip_set_play(1, 2, 1);

  bk_event_state_t& st = bk_event_state;
  st = bk_event_state_t{};
  st.cursor = entries;
  st.tm.event_frame = -1;
  st.step = 1;
  st.interval = 2;
  st.mode = 1;
  bk_first_event_frame = 0;

  if (!g.beginner_mode) {
    SetBeginnerFlg1p(0);
    SetBeginnerFlg2p(0);
    u32 size = movie_init(ee_addr(g.last_data_addr));
    g.last_data_addr += (size + 15) & ~15u;
    movie_ipu_setup();
  }
}
