// The character table and the availability of the starting characters.
// Eight characters in three or four costumes each: the first costume of
// each is available from the start.
#include "src/AM/q840/doll/doll.h"
#include "src/AM/q840/doll/doll_chara.h"

#include "data/savedata.h" // SaveData.HideDoll

namespace {

const u32 k_prim[16] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                        0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The numbers are motion set codes and have to stay below MOT_NONE (8), which stands for an empty
// buffer.
const u8 k_mot_a[4] = {1, 1, 1, 3};
const u8 k_mot_b[4] = {2, 2, 3, 1};
const u8 k_mot_c[4] = {5, 5, 5, 5};
const u8 k_mot_d[4] = {5, 5, 6, 6};

// One entry per model part. Entries 1-3 repeat as 4-6, 8-9 as 10-11, and 13 as 14, here and in
// k_edge_b, so a change to one of a pair normally belongs in the other too.
const DollEdge k_edge_a[16] = {
    {0.98799f, 0.98899f, 1.01798f, 1}, {1.04099f, 0.94200f, 1.02997f, 1}, {1.03399f, 0.97100f, 1.02199f, 1},
    {1.02099f, 0.98099f, 0.98000f, 1}, {1.04099f, 0.94200f, 1.02997f, 1}, {1.03399f, 0.97100f, 1.02199f, 1},
    {1.02099f, 0.98099f, 0.98000f, 1}, {0.99799f, 0.95900f, 1.01799f, 1}, {1.02998f, 0.97300f, 0.99999f, 1},
    {1.02799f, 0.95999f, 1.01597f, 1}, {1.02998f, 0.97300f, 0.99999f, 1}, {1.02799f, 0.95999f, 1.01597f, 1},
    {1.0f, 0.9f, 1.0f, 1},             {1.02597f, 0.97200f, 1.02499f, 1}, {1.02597f, 0.97200f, 1.02499f, 1},
    {0.98900f, 0.97700f, 0.99300f, 1},
};
// Differs from k_edge_a in entries 1, 2, 4, 5, 8, 10 and 15; the rest are equal. VEGA1 and VEGA2
// use it, while VEGA3 goes back to k_edge_a.
const DollEdge k_edge_b[16] = {
    {0.98799f, 0.98899f, 1.01798f, 1}, {1.02900f, 0.9f, 1.0f, 1},         {1.03399f, 0.96200f, 1.02199f, 1},
    {1.02099f, 0.98099f, 0.98000f, 1}, {1.02900f, 0.9f, 1.0f, 1},         {1.03399f, 0.96200f, 1.02199f, 1},
    {1.02099f, 0.98099f, 0.98000f, 1}, {0.99799f, 0.95900f, 1.01799f, 1}, {1.02998f, 0.9f, 0.99999f, 1},
    {1.02799f, 0.95999f, 1.01597f, 1}, {1.02998f, 0.9f, 0.99999f, 1},     {1.02799f, 0.95999f, 1.01597f, 1},
    {1.0f, 0.9f, 1.0f, 1},             {1.02597f, 0.97200f, 1.02499f, 1}, {1.02597f, 0.97200f, 1.02499f, 1},
    {0.97600f, 0.96300f, 0.98700f, 1},
};

} // namespace

// clang-format off
const DollInfo dancer_info[DOLL_CHARAS] = {
    {1.0f, 0.55f, 1, 1, k_prim, k_mot_a, k_edge_a, "KAI1"},
    {1.0f, 0.55f, 1, 0, k_prim, k_mot_a, k_edge_a, "KAI2"},
    {1.0f, 0.55f, 1, 0, k_prim, k_mot_a, k_edge_a, "KAI3"},
    {1.0f, 0.55f, 1, 1, k_prim, k_mot_a, k_edge_a, "MIRA1"},
    {1.0f, 0.55f, 1, 0, k_prim, k_mot_a, k_edge_a, "MIRA2"},
    {1.0f, 0.55f, 1, 0, k_prim, k_mot_a, k_edge_a, "MIRA3"},
    {1.03f, 0.55f, 1, 1, k_prim, k_mot_b, k_edge_a, "BRUNO1"},
    {1.03f, 0.55f, 1, 0, k_prim, k_mot_b, k_edge_a, "BRUNO2"},
    {1.03f, 0.55f, 1, 0, k_prim, k_mot_b, k_edge_a, "BRUNO3"},
    {0.97f, 0.55f, 1, 1, k_prim, k_mot_b, k_edge_a, "LUMI1"},
    {0.98f, 0.70f, 1, 0, k_prim, k_mot_b, k_edge_a, "LUMI2"},
    {0.98f, 0.70f, 1, 0, k_prim, k_mot_b, k_edge_a, "LUMI3"},
    {1.0f, 0.75f, 1, 1, k_prim, k_mot_c, k_edge_a, "OTTO1"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "OTTO2"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "OTTO3"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "OTTO4"},
    {1.0f, 0.75f, 1, 1, k_prim, k_mot_c, k_edge_a, "SENA1"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "SENA2"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "SENA3"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "SENA4"},
    {1.0f, 0.75f, 1, 1, k_prim, k_mot_c, k_edge_a, "TAJ1"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "TAJ2"},
    {1.0f, 0.75f, 1, 0, k_prim, k_mot_c, k_edge_a, "TAJ3"},
    {1.0f, 0.75f, 1, 1, k_prim, k_mot_d, k_edge_b, "VEGA1"},
    {0.97f, 0.75f, 1, 0, k_prim, k_mot_d, k_edge_b, "VEGA2"},
    {0.97f, 0.75f, 1, 0, k_prim, k_mot_d, k_edge_a, "VEGA3"},
};
// clang-format on

void ps2dancerInitHide() {
  // Despite its name, a set `hide` marks a character as available, and so does the bit in the save
  // data. The row number is both the character code and the bit number, so inserting or reordering
  // rows would shift the meaning of stored bits. Rows 0, 3, 6, 9, 12, 16, 20 and 23 are set, which
  // gives 0x911249 in word 0. Bits are only added here; those already set, such as later unlocks,
  // survive the call.
  for (int c = 0; c < DOLL_CHARAS; c++)
    if (dancer_info[c].hide) SaveData.HideDoll[c / 32] |= 1u << (c % 32);
}
