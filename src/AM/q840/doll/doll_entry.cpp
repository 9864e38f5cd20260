// The dancer system's binding and its entries: which character dances in
// each of the three slots, random picks among the available characters, and
// the typical entry of a mode from the players' choices.
#include "src/AM/q840/doll/doll_int.h"

#include "core/util.h"                // rand_next
#include "data/savedata.h"            // SaveData: options, HideDoll
#include "platform/ee/ee.h"           // ee_ptr
#include "src/AM/q840/play/game_w.h"  // g_game_w: dancer_id, the players' styles


namespace {

// The control as ps2dancerInit leaves it, and as it stands before the first
// call: no dancer in any slot, no model set up, no motion set in any buffer,
// the data block not to be trusted.
DANCER_CTRL_W_ ctrl_cleared() {
  DANCER_CTRL_W_ c{};
  c.data_buf_broken = 1;
  for (int p = 0; p < DOLL_SLOTS; p++) {
    c.chr_id[p] = CHARA_NONE;
    c.nmd_loaded_id[p] = CHARA_NONE;
    c.mot_loaded_id[p][0] = MOT_NONE;
    c.mot_loaded_id[p][1] = MOT_REQ_FREE;
  }
  return c;
}

DANCER_CTRL_W_ g_ctrl = ctrl_cleared();
u32 g_data; // dancer_data_w

} // namespace

DANCER_CTRL_W_* doll_ctrl() { return &g_ctrl; }
u32 doll_data_addr() { return g_data; }
u32 doll_mdl_addr(int pid) { return g_data + offsetof(dancer_data, mdl_data) + DOLL_MDL_BYTES * static_cast<u32>(pid); }
u32 doll_mot_addr(int m) { return g_data + offsetof(dancer_data, mot_data) + DOLL_MOT_BUF_BYTES * static_cast<u32>(m); }
u32 doll_packet_addr(int pid) {
  return g_data + offsetof(dancer_data, packet_w) + DOLL_PACKET_BYTES * static_cast<u32>(pid);
}

int rnd_get_dancer_mot(int chara) { return get_dancer_mot(chara, rand_next() % 4); }

u32 ps2dancerInit(u32 workaddr, s32 playmode) {
  g_data = (workaddr + 15) & ~15u;
  ee_ptr(g_data, DANCER_DATA_BYTES); // the block lies in main memory
  g_ctrl = ctrl_cleared();
  doll_models_clear();
  g_ctrl.playmode = static_cast<s8>(playmode);
  g_ctrl.toon = 1;
  g_ctrl.floor = SaveData.Option.BgEffect == 1 ? 1 : 0;
  g_ctrl.base_bri = SaveData.Option.BgBright * 5 + 25;
  return g_data + DANCER_DATA_BYTES;
}

void ps2dancerBreakDataArea() { g_ctrl.data_buf_broken = 1; }

void ps2dancerResetEntry() {
  for (int p = 0; p < DOLL_SLOTS; p++) g_ctrl.chr_id[p] = CHARA_NONE;
  g_ctrl.chr_num = 0;
}

int ps2dancerGetEntryNum() {
  int n = 0;
  for (int p = 0; p < DOLL_SLOTS; p++) n += g_ctrl.chr_id[p] < CHARA_NONE;
  return n;
}

// A random pick among the available characters of the request's group
// that no slot holds; after 201 failed picks the next one is taken as it
// is. A group with no available character enters its first character.
int auto_chara_select(int chara) {
  if (chara < CHARA_NONE) return chara;
  int mode = chara == CHARA_RANDOM_1 ? 1 : chara == CHARA_RANDOM_2 ? 2 : 0;
  doll_list list;
  ps2dancerGetDollList(&list, mode);
  if (list.n <= 0) return mode == 2 ? CHARA_GROUP2_FIRST : 0;
  for (int tries = 0;; tries++) {
    int pick = list.id[rand_next() % list.n];
    if (tries >= 201) return pick;
    bool held = false;
    for (int p = 0; p < DOLL_SLOTS; p++) held = held || (g_ctrl.chr_id[p] < CHARA_NONE && g_ctrl.chr_id[p] == pick);
    if (!held) return pick;
  }
}

void ps2dancerEntry2(int pid, int chara, int motion) {
  if (pid < 0 || pid >= DOLL_SLOTS || chara == CHARA_NONE || chara < 0 || chara > CHARA_RANDOM_2) return;
  g_ctrl.chr_id[pid] = static_cast<s8>(auto_chara_select(chara));
  g_ctrl.mot_id[pid] = static_cast<s8>(motion);
  g_ctrl.chr_num = static_cast<s8>(ps2dancerGetEntryNum());
  g_ctrl.shadow = 0;
}

void ps2dancerEntry(int pid, int chara) {
  // A character outside 0-29 (a damaged choice) enters nothing.
  if (pid < 0 || pid >= DOLL_SLOTS || chara == CHARA_NONE || chara < 0 || chara > CHARA_RANDOM_2) return;
  int c = auto_chara_select(chara);
  int motion = 0;
  if (g_ctrl.playmode == 1) motion = get_dancer_default_mot(c);
  else if (g_ctrl.playmode == 0 || g_ctrl.playmode == 2) motion = rnd_get_dancer_mot(c);
  ps2dancerEntry2(pid, c, motion);
}

void typical_entry() {
  int guests = SaveData.Option.DollGuestNum;
  for (int slot = 0; slot < 2; slot++) {
    int style = g_game_w.player[slot].mode.style;
    if (style != 0 && style != 7) {
      ps2dancerEntry(slot, g_game_w.dancer_id[slot]);
    } else if (guests > 0) {
      ps2dancerEntry(slot, g_game_w.dancer_id[slot]);
      guests--;
    }
  }
  if (guests > 0) ps2dancerEntry(2, g_game_w.dancer_id[2]);
}

void ps2dancerTypicalInit() {
  ps2dancerInit(DANCER_DATA_ADDR, 0);
  typical_entry();
}

void ps2dancerReChoiceChara() {
  ps2dancerResetEntry();
  typical_entry();
}
