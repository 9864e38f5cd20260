// The system save data as start-up calls it, and the card layer's start.
#pragma once

void savedata_set_default();
void sys_set_language(int language);
void sysMCInit(int ports);

extern int RequestAutoSave; // the system data changed since it was saved
extern int DietSaveMode;
extern int SysIconLoaded;

void cmes_clear_yesno();
void cmes_clear_ok();
void diet_data_sync_shadow();
