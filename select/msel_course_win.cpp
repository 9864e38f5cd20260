// The per-stage option window's values: the rows and their texts, the
// availability masks of a stage's song, a value step that skips what the
// song cannot take, and the values read from and written back to a
// player's options.
#include "select/msel_course_win.h"

#include "data/minfo.h" // minfo_has_chart
#include "src/AM/q840/play/game_w.h"

const char* const MSEL_OPT_NAMES[MSEL_OPT_ROWS][6] = {
    {"x1", "x1.5", "x2", "x3", "x5", "x8"},
    {"OFF", "ON"},
    {"VISIBLE", "HIDDEN", "SUDDEN", "STEALTH"},
    {"OFF", "MIRROR", "LEFT", "RIGHT", "SHUFFLE"},
    {"OFF", "LITTLE", "DARK"},
    {"STANDARD", "REVERSE"},
    {"OFF", "ON"},
    {"BEGINNER", "LIGHT", "STANDARD", "HEAVY", "CHALLENGE"},
    {"DEFAULT"},
};
const u8 MSEL_OPT_COUNTS[MSEL_OPT_ROWS] = {6, 2, 4, 5, 3, 2, 2, 5, 1};
const u8 MSEL_OPT_SPEEDS[6] = {2, 3, 4, 6, 10, 16};

namespace {
constexpr u8 k_turns[5] = {1, 3, 2, 4, 6};
constexpr u8 k_kinds[5] = {7, 1, 2, 3, 6};
} // namespace

void msel_opt_masks(const music_info* song, bool dbl, u8 masks[MSEL_OPT_ROWS]) {
  for (int r = 0; r < MSEL_OPT_ROWS; r++) masks[r] = static_cast<u8>((1u << MSEL_OPT_COUNTS[r]) - 1);
  if (dbl) masks[3] &= static_cast<u8>(~(1u << 2 | 1u << 3 | 1u << 4));
  masks[7] &= static_cast<u8>(~(1u << 4));
  if (song) {
    int style = dbl ? 1 : 0;
    static constexpr int k_columns[4] = {4, 0, 1, 2}; // BEGINNER, LIGHT, STANDARD, HEAVY
    for (int v = 0; v < 4; v++)
      if (!minfo_has_chart(song, style, k_columns[v])) masks[7] &= static_cast<u8>(~(1u << v));
  }
}

int msel_opt_step(int value, int step, int count, u8 mask) {
  if (count <= 0) return value;
  int v = value;
  for (int tries = 0; tries < count; tries++) {
    v = (count + step + v) % count;
    if (mask & (1u << v)) return v;
  }
  // No value of the row is available: the old one stays.
  return value;
}

void msel_opt_read(const play_mode& m, int stage_kind, int values[MSEL_OPT_ROWS]) {
  values[0] = 0;
  for (int i = 0; i < 6; i++)
    if (MSEL_OPT_SPEEDS[i] == m.speed) values[0] = i;
  values[1] = m.boost;
  values[2] = m.hidden;
  values[3] = m.seq_transfer == 3 ? 1 : m.seq_transfer == 2 ? 2 : m.seq_transfer == 4 ? 3 : m.seq_transfer >= 6 ? 4 : 0;
  values[4] = m.thinout ? 1 : m.dark ? 2 : 0;
  values[5] = m.scroll;
  values[6] = m.freeze;
  values[7] = stage_kind >= 1 && stage_kind <= 3 ? stage_kind : 0;
  values[8] = 0;
}

void msel_opt_write(const int values[MSEL_OPT_ROWS], play_mode& m, u32 shuffle_seed) {
  m.speed = MSEL_OPT_SPEEDS[values[0] % 6];
  m.boost = static_cast<u32>(values[1] & 1);
  m.hidden = static_cast<u32>(values[2] & 3);
  m.seq_transfer = values[3] == 4 ? static_cast<u8>(6 + (shuffle_seed & 7)) : k_turns[values[3] % 5];
  m.thinout = values[4] == 1;
  m.dark = values[4] == 2;
  m.scroll = static_cast<u32>(values[5] & 1);
  m.freeze = static_cast<u32>(values[6] & 1);
  m.seq_kind = k_kinds[values[7] % 5];
}

void msel_opt_defaults(int values[MSEL_OPT_ROWS]) {
  values[0] = 0, values[1] = 0, values[2] = 0, values[3] = 0, values[4] = 0, values[5] = 0, values[6] = 1;
}

int msel_opt_approach(int* v, int target) {
  if (*v == target) return 1;
  int d = target - *v;
  int step = d / 6;
  if (step > -4 && step < 4) step = d > 0 ? 4 : -4;
  if ((d > 0 && step > d) || (d < 0 && step < d)) step = d;
  *v += step;
  return *v == target;
}

int msel_opt_stage_kind(const music_info* song, bool dbl, int kind) {
  if (kind != 7 || !song) return kind;
  int style = dbl ? 1 : 0;
  if (minfo_has_chart(song, style, 4)) return 7;
  // A stage shown as BEGINNER (a challenge stage among them) whose song
  // has no beginner chart takes the first kind the song has.
  static constexpr int k_order[4][2] = {{1, 0}, {2, 1}, {3, 2}, {6, 3}};
  for (const auto& k : k_order)
    if (minfo_has_chart(song, style, k[1])) return k[0];
  return kind;
}
