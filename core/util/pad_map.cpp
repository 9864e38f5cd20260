// The key mapping: the raw button words of both ports are mapped through
// the options' key configuration into per-player panel words, in two sets
// (set 1 can use the layout tables), and queried by play.
//
// Needs the pad service's words, the options' key configuration and the
// game record's endless flag. Panel numbers 0..3 are player 0's up, down,
// left and right panels, 4..7 player 1's, 8 no panel. The key configuration
// is stored on the memory card: a panel number outside 0..7 counts as 8 and
// a layout index outside its table as layout 0.
#include "core/pad.h"

#include "core/pad_options.h"         // pad_opt_edit_key, pad_opt_key_config, pad_opt_dmode_set
#include "src/AM/q840/play/game_w.h"  // g_game_w.endless_flag

#include <cstring> // memset

u32 pad_map_words[8];

const u32 TblKeyConfigDir[2][6][8] = {
    {
        {0, 1, 2, 3, 2, 0, 1, 3},
        {0, 1, 2, 3, 6, 4, 5, 7},
        {0, 1, 2, 3, 2, 0, 1, 3},
        {4, 5, 6, 7, 6, 4, 5, 7},
        {4, 5, 6, 7, 2, 0, 1, 3},
        {0, 1, 2, 3, 3, 1, 0, 2},
    },
    {
        {4, 5, 6, 7, 6, 4, 5, 7},
        {0, 1, 2, 3, 6, 4, 5, 7},
        {4, 5, 6, 7, 7, 5, 4, 6},
        {0, 1, 2, 3, 2, 0, 1, 3},
        {4, 5, 6, 7, 2, 0, 1, 3},
        {4, 5, 6, 7, 6, 4, 5, 7},
    },
};

const u32 TblKeyConfigLR[2][8][4] = {
    {{1, 2, 0, 3}, {0, 2, 1, 3}, {1, 0, 2, 3}, {1, 3, 2, 0}, {5, 6, 4, 7}, {4, 6, 5, 7}, {5, 4, 6, 7}, {5, 7, 6, 4}},
    {{1, 2, 0, 3}, {0, 2, 1, 3}, {1, 0, 2, 3}, {1, 3, 2, 0}, {5, 6, 4, 7}, {4, 6, 5, 7}, {5, 4, 6, 7}, {5, 7, 6, 4}},
};

namespace {

constexpr int NO_PANEL = 8;
constexpr int DIR_LAYOUTS = 6;
constexpr int LR_LAYOUTS = 8;

// Panel bit of panel number j mod 4.
constexpr u32 PANEL_BITS[4] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};

// A player's twelve buttons in the key configuration's order; the first
// four are the directions, the rest count only when the player's switch is on.
constexpr u32 KEY_BITS[12] = {PAD_UP,     PAD_DOWN,  PAD_LEFT,   PAD_RIGHT, PAD_TRIANGLE, PAD_CROSS,
                              PAD_SQUARE, PAD_CIRCLE, PAD_L1,    PAD_R1,    PAD_L2,       PAD_R2};
// Column of the direction table for each of the first eight.
constexpr int DIR_COLUMN[8] = {0, 1, 2, 3, 5, 6, 4, 7};

int panel_or_none(s32 j) { return j >= 0 && j < NO_PANEL ? j : NO_PANEL; }

// Panel numbers of both players' twelve buttons for one set.
void set_panels(bool use_tables, const s8* edit_key, const u8* key_config, int panels[2][12]) {
  int dir = key_config[1] < DIR_LAYOUTS ? key_config[1] : 0;
  int lr = key_config[0] < LR_LAYOUTS ? key_config[0] : 0;
  for (int p = 0; p < 2; p++)
    for (int k = 0; k < 12; k++) {
      s32 j;
      if (!use_tables)
        j = edit_key[12 * p + k];
      else if (k < 8)
        j = static_cast<s32>(TblKeyConfigDir[p][dir][DIR_COLUMN[k]]);
      else
        j = static_cast<s32>(TblKeyConfigLR[p][lr][k - 8]);
      panels[p][k] = panel_or_none(j);
    }
}

// ORs player p's raw word into both players' mapped words.
void map_word(u32 raw, int p, const int panels[12], bool all_buttons, u32 words[2]) {
  words[p] |= raw & (PAD_SELECT | PAD_START);
  int buttons = all_buttons ? 12 : 4;
  for (int k = 0; k < buttons; k++) {
    int j = panels[k];
    if ((raw & KEY_BITS[k]) && j != NO_PANEL) words[j / 4] |= PANEL_BITS[j % 4];
  }
}

u32 mapped_word(int port, int kind, int mode) {
  if (port < 0 || port > 1) return 0;
  if (!(mode & 1)) return kind == 0 ? pad_held(port) : pad_trigger(port);
  if (!(mode & 2)) {
    // The endless player on pad 2 plays either side.
    if ((g_game_w.endless_flag & 0x03) == 0x03) port = 1;
    return pad_map_words[PAD_MAP_WORD(0, kind, port)];
  }
  return pad_map_words[PAD_MAP_WORD(1, kind, port)];
}

} // namespace

void pad_map_build(const u32 raw_held[2], const u32 raw_trig[2], const s8* edit_key, const u8* key_config,
                   u8 dmode_set, u32 out[8]) {
  std::memset(out, 0, 8 * sizeof out[0]);
  for (int set = 0; set < 2; set++) {
    int panels[2][12];
    set_panels(set == 1 && dmode_set == 1, edit_key, key_config, panels);
    for (int kind = 0; kind < 2; kind++) {
      const u32* raw = kind == 0 ? raw_held : raw_trig;
      u32* words = &out[PAD_MAP_WORD(set, kind, 0)];
      for (int p = 0; p < 2; p++) map_word(raw[p], p, panels[p], key_config[2 + p] != 0, words);
    }
  }
}

void pad_map_update() {
  const u32 held[2] = {pad_held(0), pad_held(1)};
  const u32 trig[2] = {pad_trigger(0), pad_trigger(1)};
  pad_map_build(held, trig, pad_opt_edit_key(), pad_opt_key_config(), pad_opt_dmode_set(), pad_map_words);
}

int pad_map_trig(int port, u32 mask, int mode) { return (mapped_word(port, 1, mode) & mask) != 0; }
int pad_map_held(int port, u32 mask, int mode) { return (mapped_word(port, 0, mode) & mask) != 0; }
