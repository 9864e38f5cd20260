// The stage states of the play machine: the stage load (2) with its sixteen
// steps (disc idle, song audio, background picture, beginner animations,
// dancers, today's date), the count-in (3) and the song end (5) with its
// next-stage decision and the fold of the stage into the game totals; and
// the stage charge, the stage announcement and the stage figures.
//
// Needs the play core, the song audio and stream, the disc reader, the
// sprite registry, the dancers' loads, the course work, the workout
// records, the information checks and the screens through play_seam.h.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_flow_int.h"
#include "src/AM/q840/play/play_seam.h"
#include "src/AM/q840/play/onimode.h" // onimode_*
#include "src/AM/q840/doll/doll.h"    // ps2dancerGetEntryNum, ps2dancerLoadInit ...

#include "core/file.h"        // file_read_wait
#include "core/hooks.h"       // io_play_pattern_nop, gs_stub hooks
#include "core/mem_map.h"     // SD_SONG_HEAD_ADDR
#include "core/ovl_entry.h"   // EdsSupBeforeStageDataSet, EdsSupNextStageCreate
#include "core/song.h"        // SdStreamInit, SdSongLoad, SdSongStart ...
#include "core/sound.h"       // snd_request, bgm_stop
#include "core/sys_w.h"       // g_sys_w
#include "core/util.h"        // draw_cancel
#include "data/diet.h"        // diet_today_reset, diet_update_today, diet_count_stage, diet_record_stage
#include "data/info.h"        // info_release, info_check_play_count
#include "data/minfo.h"       // MINFO_SP_* , music_info
#include "data/savedata.h"    // SaveData.Option, wk_save
#include "platform/ee/ee.h"   // ee_addr
#include "render/draw_buf.h"  // g_draw_w
#include "render/gs_state.h"  // gs_set_noclear_frames
#include "render/spr.h"       // spr_register, spr_get_load_addr

#include <algorithm> // max

namespace {

// The stage announcements: stages 1-4, (unused), final, extra, course with
// lives, nonstop course.
constexpr u32 STAGE_VOICES[9] = {0x3F, 0x40, 0x41, 0x42, 0x43, 0x43, 0xCF, 0x3E, 0x53};
// Eight codes, so that play_songend_step can pick one with s_counter & 7; a list of another length
// needs another way of indexing.
constexpr u32 FAIL_VOICES[8] = {0x047F0056, 0x047F0057, 0x047F0058, 0x047F0059,
                                0x047F005A, 0x047F005B, 0x047F005C, 0x047F005D};
// The list above without 0x047F0057 and 0x047F005B. It is indexed with s_counter % 6, so the
// length and that divisor must change together.
constexpr u32 FAIL_VOICES_ENDLESS[6] = {0x047F0056, 0x047F0058, 0x047F0059, 0x047F005A, 0x047F005C, 0x047F005D};
constexpr u32 CUE_READY = 4;
constexpr u32 CUE_CLEARED = 5;
// Bit of music_info's special field that makes play_stage_charge count the song as two stages.
constexpr u32 SPECIAL_TWO_STAGES = 0x10;
constexpr int BK_SPRITE = 166;
// Room kept in the bump area for the song's background picture.
constexpr u32 BK_PICTURE_ROOM = 0x40000;
// Frames of u_counter after which the count-in gives up waiting for the go beat and moves to the
// song end.
constexpr s32 COUNT_IN_LIMIT = 1801;
// Frames the song end stays up. A course that goes on, or an endless stage that was cleared, may
// leave sooner.
constexpr s32 SONG_END_FRAMES = 240;
constexpr s16 GAUGE_START = 500;

// Step of the stage load, kept from one call of play_load_step to the next.
s32 g_load_step;
// Kept from step 3 to step 4, because last_data_addr has already moved past the picture when the
// picture is registered.
u32 g_bk_addr;

// Takes back one count of the state's clock, so that frames spent on the dancers do not use up the
// 15 frames that step 15 waits for.
void hold_clock() { g_sys_w.u_counter--; }

bool stage_failed() { return g_game_w.failed != 0; }

// A course whose next stage follows this one without a result.
bool course_goes_on() { return flow_course() && !stage_failed() && g_game_w.next_stage >= 0; }

// Gives 0 when there is no song record, so callers need no null test of their own.
int dance_of(const music_info* p) { return p != nullptr ? p->dance_num : 0; }

// The table is written only for song numbers 0 to 127; with any other number the call does
// nothing.
void set_music_table(u8 value) {
  if (g_game_w.music >= 0 && g_game_w.music < 128) g_game_w.music_table[g_game_w.music] = static_cast<s8>(value);
}

// A dead course player still counts a stage played in a nonstop course
// when workout settings keep it playing.
bool counts_stage(int p) {
  // Outside courses, and for a course player still alive, the answer is yes at once; the workout
  // test decides only for dead course players.
  const g_each_w& pl = g_game_w.player[p];
  if (!flow_course() || !pl.play_work.dead) return true;
  return g_game_w.oni_nonstop_mode == 2 && pl.mode.style != 2 && SaveData.wk_save[p].calorie_check &&
         !SaveData.wk_save[p].game_over;
}

} // namespace

// Adds the stage's cost to use_chip: one stage, doubled for a two-stage song outside events, and
// then held to what is left. With 3 left such a song costs 2; with 1 left the doubled 2 is cut
// back to 1, so it can still be played as the last stage.
void play_stage_charge() {
  int left = play_stages_left();
  int charge = left >= 2 ? 1 : left;
  if (!flow_event() && g_game_w.mip != nullptr && (g_game_w.mip->special & SPECIAL_TWO_STAGES)) charge *= 2;
  if (charge > left) charge = left;
  g_game_w.use_chip = static_cast<s8>(g_game_w.use_chip + charge);
}

// Picks the announcement; each later test overrides the ones before it, so a course beats an extra
// stage and an extra stage beats the final one. Stage 0 normally gives 0x3F, but with no stages
// left and no lost_chip it gives 0x43. When nothing applies it requests no sound and returns 0.
u32 play_stage_voice() {
  int index = g_game_w.stage >= 0 && g_game_w.stage < 4 ? g_game_w.stage : -1;
  if (play_stages_left() == 0 && g_game_w.lost_chip == 0) index = 5;
  if (g_game_w.extra_stage != 0) index = 6;
  if (g_game_w.oni_nonstop_mode == 1) index = 7;
  if (g_game_w.oni_nonstop_mode == 2) index = 8;
  if (index < 0) return 0;
  u32 code = STAGE_VOICES[index % 9];
  snd_request(code);
  return code;
}

// Sets the real score and bonus from the totals saved at the stage's start rather than adding to
// the running ones, so calling it again for the same stage does not count the stage twice.
void play_stage_eval_finish() {
  for (int p = 0; p < 2; p++) {
    if (!flow_active(p)) continue;
    g_each_w& pl = g_game_w.player[p];
    eval_w& e = pl.stage_evaluation;
    int n = pl.total_notes + pl.total_freez;
    u32 s = static_cast<u32>(play_calc_score(&e, n));
    u32 b = static_cast<u32>(play_calc_bonus(&e, n, 1, p));
    pl.real_score = pl.old_score + s + b;
    pl.bonus = pl.old_bonus + b;
    // The level is found from this stage's share alone, real_score less old_score. Mode 2 is left
    // out here because play_songend_finish grades it on the course's running totals.
    if (g_game_w.oni_nonstop_mode != 2)
      e.dance_level = static_cast<s16>(play_get_dance_level(&e, n, p, static_cast<int>(pl.real_score - pl.old_score)));
  }
}

// --- state 2: stage load

void play_load_init(s32*, int) {
  G_GAME_W_& g = g_game_w;
  g.state = 1;
  g_sys_w.u_counter = 0;
  // Back to the start of the load area. The picture and the dancers are placed from this pointer
  // on, and it moves up as room is taken.
  g.last_data_addr = play_load_area();
  g.total_stage++;
  if (!flow_workout() && !flow_course_later() && !flow_endless()) play_stage_voice();
  g.oni_next_mip = nullptr;
  // A course names its own songs, so mip and music are set from its list here, before anything
  // below asks for the dance number.
  if (flow_course()) {
    onimode_set_playmode(g.stage, g.oni_nonstop_difficulty);
    g.mip = onimode_get_mip(g.stage);
    g.oni_next_mip = onimode_get_mip(g.stage + 1);
    if (g.stage == 0) {
      SdStreamInit(1);
      course_life_init();
    } else {
      // Later course stages restart the stream instead of setting it up anew; play_load_step then
      // skips its own stream set-up and song load for them.
      SdFadeOut(1);
      SdStreamRestart();
    }
    g.music = static_cast<s16>(dance_of(g.mip));
  } else {
    SdStreamInit(1);
  }
  // Cleared so that a flag left by an earlier stage cannot pass for animation data loaded for this
  // one.
  if (flow_workout()) g.anime1_load_flg = g.anime2_load_flg = 0;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    if (!flow_active(p)) {
      pl.play_disp_flag = pl.gauge_disp_flag = 0;
    } else {
      pl.play_disp_flag = pl.gauge_disp_flag = 1;
      if (counts_stage(p)) pl.play_stage++;
    }
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
    // Outside course play every stage starts at half a gauge; a course
    // starts full (its set-up gave 1,000) and carries it from stage to stage.
    if (!flow_course()) pl.cur_point = GAUGE_START;
    // These are taken from the shown figures, which close() in the frame step moves toward the
    // real ones. The song end subtracts them again to get the stage's own share.
    pl.old_score = pl.score;
    pl.old_bonus = pl.bonus;
    pl.old_max_score = pl.max_score;
    pl.old_max_bonus = pl.max_bonus;
    // Later stages of a workout course keep the first stage's mark, so the difference covers the
    // whole course.
    if (!(flow_workout_course() && g.stage > 0)) pl.old_cal = pl.cal;
  }
  // A failure of the stage before must be gone by now, since stage_failed() steers the whole song
  // end.
  g.failed = 0;
  g.old_play_time = g.diet_play_time;
  stage_start_init();
  if (!flow_course_later() && !(flow_endless() && g.stage > 0)) snd_request(CUE_READY);
  if (flow_course_later()) {
    onimode_ta_load(dance_of(g.mip));
    play_seam().play_hud_load_disp();
  }
  SdSetSongInfo(SD_SONG_HEAD_ADDR);
  if (flow_endless()) EdsSupBeforeStageDataSet();
}

// Runs at most one case a call and stays in the load state until step 15 lets go. The usual path
// is 0, 1, 2, 3, 4, 11, 12, 13, 14, 15. Beginner mode takes 5 to 10 in place of the picture, and
// eyetoy_flag bit 0 goes from 2 straight to 13, with neither picture nor dancers.
int play_load_step(s32*) {
  G_GAME_W_& g = g_game_w;
  const PlaySeam& seam = play_seam();
  // play_load_init set the clock to 0, so a count of 1 marks the start of a load; a step left over
  // from an earlier one is dropped here.
  if (g_sys_w.u_counter == 1) g_load_step = 0;
  if (flow_course_later()) seam.play_hud_load_disp();
  // For later course stages only the end of the song's read is awaited. Once it is done the step
  // becomes 3, and case 3 runs in this same call.
  if (flow_course_later() && g_load_step == 0) {
    if (SdSongReadDone() != 1) return PLAY_ST_LOAD;
    g_load_step = 3;
  }
  switch (g_load_step) {
    case 0:
      if (file_read_wait() == 1) g_load_step = 1;
      break;
    case 1:
      SdStreamInit(1);
      g_load_step = 2;
      break;
    case 2:
      // Only Busy holds the step; any other answer lets the load go on.
      if (SdSongLoad(g.music - 1, 1, 0) == SdLoad::Busy) break;
      // Beginner mode is tested first, so it wins when the eyetoy bit is set as well.
      g_load_step = g.beginner_mode ? 5 : (g.eyetoy_flag & 0x01) ? 13 : 3;
      break;
    // The sprite address is rounded up to 16 bytes before the room is added: 0x1234 becomes
    // 0x1240, so the picture would start at 0x41240 or higher.
    case 3:
      // The picture goes after the chart and the play's sprites in the bump
      // area, past the room its decoded form takes at the sprites' load
      // address, with its own room kept so the dancers load past it.
      g_bk_addr = std::max(ee_addr(g.last_data_addr), ((spr_get_load_addr() + 15) & ~15u) + BK_PICTURE_ROOM);
      // The step and last_data_addr change only when the read was taken. A refused read is asked
      // for again on the next frame at an address found the same way, without using up more room.
      if (seam.sysSetMusicBk(g_bk_addr, dance_of(g.mip) - 1) == 1) {
        g.last_data_addr = ee_ptr(g_bk_addr + BK_PICTURE_ROOM, 16);
        g_load_step = 4;
      }
      break;
    case 4: {
      int arrived = seam.sysWaitMusicBk();
      if (arrived == 0) break;
      // With no picture to read (-1) the load goes on just the same, but nothing is registered as
      // the sprite.
      if (arrived == 1) spr_register(g_bk_addr, BK_SPRITE, BK_PICTURE_ROOM);
      g_load_step = 11;
      break;
    }
    // Steps 5 to 7 serve the first player and 8 to 10 the second; a player who is not active is
    // passed over.
    case 5: g_load_step = flow_active(0) ? 6 : 8; break;
    case 6:
      if (seam.sysReadAnimeInit2(0)) g_load_step = 7;
      break;
    case 7:
      if (seam.sysReadAnimeWait2(0)) g_load_step = 8;
      break;
    case 8: g_load_step = flow_active(1) ? 9 : 11; break;
    case 9:
      if (seam.sysReadAnimeInit2(1)) g_load_step = 10;
      break;
    case 10:
      if (seam.sysReadAnimeWait2(1)) g_load_step = 11;
      break;
    case 11:
      // Dancers are loaded only outside beginner mode, with the option on and at least one
      // entered. Otherwise step 12 is skipped.
      if (!g.beginner_mode && SaveData.Option.DollDisp != 0 && ps2dancerGetEntryNum() > 0) {
        ps2dancerLoadInit(ee_addr(g.last_data_addr));
        g_load_step = 12;
      } else {
        g_load_step = 13;
      }
      hold_clock();
      break;
    case 12:
      hold_clock();
      if (ps2dancerLoadStep() == 0) break;
      ps2dancerSetup();
      ps2dancerCameraInit(0.0f, -16.0f, 1.0f);
      g_load_step = 13;
      break;
    case 13:
      diet_today_reset();
      g_load_step = 14;
      break;
    case 14:
      if (diet_update_today()) g_load_step = 15;
      break;
    case 15:
      // Outside courses the load lasts until the clock reaches 15, however fast the reads were; a
      // course goes on at once.
      if (!flow_course() && g_sys_w.u_counter < 15) break;
      g_load_step = 0;
      return PLAY_ST_COUNT_IN;
    default: g_load_step = 0; break;
  }
  return PLAY_ST_LOAD;
}

void play_load_finish(s32*, int) {
  gs_set_noclear_frames(0);
  // The song starts on leaving the load, so that the count-in already runs against its clock.
  SdSongStart(0, 0, 0, 1.0f);
}

// --- state 3: count-in

void play_countin_init(s32*, int) {
  g_sys_w.u_counter = 0;
  g_draw_w.req_resolution = 0;
  g_game_w.state = 2;
  set_music_table(3);
}

// A result of -1 means that some player has not passed the go beat yet. Any other result starts
// play, and it is tested before the time limit and the forced exit, so it wins on a frame where
// they coincide.
int play_countin_step(s32*) {
  if (g_sys_w.u_counter == 160) snd_request(CUE_READY);
  int r = play_step_main();
  g_play_last_result = r;
  play_seam().play_screen_disp();
  if (r != -1) return PLAY_ST_PLAY;
  if (g_sys_w.u_counter >= COUNT_IN_LIMIT) return PLAY_ST_SONG_END;
  if (play_check_force_exit()) {
    g_game_w.force_exit_flg = 1;
    // Leaving a workout early does not count as a failure; elsewhere it does, which changes the
    // path through the song end.
    g_game_w.failed = flow_workout() ? 0 : 1;
    SdFadeOut(5);
    return PLAY_ST_SONG_END;
  }
  return PLAY_ST_COUNT_IN;
}

// --- state 5: song end

void play_songend_init(s32*, int) {
  G_GAME_W_& g = g_game_w;
  g_sys_w.u_counter = 0;
  g.state = 5;
  if (!stage_failed() && !flow_course()) snd_request(CUE_CLEARED);
  // The cue sounds once at most: the first active player who earns it ends the loop. Outside
  // courses that takes a gauge of at least 500, the value a stage starts with.
  for (int p = 0; p < 2; p++) {
    if (!flow_active(p)) continue;
    bool cue = flow_course() ? !stage_failed() : g.player[p].cur_point >= GAUGE_START;
    if (cue) {
      snd_request(CUE_READY);
      break;
    }
  }
  // Assumes that another stage follows; the tests below turn this into -1 when play ends here.
  g.next_stage = static_cast<s16>(g.stage + 1);
  int extra = play_check_extra_stage();
  if (extra != 0) {
    g.extra_chip = static_cast<s8>(g.extra_chip + extra);
    // Counts extra stages in a row, so info_release below runs for the first of a run and not for
    // the ones after it.
    g.extra_stage++;
  } else {
    g.extra_stage = 0;
  }
  if (g.extra_stage == 1) info_release(1);
  for (int p = 0; p < 2; p++)
    if (flow_active(p) && !flow_endless() && SaveData.wk_save[p].calorie_check && g.player[p].mode.style != 2)
      diet_count_stage(p);
  // A course ends on a failure, after its last real stage, or when a workout course was left
  // early.
  if (flow_course()) {
    if (stage_failed() || g.stage + 1 >= onimode_get_real_stage_num(g.oni_nonstop_course_id) ||
        (flow_workout_course() && g.force_exit_flg))
      g.next_stage = -1;
    else
      onimode_ta_load(dance_of(g.oni_next_mip));
  } else if (!flow_workout()) {
    // A workout outside a course is not tested here, so it keeps its next stage even after a
    // failure.
    if (stage_failed() || play_stages_left() <= 0) g.next_stage = -1;
  }
  if (stage_failed()) bgm_stop();
  info_check_play_count();
}

int play_songend_step(s32*) {
  G_GAME_W_& g = g_game_w;
  s32 u = g_sys_w.u_counter;
  if (u == 95 && stage_failed() && !flow_course())
    snd_request(flow_endless() ? FAIL_VOICES_ENDLESS[g_sys_w.s_counter % 6] : FAIL_VOICES[g_sys_w.s_counter & 7]);
  if (!stage_failed()) io_play_pattern_nop(u / 4);
  // The frame step goes on during the song end. With the state at 5 it moves each music counter
  // that is not negative on by 3 a frame instead of following the song clock.
  int r = play_step_main();
  g_play_last_result = r;
  play_seam().play_screen_disp();
  // A cleared endless stage leaves at frame 120, ahead of the file wait and the evaluation further
  // down.
  if (flow_endless() && !stage_failed() && u >= 120) {
    draw_cancel();
    return PLAY_ST_LOAD;
  }
  // Between course stages at least 24 frames pass. After that the chart's end (2) or the failure
  // of all players (-2) lets go, and frame 240 does so in any case.
  if (course_goes_on()) {
    if (u < 24) return PLAY_ST_SONG_END;
    if (r != 2 && r != -2 && u < SONG_END_FRAMES) return PLAY_ST_SONG_END;
  } else if (u < SONG_END_FRAMES) {
    return PLAY_ST_SONG_END;
  }
  // No state is left from here on while the disc reader is still busy.
  if (file_read_wait() != 1) return PLAY_ST_SONG_END;

  // A forced exit gives grade 7, the one the frame step gives for an empty gauge. Event play and
  // courses still show a result; the rest, event lessons and endless play included, go to the end
  // picture.
  if (g.force_exit_flg) {
    bool lesson = g.lesson_flag != 0;
    if (flow_event() && !flow_course() && !lesson && !flow_endless()) {
      for (int p = 0; p < 2; p++)
        if (flow_active(p))
          g.player[p].stage_evaluation.fixed_level = g.player[p].stage_evaluation.dance_level = 7;
      return PLAY_ST_RESULT;
    }
    if (flow_course()) {
      for (int p = 0; p < 2; p++) {
        if (!flow_active(p)) continue;
        g_each_w& pl = g.player[p];
        pl.stage_evaluation.fixed_level = pl.stage_evaluation.dance_level = 7;
        pl.nonstop_dead_flag = 1;
        pl.play_work.dead = 1;
      }
      return PLAY_ST_RESULT;
    }
    return PLAY_ST_END_PICTURE;
  }
  // Another course stage loads without a result screen. Mode 2 must have its real score brought up
  // to date first, as play_songend_finish adds up its totals from it.
  if (course_goes_on()) {
    if (g.oni_nonstop_mode == 2) play_stage_eval_finish();
    draw_cancel();
    return PLAY_ST_LOAD;
  }
  if (!stage_failed()) {
    if (g.oni_nonstop_mode != 1) play_stage_eval_finish();
    return PLAY_ST_RESULT;
  }
  if (g.extra_fix != 0 || flow_course()) return PLAY_ST_RESULT;
  // After a failure play_songend_init leaves a next stage only for a workout outside a course,
  // which goes back to the front end.
  if (g.next_stage >= 0) {
    g.stage = g.next_stage;
    return PLAY_ST_FRONT_END;
  }
  return PLAY_ST_END_PICTURE;
}

void play_songend_finish(s32*, int) {
  G_GAME_W_& g = g_game_w;
  play_finish();
  // A failure puts the start and extra chips into lost_chip, which also keeps play_stage_voice
  // from announcing a final stage.
  if (stage_failed()) g.lost_chip = static_cast<s8>(g.lost_chip + g.start_chip + g.extra_chip);
  if ((SaveData.wk_save[0].calorie_check || SaveData.wk_save[1].calorie_check) && !flow_endless())
    diet_record_stage();
  // Must come before the loop below, which works the course time out of game_time_total.
  for (g_each_w& pl : g.player) pl.game_time_total += pl.game_time;
  for (int p = 0; p < 2; p++) {
    if (!flow_active(p)) continue;
    g_each_w& pl = g.player[p];
    eval_w& e = pl.stage_evaluation;
    eval_w& t = pl.total_evaluation;
    if (g.oni_nonstop_mode != 1) {
      // The history has a slot for stages 0 to 6; a stage outside that range is left unrecorded.
      if (g.stage >= 0 && g.stage < 7)
        pl.his[g.stage] = play_his{g.music, pl.mode.edseq_id, pl.mode.seq_kind, g.roulette_stage, g.extra_fix, 0};
      play_calc_groov_bonus(p);
    }
    // Turns the running totals back into the stage's own figures; the sums below add these.
    e.score = static_cast<s32>(pl.real_score - pl.old_score);
    e.bonus = static_cast<s32>(pl.bonus - pl.old_bonus);
    // A grade outside 1 to 7 becomes 6 before it can reach the totals.
    if (e.dance_level < 1 || e.dance_level > 7) e.dance_level = 6;
    if (g.stage < 0 && !flow_course()) continue;
    for (int i = 0; i < 8; i++) t.value_ct[i] += e.value_ct[i];
    for (int i = 0; i < 4; i++) t.freez_value_ct[i] += e.freez_value_ct[i];
    if (g.oni_nonstop_mode == 1) {
      // Packs time and score into one number, the time in the 15 bits above the score's 14. A
      // game_time_total of 9000 gives 3000, and with a real_score of 150 the result is 3000 *
      // 16384 + 150 = 49152150. The masks keep the largest value within 29 bits, so it stays
      // positive.
      u32 time = (100u * pl.game_time_total / 300u) & 0x7FFF;
      t.score = static_cast<s32>(time * 16384u + (pl.real_score & 0x3FFF));
      pl.total_freez_all += pl.total_freez;
    } else {
      for (int i = 0; i < 6; i++) {
        t.groov_bonus[i] += e.groov_bonus[i];
        t.groov_bonus_max[i] += e.groov_bonus_max[i];
      }
      t.score += e.score;
      t.bonus += e.bonus;
      t.max_combo_ct += e.max_combo_ct;
      t.jump_ct += e.jump_ct;
      if (g.oni_nonstop_mode == 2) {
        pl.total_notes_all += pl.total_notes;
        pl.total_freez_all += pl.total_freez;
        // Mode 2 is graded afresh over all its stages so far and replaces the level before it,
        // whereas the branch below adds the stage levels up.
        t.dance_level = static_cast<s16>(play_get_dance_level(&t, pl.total_notes_all + pl.total_freez_all, p,
                                                              static_cast<int>(pl.real_score)));
      } else {
        t.dance_level = static_cast<s16>(t.dance_level + e.dance_level);
      }
    }
  }
  play_course_check_code();
  // Moves a course on only now, because the loop above still files its history under the stage
  // just played. After the last stage this becomes -1.
  if (flow_course()) g.stage = g.next_stage;
  if (flow_endless()) EdsSupNextStageCreate();
}
