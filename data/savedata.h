// The system save data as start-up calls it, and the card layer's start.
#pragma once

#include "platform/types.h"

void savedata_set_default();
void sys_set_language(int language);
void sysMCInit(int ports);

extern int RequestAutoSave; // the system data changed since it was saved
extern int DietSaveMode;
extern int SysIconLoaded;

void cmes_clear_yesno();
void cmes_clear_ok();
void diet_data_sync_shadow();

// One song's records: 10 slots, slot = style x 5 + difficulty.
struct _tag_cKMB8Record1 {
  u32 Score[10];
  u32 Bonus[10];
  u32 nPlayed;
  u16 LinkNum;
  u16 Combo[10];
  u16 ComboMax[10];
  u8 Level[10];
  u8 pad[2];
};
static_assert(sizeof(_tag_cKMB8Record1) == 140, "a song record is 140 bytes");

// Stand-in for the system save data: the two blocks of song records that the
// utilities read, until the whole record is built.
struct _tag_cKMB8SaveData {
  _tag_cKMB8Record1 MRecord[80];          // per song row of the song table
  _tag_cKMB8Record1 mg_solo_MRecord[80];  // the same for the camera solo mode
};
extern _tag_cKMB8SaveData SaveData;

// The song table's row of a dance number, or -1 (stand-in until the song
// table is built).
int minfo_index_of_dance(int dance);
