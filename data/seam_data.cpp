// Stand-in for the save data and the memory-card layer until they are built.
#include "data/savedata.h"

int RequestAutoSave;
int DietSaveMode;
int SysIconLoaded;

void savedata_set_default() {}
void sys_set_language(int) {}
void sysMCInit(int) {}
void cmes_clear_yesno() {}
void cmes_clear_ok() {}
void diet_data_sync_shadow() {}

_tag_cKMB8SaveData SaveData;

// Rows 0-65 carry dance numbers 1-66 and row 66 dance number 67.
int minfo_index_of_dance(int dance) { return dance >= 1 && dance <= 67 ? dance - 1 : -1; }
