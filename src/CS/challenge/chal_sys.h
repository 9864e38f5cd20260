// The challenge mode's step machine and its screens: the set-up that reads
// the challenge data file, registers the mode's pictures and measures every
// song in bars, and the entries of the style menu, the select screen, play
// and the results, which the machine runs by the current screen `step0`.
// ChallengeInit, ChallengeStep and ChallengeFinish (src/CS/modes.h) are the
// mode's entry points.
#pragma once

#include "src/CS/challenge/chal.h"
#include "core/disc_entry.h" // DiscFileEntry
#include "core/mem_map.h"   // SD_MEM_SONG_ADDR: the top of the bump area
#include "platform/types.h"

// The screens, the values of step0.
enum ChalScreen {
  CHAL_SCREEN_SETUP = 0,
  CHAL_SCREEN_STYLE = 1,
  CHAL_SCREEN_SELECT = 2,
  CHAL_SCREEN_PLAY = 3,
  CHAL_SCREEN_RESULT = 4,
  CHAL_SCREEN_NONE = 5,
  CHAL_SCREEN_LEAVE = 6,
};
// chal_set_step's commands; any other value becomes step0 itself.
enum { CHAL_STEP_NEXT = 7, CHAL_STEP_BACK = 8, CHAL_STEP_STAY = 9 };

void ChallengeInit();
int ChallengeStep();
void ChallengeFinish();
// Moves the machine on (7), back (8), nowhere (9) or to screen cmd, and
// starts the new screen's own steps from 0.
void chal_set_step(s32 cmd);

// --- chal_init.cpp: the set-up screen ------------------------------------

// Where the mode's bump area starts: behind the font bank's buffer, which
// lies behind the data file in the shared load area.
u8* chal_bump_start();
// The bytes the set-up reads of the data file `e`; 0 when there is no file
// or it would reach the font bank's buffer.
u32 chal_init_file_bytes(const DiscFileEntry* e);
// One state of the set-up a frame.
void chal_init(ChalWork* work);
void chal_init_bind_tex();
void chal_init_work(ChalWork* work);
// Every song's length in whole bars (entries 0 to 65), each chart decoded
// at the bump pointer, which is put back afterwards.
void chal_calc_max_bar(s32* max_bar);
// The whole bars from the last start mark to the last end mark of a
// decoded chart; 0 without an event chunk or when the chain is damaged
// before one.
s32 chal_chart_bars(const u8* chart, u32 len);

// --- the screens the machine runs ------------------------------------------

void chal_style(ChalWork* work);
void chal_select(ChalWork* work);
void chal_play(ChalWork* work);
void chal_result(ChalWork* work);
// The full-screen fade: set up, started inward, stepped once a frame.
void chal_sys_fade_init();
void chal_sys_fade_in_init();
void chal_sys_fade();

// --- chal_play_chart.cpp: what play takes from the subject ------------------

// A special chart: the 16-byte header, then at most this many step rows
// and as many freeze bytes.
constexpr u32 CHAL_SP_ROWS = 2400;
constexpr u32 CHAL_SP_CHART_BYTES = 16 + 2 * CHAL_SP_ROWS;
// Decodes special chart n (1 to 8) into the special-chart buffer and hands
// it to the play core: 1 when it was taken; 0, with a line, when the item
// is refused or its freeze offset, steps or freezes do not fit the decoded
// chart and the buffer (play then takes the song's own chart).
int chal_func_load_special_chart(int n);
// The special-chart buffer, CHAL_SP_CHART_BYTES long.
const u8* chal_sp_chart_buffer();
// The beat window of the subject's stretch, moved by the chart's bar
// origin: its upper end stays -1 (to the song's end) when bar_end is -1.
void chal_bar_window(u32 bar_start, u32 bar_end, u32 adjust_bc, s32* lo, s32* hi);

// The subject's start of play: the start gauge (0..1,000), the gauge's
// strictness, life mode with its lives, and the lead-in before the stretch
// in 1/1,024 beat.
struct ChalPlaySettings {
  s32 gauge;
  s32 strictness;
  u8 life_mode;
  s32 lives;
  s32 lead_in;
};
ChalPlaySettings chal_play_settings(const ChalWork* work);
// Where play starts: two bars and the lead-in before the window, but not
// before the chart's begin mark.
s32 chal_play_start_beat(s32 window_start, s32 begin_beat, s32 lead_in);
// A music count rounded for the song start: 5 x ((m - 4) / 5).
s32 chal_play_start_count(s32 m);

// --- chal_play.cpp: play of one subject --------------------------------------

// The song's background picture: its file is read into the first area and
// decoded into the second while the subject is played. Both lie at the top
// of the mode's bump area, which the charts never reach.
constexpr u32 CHAL_BK_FILE_ROOM = 0x40000;
constexpr u32 CHAL_BK_PIC_ROOM = 0x40000;
constexpr u32 CHAL_BK_PIC_ADDR = SD_MEM_SONG_ADDR - CHAL_BK_FILE_ROOM - CHAL_BK_PIC_ROOM;
constexpr u32 CHAL_BK_FILE_ADDR = SD_MEM_SONG_ADDR - CHAL_BK_FILE_ROOM;

// The ready screen: 0 stay, 1 start play, 4 cancelled.
int chal_dance_play_pre_load(ChalWork* work);
// The lead-in and the song start: 1 once the song has started.
int chal_dance_play_pre(ChalWork* work);
void chal_dance_play_init(ChalWork* work);
// Both players' charts and play state for the subject.
void chal_dance_play_nonstop_chain(ChalWork* work);
// A frame of play: 1 when play is over.
int chal_dance_play_main(ChalWork* work);
// The special score of a frame: each active player who has not failed and
// stepped on a panel while the start player is inside the stretch's steps.
void chal_count_sp_score(ChalWork* work);
// The fade-out: 1 when it is done.
int chal_dance_play_finish(ChalWork* work);
// The subject's settings every frame: gauge drift and locks, the music
// speed program, the blind plate.
void chal_play_control(ChalWork* work);
void chal_play_disp();
void chal_disp_gauge_percent();
void chal_disp_rest_count();
void chal_disp_logo();
// The song audio and background loads (1 when both are in), their restart,
// and the background's decode into the play background's sprite.
int chal_func_play_pre_load();
void chal_func_init_play_pre_load();
void chal_func_prepare_bk();

// The gauge drift of a frame for drift p1 (hundredths of a point a frame),
// carrying the hundredths in *carry.
s32 chal_gauge_drift(s32 p1, s32* carry);
// The gauge after a frame under the locks (kind 35 no rise, kind 36 no
// change) and the drift d.
s32 chal_gauge_locked(s32 cur, s32 old, bool no_rise, bool no_change, s32 d);
// The blind plate's height at a frame of its timer.
f32 chal_blind_y(f32 timer);
// The percentage a gauge shows: a tenth of it, but 1 for a gauge of 1 to 9.
s32 chal_gauge_percent(s32 point);

// --- chal_play_set.cpp: the subject's set-up of both players -----------------

// The marks a walk of a player's records finds.
struct ChalMarks {
  s32 note_start_bc; // the first step inside the window
  s32 last_fs_nct;   // the record of the last step inside
  s32 begin, go, finish, end;
  s32 go_mc, finish_mc;
};
// Walks the records up to the END mark: every step outside [lo, hi) (hi
// -1: open) becomes a hidden row (kind -4); the marks go to *m. Returns
// the steps hidden.
s32 chal_mark_window(sequence* seq, int n, s32 lo, s32 hi, ChalMarks* m);
// The bar origin of a player's records: the first step-0 mark less a bar.
s32 chal_bar_origin(const sequence* seq, int n);
