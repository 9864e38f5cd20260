// Challenge play, the mode's screen 3: the ready screen with the task text,
// the song and background loads, the start of the song part-way through,
// a frame of play with the give-up, the judging and the versus decisions,
// and the fade-out into the results. The subject's set-up of both players
// is chal_play_set.cpp; its settings every frame are chal_play_ctrl.cpp.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_disp.h"

#include "core/pad.h"                   // pad_trigger, pad_held
#include "core/song.h"                  // SdSongRead, SdSongStart, SdFadeOut, ...
#include "core/sound.h"                 // SdRequest
#include "core/sys_w.h"                 // g_sys_w.u_counter
#include "data/minfo.h"                 // music_info
#include "render/spr.h"                 // spr_register, spr_pop, spr_get, spr_get_load_addr
#include "src/AM/q840/play/play.h"      // play_step_main
#include "src/AM/q840/play/play_seam.h" // sysSetMusicBk, sysWaitMusicBk
#include "src/CS/game_flow.h"           // usr_work

#include <cstdio>  // printf
#include <cstdlib> // rand: the random lane arrangement

namespace {

// Runs the play screen as a chain of phases held in w->step: ready screen and loads, preparation,
// play, fade-out. Each phase has a function called once a frame that returns 1 when done; those
// with several stages keep their place in w->step_s and leave it at 0 for the next phase. A frame
// of play runs the play core first, then the settings, give-up, judging, versus decision, special
// score and display. The g_bk_ values carry the background picture from its load to its release.
constexpr u32 BTN_DECIDE = 0x20, BTN_CANCEL = 0x40, BTN_START = 0x800;
constexpr u32 SE_DECIDE = 3, SE_CANCEL = 21, SE_FAILED = 13, SE_PLAY_START = 83;
constexpr u32 SD_BGM_STOP = 0xF100, SD_MODE_MUSIC_END = 0xF101;
constexpr int SPR_SONG_BK = 166;
constexpr u32 Z_BUTTON = 40960;
constexpr int GIVE_UP_FRAMES = 61;
constexpr s32 END_WAIT = 120;
constexpr s32 FADE_OUT_FRAMES = 60, FINISH_FRAMES = 71;
constexpr s16 STATE_PLAY = 4, STATE_SONG_END = 5;
constexpr u8 STYLE_VERSUS = 5;
constexpr int LOAD_DONE = 10;

// Whether the background picture arrived, and whether it is registered
// (so that only our own sprite is released after play), with the load
// address the registry had before it.
bool g_bk_arrived = false;
bool g_bk_registered = false;
u32 g_bk_saved_load_addr = 0;

bool active(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

bool versus() { return g_game_w.player[0].mode.style == STYLE_VERSUS; }
// A versus style without a game type still judges each player by the subject's conditions.
bool versus_game(const ChalWork* w) { return versus() && w->vs_subj.type != 0; }

// The decision of a versus game, applied in the frame it is made.
void apply_vs_result(ChalWork* w) {
  auto lose = [w](int p) {
    // Setting abort_flg together with dead keeps the next frame from sounding the failure again
    // for this player.
    w->abort_flg[p] = 1;
    g_game_w.player[p].play_work.dead = 1;
  };
  switch (w->vs_result) {
    case 1:
      w->pass_flg[0] = 1;
      lose(1);
      SdRequest(SE_FAILED);
      break;
    case 2:
      w->pass_flg[1] = 1;
      lose(0);
      SdRequest(SE_FAILED);
      break;
    case 3: w->pass_flg[0] = w->pass_flg[1] = 1; break;
    case 4:
      lose(0);
      lose(1);
      SdRequest(SE_FAILED);
      break;
    default: break;
  }
}

void release_bk() {
  // This runs both before a new picture is registered and after play, so a repeated call must not
  // pop a sprite that is not ours.
  if (!g_bk_registered) return;
  spr_pop();
  // The slot is free again: the sprite must not draw from it.
  spr_get(SPR_SONG_BK)->state = 0;
  spr_set_load_addr(g_bk_saved_load_addr);
  g_bk_registered = false;
}

} // namespace

void chal_play(ChalWork* w) {
  switch (w->step) {
    case 0:
      if (!versus()) {
        int r = chal_dance_play_pre_load(w);
        if (r == 4) {
          w->before_state = CHAL_SCREEN_PLAY;
          chal_set_step(CHAL_STEP_BACK);
        } else {
          // The result doubles as the next step: 0 stays on the ready screen and 1 goes on to the
          // preparation.
          w->step = static_cast<u8>(r);
        }
        chal_bgm_call();
        break;
      }
      // Versus has no ready screen; the step is stored before falling through so that the next
      // frame enters at case 1.
      w->step = 1;
      [[fallthrough]];
    case 1:
      if (chal_dance_play_pre(w) == 1) {
        SdRequest(SE_PLAY_START);
        w->game_time = 0;
        w->step = 2;
      }
      break;
    case 2:
      w->game_time++;
      if (chal_dance_play_main(w) == 1) w->step = 3;
      break;
    case 3:
      if (chal_dance_play_finish(w) == 1) {
        w->before_state = CHAL_SCREEN_PLAY;
        // Released after the last fade-out frame, since chal_play_disp still runs during the fade.
        release_bk();
        chal_set_step(CHAL_STEP_NEXT);
      }
      break;
    default: break;
  }
}

int chal_dance_play_pre_load(ChalWork* w) {
  int r = 0;
  switch (w->step_s) {
    case 0:
      w->text_w.dst_y = 106;
      w->timer = w->before_state == CHAL_SCREEN_SELECT ? 0.0f : 20.0f;
      w->step_s++;
      break;
    case 1:
      if (chal_func_play_pre_load() == 1) w->step_s++;
      break;
    case 2:
      // Either active player may answer, but not before the loads are done. The first press found
      // ends the loop: player 0 comes before player 1, and decide before cancel.
      for (int p = 0; p < 2; p++) {
        if (!active(p)) continue;
        u32 trg = pad_trigger(p);
        if (trg & BTN_DECIDE) {
          SdRequest(SE_DECIDE);
          chal_func_init_obj_in_out(w, 1);
          chal_set_subject_text(106, 224, 12);
          usr_work[CHAL_USR_MODE_QUIT] = 0;
          w->step_s++;
          break;
        }
        if (trg & BTN_CANCEL) {
          SdRequest(SE_CANCEL);
          r = 4;
          break;
        }
      }
      break;
    case 3:
      if (chal_func_wait_syscnt(w, 20)) {
        SdRequest(SD_MODE_MUSIC_END);
        w->step_s++;
      }
      break;
    case 4:
      // chal_dance_play_pre does its set-up when step_s is 0, so it has to be cleared here.
      w->step_s = 0;
      r = 1;
      break;
    default: break;
  }
  chal_disp_bg();
  chal_disp_subject_text(0, w->cur_subject);
  chal_disp_logo();
  if (w->step_s >= 2) chal_disp_button(2, 0, static_cast<s32>(w->text_w.cur_y + 94), Z_BUTTON);
  return r;
}

void chal_func_init_play_pre_load() { chal_get_work()->music_load_step = 0; }

// Moves on by at most one stage per call and returns 1 in the call after the work is done. A stage
// still waiting keeps its number and is polled again.
int chal_func_play_pre_load() {
  ChalWork* w = chal_get_work();
  const PlaySeam& seam = play_seam();
  switch (w->music_load_step) {
    case 0:
      // Playing the same song again skips the loads and keeps g_bk_arrived from the first time.
      if (w->loaded_music_num == w->music_num) {
        w->music_load_step = LOAD_DONE;
      } else {
        // Nothing counts as loaded until the chain ends, so a load broken off halfway is not taken
        // for a complete one.
        w->loaded_music_num = -1;
        g_bk_arrived = false;
        w->music_load_step = 1;
      }
      break;
    case 1: {
      // music counts from 1, the reader from 0. A negative result gives up the audio but still
      // goes on to the picture.
      int r = SdSongRead(MOD_DATA_ADDR, g_game_w.music - 1);
      if (r == 1) {
        w->music_load_step = 2;
      } else if (r < 0) {
        std::printf("chal: the audio of song %d is not on the disc or does not fit; it plays silent\n",
                    g_game_w.music);
        w->music_load_step = 3;
      }
      break;
    }
    case 2:
      if (SdSongBufPrepStep() == 1) w->music_load_step = 3;
      break;
    case 3:
      if (g_game_w.mip == nullptr || g_game_w.mip->dance_num < 1) {
        w->loaded_music_num = w->music_num;
        w->music_load_step = LOAD_DONE;
      } else if (seam.sysSetMusicBk(CHAL_BK_FILE_ADDR, g_game_w.mip->dance_num - 1) == 1) {
        w->music_load_step = 4;
      }
      break;
    case 4: {
      int r = seam.sysWaitMusicBk();
      if (r != 0) {
        // Any nonzero answer ends the wait, but 1 alone means that the picture arrived. The song
        // counts as loaded either way.
        g_bk_arrived = r == 1;
        w->loaded_music_num = w->music_num;
        w->music_load_step = LOAD_DONE;
      }
      break;
    }
    case LOAD_DONE: w->music_load_step = 0; return 1;
    default: w->music_load_step = 0; break;
  }
  return 0;
}

void chal_func_prepare_bk() {
  release_bk();
  if (!g_bk_arrived) return;
  // Saved before the address is changed. If decoding fails it is put back below, because
  // release_bk does nothing for a picture that is not registered.
  g_bk_saved_load_addr = spr_get_load_addr();
  spr_set_load_addr(CHAL_BK_PIC_ADDR);
  if (spr_register(CHAL_BK_FILE_ADDR, SPR_SONG_BK, CHAL_BK_FILE_ROOM) == 1) {
    g_bk_registered = true;
  } else {
    std::printf("chal: the background picture of song %d does not decode\n", g_game_w.music);
    spr_set_load_addr(g_bk_saved_load_addr);
  }
}

int chal_dance_play_pre(ChalWork* w) {
  if (w->step_s == 0) {
    chal_func_prepare_bk();
    chal_dance_play_init(w);
    chal_bgm_init();
    SdRequest(SD_BGM_STOP);
    w->step_s++;
    return 0;
  }
  play_w& pw = g_game_w.player[0].play_work;
  // A negative counter is the run-up before the song, when the play core runs alone. From 0 up the
  // audio starts at the counter's own position, so a start part-way through goes straight there.
  if (pw.music_counter < 0) {
    play_step_main();
    return 0;
  }
  SdStreamInit(0);
  SdSetSongInfo(MOD_DATA_ADDR);
  SdSongStart(pw.music_counter, 60, 0, w->music_speed);
  SdClockStart();
  if (w->music_no_play) SdSetMute(1);
  g_sys_w.u_counter = 0;
  w->step_s = 0;
  return 1;
}

int chal_dance_play_main(ChalWork* w) {
  int r = play_step_main();
  chal_play_control(w);
  G_GAME_W_& g = g_game_w;
  // judge_invalid is set once a versus game is over; from then on neither a give-up nor judging
  // can change the outcome.
  if (!g.judge_invalid) {
    for (int p = 0; p < 2; p++) {
      if (!active(p)) continue;
      if (pad_held(p) & BTN_START) {
        // The count stops at 61, so the give-up fires once; letting go earlier starts it again
        // from 0. The judging below picks up the dead flag in this same frame.
        if (w->force_exit_ct[p] < GIVE_UP_FRAMES && ++w->force_exit_ct[p] == GIVE_UP_FRAMES) {
          w->is_force_exit = 1;
          g.player[p].play_work.dead = 1;
        }
      } else {
        w->force_exit_ct[p] = 0;
      }
    }
  }
  bool cleared = false, any = false, all_failed = true;
  if (!g.judge_invalid) {
    for (int p = 0; p < 2; p++) {
      if (!active(p)) continue;
      any = true;
      play_w& pw = g.player[p].play_work;
      bool failed = false;
      if (pw.dead) {
        // dead stays set over many frames; abort_flg lets the failure sound play once.
        if (!w->abort_flg[p]) {
          w->abort_flg[p] = 1;
          SdRequest(SE_FAILED);
        }
        failed = true;
      } else if (!versus_game(w)) {
        int j = chal_judge(p, 0);
        if (j == 2) {
          w->clear_flg[p] = 1;
          cleared = true;
        } else if (j == 0) {
          w->abort_flg[p] = 1;
          pw.dead = 1;
          SdRequest(SE_FAILED);
          failed = true;
        }
      }
      if (!failed) all_failed = false;
    }
  }
  // Decided once. A player who is out loses before the game's own comparison is asked: with player
  // 0 alone out the result is 2, a win for player 1.
  if (versus() && w->vs_result == 0) {
    if (w->abort_flg[0] && w->abort_flg[1]) w->vs_result = 4;
    else if (w->abort_flg[0]) w->vs_result = 2;
    else if (w->abort_flg[1]) w->vs_result = 1;
    if (w->vs_result == 0 && versus_game(w)) w->vs_result = static_cast<u8>(chal_judge_vs_ex_subject(0));
    if (w->vs_result != 0) {
      apply_vs_result(w);
      cleared = true;
    }
  }
  // One player still in keeps the song going. all_failed starts out true, so any is needed for the
  // case where nobody is active.
  if (any && all_failed) g.failed = 1;
  bool over = r == 1 || r == 2 || cleared || g.failed != 0;
  if (versus_game(w)) {
    // The first end signal starts a wait instead of ending play: clear_wait_ct goes from 1 to 120,
    // so the phase ends 119 frames later.
    if (w->clear_wait_ct == 0) {
      if (over) {
        g.judge_invalid = 1;
        w->clear_wait_ct = 1;
        w->disp_percent_ct = 1;
      }
      over = false;
    } else {
      over = ++w->clear_wait_ct >= END_WAIT;
    }
  }
  chal_count_sp_score(w);
  chal_play_disp();
  return over ? 1 : 0;
}

void chal_count_sp_score(ChalWork* w) {
  if (!w->is_sp_score) return;
  const G_GAME_W_& g = g_game_w;
  s32 bc = g.player[w->start_pid == 1 ? 1 : 0].play_work.beat_counter;
  // The window takes in note_start_bc but not note_end_bc, and inside it a player gains one point
  // for each frame with input, not for each step.
  if (bc < w->note_start_bc || bc >= w->note_end_bc) return;
  for (int p = 0; p < 2; p++) {
    const play_w& pw = g.player[p].play_work;
    if (active(p) && !pw.dead && !w->abort_flg[p] && pw.input != 0) w->sp_score[p]++;
  }
}

int chal_dance_play_finish(ChalWork* w) {
  int r = 0;
  switch (w->step_s) {
    case 0:
      g_sys_w.u_counter = 1;
      g_game_w.state = STATE_SONG_END;
      SdFadeOut(FADE_OUT_FRAMES);
      w->step_s++;
      break;
    case 1:
      // 71 lies past the 60 given to SdFadeOut, which leaves room for the fade before the phase
      // ends.
      if (g_sys_w.u_counter >= FINISH_FRAMES) w->step_s++;
      break;
    case 2:
      w->step_s = 0;
      r = 1;
      break;
    default: break;
  }
  play_step_main();
  chal_play_disp();
  return r;
}

void chal_dance_play_init(ChalWork* w) {
  G_GAME_W_& g = g_game_w;
  g_sys_w.u_counter = 0;
  g.failed = 0;
  g.state = STATE_PLAY;
  chal_dance_play_nonstop_chain(w);
  // Empties both results and puts cur_note back to 0, so chal_judge starts again at the front of
  // the sequence.
  chal_judge_init();
  for (int p = 0; p < 2; p++) w->abort_flg[p] = w->clear_flg[p] = w->pass_flg[p] = w->force_exit_ct[p] = 0;
  w->is_force_exit = 0;
  w->vs_result = 0;
  g.judge_invalid = 0;
  w->clear_wait_ct = w->disp_percent_ct = 0;
  const ChalJudgeItem* it = chal_is_assigned_subject(38);
  // A pattern already set is kept. The value 24 asks for a random one, where rand() % 23 + 1 gives
  // 1 to 23; other values outside 1 to 23 leave the pattern at 0.
  if (w->arrow_pos_pattern == 0 && it != nullptr) {
    if (it->parm1 == 24) w->arrow_pos_pattern = static_cast<u8>(std::rand() % 23 + 1);
    else if (it->parm1 >= 1 && it->parm1 <= 23) w->arrow_pos_pattern = static_cast<u8>(it->parm1);
  }
  if (w->use_blind_plate) {
    w->blind_w.disp_flag = 1;
    w->blind_w.timer = 0;
    w->blind_w.x = w->start_pid != 0 ? 49.0f : -305.0f;
    w->blind_w.y = -179.0f;
    w->blind_w.a = 0;
  } else {
    w->blind_w.disp_flag = 0;
  }
  it = chal_is_assigned_subject(39);
  // parm1 is a percentage: 150 gives 1.5. Zero or no setting gives 1.0, and chal_dance_play_pre
  // later hands the speed to SdSongStart.
  w->music_speed = it != nullptr && it->parm1 != 0 ? static_cast<f32>(it->parm1) / 100.0f : 1.0f;
  w->chng_mspd_id = 0;
  w->gauge_sub = 0;
  play_seam().play_screen_init();
  // The play screen's start cleared it: with lives the HUD shows the lives
  // gauge.
  if (w->life_mode) g.use_oni_gauge = 1;
}
