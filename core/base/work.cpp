// The shared work records every level of the game reads and writes: the
// system record, the game-state record, the modes' three-word record and
// the opening's work (which the boot's card mode reads and moves on).
// They sit below the system core so that any library, and any test, can
// link them without the rest of the game.
#include "core/sys_w.h"
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h" // usr_work, pOpening

G_SYS_W_ g_sys_w;
G_GAME_W_ g_game_w;
u32 usr_work[3];

namespace {
_tag_cOpening g_opening;
}

_tag_cOpening* const pOpening = &g_opening;

void opening_set_next_mode(int mode, int next) {
  g_opening.StepOpening = mode;
  if (next != 0) g_opening.NextMode = next;
  g_opening.Step = 0;
}
