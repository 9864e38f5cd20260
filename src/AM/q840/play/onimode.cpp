// Course mode: the course work, the per-stage queries of the course being
// played and of the course rows, the order courses' edits (kept in their
// rows and in the save data's orders), the players' charts and options of
// a stage, and the option check of nonstop and workout course play.
//
// Course rows of order courses come from the memory card: every count,
// kind, turn and song read from a row is clamped here where it is used.
#include "src/AM/q840/play/onimode.h"

#include "core/sys_w.h"    // g_sys_w
#include "data/minfo.h"    // minfo_get_by_verm, minfo_has_chart
#include "data/savedata.h" // SaveData: the saved orders, HideFlag
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode_int.h"
#include "src/AM/q840/play/play.h"     // play_main_player
#include "src/AM/q840/play/play_int.h" // style_plays

#include <algorithm> // std::min
#include <cstring>   // std::memset

// Serves course data from three places: the catalogue rows behind oni_work.course, the chart kinds
// in oni_work.seqkind_tab, and playing_course_work, the copy that is played. onimode_boot has to
// run first, since the row pointers are null until it fills them and id-based queries then answer
// as if no course existed. onimode_set_course_difficulty picks the current course and rebuilds the
// kind table, which onimode_set_playmode later hands to the players stage by stage. Edits go to
// the row and, for most order courses, to SaveData, but not to the playing copy, so they reach
// play through the next course load.
oni_cource_work oni_work;
oni_cource_work* oni_w = nullptr;
oni_course playing_course_work;

namespace {

// Unlock rule ids count bits of SaveData.HideFlag.
constexpr int HIDE_FLAG_BITS = 96;

bool valid_id(int id) { return id >= 1 && id <= ONI_COURSE_MAX; }

oni_course* row_of_id(int id) { return valid_id(id) ? oni_work.course[id] : nullptr; }

} // namespace

// --- clamps of rows that may come from the card

u32 oni_stage_slots(const oni_course& c) { return std::min(c.course_allnum, ONI_STAGE_MAX); }

// Only order courses use the stage field; others play all their slots. The slot count bounds the
// result as well, so an order row with stage 7 and course_allnum 4 plays 4 stages.
u32 oni_stages_to_play(const oni_course& c) {
  u32 n = c.flag == ONI_FLAG_ORDER ? c.stage : c.course_allnum;
  return std::min(std::min(n, ONI_STAGE_MAX), oni_stage_slots(c));
}

int oni_clamp_kind(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 6: case 7: return kind;
    default: return 2;
  }
}

// Each nibble is clamped on its own, so one bad kind leaves the other intact: 0x64 becomes 0x62,
// because 4 is not a chart kind and 6 is.
u8 oni_clamp_kinds(u8 both) {
  return static_cast<u8>(oni_clamp_kind(both & 0xF) | oni_clamp_kind(both >> 4) << 4);
}

u8 oni_clamp_transfer(u8 t) { return t <= ONI_TRANSFER_MAX ? t : 1; }

// Only the low 16 bits name the song; 0 and 0xFFFF stand for no song and never reach the lookup. A
// row that is found must still pass oni_song_exists.
music_info* oni_song_of(u32 link_num) {
  u16 verm = static_cast<u16>(link_num & 0xFFFF);
  if (verm == 0 || verm == 0xFFFF) return nullptr;
  music_info* p = minfo_get_by_verm(verm);
  return oni_song_exists(p) ? p : nullptr;
}

bool oni_song_exists(const music_info* p) {
  return p != nullptr && p->kind == MINFO_KIND_SONG && p->dance_num > 0 && p->verm_num != 0 && p->verm_num != 0xFFFF;
}

// Expects a clamped kind. Kinds 1 to 3 map to columns 0 to 2, 6 to 3 and 7 to 4; an unclamped 0
// would give column -1.
int oni_column_of_kind(int kind) { return kind == 6 ? 3 : kind == 7 ? 4 : kind - 1; }

// A negative main player falls back to player 0, so the result can index g_game_w.player directly.
int oni_deciding_player() {
  int p = play_main_player();
  return p < 0 ? 0 : p;
}

bool oni_deciding_double() { return g_game_w.player[oni_deciding_player()].mode.style == 2; }

bool oni_any_double() { return g_game_w.player[0].mode.style == 2 || g_game_w.player[1].mode.style == 2; }

// The pointer leads straight into SaveData, so writing through it changes the saved order itself.
// Course 29, for example, is nonstop_order[1].
oni_course* oni_saved_order(int id) {
  if (id >= 13 && id <= 15) return &SaveData.oni_order[id - 13];
  if (id >= 28 && id <= 30) return &SaveData.nonstop_order[id - 28];
  if (id >= 34 && id <= 36) return &SaveData.dietprogram_order[id - 34];
  return nullptr; // course 32's edits stay in its row
}

// --- power-on

void onimode_boot() {
  oni_w = &oni_work;
  oni_work.id = 0;
  oni_work.course[0] = nullptr;
  for (int id = 1; id <= ONI_COURSE_MAX; id++) oni_work.course[id] = onimode_get_course_list(id);
  // 0x33 gives every stage kind 3 at both difficulties until a course is selected.
  std::memset(oni_work.seqkind_tab, 0x33, sizeof oni_work.seqkind_tab);
  oni_work.tex_load_step = 0;
  std::memset(&playing_course_work, 0, sizeof playing_course_work);
  oni_work.init_ok = 1;
}

// --- queries

int onimode_get_start_life() { return playing_course_work.start_life; }

// Bounded by the slots, not by the stages to play, unlike onimode_get_mip, which returns null once
// the played stages run out.
int onimode_get_add_life(int stage) {
  if (stage < 0 || static_cast<u32>(stage) >= oni_stage_slots(playing_course_work)) return 0;
  return playing_course_work.mode[stage].add_life;
}

music_info* onimode_get_mip(int stage) {
  if (stage < 0 || static_cast<u32>(stage) >= oni_stages_to_play(playing_course_work)) return nullptr;
  return oni_song_of(playing_course_work.mode[stage].link_num);
}

// Reads the course row, not the playing copy, so songs drawn during the load do not show here.
// Null also covers a stage whose song must stay unseen and one that has no song yet.
music_info* onimode_get_disp_mip(int id, int stage) {
  const oni_course* c = row_of_id(id);
  if (!c || stage < 0 || static_cast<u32>(stage) >= oni_stage_slots(*c)) return nullptr;
  const oni_mode& m = c->mode[stage];
  if (m.sp_music == 1 || m.sp_music == 2 || m.link_num == 0) return nullptr;
  return oni_song_of(m.link_num);
}

int onimode_get_real_stage_num(int id) {
  const oni_course* c = row_of_id(id);
  return c ? static_cast<int>(oni_stages_to_play(*c)) : 0;
}

int onimode_get_stage_allnum(int id) {
  const oni_course* c = row_of_id(id);
  return c ? static_cast<int>(oni_stage_slots(*c)) : 0;
}

int onimode_get_stage_num(int id) { return onimode_get_stage_allnum(id); }

// Style here is a column, 0 single and 1 double, not the player's mode.style, where 2 means
// double.
int onimode_get_steps(int, int style) {
  if (style == 0) return playing_course_work.single_steps;
  if (style == 1) return playing_course_work.double_steps;
  return 0;
}

int onimode_get_order(int id) {
  const oni_course* c = row_of_id(id);
  return c ? c->order : -1;
}

// Valid results start at 2, which leaves 0 free to report a bad id or difficulty. Course 5 at
// difficulty 1 gives 11.
int onimode_get_irid(int id, int difficulty) {
  if (!valid_id(id) || difficulty < 0 || difficulty > 1) return 0;
  return 2 * id + difficulty;
}

// Level 0 needs no unlock. Other levels count flag bits from 1, so level 33 is bit 32, the lowest
// bit of HideFlag[1]. The range check keeps a negative or too large level from indexing outside
// the flags.
int onimode_course_avairable(int id) {
  const oni_course* c = row_of_id(id);
  if (!c) return 0;
  int level = c->avairable_level;
  if (level == 0) return 1;
  if (level < 1 || level > HIDE_FLAG_BITS) return 0;
  int bit = level - 1;
  return (SaveData.HideFlag[bit / 32] >> (bit % 32)) & 1;
}

int onimode_is_course_data(int id) { return row_of_id(id) != nullptr; }

int onimode_is_course_order(int id) {
  const oni_course* c = row_of_id(id);
  return c && c->flag == ONI_FLAG_ORDER;
}

int onimode_is_course_cs_random(int id) { return id == 6 || id == 10 || id == 27; }

int onimode_get_onicourse_id() { return oni_work.id; }

oni_cource_work* onimode_get_onicourse_work() { return &oni_work; }

// The high nibble is used only when the current course's row names a song for the stage; an
// unlinked stage answers with the low nibble at either difficulty.
int onimode_get_seqkind(int stage, int difficulty) {
  if (stage < 0 || stage >= static_cast<int>(ONI_STAGE_MAX)) return 0;
  u8 both = oni_work.seqkind_tab[stage];
  const oni_course* c = row_of_id(oni_work.id);
  bool linked = c && static_cast<u32>(stage) < oni_stage_slots(*c) && c->mode[stage].link_num != 0;
  if (difficulty == 1 && linked) return both >> 4;
  return both & 0xF;
}

// --- difficulty

void onimode_set_course_difficulty(int id, int d) {
  // The id is stored before the row check, so an unknown id still becomes current while the kind
  // table keeps its former contents.
  oni_work.id = id;
  const oni_course* c = row_of_id(id);
  if (!c) return;
  d = d == 1 ? 1 : 0;
  u32 n = oni_stage_slots(*c);
  // The table is refilled from the row each time, so the substitutions below start afresh and
  // never alter the row.
  for (u32 k = 0; k < n; k++) oni_work.seqkind_tab[k] = oni_clamp_kinds(c->mode[k].seq_kind);
  int style = oni_deciding_double() ? 1 : 0;
  // Indexed by song table column: the kind to use when that column is the first one with a chart.
  static constexpr u8 k_fallback[4] = {1, 2, 3, 6};
  for (u32 k = 0; k < std::min<u32>(n, 4); k++) {
    const oni_mode& m = c->mode[k];
    // Stages without a fixed, visible song keep the row's kinds, as there is no chart to check
    // against yet.
    if (m.link_num == 0 || m.sp_music == 1 || m.sp_music == 2) continue;
    const music_info* p = oni_song_of(m.link_num);
    if (!p) continue;
    u8& both = oni_work.seqkind_tab[k];
    int kind = d ? both >> 4 : both & 0xF;
    if (minfo_has_chart(p, style, oni_column_of_kind(kind))) continue;
    for (int col = 0; col < 4; col++) {
      if (!minfo_has_chart(p, style, col)) continue;
      // Only the nibble of the chosen difficulty changes. With 0x63 at difficulty 1 and no chart
      // in column 3, a song whose first chart is in column 1 gives 0x23.
      both = d ? static_cast<u8>((both & 0x0F) | k_fallback[col] << 4) : static_cast<u8>((both & 0xF0) | k_fallback[col]);
      break;
    }
  }
}

// --- a stage's charts and options for play

void oni_options_to_player(const oni_mode& m, play_mode& pm, u32 shuffle_seed) {
  u8 t = oni_clamp_transfer(m.seq_transfer);
  // Turn 6 is a request to shuffle and becomes one of 6 to 13, the last being ONI_TRANSFER_MAX. A
  // seed of 21 has low bits 5 and gives turn 11. Other turns pass through unchanged.
  pm.seq_transfer = t == 6 ? static_cast<u8>(6 + (shuffle_seed & 7)) : t;
  pm.hidden = m.hidden;
  pm.thinout = m.thinout;
  pm.free = m.free;
  pm.soft = m.soft;
  pm.boost = m.boost;
  pm.speed = m.speed;
  pm.scroll = m.scroll;
  pm.freeze = m.freeze;
  pm.vivid = m.vivid;
  pm.anime = m.anime;
  pm.dark = m.dark;
}

void oni_options_from_player(const play_mode& pm, oni_mode& m) {
  m.seq_transfer = pm.seq_transfer;
  // The mask fits the value to the stage's two-bit field.
  m.hidden = pm.hidden & 3;
  m.thinout = pm.thinout;
  m.free = pm.free;
  m.soft = pm.soft;
  m.boost = pm.boost;
  m.speed = pm.speed;
  m.scroll = pm.scroll;
  m.freeze = pm.freeze;
  m.vivid = pm.vivid;
  m.anime = pm.anime;
  m.dark = pm.dark;
}

// Chart kinds come from seqkind_tab, not from the stage record, because the table holds the
// substitutions made for missing charts. Returns 0 and leaves the players alone when the stage is
// outside the course.
int onimode_set_playmode(int stage, int d) {
  if (stage < 0 || static_cast<u32>(stage) >= oni_stage_slots(playing_course_work)) return 0;
  u8 both = oni_work.seqkind_tab[stage];
  const oni_mode& m = playing_course_work.mode[stage];
  for (g_each_w& pl : g_game_w.player) {
    pl.mode.seq_kind = static_cast<u8>(d == 1 ? both >> 4 : both & 0xF);
    // The course's own options apply only while nonstop_selopt_flag is 0; once it is set, the
    // players keep the options they chose.
    if (g_game_w.oni_nonstop_mode != 0 && g_game_w.nonstop_selopt_flag == 0)
      oni_options_to_player(m, pl.mode, g_sys_w.s_counter);
  }
  return 1;
}

// --- the plain setting and the option check

bool oni_plain(const play_mode& m) {
  // Plain is not all zeroes: speed 2 is the song's normal tempo, and turn, vivid and freeze rest
  // at 1. These values must match oni_set_plain, or players just reset would count as having
  // chosen options.
  return m.speed == 2 && m.scroll == 0 && m.seq_transfer == 1 && m.soft == 0 && m.hidden == 0 && m.vivid == 1 &&
         m.anime == 0 && m.dark == 0 && m.thinout == 0 && m.free == 0 && m.boost == 0 && m.freeze == 1;
}

void oni_set_plain(play_mode& m) {
  m.speed = 2, m.scroll = 0, m.seq_transfer = 1, m.soft = 0, m.hidden = 0, m.vivid = 1;
  m.anime = 0, m.dark = 0, m.thinout = 0, m.free = 0, m.boost = 0, m.freeze = 1;
}

// Settles nonstop_selopt_flag, which decides in onimode_set_playmode whether stage options
// overwrite the players' own. It is 1 when a playing side departs from the plain setting.
void onimode_nonstop_option_check() {
  G_GAME_W_& g = g_game_w;
  auto differs = [&] {
    for (const g_each_w& pl : g.player)
      if (style_plays(pl.mode.style) && !oni_plain(pl.mode)) return true;
    return false;
  };
  if (!onimode_is_course_order(g.oni_nonstop_course_id)) {
    g.nonstop_selopt_flag = differs() ? 1 : 0;
  } else if (g.nonstop_selopt_flag == 0) {
    // An order course entered with the flag at 0 discards the players' options and leaves the flag
    // at 0, so the options stored in its stages take effect. With the flag already set, the
    // options are compared again instead, and the flag drops if they are plain.
    for (g_each_w& pl : g.player) oni_set_plain(pl.mode);
  } else {
    g.nonstop_selopt_flag = differs() ? 1 : 0;
  }
}

// --- edits of order courses: the row and its saved order alike

namespace {

// fn may run twice, on the row and then on the saved order, so it must give the same result both
// times and do its own stage check: the two copies can hold different slot counts. Courses without
// a saved order change only in their row.
template <typename Fn> void edit_course(int id, Fn fn) {
  oni_course* c = row_of_id(id);
  if (!c) return;
  fn(*c);
  if (c->flag != ONI_FLAG_ORDER) return;
  if (oni_course* saved = oni_saved_order(id)) fn(*saved);
}

bool stage_in(const oni_course& c, int stage) {
  return stage >= 0 && static_cast<u32>(stage) < oni_stage_slots(c);
}

} // namespace

// The same kind goes into both nibbles, so the edit holds at either difficulty: kind 6 is stored
// as 0x66.
void onimode_set_seqkind(int id, int stage, int kind) {
  u8 k = static_cast<u8>(kind & 31);
  u8 both = static_cast<u8>((k & 0xF) | (k & 0xF) << 4);
  edit_course(id, [&](oni_course& c) {
    if (stage_in(c, stage)) c.mode[stage].seq_kind = both;
  });
  // Keeps the current course's kind table in step, so onimode_get_seqkind sees the edit without
  // the difficulty being set again.
  if (id == oni_work.id && stage >= 0 && stage < static_cast<int>(ONI_STAGE_MAX)) oni_work.seqkind_tab[stage] = both;
}

// A null song stores 0, which marks the stage as open; the course load then draws a song for it if
// the stage is to be played.
void onimode_set_linknum(int id, int stage, const music_info* song) {
  u32 link = song ? song->verm_num : 0;
  edit_course(id, [&](oni_course& c) {
    if (stage_in(c, stage)) c.mode[stage].link_num = link;
  });
}

// The count may still exceed the course's slots; oni_stages_to_play applies that limit when it is
// read.
void onimode_set_order_stage(int id, int n) {
  u32 v = static_cast<u32>(std::clamp(n, 0, static_cast<int>(ONI_STAGE_MAX)));
  edit_course(id, [&](oni_course& c) { c.stage = v; });
}

// Stores the deciding player's current chart kind and options, so both players share what that
// side has set.
void onimode_set_order_mode(int id, int stage) {
  const play_mode& pm = g_game_w.player[oni_deciding_player()].mode;
  u8 k = static_cast<u8>(pm.seq_kind & 0xF);
  u8 both = static_cast<u8>(k | k << 4);
  edit_course(id, [&](oni_course& c) {
    if (!stage_in(c, stage)) return;
    c.mode[stage].seq_kind = both;
    oni_options_from_player(pm, c.mode[stage]);
  });
  if (id == oni_work.id && stage >= 0 && stage < static_cast<int>(ONI_STAGE_MAX)) oni_work.seqkind_tab[stage] = both;
}

// Loads the stage back from the row, for playing sides only. A stage stored with turn 6 arrives as
// a drawn turn, and calling onimode_set_order_mode afterwards would store that drawn turn.
void onimode_get_order_mode(int id, int stage) {
  const oni_course* c = row_of_id(id);
  if (!c || !stage_in(*c, stage)) return;
  const oni_mode& m = c->mode[stage];
  u8 both = oni_clamp_kinds(m.seq_kind);
  int kind = g_game_w.oni_nonstop_difficulty == 1 ? both >> 4 : both & 0xF;
  for (g_each_w& pl : g_game_w.player) {
    if (!style_plays(pl.mode.style)) continue;
    pl.mode.seq_kind = static_cast<u8>(kind);
    oni_options_to_player(m, pl.mode, g_sys_w.s_counter);
  }
}
