// The 3D dancers: the character table, the three dancer slots and their
// entry, and the loading of each slot's model, texture and motion set from
// single disc files or from the doll pack held in memory.
//
// Needs: the disc reader, the file-pack decoder on the worker thread, the
// texture slots, the save data's options and unlock bits.
// The drawing, the camera and the per-frame display step: doll_draw.h.
#pragma once

#include "core/disc_entry.h" // DiscFileEntry
#include "platform/types.h"

// Dancer slots and character codes.
constexpr int DOLL_SLOTS = 3;
constexpr int CHARA_NONE = 26;        // no dancer
constexpr int CHARA_RANDOM = 27;      // a random available character
constexpr int CHARA_RANDOM_1 = 28;    // a random available character of group 1 (0-11)
constexpr int CHARA_RANDOM_2 = 29;    // a random available character of group 2 (12-25)
constexpr int CHARA_GROUP2_FIRST = 12;
constexpr int MOT_NONE = 8;           // a motion buffer holding no set
constexpr int MOT_REQ_FREE = 9;       // a motion buffer nobody asked for
constexpr int MOT_REQ_KEPT = 10;      // a motion buffer in use and already loaded
constexpr int DANCER_TEX_SLOT = 168;  // texture slot of slot 0's picture (168-170)
constexpr int DANCER_FLOOR_SLOT = 167;

// A character list, sorted by name.
struct doll_list {
  s8 n;
  s8 id[29];
};

// doll_entry.cpp: binding, entry and the typical entry.
u32 ps2dancerInit(u32 workaddr, s32 playmode);
void ps2dancerBreakDataArea();
void ps2dancerResetEntry();
void ps2dancerEntry(int pid, int chara);
void ps2dancerEntry2(int pid, int chara, int motion);
int ps2dancerGetEntryNum();
void ps2dancerTypicalInit();
void ps2dancerReChoiceChara();
void ps2dancerInitHide();
void typical_entry();
int auto_chara_select(int chara);

// doll_table.cpp: the character table and its lookups (no range check).
void ps2dancerGetDollList(doll_list* wk, int mode);
int get_chara_hide(int chara);
int get_chara_lst_id(int chara);
float get_shadow_bri(int chara);
const float* get_edge_info(int chara, int parts); // x, y, z; disp is 1 for every entry
const char* ps2dancerGetName(int chara);
int get_dancer_default_mot(int chara);
int rnd_get_dancer_mot(int chara);
const u32* get_primdt_tbl(int chara);
float get_dancer_scale(int chara);
const DiscFileEntry* get_cdt_name(int chara);
const DiscFileEntry* get_mdt_name(int motion);

// doll_load.cpp: loading and character changes.
void ps2dancerPdataLoadInit(u32 pdataaddr);
int ps2dancerPdataLoadStep();
void ps2dancerLoadInit(u32 readtmpaddr);
int ps2dancerLoadStep();
void ps2dancerSetup();
void ps2dancerChange(int pid, int chara);
int ps2dancerChangeStep(int pid);

// The camera (its own module).
void ps2dancerCameraInit(float x, float y, float z);
