// The course load when the front end is left: the copy of the course row,
// its chart kinds, the random courses' songs and options, the order
// courses' songs, the lives added per stage and the course's step totals;
// and the nonstop courses' songs drawn from the song lists.
//
// Random draws stop after a bounded number of tries and take the first
// fitting row by scan, so a table in which few songs fit cannot hold the
// load up.
#include "core/sys_w.h"    // g_sys_w
#include "core/util.h"     // rand_next
#include "data/minfo.h"    // minfo_get, minfo_has_chart, minfo_is_hidden, the song lists
#include "data/savedata.h" // SaveData.Option.DollDisp
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"
#include "src/AM/q840/play/onimode_int.h"
#include "src/AM/q840/play/play.h" // seq_set_steps

#include <cstring> // std::memset
#include <initializer_list>

namespace {

constexpr u32 MUSIC_SP_NO_RANDOM = 0x2;

bool used_before(const oni_course& c, u32 upto, u16 verm) {
  for (u32 k = 0; k < upto; k++)
    if ((c.mode[k].link_num & 0xFFFF) == verm) return true;
  return false;
}

bool used_anywhere(const oni_course& c, u16 verm) { return used_before(c, ONI_STAGE_MAX, verm); }

// A song row that a random course may take at stage k.
bool random_fits(const oni_course& c, u32 k, const music_info* p) {
  return oni_song_exists(p) && minfo_is_hidden(p) == 0 && !(p->special & MUSIC_SP_NO_RANDOM) &&
         !used_before(c, k, p->verm_num);
}

// Draws song rows until `fits` holds, then scans; null when none fits.
template <typename Fits> music_info* draw_song(Fits fits) {
  for (int t = 0; t < ONI_DRAW_TRIES; t++) {
    music_info* p = minfo_get(rand_next() % MINFO_SONG_ROWS);
    if (fits(p)) return p;
  }
  for (int row = 0; row < MINFO_SONG_ROWS; row++)
    if (fits(minfo_get(row))) return minfo_get(row);
  return nullptr;
}

int roll() { return rand_next() % 100 + 1; }

// The value of the first range whose upper end r does not pass.
int pick(int r, const int* ends, const int* values, int n) {
  for (int i = 0; i < n; i++)
    if (r <= ends[i]) return values[i];
  return values[n - 1];
}

void random_stage(oni_course& c, u32 k, bool last, bool dbl) {
  oni_mode& m = c.mode[k];
  if (music_info* p = draw_song([&](const music_info* q) { return random_fits(c, k, q); })) m.link_num = p->verm_num;
  const music_info* song = oni_song_of(m.link_num);

  static constexpr int sp_e[] = {75, 80, 85, 90, 95, 100}, sp_v[] = {2, 1, 0, 3, 4, 5};
  static constexpr int sp_el[] = {50, 55, 60, 70, 80, 90, 95, 100}, sp_vl[] = {2, 1, 0, 3, 4, 5, 6, 7};
  int speed = last ? ONI_SPEED_TAB[pick(roll(), sp_el, sp_vl, 8)] : ONI_SPEED_TAB[pick(roll(), sp_e, sp_v, 6)];
  static constexpr int bo_e[] = {70, 80, 90, 100}, bo_el[] = {50, 60, 80, 100}, bo_v[] = {0, 1, 2, 3};
  int boost = pick(roll(), last ? bo_el : bo_e, bo_v, 4);
  static constexpr int hi_e[] = {80, 90, 100}, hi_v[] = {0, 1, 2};
  static constexpr int hi_el[] = {50, 74, 98, 100}, hi_vl[] = {0, 1, 2, 3};
  int hidden = last ? pick(roll(), hi_el, hi_vl, 4) : pick(roll(), hi_e, hi_v, 3);
  int turn;
  if (dbl) {
    static constexpr int e[] = {80, 100}, el[] = {50, 100}, v[] = {1, 3};
    turn = pick(roll(), last ? el : e, v, 2);
  } else {
    static constexpr int e[] = {70, 80, 90, 100}, v[] = {1, 3, 2, 4};
    static constexpr int el[] = {50, 64, 78, 92, 100}, vl[] = {1, 3, 2, 4, 6};
    turn = last ? pick(roll(), el, vl, 5) : pick(roll(), e, v, 4);
    if (turn == 6) turn = 6 + (rand_next() & 7);
  }
  m.thinout = 0, m.vivid = 1, m.anime = 0, m.dark = 0;
  static constexpr int ef_e[] = {70, 80, 90, 100}, ef_el[] = {50, 60, 70, 100}, ef_v[] = {0, 1, 2, 3};
  switch (pick(roll(), last ? ef_el : ef_e, ef_v, 4)) {
    case 1: m.vivid = 0; break;
    case 2: m.anime = 1; break;
    case 3: m.dark = 1; break;
    default: break;
  }
  m.scroll = roll() <= (last ? 50 : 70) ? 0 : 1;
  m.freeze = 1;

  int style = dbl ? 1 : 0;
  int column = -1;
  for (int t = 0; t < ONI_DRAW_TRIES && column < 0; t++) {
    int r = roll();
    int col = r <= 33 ? 1 : r <= 66 ? 2 : 3;
    if (col == 3 && song && !minfo_has_chart(song, style, 3)) col = 2;
    if (!song || minfo_has_chart(song, style, col)) column = col;
  }
  for (int col : {1, 2, 3, 0})
    if (column < 0 && song && minfo_has_chart(song, style, col)) column = col;
  if (column < 0) column = 1;

  if (oni_work.dancer_flag == 1) {
    if (speed == 0) speed = 4;
    else if (speed == 1) speed = 3;
    if (boost >= 2) boost = 1;
  }
  // The tempo limit of stage k, compared in whole numbers: speed v runs
  // at v / 2 times the song's tempo.
  if (!last && song && song->bpm_max != 999) {
    const long limit2 = 2L * (200 + 100 * (static_cast<long>(k) + 1));
    if (static_cast<long>(speed) * song->bpm_max > limit2) {
      int best = 2;
      for (int v : {2, 3, 4, 6, 10, 16})
        if (v <= speed && static_cast<long>(v) * song->bpm_max <= limit2) best = v;
      speed = best;
    }
  }
  if (hidden == 3) speed = 2, turn = 1, m.dark = 0;
  m.speed = static_cast<u32>(speed);
  m.boost = static_cast<u32>(boost);
  m.hidden = static_cast<u32>(hidden);
  m.seq_transfer = static_cast<u8>(turn);
  int kind = column == 3 ? 6 : column + 1;
  m.seq_kind = static_cast<u8>(kind | kind << 4);
  oni_work.seqkind_tab[k] = m.seq_kind;
}

void easy_patch(oni_course& c) {
  u32 n = oni_stage_slots(c);
  for (u32 k = 0; k < n; k++) {
    oni_mode& m = c.mode[k];
    m.speed = 2, m.boost = 0, m.hidden = 0, m.seq_transfer = 1, m.thinout = 0, m.vivid = 1;
    m.anime = 0, m.dark = 0, m.scroll = 0, m.freeze = 1;
    const music_info* song = oni_song_of(m.link_num);
    int kind = roll() <= 50 && song && minfo_has_chart(song, oni_any_double() ? 1 : 0, 3) ? 6 : 3;
    m.seq_kind = static_cast<u8>(kind | kind << 4);
    oni_work.seqkind_tab[k] = m.seq_kind;
  }
}

// A song an order stage of kind `kind` may take.
bool order_fits(const oni_course& c, int kind, const music_info* p, int style) {
  if (!oni_song_exists(p) || !minfo_has_chart(p, style, oni_column_of_kind(kind))) return false;
  if (used_anywhere(c, p->verm_num)) return false;
  if (minfo_is_hidden(p) == 0) return true;
  return minfo_has_chart(p, style, 3) && !minfo_has_chart(p, style, 0) && !minfo_has_chart(p, style, 1) &&
         !minfo_has_chart(p, style, 2);
}

void order_setup(oni_course& c) {
  bool dbl = oni_any_double();
  int style = dbl ? 1 : 0;
  music_info* pool[MINFO_SONG_ROWS];
  int count = 0;
  for (int row = 0; row < MINFO_SONG_ROWS; row++) {
    music_info* p = minfo_get(row);
    if (oni_song_exists(p) && minfo_has_chart(p, style, 3) && minfo_is_hidden(p) == 0) pool[count++] = p;
  }
  for (int left = count; left > 1; left--) {
    int k = rand_next() % left;
    music_info* t = pool[k];
    pool[k] = pool[left - 1];
    pool[left - 1] = t;
  }
  int next = 0;
  u32 n = oni_stages_to_play(c);
  for (u32 k = 0; k < n; k++) {
    oni_mode& m = c.mode[k];
    if (oni_song_of(m.link_num)) continue;
    int kind = oni_work.seqkind_tab[k] & 0xF;
    music_info* p = nullptr;
    if (kind == 6 && count > 0) {
      p = pool[next];
      next = (next + 1) % count;
    } else {
      p = draw_song([&](const music_info* q) { return order_fits(c, kind, q, style); });
    }
    m.link_num = p ? p->verm_num : 0;
    if (dbl && m.seq_transfer != 3) m.seq_transfer = 1;
  }
}

// Both step totals: the notes of every stage's chart for the deciding
// player. Each chart is read from the same bump address, so the course's
// charts never pile up in the scene area.
void step_count(oni_course& c) {
  c.single_steps = c.double_steps = 0;
  if (g_game_w.oni_nonstop_mode != 1) return;
  u32 n = oni_stages_to_play(c);
  if (n == 0) return;
  G_GAME_W_& g = g_game_w;
  int p = oni_deciding_player();
  u8* bump = g.last_data_addr;
  music_info* mip = g.mip;
  play_mode modes[2] = {g.player[0].mode, g.player[1].mode};
  s32 total = 0;
  for (u32 k = 0; k < n; k++) {
    music_info* song = oni_song_of(c.mode[k].link_num);
    if (!song) continue;
    g_each_w& pl = g.player[p];
    std::memset(pl.sequence_buff, 0, sizeof pl.sequence_buff);
    for (g_each_w& each : g.player) each.mode.seq_kind = static_cast<u8>(oni_work.seqkind_tab[k] & 0xF);
    pl.mode.thinout = c.mode[k].thinout;
    g.mip = song;
    g.last_data_addr = bump;
    u32 len = 0;
    u8* chart = minfo_load_steps(song, &len);
    pl.total_notes = 0;
    if (chart) seq_set_steps(chart, len);
    // The set-up counts the notes after the off-beat rows are thinned out,
    // so its total already leaves them out.
    total += pl.total_notes;
  }
  g.last_data_addr = bump;
  g.mip = mip;
  g.player[0].mode = modes[0];
  g.player[1].mode = modes[1];
  c.single_steps = c.double_steps = total;
}

} // namespace

void onimode_course_load(int id) {
  const oni_course* row = onimode_get_course_list(id);
  oni_work.id = id;
  if (!row) {
    std::memset(&playing_course_work, 0, sizeof playing_course_work);
    return;
  }
  oni_course& c = playing_course_work;
  c = *row;
  // A row from the card may hold any counts, kinds and turns.
  c.course_allnum = oni_stage_slots(c);
  if (c.stage > ONI_STAGE_MAX) c.stage = ONI_STAGE_MAX;
  for (oni_mode& m : c.mode) {
    m.seq_kind = oni_clamp_kinds(m.seq_kind);
    m.seq_transfer = oni_clamp_transfer(m.seq_transfer);
  }
  onimode_set_course_difficulty(id, g_game_w.oni_nonstop_difficulty);
  u32 slots = oni_stage_slots(c);
  if (oni_any_double())
    for (u32 k = 0; k < slots; k++)
      if ((oni_work.seqkind_tab[k] & 0xF) == 7) oni_work.seqkind_tab[k] = 0x11;
  if (onimode_is_course_cs_random(id) && g_game_w.oni_nonstop_mode == 1) {
    oni_work.dancer_flag = SaveData.Option.DollDisp == 1 ? 1 : 0;
    bool dbl = oni_any_double();
    u32 n = oni_stages_to_play(c);
    for (u32 k = 0; k < n; k++) c.mode[k].link_num = 0;
    for (u32 k = 0; k < n; k++) random_stage(c, k, k + 1 == n, dbl);
    if (id == 6) easy_patch(c);
  }
  order_setup(c);
  if (oni_stages_to_play(c) >= 2)
    for (u32 k = 1; k < slots; k++) c.mode[k].add_life = 3;
  step_count(c);
}

void onimode_setup_nonstop_course() {
  int random0[8], random1[4], random2[4], popular0[20], popular1[4];
  for (int& v : random0) v = -1;
  for (int& v : random1) v = -1;
  for (int& v : random2) v = -1;
  for (int& v : popular0) v = -1;
  for (int& v : popular1) v = -1;
  minfo_list_random(0, -1, 8, random0);
  minfo_list_random(1, -1, 4, random1);
  minfo_list_random(2, -1, 4, random2);
  minfo_list_by_popularity(0, 20, popular0);
  minfo_list_by_popularity(1, 4, popular1);
  for (int id = 16; id <= ONI_COURSE_MAX; id++) {
    oni_course* c = oni_work.course[id];
    if (!c || c->course_allnum != 4 || c->flag < ONI_FLAG_LIST_MIN || c->flag > ONI_FLAG_LIST_MAX) continue;
    const int* from = nullptr;
    switch (c->flag) {
      case 2: from = random1; break;
      case 3: from = random2; break;
      case 4: from = random0; break;
      case 5: from = random0 + 4; break;
      case 7: from = popular0; break;
      case 8: from = popular0 + 4; break;
      case 9: from = popular0 + 8; break;
      case 10: from = popular0 + 12; break;
      case 11: from = popular0 + 16; break;
      case 12: from = popular1; break;
      default: continue; // flag 6 names no list
    }
    for (int k = 0; k < 4; k++) {
      const music_info* p = minfo_get_by_dance(from[k]);
      c->mode[k].link_num = p ? p->verm_num : 0;
    }
  }
}
