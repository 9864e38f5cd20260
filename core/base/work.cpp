// The shared work records every level of the game reads and writes: the
// system record, the game-state record and the modes' three-word record.
// They sit below the system core so that any library, and any test, can
// link them without the rest of the game.
#include "core/sys_w.h"
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h" // usr_work

G_SYS_W_ g_sys_w;
G_GAME_W_ g_game_w;
u32 usr_work[3];
