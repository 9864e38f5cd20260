// The auto-save request: the snapshot of the system data a mode takes when
// it starts and the comparison when it ends, and the workout-save switch
// the card-save scene reads.
#pragma once

extern int RequestAutoSave; // 1: the system data changed since it was saved
extern int DietSaveMode;    // -1: no workout data to consider

void autosave_snapshot();
void autosave_snapshot_from(const void* buffer); // SAVE_DATA_SIZE bytes
// Non-zero when SaveData differs from the snapshot (RequestAutoSave set).
int autosave_check();
