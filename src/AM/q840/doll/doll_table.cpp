// The character table: scale, shadow brightness, object list, availability
// from the start, attribute words, motion sets, outline scales and names of
// the 26 characters, their disc files, and the sorted list of the available
// ones. The save data's defaults call ps2dancerInitHide, so this file
// needs nothing but the save data.
#include "src/AM/q840/doll/doll_int.h"

#include "data/savedata.h" // SaveData.HideDoll

#include <cstring> // strcmp

namespace {

// Outline scales per body part (x, y, z); every entry is shown.
const float k_edge_a[16][3] = {
    {0.98799f, 0.98899f, 1.01798f}, {1.04099f, 0.94200f, 1.02997f}, {1.03399f, 0.97100f, 1.02199f},
    {1.02099f, 0.98099f, 0.98000f}, {1.04099f, 0.94200f, 1.02997f}, {1.03399f, 0.97100f, 1.02199f},
    {1.02099f, 0.98099f, 0.98000f}, {0.99799f, 0.95900f, 1.01799f}, {1.02998f, 0.97300f, 0.99999f},
    {1.02799f, 0.95999f, 1.01597f}, {1.02998f, 0.97300f, 0.99999f}, {1.02799f, 0.95999f, 1.01597f},
    {1.0f, 0.9f, 1.0f},             {1.02597f, 0.97200f, 1.02499f}, {1.02597f, 0.97200f, 1.02499f},
    {0.98900f, 0.97700f, 0.99300f},
};
// Rows are picked by body part number, as in k_edge_a. Only parts 1, 2, 4, 5, 8, 10 and 15 differ
// from that table: part 8, for example, has a y scale of 0.9 here against 0.973 there.
const float k_edge_b[16][3] = {
    {0.98799f, 0.98899f, 1.01798f}, {1.02900f, 0.9f, 1.0f},         {1.03399f, 0.96200f, 1.02199f},
    {1.02099f, 0.98099f, 0.98000f}, {1.02900f, 0.9f, 1.0f},         {1.03399f, 0.96200f, 1.02199f},
    {1.02099f, 0.98099f, 0.98000f}, {0.99799f, 0.95900f, 1.01799f}, {1.02998f, 0.9f, 0.99999f},
    {1.02799f, 0.95999f, 1.01597f}, {1.02998f, 0.9f, 0.99999f},     {1.02799f, 0.95999f, 1.01597f},
    {1.0f, 0.9f, 1.0f},             {1.02597f, 0.97200f, 1.02499f}, {1.02597f, 0.97200f, 1.02499f},
    {0.97600f, 0.96300f, 0.98700f},
};

// All 26 characters point at this one table, so a word changed here changes for each of them.
const u32 k_prim_tbl[16] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                            0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// Entry 0 is the character's default motion set. The index is masked to 0-3 when read, so a table
// needs exactly four entries.
const u8 k_mot_a[4] = {1, 1, 1, 3};
const u8 k_mot_b[4] = {2, 2, 3, 1};
const u8 k_mot_c[4] = {5, 5, 5, 5};
const u8 k_mot_d[4] = {5, 5, 6, 6};

// The rows below are filled by position, so members and initialisers must keep the same order. The
// pointers refer to constant tables that several characters share.
struct dancer_info {
  float scale;
  float shadow_bri;
  // Two bits hold 0 to 3; a larger id would be cut off.
  u32 chara_lst : 2;
  // Despite its name, 1 means the character is available from the start.
  u32 hide : 1;
  const u32* prim_tbl;
  const u8* mot_tbl;
  const float (*edge_info)[3];
  const char* name;
};

// Eight characters in three or four costumes; the first costume of each is
// available from the start.
const dancer_info k_dancer_info[DOLL_CHARAS] = {
    {1.0f, 0.55f, 1, 1, k_prim_tbl, k_mot_a, k_edge_a, "RIKO1"},
    {1.0f, 0.55f, 1, 0, k_prim_tbl, k_mot_a, k_edge_a, "RIKO2"},
    {1.0f, 0.55f, 1, 0, k_prim_tbl, k_mot_a, k_edge_a, "RIKO3"},
    {1.0f, 0.55f, 1, 1, k_prim_tbl, k_mot_a, k_edge_a, "BAZ1"},
    {1.0f, 0.55f, 1, 0, k_prim_tbl, k_mot_a, k_edge_a, "BAZ2"},
    {1.0f, 0.55f, 1, 0, k_prim_tbl, k_mot_a, k_edge_a, "BAZ3"},
    {1.03f, 0.55f, 1, 1, k_prim_tbl, k_mot_b, k_edge_a, "TOMO1"},
    {1.03f, 0.55f, 1, 0, k_prim_tbl, k_mot_b, k_edge_a, "TOMO2"},
    {1.03f, 0.55f, 1, 0, k_prim_tbl, k_mot_b, k_edge_a, "TOMO3"},
    {0.97f, 0.55f, 1, 1, k_prim_tbl, k_mot_b, k_edge_a, "NELL1"},
    {0.98f, 0.70f, 1, 0, k_prim_tbl, k_mot_b, k_edge_a, "NELL2"},
    {0.98f, 0.70f, 1, 0, k_prim_tbl, k_mot_b, k_edge_a, "NELL3"},
    {1.0f, 0.75f, 1, 1, k_prim_tbl, k_mot_c, k_edge_a, "JUNO1"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "JUNO2"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "JUNO3"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "JUNO4"},
    {1.0f, 0.75f, 1, 1, k_prim_tbl, k_mot_c, k_edge_a, "OKKO1"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "OKKO2"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "OKKO3"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "OKKO4"},
    {1.0f, 0.75f, 1, 1, k_prim_tbl, k_mot_c, k_edge_a, "PIM1"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "PIM2"},
    {1.0f, 0.75f, 1, 0, k_prim_tbl, k_mot_c, k_edge_a, "PIM3"},
    {1.0f, 0.75f, 1, 1, k_prim_tbl, k_mot_d, k_edge_b, "VEGA1"},
    {0.97f, 0.75f, 1, 0, k_prim_tbl, k_mot_d, k_edge_b, "VEGA2"},
    {0.97f, 0.75f, 1, 0, k_prim_tbl, k_mot_d, k_edge_a, "VEGA3"},
};

} // namespace

// Like the getters below, this indexes the table unchecked: chara must lie in 0 to DOLL_CHARAS -
// 1.
int get_chara_hide(int chara) { return k_dancer_info[chara].hide; }
int get_chara_lst_id(int chara) { return k_dancer_info[chara].chara_lst; }
float get_shadow_bri(int chara) { return k_dancer_info[chara].shadow_bri; }
// Returns the x, y and z scales of one part; parts must be 0-15.
const float* get_edge_info(int chara, int parts) { return k_dancer_info[chara].edge_info[parts]; }
const char* ps2dancerGetName(int chara) { return k_dancer_info[chara].name; }
int get_dancer_default_mot(int chara) { return k_dancer_info[chara].mot_tbl[0]; }
// The mask wraps i: with k_mot_a, i = 3 gives set 3 and i = 4 gives set 1 again.
int get_dancer_mot(int chara, int i) { return k_dancer_info[chara].mot_tbl[i & 3]; }
const u32* get_primdt_tbl(int chara) { return k_dancer_info[chara].prim_tbl; }
float get_dancer_scale(int chara) { return k_dancer_info[chara].scale; }

// Mode 1 keeps characters below CHARA_GROUP2_FIRST, mode 2 those from it on, and other values keep
// both groups. The list is rebuilt on each call, and its id array needs room for all 26.
void ps2dancerGetDollList(doll_list* wk, int mode) {
  wk->n = 0;
  for (int c = 0; c < DOLL_CHARAS; c++) {
    // A set bit means available, so characters with a clear bit are left out.
    if ((SaveData.HideDoll[0] >> c & 1) == 0) continue;
    if ((mode == 1 && c >= CHARA_GROUP2_FIRST) || (mode == 2 && c < CHARA_GROUP2_FIRST)) continue;
    wk->id[wk->n++] = static_cast<s8>(c);
  }
  // Bubble sort by name: each pass moves the greatest remaining name to the end, so the inner loop
  // shortens by i. With only the starting characters, ids 0, 3, 6, 9, 12, 16, 20, 23 become 3, 12,
  // 9, 16, 20, 0, 6, 23, from BAZ1 to VEGA1.
  for (int i = 0; i < wk->n; i++)
    for (int j = 0; j + 1 < wk->n - i; j++)
      if (std::strcmp(ps2dancerGetName(wk->id[j]), ps2dancerGetName(wk->id[j + 1])) > 0) {
        s8 t = wk->id[j];
        wk->id[j] = wk->id[j + 1];
        wk->id[j + 1] = t;
      }
}

// Bits are only added, so characters already available stay so. From zero, the word becomes
// 0x911249, the bits of the eight first costumes.
void ps2dancerInitHide() {
  for (int c = 0; c < DOLL_CHARAS; c++)
    if (get_chara_hide(c)) SaveData.HideDoll[0] |= 1u << c;
}
