// When the system data reaches the card: the auto-save request with its
// snapshot and comparison, the card-save scene that runs after a mode (its
// preparation, the workout-data save and the system-data save), and the
// boot system-data mode of the opening (load, or offer to create, and ask
// once about auto-save).
#pragma once

#include "platform/types.h"
#include "src/CS/game_flow.h" // _tag_cModeData

extern int RequestAutoSave; // 1: the system data changed since it was saved
extern int DietSaveMode;    // -1: no workout data to consider

// mcsave.cpp: the snapshot and comparison.
void autosave_snapshot();
void autosave_snapshot_from(const void* buffer); // SAVE_DATA_SIZE bytes
// Non-zero when SaveData differs from the snapshot (RequestAutoSave set).
int autosave_check();

// The card-save scene.
void mcsave_scene_init();
int mcsave_scene_step(); // 1 when done
void mcsave_scene_end();
void mcsave_scene_set_mode(int state, int next_mode);
// The scene's flags the workout-save mode reads and writes.
int mcsave_scene_save_system();
int mcsave_scene_save_workout();
void mcsave_scene_set_message(int id, int show);
extern const _tag_cModeData mcsave_mode_table[4];

// Where the scene's pictures go once its fonts are in: after the unpacked
// glyph bank in the shared load area.
u32 mcsave_overlay_data_addr();
// Loads and binds glyph bank 0 into the shared load area and gives the
// Shift-JIS printer its work buffer: 1 when done (call each frame from 0).
int mc_font_load_step(s32* step);

// sysdata_mode.cpp: the boot system-data mode of the opening.
s32 Init_SysDataMode();
s32 Control_SysDataMode();
s32 Update_SysDataMode();
void sysdata_mode_set_step(int step);
// The opening's View of it: the window and its message while shown.
void sysdata_mode_view();
s32 sysdata_mode_step();
