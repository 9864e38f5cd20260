// Glue to the demo-disc launcher: its values, the two requests that end a
// run, the exit reason, the located data pack and the console settings.
#pragma once

#include "platform/cdvd/cdvd.h" // sceCdlFILE
#include "platform/types.h"

// The exit reasons handed back to the launcher.
enum {
  DEMO_WHY_NONE = -1, // no reason recorded yet
  DEMO_ATTRACT_INTERRUPTED = 0,
  DEMO_ATTRACT_COMPLETE = 1,
  DEMO_PLAYABLE_INACTIVITY_TIMEOUT = 2,
  DEMO_PLAYABLE_GAMEPLAY_TIMEOUT = 3,
  DEMO_PLAYABLE_COMPLETE = 4,
  DEMO_PLAYABLE_QUIT = 5,
};

struct _tag_SYS_DEMO_WORK {
  s32 mode;                    // 1 = started by the launcher
  s32 inactive_flag;           // 1 = the inactivity counter runs
  s32 inactive_counter;        // frames without input
  s32 gameplay_flag;           // 1 = the gameplay counter runs
  s32 gameplay_counter;        // frames of play
  s32 end_screen_request;      // 0 none, 1 game started, 2 run over, 3 acknowledged
  s32 main_loop_break_request; // 1 = leave the main loop for the launcher
  sceCdlFILE cdl_file;         // the located data pack
  u16 language;
  u16 aspect;
  u16 playmode;                // 0 playable, else attract only
  u16 to_inactive;             // seconds; 60 when the launcher gave 0
  u16 to_gameplay;
  u16 mediatype, masterVolScale, dirSector; // not used by the system
  s32 why;                     // the exit reason, DEMO_WHY_NONE until recorded
};

extern _tag_SYS_DEMO_WORK* pdemo;

// The launcher's argument reader: arguments 1 to 7 are decimal strings for
// language, aspect, play mode, the two time-outs, media type and master
// volume scale. A missing or non-numeric value reads as 0; values outside
// 0..65535 are clamped.
void demo_start(int argc, char** argv, u16* language, u16* aspect, u16* playmode, u16* to_inactive,
                u16* to_gameplay, u16* mediatype, u16* master_vol_scale);
// Blanks the display and starts the launcher with the exit reason in
// argument 9 (when there are at least ten). Does not return.
[[noreturn]] void demo_end(int reason);
// The launcher arguments demo_end hands on: `main` records them.
void demo_keep_args(int argc, char** argv);

void sysDemoSet(_tag_SYS_DEMO_WORK* work);
int sysDemoGetLanguage();
int sysDemoGetAspect();
int sysDemoGetPlaymode();
int sysDemoGetToInactive();
int sysDemoGetToGameplay();
int sysDemoGetWhy();
int sysDemoGetEndScreenRequest();
int sysDemoGetMainLoopBreakRequest();
int sysDemoGetInactiveCounter();
u32 sysDemoGetDataFileSect();
u32 sysDemoGetDataFileSize(); // bytes of the located data pack
// Locates `path` on the disc (upper-cased), searching until the disc has it,
// and prints where it lies.
void sysDemoSearchDataFile(const char* path);
void sysDemoSetEndScreenRequest(int value);
void sysDemoSetMainLoopBreakRequest(int value);
void sysDemoSetInactiveCounter(int value);
void sysDemoSetWhy(int reason);
const char* sysDemoWhyName(int reason);
void sysDemoStartCountUpInactive();
void sysDemoStartCountUpGameplay();
void sysDemoCountUpInactive();
void sysDemoCountUpGameplay();
int sysDemoGetGameplayCounter();

// Console settings.
struct _tag_SYS_SCF_WORK {
  s32 date_notation; // 0 year/month/day, 1 month/day/year, 2 day/month/year
  s32 language;
};

extern _tag_SYS_SCF_WORK* pscf;

void sysInitScf(_tag_SYS_SCF_WORK* work);
int sysGetDateNotation();
