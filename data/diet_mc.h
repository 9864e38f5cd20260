// The workout records on the card: one save folder per player with
// icon.sys, the icon "output.ico" and the record, built from the workout
// icon pack; a player's load at the opening, the change check, the saves
// of the card-save scene (asking first when the scene says so), and the
// message of every card status.
#pragma once

#include "data/diet.h"
#include "data/sysmc.h"
#include "platform/types.h"

constexpr int DIET_ICON_PACK_FILE = 419;
constexpr const char* DIET_ICON_FILE = "output.ico";

extern int DietIconLoaded;

void diet_mc_icon_reset();
int diet_mc_load_icon();
void diet_mc_icon_init(int unused, u32 buffer);
int diet_mc_build_save();
// The card-save scene's preparation: icon pack, buffers and save images;
// 1 when done (call each frame from 0).
int diet_mc_prepare_step(s32* step);
void diet_mc_set_params(int a, int b, int width, int height);
void diet_mc_load_init(int player, int ask);
int diet_mc_load_step(int variant);
void diet_mc_hook();
void diet_mc_save_init(int ask);
int diet_mc_save_step();
int diet_data_check_changed();
void diet_data_sync_shadow();
int diet_mc_status_message(int status);
// The folder name of a player: "BISLPM-70593DIET00p".
const char* diet_mc_folder(int player);
s32 diet_mc_damaged(int player);

// The opening's mode row 3.
s32 opening_mode_reset_init();
s32 opening_mode_reset_control();
void opening_mode_reset_view();
s32 opening_mode_reset_update();
