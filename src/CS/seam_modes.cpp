// Stand-ins for the modes and scenes the game flow runs that later work
// builds: mini-games, training and edit end on their first frame; the
// character select is finished at once.
#include "src/CS/modes.h"

void MinigameInit() {}
int MinigameMain() { return 1; }
void MinigameEnd() {}
void SetPreRead_MgSel() {}
void train_mode_init() {}
int train_mode_main() { return 1; }
void train_mode_term() {}
void SetPreRead_Train() {}

void chara_select_init(void*) {}
int chara_select_step(void*) { return 4; }
void chara_select_finish(void*) {}


void diet_res_load_reset() {}
int diet_res_load_step() { return 1; }
int MgFrostGetBackType() { return 0; }
void MgFrostSetBackType(int) {}
int MgBehindGetEffType() { return 0; }
void MgBehindSetEffType(int) {}
