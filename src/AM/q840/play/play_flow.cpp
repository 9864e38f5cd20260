// The play machine: its three tables of enter, update and leave handlers,
// the joining of players, the game's start and end, the per-player resets,
// the quit and stage-abort holds, and the states that are not the stage's
// own: dancer data (0), front end (1), play (4), game-end picture (7), end
// of game (8), special ending (15), texture-bank reload (16), finished (17).
//
// Needs the play core (play.h), the stage and result states (play_stage.cpp,
// play_result.cpp), the dancers' data load, the pad service, sound requests,
// the save data's options, and the screens and the front end above it
// through play_seam.h.
#include "src/AM/q840/play/play_flow.h"

#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_flow_int.h"
#include "src/AM/q840/play/play_seam.h"
#include "src/AM/q840/play/onimode.h"       // onimode_course_load
#include "src/AM/q840/doll/doll.h"          // ps2dancerPdataLoadInit, ps2dancerPdataLoadStep

#include "core/busy.h"       // BUSY_DATA
#include "core/hooks.h"      // the lamp, clock and level hooks
#include "core/mem_map.h"    // LOAD_AREA_ADDR, SD_MEM_SONG_ADDR
#include "core/pad.h"        // pad_held, pad_trigger
#include "core/song.h"       // SdFadeOut
#include "core/sound.h"      // SdRequest, snd_request, bgm_stop
#include "core/sys_w.h"      // g_sys_w
#include "core/util.h"       // draw_cancel
#include "data/diet.h"       // diet_today_reset
#include "data/minfo.h"      // minfo_get
#include "data/savedata.h"   // SaveData.Option
#include "platform/ee/ee.h"  // ee_ptr
#include "render/draw_buf.h" // g_draw_w
#include "render/spr.h"      // spr_make_patterns
#include "src/CS/game_flow.h" // usr_work

#include <cstring> // memset

// Runs one game as a state machine whose current state number sits in ctx[0]. Each step first
// joins waiting players, then runs the state's update; when that returns another number, the old
// state's leave and the new state's enter run in the same step. The handlers pass data through the
// globals g_game_w and g_sys_w, and use u_counter as the clock of the scene. play_flow_init must
// come before the first step, because it picks the first state and runs its enter;
// play_flow_finish runs the leave of whatever state is current and clears the players.
int g_play_last_result;

namespace {

constexpr u32 BUTTON_CROSS = 0x0040;
constexpr u32 BUTTON_START = 0x0800;
constexpr s32 QUIT_HOLD = 60;
constexpr s32 FORCE_EXIT_HOLD = 61;
constexpr u32 START_VOICES[3] = {0x4F, 0x50, 0x51};
constexpr u32 END_PICTURE_SOUND = 206;
// Both times are values of u_counter, which scene() sets to 0 when the picture's state is entered.
constexpr s32 END_PICTURE_FRAMES = 241;
constexpr s32 END_PICTURE_SOUND_AT = 40;
constexpr int RELOAD_BANK = 2;

using Enter = void (*)(s32* ctx, int prev);
using Update = int (*)(s32* ctx);
using Leave = void (*)(s32* ctx, int next);

// The code is separate from the table index: the game-end picture is state 7 but has code 27.
// Restarting u_counter here is what lets play_update and end_picture_update compare it with fixed
// frame numbers.
void scene(s16 code) {
  g_game_w.state = code;
  g_sys_w.u_counter = 0;
}

// --- joining

void join_players() {
  // A select of 1 is a player waiting to join, and it is replaced at once, so running this every
  // step joins a player once. If both wait, player 0 gets select 2 and style 1; player 1 then sees
  // that 2, takes select 3 and sets both styles to 5. The second join also adds a full stage
  // allowance: with opt_max_stage(1) at 2, start_chip grows by 3.
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    if (pl.select != 1) continue;
    g_sys_w.entry_bit |= static_cast<u8>(1 << p);
    g_each_w& other = g_game_w.player[1 - p];
    if (other.select == 0 || other.select == 1) {
      pl.mode.style = 1;
      pl.select = 2;
    } else {
      pl.mode.style = other.mode.style = 5;
      pl.select = 3;
      g_game_w.start_chip = static_cast<s8>(g_game_w.start_chip + opt_max_stage(1) + 1);
    }
  }
}

// --- state 0: dancer data

void dancer_enter(s32*, int) {
  // The busy bit stays set for the whole state; dancer_leave clears it.
  busy_set(busy_get() | BUSY_DATA);
  g_draw_w.clear_flag = 0;
  g_game_w.state = 28;
  g_game_w.last_data_addr = play_load_area();
  g_draw_w.req_resolution = 2;
  bgm_stop();
  spr_make_patterns();
  g_sys_w.u_counter = 0;
  play_seam().game_start_tex_reset();
  // The option and beginner tests match those in dancer_update, so the load is polled there under
  // the same conditions that start it here.
  if (SaveData.Option.DollDisp == 1 && g_game_w.mode_select_beginner == 0) ps2dancerPdataLoadInit(SD_MEM_SONG_ADDR);
  diet_today_reset();
}

int dancer_update(s32*) {
  // Endless play goes past the front end, so the course load and stage charge in front_end_leave
  // do not run on this path.
  if (flow_endless()) return PLAY_ST_LOAD;
  if (SaveData.Option.DollDisp == 1 && !g_game_w.mode_select_beginner && ps2dancerPdataLoadStep() == 0)
    return PLAY_ST_DANCER;
  return PLAY_ST_FRONT_END;
}

void dancer_leave(s32*, int) {
  scene_sync_hook_nop();
  bgm_volume_set_nop(0);
  g_game_w.game_kind = 1;
  g_game_w.player[0].costume = 0;
  g_game_w.player[1].costume = 1;
  busy_set(busy_get() & ~static_cast<u32>(BUSY_DATA));
}

// --- state 1: front end

void front_end_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_draw_w.req_resolution = 2;
  if (g_game_w.extra_stage != 0) play_extra_stage_setup();
  for (int p = 0; p < 2; p++) {
    // player_mode_reset turned both display flags off; they come back on here for the active
    // players.
    u8 on = flow_active(p) ? 1 : 0;
    g_game_w.player[p].play_disp_flag = g_game_w.player[p].gauge_disp_flag = on;
  }
  if (g_game_w.oni_nonstop_mode == 2 || flow_workout_course()) onimode_nonstop_option_check();
  play_seam().fe_flow_init(ctx);
  scene_sync_hook_nop();
}

int front_end_update(s32* ctx) {
  // Bit 5 of v_counter is set for 32 counts out of every 64, which gives the blink its rhythm.
  for (int p = 0; p < 2; p++)
    if (g_sys_w.entry_bit & (1 << p) && (g_sys_w.v_counter & 0x20)) io_player_blink_nop(p);
  io_frontend_pattern_nop(static_cast<int>(g_sys_w.v_counter / 16));
  if (g_sys_w.s_counter % 1024 == 0) scene_sync_hook_nop();
  if (play_seam().fe_flow_step(ctx) == 0) {
    // The return value is not needed: a completed hold sets mode_quit_flg, which play_flow_step
    // reads after this update.
    play_check_quit_hold();
    return PLAY_ST_FRONT_END;
  }
  return PLAY_ST_LOAD;
}

void front_end_leave(s32* ctx, int) {
  play_io_flag_nop(1);
  play_seam().fe_flow_term(ctx);
  if (g_game_w.oni_nonstop_mode > 0) onimode_course_load(g_game_w.oni_nonstop_course_id);
  play_stage_charge();
}

// --- state 4: play

void play_enter(s32*, int) {
  scene(4);
  stage_io_flag_nop(1);
  play_state4_enter_hook_nop();
  g_sys_w.v_counter2 = 0;
}

// A player that workout settings keep from failing outside a course with
// lives.
bool workout_protected() {
  // One such player is enough to shield the whole stage, since the loop returns at the first
  // match.
  if (g_game_w.oni_nonstop_mode == 1) return false;
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (flow_active(p) && SaveData.wk_save[p].calorie_check && SaveData.wk_save[p].game_over == 0 &&
        pl.mode.style != 2)
      return true;
  }
  return false;
}

// A stage every player failed: whether it counts as a failure.
bool failure_counts() {
  // Endless is tested first, so a failure there counts even at level 1 or with workout protection.
  if (flow_endless()) return true;
  if (g_game_w.level == 1 || (flow_event() && !flow_course()) || flow_workout_course() || workout_protected())
    return false;
  return true;
}

// On the first stage of a game a player on a basic or beginner chart may
// let the gauge run out.
bool first_stage_grace() {
  // One qualifying player gives the grace to both. An edseq_id of -1, the reset value, is
  // required, so a chart with any other id gets no grace.
  if (flow_course() || flow_endless() || g_game_w.stage != 0) return false;
  for (int p = 0; p < 2; p++) {
    const play_mode& m = g_game_w.player[p].mode;
    if (flow_active(p) && (m.seq_kind == 1 || m.seq_kind == 7) && m.edseq_id == -1) return true;
  }
  return false;
}

int play_update(s32*) {
  if (g_sys_w.u_counter < 60) io_out_bit7_nop(1);
  // The start voice is requested at count 2, and in a course just on its first stage. s_counter
  // picks among the three: 7 % 3 = 1 gives 0x50.
  if (g_sys_w.u_counter == 2 && (!flow_course() || g_game_w.stage == 0))
    snd_request(START_VOICES[g_sys_w.s_counter % 3]);
  int r = play_step_main();
  g_play_last_result = r;
  play_seam().play_screen_disp();
  // Tested before the step result, so a completed hold ends the song whatever the play core
  // reported. In a workout it is not marked as a failure.
  if (play_check_force_exit()) {
    g_game_w.force_exit_flg = 1;
    g_game_w.failed = flow_workout() ? 0 : 1;
    SdFadeOut(5);
    return PLAY_ST_SONG_END;
  }
  if (r == -2 && failure_counts() && !first_stage_grace()) {
    g_game_w.failed = 1;
    // The failure is recorded either way. With the GameOver option non-zero outside a course, or
    // in beginner mode, the song still goes on until the play core reports 1 or 2.
    bool plays_on = (SaveData.Option.GameOver != 0 && !flow_course()) || g_game_w.beginner_mode;
    if (!plays_on) {
      bgm_stop();
      return PLAY_ST_SONG_END;
    }
  }
  if (r == 1 || r == 2) {
    // With this meter kind the stage is failed at its end if no active player is still alive. One
    // survivor keeps failed as it was. With nobody active, all_dead stays true and the stage is
    // marked failed.
    if (g_game_w.meter_kind == 2) {
      bool all_dead = true;
      for (int p = 0; p < 2; p++)
        if (flow_active(p) && !g_game_w.player[p].play_work.dead) all_dead = false;
      if (all_dead) g_game_w.failed = 1;
    }
    return PLAY_ST_SONG_END;
  }
  return PLAY_ST_PLAY;
}

void play_leave(s32*, int) {
  // The range test keeps out -1, the value music has while no song is chosen.
  if (g_game_w.music >= 0 && g_game_w.music < 128) g_game_w.music_table[g_game_w.music] = 4;
  stage_io_flag_nop(0);
  if (flow_endless() || flow_workout()) SdFadeOut(120);
}

// --- state 7: game-end picture

void end_picture_enter(s32*, int) {
  scene(27);
  g_game_w.last_data_addr = play_load_area();
  draw_cancel();
  play_seam().end_picture_init();
}

int end_picture_update(s32*) {
  g_draw_w.req_resolution = 2;
  if (g_sys_w.u_counter == END_PICTURE_SOUND_AT) snd_request(END_PICTURE_SOUND);
  play_seam().end_picture_disp();
  // The picture state ends the game: it leads to the finished state once u_counter reaches 241.
  return g_sys_w.u_counter >= END_PICTURE_FRAMES ? PLAY_ST_FINISHED : PLAY_ST_END_PICTURE;
}

void end_picture_leave(s32*, int) { bgm_volume_set_nop(254); }

// --- state 8: end of game

void game_end_enter(s32*, int) {
  scene(23);
  g_game_w.last_data_addr = play_load_area();
  draw_cancel();
}

// This state lasts a single update: it stops the music and hands over to the game-end picture.
int game_end_update(s32*) {
  play_io_flag_nop(0);
  bgm_stop();
  return PLAY_ST_END_PICTURE;
}

void game_end_leave(s32*, int) { SdRequest(SD_CODE_STOP_MUSIC); }

// --- state 15: special ending

void special_enter(s32* ctx, int) {
  g_draw_w.req_resolution = 0;
  play_io_flag_nop(0);
  scene(23);
  play_seam().special_ending_disp_init(play_ctx_work(ctx));
}

int special_update(s32* ctx) {
  // A step result of 4 ends the ending; any other value keeps the state. It goes straight to
  // finished, without the game-end picture.
  if (play_seam().special_ending_disp_step(play_ctx_work(ctx)) != 4) return PLAY_ST_SPECIAL_ENDING;
  play_io_flag_nop(0);
  bgm_stop();
  return PLAY_ST_FINISHED;
}

void special_leave(s32*, int) { bgm_stop(); }

// --- state 16: texture-bank reload

int reload_update(s32*) {
  // The two closing states need no bank and are entered without a load. For other targets the
  // state repeats until the load returns 1, and a target outside the table becomes dancer data.
  int next = g_game_w.rload_next_step;
  if (next == PLAY_ST_GAME_END || next == PLAY_ST_SPECIAL_ENDING) return next;
  if (play_seam().tex_bank_load(RELOAD_BANK) != 1) return PLAY_ST_RELOAD;
  return next >= 0 && next < PLAY_STATES ? next : PLAY_ST_DANCER;
}

// --- states that do nothing (9-14 are never entered, 17 is final)

void no_enter(s32*, int) {}
void no_leave(s32*, int) {}
// Returning the current number means no change of state, so neither leave nor enter runs.
int stay_update(s32* ctx) { return ctx[0]; }

// The position in each table is the state number, so the three tables must keep the same order and
// length. State 16 has no enter handler because its update makes the load call itself.
const Enter k_enter[PLAY_STATES] = {
    dancer_enter, front_end_enter, play_load_init, play_countin_init, play_enter, play_songend_init,
    play_result_init, end_picture_enter, game_end_enter, no_enter, no_enter, no_enter,
    no_enter, no_enter, no_enter, special_enter, no_enter, no_enter,
};
const Update k_update[PLAY_STATES] = {
    dancer_update, front_end_update, play_load_step, play_countin_step, play_update, play_songend_step,
    play_result_step, end_picture_update, game_end_update, stay_update, stay_update, stay_update,
    stay_update, stay_update, stay_update, special_update, reload_update, stay_update,
};
const Leave k_leave[PLAY_STATES] = {
    dancer_leave, front_end_leave, play_load_finish, no_leave, play_leave, play_songend_finish,
    play_result_finish, end_picture_leave, game_end_leave, no_leave, no_leave, no_leave,
    no_leave, no_leave, no_leave, special_leave, no_leave, no_leave,
};

// A number outside the tables reads as finished, so the handler tables are not indexed out of
// range.
int state_of(const s32* ctx) { return ctx[0] >= 0 && ctx[0] < PLAY_STATES ? ctx[0] : PLAY_ST_FINISHED; }

} // namespace

u8* play_load_area() { return ee_ptr(LOAD_AREA_ADDR, 1); }

// For example, with opt_max_stage(1) at 2, play_flow_init gives 3 stages; one used leaves 2, and a
// second player joining raises that to 5.
int play_stages_left() {
  return g_game_w.start_chip + g_game_w.extra_chip - g_game_w.use_chip - g_game_w.lost_chip;
}

void player_game_work_clear(int p) {
  g_each_w& pl = g_game_w.player[p];
  pl.score = pl.old_score = pl.bonus = pl.old_bonus = 0;
  pl.max_score = pl.old_max_score = pl.max_bonus = pl.old_max_bonus = 0;
  pl.play_time = pl.play_stage = 0;
  pl.cal = pl.old_cal = 0;
  pl.total_notes_all = pl.total_freez_all = 0;
  pl.category = pl.total_category = 0;
  pl.nonstop_dead_flag = 0;
  std::memset(&pl.stage_evaluation, 0, sizeof pl.stage_evaluation);
  std::memset(&pl.total_evaluation, 0, sizeof pl.total_evaluation);
  // The first two fields start at -1, so clearing these records to zero would not do.
  for (play_his& h : pl.his) h = play_his{-1, -1, 0, 0, 0, 0};
}

void player_mode_reset(int p) {
  g_each_w& pl = g_game_w.player[p];
  pl.character = 15;
  pl.costume = 0;
  pl.motiontype = 15;
  pl.play_disp_flag = pl.gauge_disp_flag = 0;
  u8 kind;
  // The option is not the chart kind itself: 0 maps to 7 and 4 to 6, while 1 and any unlisted
  // value give 1.
  switch (SaveData.Option.DefaultDifficulty) {
    case 0: kind = 7; break;
    case 2: kind = 2; break;
    case 3: kind = 3; break;
    case 4: kind = 6; break;
    default: kind = 1; break;
  }
  play_mode& m = pl.mode;
  // The whole record is cleared first, so the non-zero defaults must be set after this line.
  m = play_mode{};
  m.seq_kind = kind;
  g_game_w.temp_sqk[p] = kind;
  m.seq_transfer = 1;
  m.edseq_id = -1;
  m.speed = 2;
  m.freeze = 1;
  m.vivid = 1;
  pl.decode_key1 = pl.decode_key2 = pl.decode_key3 = 0;
  pl.used_unfair_command = 0;
}

// Returns 1 when the hold is being watched, not when it has completed; that shows in
// mode_quit_flg. Style 5 also accepts the pad of a player whose select is 0.
int play_check_quit_hold() {
  if (usr_work[0] == 0) return 0;
  for (int p = 0; p < 2; p++) {
    if (g_game_w.player[p].select == 0 && g_game_w.style != 5) continue;
    if (!(pad_held(p) & BUTTON_CROSS)) continue;
    s32& ct = g_game_w.mode_quit_ct[p];
    if (pad_trigger(p) & BUTTON_CROSS) {
      ct = 0;
    } else {
      // The count is tested before it grows, and the press itself sets it to 0, so the flag is set
      // on the 61st frame after the press. Letting go keeps the count; the next press clears it.
      if (ct >= QUIT_HOLD) g_game_w.mode_quit_flg = 1;
      ct++;
    }
  }
  return 1;
}

int play_check_force_exit() {
  bool tested[2];
  // Endless play watches one pad, chosen by bit 1 of endless_flag; otherwise each active player's
  // pad can end the song.
  if (flow_endless()) {
    bool second = (g_game_w.endless_flag & 0x02) != 0;
    tested[0] = !second;
    tested[1] = second;
  } else {
    tested[0] = flow_active(0);
    tested[1] = flow_active(1);
  }
  int fired = 0;
  for (int p = 0; p < 2; p++) {
    if (!tested[p]) continue;
    s32& ct = g_game_w.force_exit_ct[p];
    if (pad_held(p) & BUTTON_START) {
      // The count grows before the test, so the press frame is included and the 61st held frame in
      // a row fires. One frame without the button starts it over.
      if (++ct >= FORCE_EXIT_HOLD) fired = 1;
    } else {
      ct = 0;
    }
  }
  return fired;
}

void play_flow_init(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  g.quit_course_flag = 0;
  stage_io_flag_nop(0);
  clock_read_nop(&g_sys_w.start_tm);
  g_sys_w.entry_bit = 0;
  play_init_hook_nop();
  g.music_select_mode = 1;
  std::memset(g.music_table, 2, sizeof g.music_table);
  g.state = 29;
  for (int p = 0; p < 2; p++) {
    play_player_init_nop(p);
    player_game_work_clear(p);
    player_mode_reset(p);
  }
  g.stage = 0;
  g.level = -1;
  g.style = 1;
  g.music = -1;
  g.oni_next_music = -1;
  g.next_stage = 0;
  g.meter_kind = g.roulette_stage = g.roulette_total = 0;
  g.oni_nonstop_mode = g.oni_nonstop_difficulty = g.oni_nonstop_course_id = 0;
  g.edit_total = g.extra_stage = g.extra_fix = 0;
  g.oni_next_mip = nullptr;
  g.anime1_load_flg = g.anime2_load_flg = 0;
  g.beginner_mode = g.beginner_selected = g.freez_selected = 0;
  g.extra_chip = g.use_chip = g.lost_chip = 0;
  g.game_kind = 0;
  g.old_play_time = g.diet_play_time = g.total_stage = 0;
  g.start_chip = static_cast<s8>(opt_max_stage(1) + 1);
  int first;
  if (g.diet_flg) {
    first = PLAY_ST_FRONT_END;
  } else if (g.mode_select_beginner) {
    first = PLAY_ST_DANCER;
  } else {
    // The reload state reads its target from here, so the usual start loads the texture bank and
    // then goes on to the dancer data.
    g.rload_next_step = PLAY_ST_DANCER;
    first = PLAY_ST_RELOAD;
  }
  ctx[0] = first;
  ctx[1] = 0;
  // There is no previous state yet, so the first state is passed as its own predecessor.
  k_enter[first](ctx, first);
}

int play_flow_step(s32* ctx) {
  join_players();
  int cur = state_of(ctx);
  int next = k_update[cur](ctx);
  if (next < 0 || next >= PLAY_STATES) next = PLAY_ST_FINISHED;
  // ctx[0] still holds the old number while both handlers run. The new state's first update comes
  // with the next step.
  if (next != cur) {
    k_leave[cur](ctx, next);
    k_enter[next](ctx, cur);
    ctx[0] = next;
  }
  // A quit jumps to finished without running the current state's leave handler, so a quit from the
  // front end charges no stage.
  if (g_game_w.mode_quit_flg) {
    ctx[0] = PLAY_ST_FINISHED;
    return 1;
  }
  return ctx[0] == PLAY_ST_FINISHED;
}

void play_flow_finish(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  stage_io_flag_nop(0);
  g_sys_w.entry_bit = 0;
  play_player_term_nop(0);
  play_player_term_nop(1);
  int cur = state_of(ctx);
  // This must come before the clearing below, because leave handlers read the game's state:
  // play_leave needs music to mark its table entry, and front_end_leave needs oni_nonstop_mode.
  // After a normal end the state is finished and its leave does nothing.
  k_leave[cur](ctx, cur);
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    pl.play_time = pl.game_time = pl.game_time_total = 0;
    pl.select = 0;
    player_mode_reset(p);
  }
  // The table's first record stands for "no song chosen yet".
  g.mip = minfo_get(0);
  g.level = g.stage = g.music = -1;
  g.player[0].loaded_texture = g.player[1].loaded_texture = 14;
  g.failed = 0;
  bgm_stop();
  bgm_volume_set_nop(254);
  play_seam().sound_error_clear();
  play_seam().play_screen_clip_reset();
  g.beginner_mode = 0;
  g.oni_nonstop_mode = 0;
}
