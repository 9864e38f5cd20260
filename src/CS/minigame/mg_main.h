// The mini-game dispatcher: the mode's three entry points, the ten game
// rows the select screen runs once a game is chosen (nine mode modules and
// the resident camera option screen), and the main work the modules read
// to learn who plays.
#pragma once

#include "platform/types.h"

struct _tag_cMgEachWork {
  s32 select; // 1 when this player takes part
};

struct _tag_cMgMainWork {
  _tag_cMgEachWork player[2];
  s32 start_pid; // who started the game: 0 or 1; 2 for the two-player eat game
};
extern _tag_cMgMainWork* pMgMainWork;

// The rows of mgm_func.
enum {
  MGM_BLOCK,
  MGM_FROST,
  MGM_BEHIND,
  MGM_COCO,
  MGM_SOLO,
  MGM_RUN1,
  MGM_RUN2,
  MGM_EAT,
  MGM_EAT2,
  MGM_EYE_OPTION,
  MGM_ROWS,
};

struct MgmFunc {
  s32 (*init)(s32 row); // 1
  s32 (*main)(s32 row); // 0 running, 1 finished
  s32 (*end)(s32 row);  // 1
};
extern const MgmFunc mgm_func[MGM_ROWS];

// The camera games' choice bits of g_game_w.eyetoy_flag.
constexpr u32 EYETOY_FLAG_FROST = 0x02;
constexpr u32 EYETOY_FLAG_SOLO = 0x08;

void MinigameInit();
int MinigameMain(); // non-zero once the player left the mode
void MinigameEnd();
