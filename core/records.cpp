// The shared work records: the system record and the game-state record.
// Kept apart from the start-up code so that a module's tests can link
// them without the whole system.
#include "core/sys_w.h"
#include "src/AM/q840/play/game_w.h"

G_SYS_W_ g_sys_w;
G_GAME_W_ g_game_w;
