// The auto-save snapshot and comparison.
#include "data/autosave.h"

#include "data/savedata.h" // SaveData, SaveDataShadow

#include <cstring> // memcmp, memcpy

int RequestAutoSave;
int DietSaveMode;

void autosave_snapshot() { std::memcpy(&SaveDataShadow, &SaveData, SAVE_DATA_SIZE); }

void autosave_snapshot_from(const void* buffer) {
  // A null buffer leaves the earlier snapshot in place.
  if (buffer) std::memcpy(&SaveDataShadow, buffer, SAVE_DATA_SIZE);
}

int autosave_check() {
  int diff = std::memcmp(&SaveData, &SaveDataShadow, SAVE_DATA_SIZE);
  // Only raises the request: a match leaves one that is already pending untouched.
  if (diff != 0) RequestAutoSave = 1;
  return diff;
}
