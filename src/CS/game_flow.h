// The game flow as the system's spine calls it, and the other modes' boot
// hooks.
#pragma once

#include "platform/types.h"

void game_flow_init();
void game_flow_step();
void fe_bar_show();
// 1 when the coming arcade stage is the last one.
int fe_is_last_stage();

void train_boot();
void movie_index_build();
void onimode_boot();

void EyeSystemCreate();
void EyeSystemFunc();
void EyeSystemReset();

// The three-word record each mode reads with its own layout.
extern u32 usr_work[3];
