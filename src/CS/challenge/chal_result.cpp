// The challenge results: the final judgement of the subject for each
// player, the save update of a single-player play, the versus decision
// and points, then the pass or fail stamp, the win and lose plates, the
// points, the retry question after a failure and the set's result after
// the last game of a versus set.
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"

#include "core/pad.h"         // pad_trigger, pad_repeat, the button bits
#include "core/sound.h"       // SdRequest, SdRequestSe, SdRequestFlag
#include "core/sys_w.h"       // g_sys_w.u_counter
#include "render/font.h"      // font_put_kanji, the text flags
#include "render/gs_state.h"  // font_set_rgba, font_set_z
#include "render/spr.h"       // spr_set_load_addr
#include "platform/ee/ee.h"   // ee_addr
#include "src/CS/game_flow.h" // usr_work
#include "src/AM/q840/play/play_seam.h" // play_seam: the stage result's work and drawing

#include <algorithm> // clamp, min
#include <cmath>     // sinf
#include <cstdlib>   // rand

namespace {

// While w->step runs the phases of the screen, these states say what is shown and where it leads.
// RS_RETRY, RS_TO_SELECT and RS_TO_STYLE are exits that chal_result turns into steps.
enum {
  RS_ENTER = 0,
  RS_PASSED = 1,
  RS_FAILED = 2,
  RS_RETRY = 3,
  RS_TO_SELECT = 4,
  RS_TO_STYLE = 5,
  RS_VS_GAME = 6,
  RS_VS_SET = 7,
};
constexpr u32 SE_DECIDE = 3, SE_PASS = 4, SE_LEAVE = 21, SE_LEAVE_VS = 22, SE_CURSOR = 100, SE_STAMP_PASS = 230,
              SE_STAMP_FAIL = 231;
constexpr u32 SD_MUSIC_STOP = 0xF100, SD_MUSIC_FADE = 0xF101;
// Indexed by the set's outcome: first player ahead, second player ahead, level, and last a level
// set in which nobody scored.
constexpr u32 k_set_music[4] = {0x056E0007, 0x056E0008, 0x056E0009, 0x056E000A};
constexpr s32 Z = 36864;
constexpr int SPR_RESULT_PLATE = 207, SPR_WINLOSE = 208, SPR_STAMP_PASS = 213, SPR_STAMP_FAIL = 214, SPR_SET_P1 = 217,
              SPR_BIG_DIGITS = 204, SPR_DIGITS = 177, SPR_FRAME = 184;

// Shift-JIS words of the retry question: "play again", "back".
const char k_again[] = "\x82\xe0\x82\xa4\x88\xea\x93\x78\x83\x76\x83\x8c\x83\x43";
const char k_back[] = "   \x96\xdf\x82\xe9";

bool versus() { return g_game_w.player[0].mode.style == 5; }
bool plays(int p) { return g_game_w.player[p].mode.style != 0 && g_game_w.player[p].mode.style != 7; }

// Common way out for all exits, with cmd naming the next step. In versus it also moves on the game
// count and the subject index, so it must run once per game.
void leave(ChalWork* w, s32 cmd) {
  w->before_state = 4;
  SdRequest(SD_MUSIC_STOP);
  SdRequestFlag(SE_STAMP_PASS);
  SdRequestFlag(SE_STAMP_FAIL);
  if (versus()) {
    w->stage++;
    w->vs_subj.cur_index++;
  }
  chal_set_subject_text(224, 224, 12);
  chal_set_step(cmd);
}

// The player's picture: 212/210 passed, 211/209 failed.
int player_picture(int p, bool passed) { return p == 0 ? (passed ? 212 : 211) : (passed ? 210 : 209); }

void stamp(ChalWork* w) {
  int p = w->start_pid == 1 ? 1 : 0;
  bool passed = w->pass_flg[p] != 0;
  int sprite = passed ? SPR_STAMP_PASS : SPR_STAMP_FAIL;
  f32 home_x = p == 0 ? -200.0f : 200.0f, home_y = -20.0f;
  // Three copies are drawn, the faint ones first and on lower depths. Copies 1 and 2 run 2 and 4
  // counts late with alpha 48 and 24, which leaves a trail behind the stamp while it moves.
  for (int c = 2; c >= 0; c--) {
    s32 t = w->result_cnt - (20 + 2 * c);
    if (t < 0) continue;
    // Only the leading copy asks for the sound, at result_cnt 28, while the stamp is still
    // shrinking.
    if (t == 8 && c == 0) SdRequest(passed ? SE_STAMP_PASS : SE_STAMP_FAIL);
    f32 scale = 1.0f, x = 0, y = -40;
    // Timeline of a copy: it shrinks from triple to normal size until 30, wobbles with a fading
    // sine until 45, rests until 75, then moves to the player's side by 105 while shrinking to
    // 0.7.
    if (t < 30) scale = 3.0f - 2.0f * static_cast<f32>(t) / 30.0f;
    else if (t < 45) scale = 1.0f + 0.12f * std::sin(3.14159265f * static_cast<f32>(t - 30) / 7.5f) * (45 - t) / 15.0f;
    else if (t >= 75) {
      f32 k = std::min(1.0f, static_cast<f32>(t - 75) / 30.0f);
      x = home_x * k, y = -40 + (home_y + 40) * k;
      scale = 1.0f - 0.3f * k;
    }
    f32 hw = 128 * scale, hh = 64 * scale;
    s32 a = c == 0 ? 128 : 48 / c;
    chal_put_scaled(sprite, x - hw, y - hh, x + hw, y + hh, 0, 0, 256, 128, Z + 20 - c, 128, a);
  }
}

// The player's picture, smaller, between the score row and the grade
// letter on the player's side, so that the stage result's figures stay
// readable.
void player_disp(int p, bool passed, s32 br) {
  f32 px = p == 0 ? -318.0f : 222.0f;
  chal_put_scaled(player_picture(p, passed), px, -122, px + 96, -26, 0, 0, 128, 128, Z + 2, br, 128);
}

void plates(ChalWork* w) {
  if (!versus()) {
    // The plate above the player's score row.
    int p = w->start_pid == 1 ? 1 : 0;
    s32 x = p == 0 ? -312 : 56;
    chal_put(SPR_RESULT_PLATE, x, -220, 0, 0, 256, 64, Z);
    player_disp(p, w->pass_flg[p] != 0, 128);
    return;
  }
  for (int p = 0; p < 2; p++) {
    // A vs_result of 1 or 2 names the winner, 3 is a draw with neither side dimmed, and 4 dims
    // both.
    bool lost = w->vs_result == 4 || (w->vs_result == 1 && p == 1) || (w->vs_result == 2 && p == 0);
    s32 br = lost ? 64 : 128;
    s32 x = p == 0 ? -312 : 56;
    chal_put(SPR_RESULT_PLATE, x, -210, 0, 0, 256, 64, Z, br);
    player_disp(p, w->pass_flg[p] != 0, br);
  }
}

void win_lose(ChalWork* w) {
  // The plates come in from opposite sides: the shift is 608 at count 1 and 0 at count 20.
  // Counting down again sends them back out.
  s32 shift = 640 * (20 - w->winlose_cnt) / 20;
  for (int p = 0; p < 2; p++) {
    bool won = w->vs_result == static_cast<u8>(p + 1);
    // The sheet holds three rows of 48: win, lose, and one shared by every result from 3 up.
    int row = w->vs_result >= 3 ? 2 : won ? 0 : 1;
    s32 x = p == 0 ? -310 + shift : 134 - shift;
    chal_put(SPR_WINLOSE, x, 75, 0, 48 * row, 176, 48, Z + 10);
  }
}

void total_result(ChalWork* w) {
  s32 a = w->vs_total_point[0], b = w->vs_total_point[1];
  int outcome = a > b ? 0 : b > a ? 1 : 2;
  // chal_result_ctrl sets the count to 1 and chal_result_disp raises it after this drawing, so the
  // music is requested once.
  if (w->total_result_cnt == 1) SdRequest(k_set_music[outcome == 2 && a == 0 ? 3 : outcome]);
  chal_fill(-320, -224, 640, 448, Z + 30, 0, 0, 0, std::min(10, w->total_result_cnt) * 80 / 10);
  s32 alpha = std::min(20, w->total_result_cnt) * 128 / 20;
  // The outcome also picks the sprite, so the three set plates must keep consecutive numbers in
  // this order.
  chal_put(SPR_SET_P1 + outcome, -160, -48, 0, 0, 320, 96, Z + 32, 128, alpha);
}

// Draws from the right edge leftwards, lowest digit first, and stops when nothing is left: 305
// with count 4 draws 5, 0, 3. A value of 0 still draws one 0, and digits beyond count are dropped.
// The value must not be negative, since the remainder picks the column of the sheet; the callers
// clamp it.
void digits(int sprite, s32 value, int count, s32 cw, s32 ch, s32 tw, s32 th, s32 v, s32 right, s32 y, s32 br) {
  for (int k = 0; k < count; k++) {
    if (k > 0 && value == 0) break;
    s32 d = value % 10;
    chal_put_scaled(sprite, static_cast<f32>(right - cw * (k + 1)), static_cast<f32>(y),
                    static_cast<f32>(right - cw * k), static_cast<f32>(y + ch), tw * d, v, tw, th, Z + 14, br, 128);
    value /= 10;
  }
}

void vs_point(ChalWork* w) {
  chal_put(SPR_RESULT_PLATE, -128, -218, 0, 0, 256, 64, Z + 12);
  for (int p = 0; p < 2; p++) {
    s32 cx = p == 0 ? -220 : 220;
    s32 br = w->vs_stage_point[p] > 0 ? chal_pulse(w->syscnt, 48, 16) + 48 : 128;
    s32 total = std::clamp(w->vs_total_point[p], 0, 9999);
    int n = total >= 1000 ? 4 : total >= 100 ? 3 : total >= 10 ? 2 : 1;
    // The right edge lies half the number's width past cx, which centres it. With three digits at
    // cx = -220 the edge is -165 and the left side -276.
    digits(SPR_BIG_DIGITS, total, 4, 37, 56, 48, 72, 72, cx + 37 * n / 2, -30, std::min(br, 224));
    // The stage's points and the stay's total in a frame below.
    digits(SPR_DIGITS, std::clamp(w->vs_stage_point[p], 0, 2), 1, 18, 24, 18, 24, 0, cx - 60, 34, 128);
    ChalStretchRect r = {cx - 70, 28, 140, 36, 0, 0, 12, 42, 12, 128, 128, Z + 12, 1};
    chal_stretch_sprite(SPR_FRAME);
    chal_disp_nobashi_wh(&r);
    digits(SPR_DIGITS, std::clamp(w->vs_acc_point[p], 0, 999999), 6, 16, 24, 18, 24, 0, cx + 62, 34, 128);
  }
  // The deciding figure, when nobody gave up and both are still standing.
  const ChalVsSubject& vs = w->vs_subj;
  bool standing = g_game_w.player[0].play_work.dead == 0 && g_game_w.player[1].play_work.dead == 0;
  // No highlight for an ordinary versus game, after a forced exit, or when either player is dead,
  // since the figure then did not decide the result.
  if (vs.type == 0 || w->is_force_exit || !standing) return;
  s32 a = chal_pulse(w->syscnt, 40, 24) - 60;
  for (int p = 0; p < 2; p++) {
    // Only the side with fewer points is skipped, so a level game highlights both.
    if (w->vs_stage_point[p] < w->vs_stage_point[1 - p]) continue;
    if (vs.kind == 1 || vs.kind == 6) {
      chal_fill(p == 0 ? -291 : 102, -152, 188, 28, Z + 16, 255, 220, 80, a);
    } else if (vs.kind >= 2 && vs.kind <= 5) {
      // Kind 5 marks the figure on the other player's side.
      bool swap = vs.kind == 5;
      s32 x = (p == 0) != swap ? -112 : 56;
      // The first parameter counts rows from 1, each 31 high: 1 gives y = -82 and 3 gives -20.
      chal_fill(x, (vs.para[0] - 1) * 31 - 82, 56, 20, Z + 16, 255, 220, 80, a);
    }
  }
}

void retry(ChalWork* w) {
  chal_disp_genwnd(0, 172, 400, 50);
  for (int k = 0; k < 2; k++) {
    // True for the left word when is_retry is 1 and for the right word otherwise, so exactly one
    // of the two is lit.
    bool chosen = (k == 0) == (w->is_retry == 1);
    s32 br = chosen ? chal_pulse(w->syscnt, 64, 30) : 64;
    if (chosen) font_set_rgba(static_cast<u32>(br), static_cast<u32>(br * 7 / 8), static_cast<u32>(br / 3), 128);
    else font_set_rgba(64, 64, 64, 128);
    font_set_z(49160);
    font_put_kanji(k == 0 ? k_again : k_back, FONT_COLOUR | FONT_Z | FONT_CENTRE, k == 0 ? -80.0f : 80.0f, 158.0f);
  }
}

} // namespace

// Settles the outcome before anything is shown: pass flags first, then the save or the versus
// points, then memory for the stage result and the scores it shows. It adds to the running versus
// totals, so it must run once per game.
void chal_result_init(ChalWork* w) {
  g_sys_w.u_counter = 0;
  w->is_retry = 0;
  w->result_cnt = w->winlose_cnt = w->total_result_cnt = w->result_mask_cnt = 0;
  bool vs_game = versus() && w->vs_subj.type != 0;
  // Flags are only raised here, never cleared, so one that is already set stays. A failed stage or
  // a versus game with its own subject type skips this judgement.
  if (g_game_w.failed == 0 && !vs_game)
    for (int p = 0; p < 2; p++)
      if (plays(p) && g_game_w.player[p].play_work.dead == 0 && chal_judge(p, 1) != 0) w->pass_flg[p] = 1;
  if (!versus()) {
    chal_update_save_data();
  } else {
    // A result decided earlier is kept. Otherwise a lone pass wins, and both or neither passing
    // gives 3.
    if (w->vs_result == 0) w->vs_result = w->pass_flg[0] && !w->pass_flg[1] ? 1 : !w->pass_flg[0] && w->pass_flg[1] ? 2 : 3;
    if (vs_game) {
      // For these subjects the versus judgement replaces the result and both flags, whatever stood
      // there before.
      w->vs_result = static_cast<u8>(chal_judge_vs_ex_subject(1));
      w->pass_flg[0] = w->vs_result == 1 || w->vs_result == 3;
      w->pass_flg[1] = w->vs_result == 2 || w->vs_result == 3;
    }
    for (int p = 0; p < 2; p++) {
      // A win gives 2 points and a draw 1 each. Because the flag is tested first, a 3 in which
      // neither passed gives 0 to both.
      w->vs_stage_point[p] = !w->pass_flg[p] ? 0 : w->vs_result == 3 ? 1 : 2;
      w->vs_total_point[p] += w->vs_stage_point[p];
      w->vs_acc_point[p] += w->vs_stage_point[p];
    }
  }
  w->result_work_addr = g_game_w.last_data_addr;
  // Memory is stacked: the stage result's work sits at the old address, the pointer moves on by
  // the returned size, and sprites load behind it. Changing the order would make them overlap.
  g_game_w.last_data_addr += play_seam().result_work_init_chal(w->result_work_addr);
  spr_set_load_addr(ee_addr(g_game_w.last_data_addr));
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    // The special score must replace real_score before it is copied into the evaluation on the
    // next line.
    if (w->is_sp_score) pl.real_score = static_cast<u32>(w->sp_score[p]);
    pl.stage_evaluation.score = static_cast<s32>(pl.real_score);
    pl.play_time = 0;
  }
}

void chal_result_ctrl(ChalWork* w) {
  bool decided = false;
  // Either active player may answer. The first to press a deciding button ends the loop, so the
  // other's input is not read in that call.
  for (int p = 0; p < 2 && !decided; p++) {
    if (!plays(p)) continue;
    u8 before = w->is_retry;
    if (w->result_state == RS_FAILED) {
      u32 rep = pad_repeat(p);
      if (rep & PAD_LEFT) w->is_retry = 1;
      else if (rep & PAD_RIGHT) w->is_retry = 0;
    }
    u32 t = pad_trigger(p);
    if (t & (PAD_CIRCLE | PAD_CROSS)) {
      // Cross means going back, even if the cursor is on the retry or circle is pressed with it.
      if (t & PAD_CROSS) w->is_retry = 0;
      decided = true;
    }
    if (w->is_retry != before) SdRequest(SE_CURSOR);
  }
  if (!decided) return;
  switch (w->result_state) {
    case RS_PASSED: w->result_state = RS_TO_SELECT; break;
    case RS_FAILED: w->result_state = w->is_retry == 1 ? RS_RETRY : RS_TO_SELECT; break;
    case RS_VS_GAME:
      // The stage count is raised only in leave, hence the + 1: with stage_num 3, stages 0 and 1
      // return to the selection and stage 2 opens the set's result. A stage_num of -1 has no last
      // game, so the set's result is not reached.
      if (w->stage_num == -1 || w->stage + 1 < w->stage_num) {
        w->result_state = RS_TO_SELECT;
      } else {
        SdRequest(SE_LEAVE);
        w->total_result_cnt = 1;
        w->result_mask_cnt = 1;
        w->result_state = RS_VS_SET;
      }
      break;
    case RS_VS_SET:
      w->result_state = RS_TO_STYLE;
      SdRequest(SD_MUSIC_FADE);
      break;
    default: break;
  }
}

void chal_result_disp(ChalWork* w) {
  play_seam().result_disp(w->result_work_addr);
  u32 f = chal_func_get_obj_count(w);
  // During the entrance only the stage result is drawn until the count reaches 4.
  if (w->in_out == 0 && f < 4) return;
  // The stamp is the single player's; versus has its plates.
  if (!versus()) stamp(w);
  plates(w);
  if (versus()) {
    // The plates slide in while the game's result is shown, hold still under the set's result and
    // slide out in the other states.
    if (w->result_state == RS_VS_GAME) w->winlose_cnt = std::min(20, w->winlose_cnt + 1);
    else if (w->result_state != RS_VS_SET) w->winlose_cnt = std::max(0, w->winlose_cnt - 1);
  }
  if (w->winlose_cnt != 0) win_lose(w);
  if (w->total_result_cnt != 0) {
    total_result(w);
    if (w->in_out == 0 && w->total_result_cnt < 20) w->total_result_cnt++;
  }
  chal_disp_bg();
  if (w->result_state == RS_FAILED) retry(w);
  // A kind of -1 hides the button bar, as in the entering and leaving states.
  s32 kind = w->result_state == RS_FAILED ? 0 : w->result_state == RS_PASSED || w->result_state == RS_VS_GAME ? 3 : -1;
  // The bar rises 2 pixels per count, from 0 at count 4 to its full 32 at count 20.
  s32 s = w->in_out == 1 ? 32 : std::clamp(2 * (static_cast<s32>(f) - 4), 0, 32);
  if (kind >= 0) {
    chal_disp_button_bg(224 - s);
    chal_disp_button(kind, 0, 228 - s, 40960);
  }
  if (versus()) vs_point(w);
}

// Step 0 sets up, 1 waits for the fade, 2 picks the state, 3 takes input. Steps 10 and 11 lead to
// a retry, 20 to 22 out of the screen. A case that returns skips the drawing and the count at the
// bottom; the others share them.
void chal_result(ChalWork* w) {
  // The value is dropped. The call only moves the sequence on, so the shuffle drawn at the next
  // start depends on how long this screen was up.
  std::rand();
  switch (w->step) {
    case 0:
      chal_result_init(w);
      chal_sys_fade_in_init();
      // Held at 0 during the fade in and set to 1 in the next step, once the fade is over.
      usr_work[CHAL_USR_MODE_QUIT] = 0;
      chal_func_init_obj_in_out(w, 0);
      chal_set_bg(0, -1);
      w->result_state = RS_ENTER;
      w->step = 1;
      break;
    case 1:
      if (chal_is_sys_fade_off()) {
        usr_work[CHAL_USR_MODE_QUIT] = 1;
        w->step = 2;
      }
      break;
    case 2:
      if (versus()) {
        // Starts at 1 because win_lose is drawn only for a count other than 0.
        w->winlose_cnt = 1;
        w->result_state = RS_VS_GAME;
        SdRequestSe(173, 211);
        SdRequestSe(174, 149);
      } else if (w->pass_flg[w->start_pid == 1 ? 1 : 0]) {
        SdRequest(SE_PASS);
        w->result_state = RS_PASSED;
      } else {
        w->result_state = RS_FAILED;
      }
      w->step = 3;
      break;
    case 3:
      chal_result_ctrl(w);
      if (w->result_state == RS_TO_SELECT || w->result_state == RS_TO_STYLE) w->step = 20;
      if (w->result_state == RS_RETRY) w->step = 10;
      break;
    case 10:
      chal_sys_fade_out_init();
      SdRequest(SE_DECIDE);
      w->step = 11;
      break;
    case 11:
      if (chal_is_sys_fade_off()) {
        chal_set_bg(1, -1);
        leave(w, CHAL_SCREEN_PLAY);
        return;
      }
      break;
    case 20:
      chal_func_init_obj_in_out(w, 1);
      chal_sys_fade_out_init();
      SdRequest(versus() ? SE_LEAVE_VS : SE_LEAVE);
      w->step = 21;
      break;
    case 21:
      if (chal_is_sys_fade_off()) {
        // Leaving after the set's result takes one more step, which waits on a count of 45 after
        // the music fade requested in chal_result_ctrl. Nothing is drawn meanwhile.
        if (w->result_state == RS_TO_STYLE) {
          w->step = 22;
          return;
        }
        leave(w, CHAL_STEP_NEXT);
        return;
      }
      break;
    case 22:
      if (chal_func_wait_syscnt(w, 45)) leave(w, CHAL_STEP_BACK);
      return;
    default: break;
  }
  chal_result_disp(w);
  w->result_cnt++;
}
