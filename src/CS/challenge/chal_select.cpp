// The challenge select screen: the board of fifty subjects as panels, five
// to a line, with the cursor, the unlocks bought with points, the erase
// and records lines, and the mode's story events (the unlock notice, the
// unlock question, the second half, the ending, the erase, the records).
// In versus the screen draws the next game of the set at random instead.
//
// The save record comes from the memory card and is read only through the
// clamping accessors; the versus task text is expanded into the work's
// 512-byte buffer and stops there.
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"

#include "core/pad.h"         // pad_trigger, pad_repeat, the button bits
#include "core/sound.h"       // SdRequest
#include "data/info.h"        // info_check_challenge
#include "data/minfo.h"       // minfo_is_hidden, minfo_has_chart
#include "data/savedata.h"    // SaveData.challenge
#include "data/unlock.h"      // unlock_all
#include "src/CS/game_flow.h" // usr_work
#include "src/gs/gs3d.h"        // gsInit3d, gs3d

#include <algorithm> // clamp, min, max
#include <cstdio>    // snprintf
#include <cstdlib>   // rand

namespace {

constexpr u32 BGM_SELECT = 0x056E000D;
constexpr u32 SE_DECIDE = 3, SE_NOTICE = 4, SE_CURSOR = 17, SE_BACK = 21, SE_REFUSE = 23, SE_NO = 94,
              SE_QUESTION = 107, SE_TURN = 228, SE_WND_OPEN = 253, SE_WND_CLOSE = 254;
constexpr u32 SD_MUSIC_STOP = 0xF100, SD_MUSIC_FADE = 0xF101, SD_ENDING_MUSIC = 0xF105;
constexpr s32 LINE = 4096;
// Bounds both the random draw and the fallback scan in chal_versus_subject_init; the song number
// drawn also indexes max_bar.
constexpr int SONGS = 66;
// The versus song draw gives up after this many draws and takes the first
// song of the table that qualifies.
constexpr int VS_DRAWS = 256;

// Versus is read from player 0's style alone. It switches off the cursor, the board's events and
// the lock test, since the game to play is drawn rather than picked.
bool versus() { return g_game_w.player[0].mode.style == 5; }
// Styles 0 and 7 take no part, so chal_select_ctrl skips that player's pad.
bool plays(int p) { return g_game_w.player[p].mode.style != 0 && g_game_w.player[p].mode.style != 7; }

bool subject_line(const ChalWork* w) { return w->line_state[w->cur_line] == CHAL_LINE_SUBJECTS; }

// Loads the subject's song, options and stretch into the work.
void load_subject(ChalWork* w) {
  w->music_num = static_cast<s16>(chal_data_get_music_num(w->cur_subject));
  chal_data_convert_play_mode(w, w->cur_subject);
  w->bar_start = chal_data_get_bar_start(w->cur_subject);
  w->bar_end = chal_data_get_bar_end(w->cur_subject);
  // A stored end of 0 stands for the end of the song, as chal_versus_subject_init writes it for a
  // whole song; the work holds the largest u32 instead.
  if (w->bar_end == 0) w->bar_end = 0xFFFFFFFFu;
}

// The screen's music: the highlighted subject's preview, or its own tune.
void select_music(ChalWork* w) {
  // The screen's own tune is the fallback for a locked subject, the records and erase lines, a
  // missing song entry and a song with no preview track.
  u32 track = BGM_SELECT;
  bool preview = versus() || (subject_line(w) && chal_get_subject_state(w->cur_subject) != 0);
  if (preview) {
    const music_info* m = chal_get_minfo_subject_id(w->cur_subject);
    if (m != nullptr && m->select_track != 0) track = m->select_track;
  }
  chal_bgm_set(track);
}

// Sets the target and speed; chal_sel_scroll_step does the moving and clears is_scroll on arrival.
// The top is a subject number and the speed is in 4096ths of a line a frame: from the top of the
// board, 30 at 128 is six lines, or 192 frames.
void scroll_to(ChalWork* w, s32 top, s32 speed) {
  w->disp_top_subj = top;
  w->scroll_spd = speed;
  w->is_scroll = 1;
}

// Every handler finishes through here: it frees event_kind so that another event can start,
// restores the normal scroll of a line in 8 frames, and sets the quit flag that
// chal_sel_event_start cleared.
void event_end(ChalWork* w) {
  w->event_kind = 0;
  w->scroll_spd = 512;
  usr_work[CHAL_USR_MODE_QUIT] = 1;
}

int open_in_first_half() {
  int n = 0;
  for (int i = 0; i < 25; i++) n += chal_get_subject_state(i) != 0;
  return n;
}

// The old state must be saved before the new one overwrites it, since the turn shows one face and
// then the other.
void turn_panel(ChalPanel& p, s32 to, f32 ct) {
  p.old_st = p.now_st;
  p.now_st = to;
  p.change = 1;
  p.rot_kind = 0;
  p.ct = ct;
  p.speed = 1.5f;
}

// The text starts 16 pixels below y - ht / 2, so a height of 108 at y 0 puts it at -38. A message
// box without a width of its own gets the window's width less 20.
void notice_window(int id, s32 wd, s32 ht, s32 y) {
  chal_disp_genwnd(0, y, wd, ht);
  ChalMessageBox box = chal_message_box(id);
  chal_disp_text_for_id(id, 49160, 0x400, 0, y - ht / 2 + 16, box.width > 0 ? box.width : wd - 20);
}

bool has(const music_info* m, int level) { return minfo_has_chart(m, 0, level) != 0; }

// At level 2 either chart 2 or chart 3 will do; chal_versus_subject_init later picks seq_kind by
// which of them the song has.
bool song_fits(const music_info* m, int level) {
  if (m == nullptr || minfo_is_hidden(m)) return false;
  return has(m, level) || (level == 2 && has(m, 3));
}

// Groups by thousands with zero padding, so 1234567 becomes 1,234,567 and 1005 becomes 1,005.
// Values under 1000, negative ones included, print plain.
void put_number(s32 n, char* buf, u32 room) {
  if (n >= 1000000) std::snprintf(buf, room, "%d,%03d,%03d", n / 1000000, n / 1000 % 1000, n % 1000);
  else if (n >= 1000) std::snprintf(buf, room, "%d,%03d", n / 1000, n % 1000);
  else std::snprintf(buf, room, "%d", n);
}

} // namespace

// The offset of 1 leaves a border row and column around the board, so marking the neighbours of an
// edge subject stays inside the array. Subject 7 is at row 2, column 3.
s32& chal_unlock_cell(ChalWork* w, int side, int i) { return w->unlock_flag[side][i / 5 + 1][i % 5 + 1]; }

void chal_sel_init_line_state(ChalWork* w) {
  for (s32& s : w->line_state) s = CHAL_LINE_NONE;
  for (int l = 0; l < 5; l++) w->line_state[l] = CHAL_LINE_SUBJECTS;
  if (chal_get_appear() == 0) {
    w->max_line = 4;
    return;
  }
  for (int l = 5; l < 10; l++) w->line_state[l] = CHAL_LINE_SUBJECTS;
  bool all_played = true;
  for (int i = 0; i < CHAL_SUBJECTS; i++) all_played = all_played && chal_get_subject_state(i) >= 2;
  if (all_played) {
    w->line_state[10] = CHAL_LINE_RECORDS;
    w->line_state[11] = CHAL_LINE_ERASE;
    w->max_line = 11;
  } else {
    w->line_state[10] = CHAL_LINE_ERASE;
    w->max_line = 10;
  }
}

void chal_sel_init_panel_w(ChalWork* w, int after_play) {
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    ChalPanel& p = w->panel_w[i];
    p.u = 50.0f * (i % 5);
    p.v = 50.0f * ((i % 25) / 5);
    p.w = p.h = 48.0f;
    p.tex_idx = i / 25;
    p.now_st = chal_get_subject_state(i);
    p.change = 0;
    p.ct = 0;
    p.speed = 1.5f;
    p.unlock = 0;
    // After a play the old state and side are left as they were, so that the change made by the
    // play can be found below and shown as a turn.
    if (after_play == 0) {
      p.old_st = p.now_st;
      p.old_side = p.now_side = w->cur_side;
    }
  }
  if (after_play != 0 && w->cur_subject >= 0 && w->cur_subject < CHAL_SUBJECTS) {
    ChalPanel& p = w->panel_w[w->cur_subject];
    // A change between states 1 and 2 in either direction does not turn the panel.
    bool alike = (p.old_st == 1 && p.now_st == 2) || (p.old_st == 2 && p.now_st == 1);
    if (p.now_st != p.old_st && !alike) {
      p.change = 1;
      p.rot_kind = 0;
      // The counter starts 20 speed steps before zero, at -30 for the speed of 1.5.
      p.ct = -20.0f * p.speed;
    }
  }
  for (int k = 0; k < 2; k++) {
    ChalPanel& p = w->panel_w[CHAL_SUBJECTS + k];
    s32 st = w->line_state[10 + k];
    p.u = p.v = 0;
    p.w = 248;
    p.h = 48;
    // Negative indices mark the wide panels: -1 erase, -3 records, -2 a line that is not there.
    p.tex_idx = st == CHAL_LINE_ERASE ? -1 : st == CHAL_LINE_RECORDS ? -3 : -2;
    p.now_st = p.old_st = 3;
    p.now_side = p.old_side = w->cur_side;
    p.change = 0;
    p.ct = 0;
    p.speed = 1.5f;
    p.unlock = 0;
  }
}

// Every open subject marks its four neighbours; what is left marked on a
// locked subject is unlockable. A side can unlock nothing when no subject
// cell stays marked (the border cells around the board hold no subject).
void check_unlockable_subject(ChalWork* w) {
  for (int side = 0; side < 2; side++) {
    s32(*g)[7] = w->unlock_flag[side];
    for (int r = 0; r < 14; r++)
      for (int c = 0; c < 7; c++) g[r][c] = 0;
    // All marks are made before any is removed, because a later open subject can mark an earlier
    // one. Subjects 20 to 24 also mark 25 to 29, across the two halves.
    for (int p = 0; p < CHAL_SUBJECTS; p++) {
      if (chal_get_subject_state(p) == 0) continue;
      int r = p / 5 + 1, c = p % 5 + 1;
      g[r - 1][c] = g[r + 1][c] = g[r][c - 1] = g[r][c + 1] = 1;
    }
    int count = 0;
    // Runs ten cells past the last subject to wipe the marks that the bottom line left in the row
    // below it.
    for (int p = 0; p < 60; p++) {
      s32& cell = g[p / 5 + 1][p % 5 + 1];
      if (p >= CHAL_SUBJECTS || chal_get_subject_state(p) != 0) cell = 0;
      else count += cell;
    }
    w->is_unlock_unable[side] = count == 0 ? 1 : 0;
  }
}

// A running event is not replaced, so when several are due the first one started wins;
// chal_select_init relies on this for its priorities.
void chal_sel_event_start(ChalWork* w, int kind) {
  if (w->event_kind != 0) return;
  usr_work[CHAL_USR_MODE_QUIT] = 0;
  w->event_kind = static_cast<u8>(kind);
  w->event_step = 0;
  w->event_cnt = 0;
}

int chal_check_ending_boot(ChalWork* w) {
  // Bit 0 belongs to ending kind 0. event_ending sets it before the roll, so this ending does not
  // start again on the next visit.
  if (SaveData.challenge.ending_flag & 1) return 0;
  for (int i = 0; i < CHAL_SUBJECTS; i++)
    if (chal_get_subject_state(i) != 3) return 0;
  w->endroll_w.kind = 0;
  chal_sel_event_start(w, 5);
  return 1;
}

// Returns 1 to play the current subject, 2 to leave and 0 otherwise. While the board scrolls no
// pad is read. During an event pad_w is still filled, but the cursor and the buttons do nothing
// here.
int chal_select_ctrl(ChalWork* w) {
  w->pad_w.dx = w->pad_w.dy = w->pad_w.decide = w->pad_w.cancel = 0;
  if (w->is_scroll) return 0;
  for (int p = 0; p < 2; p++) {
    if (!plays(p)) continue;
    u32 rep = pad_repeat(p), trg = pad_trigger(p);
    // Each player gives one direction a frame, left tested first, and both players add up: one
    // pressing left and the other right cancel out.
    if (rep & PAD_LEFT) w->pad_w.dx -= 1;
    else if (rep & PAD_RIGHT) w->pad_w.dx += 1;
    else if (rep & PAD_UP) w->pad_w.dy -= 1;
    else if (rep & PAD_DOWN) w->pad_w.dy += 1;
    if (trg & PAD_CIRCLE) w->pad_w.decide += 1;
    else if (trg & PAD_CROSS) w->pad_w.cancel += 1;
  }
  if (w->event_kind != 0) return 0;
  // The records and erase lines are one wide panel each, so there is no column to move to.
  if (w->line_state[w->cur_line] >= 2) w->pad_w.dx = 0;
  int ret = 0;
  // A move wins over a button pressed in the same frame, and decide wins over cancel.
  if (w->pad_w.dx == 0 && w->pad_w.dy == 0) {
    if (w->pad_w.decide == 0) {
      ret = w->pad_w.cancel != 0 ? 2 : 0;
    } else if (!versus() && w->line_state[w->cur_line] == CHAL_LINE_RECORDS) {
      chal_sel_event_start(w, 7);
      SdRequest(SE_DECIDE);
      return 0;
    } else if (!versus() && w->line_state[w->cur_line] == CHAL_LINE_ERASE) {
      chal_sel_event_start(w, 6);
      SdRequest(SE_DECIDE);
      return 0;
    } else if (versus() || chal_get_subject_state(w->cur_subject) != 0) {
      SdRequest(SE_DECIDE);
      // A locked subject whose cell is marked opens the unlock question instead of a game. The
      // marks are those check_unlockable_subject made earlier in the same frame, in step 3 of
      // chal_select.
      ret = 1;
    } else if (chal_is_unlock_mode() && chal_unlock_cell(w, w->cur_side, w->cur_subject) == 1) {
      chal_sel_event_start(w, 2);
    } else {
      SdRequest(SE_REFUSE);
    }
  } else if (!versus()) {
    // cursor_y is the row on screen, 0 to 4, while cur_line is the line of the whole board. Adding
    // 5 keeps the column from going negative: 0 moved left gives 4.
    s32 col = (w->cursor_x + w->pad_w.dx + 5) % 5;
    s32 row = w->cursor_y + w->pad_w.dy;
    // With only the first half the five lines fit the screen, so the rows wrap and nothing
    // scrolls.
    if (w->max_line < 5) {
      row = (row + 5) % 5;
      w->cur_line = row;
    } else if (row >= 0 && row <= 4) {
      w->cur_line += w->pad_w.dy;
    } else if (row == 5) {
      row = 4;
      if (w->cur_line < w->max_line) {
        w->cur_line++;
        w->is_scroll = 1;
        w->disp_top_subj += 5;
      }
    } else {
      row = 0;
      if (w->cur_line > 0) {
        w->cur_line--;
        w->is_scroll = 1;
        w->disp_top_subj -= 5;
      }
    }
    // A plain vertical scroll leaves the cursor's place unchanged, so this sound is skipped and
    // the scroll's own is heard.
    if (col != w->cursor_x || row != w->cursor_y) {
      w->cursor_x = col;
      w->cursor_y = row;
      SdRequest(SE_CURSOR);
    }
    // On the records and erase lines cur_subject keeps the last subject visited.
    if (subject_line(w)) {
      w->cur_subject = w->cursor_x + 5 * w->cur_line;
      load_subject(w);
    }
  }
  select_music(w);
  return ret;
}

void chal_ctrl_mess_wnd(ChalWork* w) {
  auto& m = w->mess_w;
  switch (m.step) {
    case 0:
      m.ct = 1.2f;
      SdRequest(SE_WND_OPEN);
      m.step = 1;
      break;
    case 1:
      m.ct *= 1.3f;
      if (m.ct > 280.0f) m.ct = 280.0f, m.step = 2;
      break;
    case 2:
      // Only the player who started the mode can close the window.
      if (pad_trigger(w->start_pid == 1 ? 1 : 0) & (PAD_CIRCLE | PAD_CROSS)) {
        SdRequest(SE_WND_CLOSE);
        chal_bgm_init();
        m.step = 3;
      }
      break;
    case 3:
      m.ct *= 0.7692308f;
      if (m.ct < 1.2f) {
        m.step = 4;
        // Cleared once the window has gone, so the next chal_select_init does not start the notice
        // again.
        w->is_disp_unlock_mess = 0;
      }
      break;
    default: break;
  }
}

namespace {

// A yes/no question starts on "no".
void ask(ChalWork* w) {
  w->sel_yesno = 0;
  SdRequest(SE_QUESTION);
  w->event_step = 1;
}

void event_notice(ChalWork* w) {
  switch (w->event_step) {
    case 0:
      // The last showing left the window at step 4, so it must be rewound before
      // chal_ctrl_mess_wnd will run.
      w->mess_w.step = 0;
      chal_bgm_set(BGM_SELECT);
      w->event_step = 1;
      break;
    case 1:
      if (w->event_cnt >= 60) w->is_cursor_disp = 0, w->event_step = 2;
      break;
    case 2:
      chal_ctrl_mess_wnd(w);
      notice_window(CHAL_MSG_NOTICE_UNLOCK, 290, 108, static_cast<s32>(w->mess_w.ct) - 280);
      if (w->mess_w.step == 4) w->event_step = 3;
      break;
    default:
      w->is_cursor_disp = 1;
      event_end(w);
      break;
  }
}

void event_unlock(ChalWork* w) {
  switch (w->event_step) {
    case 0: ask(w); break;
    case 1:
      if (chal_select_yesno()) {
        SdRequest(SE_DECIDE);
        if (w->sel_yesno == 1) {
          SdRequest(SE_TURN);
          int s = w->cur_subject;
          turn_panel(w->panel_w[s], 1, 0);
          chal_set_subject_state(s, 1);
          // The price is paid by adding a negative count.
          chal_add_bonus_count(-chal_get_unlock_point(w->cur_side));
          // chal_update_save_data raises the help count once it is at least 1, asks for the notice
          // at 50 and stops at 51. The first unlock bought at 51 clears the count and whatever
          // points are left after the price.
          if (chal_get_help_count() >= 51) {
            SaveData.challenge.bonus_count = 0;
            SaveData.challenge.help_count = 0;
          }
        }
        w->event_step = 2;
      }
      break;
    default: event_end(w); return;
  }
  chal_disp_ask_unlock(w, w->sel_yesno);
}

void event_second_half(ChalWork* w) {
  switch (w->event_step) {
    case 0:
      if (w->event_cnt >= 60) {
        // Must be set before the lines are rebuilt, since chal_sel_init_line_state reads it to add
        // the second half.
        SaveData.challenge.appear = 1;
        chal_sel_init_line_state(w);
        chal_sel_init_panel_w(w, 0);
        info_check_challenge();
        SdRequest(SE_QUESTION);
        SdRequest(SE_NOTICE);
        w->event_cnt = 0;
        w->is_cursor_disp = 0;
        w->event_step = 1;
      }
      return;
    case 1:
      if (w->event_cnt >= 120) scroll_to(w, 30, 128), w->event_step = 2;
      break;
    case 2:
      // chal_sel_event_main adds 1 after the handler, so -1 makes the next step start counting
      // from 0.
      if (!w->is_scroll) w->event_cnt = -1, w->event_step = 3;
      break;
    case 3:
      if (w->event_cnt >= 60) scroll_to(w, 0, 256), w->event_step = 4;
      break;
    default:
      // The notice is not drawn during the scroll back, as this step returns before it.
      if (!w->is_scroll) {
        w->is_cursor_disp = 1;
        event_end(w);
      }
      return;
  }
  notice_window(CHAL_MSG_NOTICE_SECOND_HALF, 320, 88, 0);
}

void event_ending(ChalWork* w) {
  switch (w->event_step) {
    case 0:
      if (w->event_cnt == 60) SdRequest(SE_NOTICE);
      if (w->event_cnt >= 180) {
        if (w->disp_top_subj != 0) scroll_to(w, 0, 256);
        w->is_cursor_disp = 0;
        w->event_step = 1;
      }
      break;
    case 1:
      // The count runs on from the start of the event, so this waits both for frame 301 and for
      // the board to reach the top.
      if (!w->is_scroll && w->event_cnt >= 301) {
        SaveData.challenge.ending_flag |= static_cast<u8>(1u << (w->endroll_w.kind & 7));
        info_check_challenge();
        if (w->cur_side == 0) chal_set_default_ura_subject_state();
        w->endroll_w.ura_unlock = 0;
        // As in event_second_half, the appear value has to precede the rebuilding of lines and
        // panels.
        SaveData.challenge.appear = 2;
        chal_sel_init_line_state(w);
        chal_sel_init_panel_w(w, 0);
        unlock_all();
        chal_endroll_init();
        w->event_step = 2;
      }
      break;
    case 2:
      if (chal_endroll_main()) w->event_step = 3;
      break;
    case 3:
      if (w->endroll_w.ura_unlock) {
        // The ending must be closed first, because chal_sel_event_start refuses while an event is
        // running.
        event_end(w);
        chal_sel_event_start(w, 4);
        SdRequest(SD_ENDING_MUSIC);
        chal_bgm_init();
      } else {
        w->event_cnt = 0;
        w->event_step = 4;
      }
      break;
    case 4:
      if (w->event_cnt >= 60) {
        scroll_to(w, 30, 128);
        SdRequest(SD_ENDING_MUSIC);
        chal_bgm_init();
        w->event_step = 5;
      }
      break;
    default:
      if (!w->is_scroll) {
        w->cur_subject = 49;
        w->cur_line = 10;
        w->cursor_x = 4;
        w->cursor_y = 4;
        w->is_cursor_disp = 1;
        event_end(w);
      }
      break;
  }
}

// Asks twice, the second time starting on "no" again, and erases after two yeses. Either "no" ends
// the event.
void event_erase(ChalWork* w) {
  switch (w->event_step) {
    case 0: ask(w); break;
    case 1:
    case 2:
      if (chal_select_yesno()) {
        bool second = w->event_step == 2;
        if (w->sel_yesno != 1) {
          SdRequest(SE_NO);
          // The first "yes" faded the music out, so backing out of the second question has to
          // bring it back.
          if (second) chal_bgm_set(BGM_SELECT);
          event_end(w);
          return;
        }
        SdRequest(SE_DECIDE);
        if (!second) {
          SdRequest(SD_MUSIC_FADE);
          chal_bgm_init();
          w->sel_yesno = 0;
          w->event_step = 2;
        } else {
          chal_set_default_savedata();
          // Tells the next chal_select_init to put the cursor, side and scroll back to the start.
          w->is_reset_flag = 1;
          w->event_cnt = 0;
          w->event_step = 3;
          return;
        }
      }
      // After the first "yes" the step is already 2, so the second question is drawn in the same
      // frame.
      if (w->event_step <= 2) chal_disp_ask_erase(w, w->sel_yesno, w->event_step == 2);
      break;
    default:
      notice_window(CHAL_MSG_ERASED, 380, 96, 0);
      // Once: the screen then leaves on its own steps while the notice
      // stays up (the event is not ended).
      if (w->event_cnt == 120) w->step = 20;
      break;
  }
}

// The board's pieces leave and get 20 frames before the record screen is set up; they return the
// same way once it closes.
void event_records(ChalWork* w) {
  switch (w->event_step) {
    case 0:
      chal_func_init_obj_in_out(w, 1);
      w->text_w.dst_y = 224;
      SdRequest(SE_BACK);
      w->event_step = 1;
      break;
    case 1:
      if (chal_func_wait_syscnt(w, 20)) chal_record_init(), w->event_step = 2;
      break;
    case 2:
      if (chal_record_main()) {
        chal_func_init_obj_in_out(w, 0);
        chal_set_subject_text(224, 106, 12);
        w->event_step = 3;
      }
      break;
    default:
      if (chal_func_wait_syscnt(w, 20)) event_end(w);
      break;
  }
}

} // namespace

void chal_sel_event_main(ChalWork* w) {
  switch (w->event_kind) {
    case 1: event_notice(w); break;
    case 2: event_unlock(w); break;
    case 3: event_second_half(w); break;
    case 4: event_end(w); break;
    case 5: event_ending(w); break;
    case 6: event_erase(w); break;
    case 7: event_records(w); break;
    default: return;
  }
  // Counted after the handler, so an event's first frame sees 0.
  w->event_cnt++;
}

// With para {12345, 7}, "$00" gives 12,345 and "$11" the text of message 7. Any last digit other
// than 1 prints the number, and a "$" that does not fit the pattern is copied as it is. Inserted
// text is not expanded again.
void chal_expand_escapes(const char* text, const s32* para, char* out, u32 room) {
  u32 n = 0;
  auto put = [&](const char* s) {
    // Stops one short of room, which keeps a place for the closing zero; longer text is cut.
    for (; *s != 0 && n + 1 < room; s++) out[n++] = *s;
  };
  for (const char* p = text; *p != 0 && n + 1 < room; p++) {
    bool escape = p[0] == '$' && (p[1] == '0' || p[1] == '1') && p[2] >= '0' && p[2] <= '9';
    if (!escape) {
      out[n++] = *p;
      continue;
    }
    s32 v = para[p[1] - '0'];
    if (p[2] == '1') {
      put(chal_get_message_data_addr(v));
    } else {
      char num[24];
      put_number(v, num, sizeof num);
      put(num);
    }
    // The loop's own step adds the third character of the escape.
    p += 2;
  }
  out[n] = 0;
}

void chal_versus_subject_init(ChalWork* w) {
  int level = std::clamp<int>(w->cur_level, 0, 2);
  ChalVsSubject& vs = w->vs_subj;
  // An index outside 0 to 6 deals a new set. Step 20 of chal_select raises the index on leaving,
  // so a finished set ends up at 7 and is dealt again here.
  if (vs.cur_index < 0 || vs.cur_index > 6) {
    s32 list[7] = {50, 51, 52, 53, 54, 55, 56};
    int n = 7;
    for (int k = 0; k < 7; k++) {
      int r = std::rand() % n;
      vs.plan[k] = list[r];
      // The last entry fills the gap, so no game comes twice in a set: with r 2 in the first
      // round, 52 is taken and 56 moves into its place.
      list[r] = list[n - 1];
      if (n >= 2) n--;
    }
    // If the new set opens with the game just drawn last, it starts from its second entry, so the
    // same game does not come twice in a row.
    vs.cur_index = vs.plan[0] == vs.last ? 1 : 0;
  }
  vs.level = level;
  s32 g = vs.plan[vs.cur_index];
  w->cur_side = 0;
  // Games below CHAL_VS_ROW have table rows of their own. The rest share that one row, and their
  // distance from it is the kind.
  if (g < CHAL_VS_ROW) {
    w->cur_subject = g;
    vs.kind = -1;
    vs.type = 0;
  } else {
    w->cur_subject = CHAL_VS_ROW;
    vs.kind = g - CHAL_VS_ROW;
    vs.type = vs.kind == 4 || vs.kind == 5 ? 2 : 1;
  }
  vs.last = g;
  // A game of type 0 uses its row unchanged, so there is nothing to generate.
  if (!versus() || vs.type == 0) return;
  ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
  // The song: a random one that is not hidden and has the level's chart;
  // after VS_DRAWS misses the first such song of the table.
  int m = -1;
  for (int k = 0; k < VS_DRAWS && m < 0; k++) {
    int c = std::rand() % SONGS;
    if (song_fits(chal_get_minfo_music_num(c), level)) m = c;
  }
  for (int c = 0; c < SONGS && m < 0; c++)
    if (song_fits(chal_get_minfo_music_num(c), level)) m = c;
  if (m < 0) m = 0;
  const music_info* mi = chal_get_minfo_music_num(m);
  w->music_num = static_cast<s16>(m);
  row->music_num = static_cast<s16>(m);
  int kind = vs.kind;
  // Level 1 gives 2, or 3 for kind 6. At level 2 the value follows the charts: 6 goes with chart
  // 3, 3 is used without it, and a coin toss decides when the song has both charts.
  if (level < 2) {
    row->seq_kind = static_cast<u8>(level + 1 + (kind == 6 ? 1 : 0));
  } else if (mi != nullptr && has(mi, 2) && has(mi, 3)) {
    row->seq_kind = std::rand() % 2 == 0 ? 6 : 3;
  } else {
    row->seq_kind = mi != nullptr && has(mi, 3) ? 6 : 3;
  }
  row->difficulty = static_cast<u8>(level + 1);
  row->seq_number = 0;
  row->mess = 0;
  row->start_life = static_cast<s8>(kind == 6 ? 0 : -1);
  row->play_mode = 0;
  // The stretch: half the song's bars from a random bar; the whole song
  // for a race, or when the song is too short to halve.
  s32 bars = w->max_bar[m] > 0 ? w->max_bar[m] : 0;
  s32 half = bars / 2;
  if (kind == 4 || kind == 5 || half <= 0) {
    row->bar_start = row->bar_end = 0;
  } else {
    // LINE is also the size of a bar here. With 40 bars the stretch is 20 bars from bar 0 to 19. A
    // start at 19 ends at bar 39, which reaches the last bar, so the end becomes 0, the end of the
    // song.
    row->bar_start = static_cast<u32>(std::rand() % half) * LINE;
    row->bar_end = row->bar_start + static_cast<u32>(half) * LINE;
    if (row->bar_end >= static_cast<u32>(bars - 1) * LINE) row->bar_end = 0;
  }
  // Takes the finished row, so it comes after every field above is set.
  chal_data_set_vs_para(&vs, row, level);
  // Clamped before the cast to a byte, so 300 becomes 255 and not 44.
  if (kind == 4 || kind == 5) w->rest_num[0] = w->rest_num[1] = static_cast<u8>(std::clamp<s32>(vs.para[1], 0, 255));
  chal_expand_escapes(chal_get_message_data_addr(CHAL_MSG_VS_TASK_FIRST + kind), vs.para, w->mess_str,
                      sizeof w->mess_str);
}

void chal_select_init(ChalWork* w) {
  chal_func_init_play_pre_load();
  // The board's panels are quads of the 3D layer: the camera at the origin
  // looking along +z at the panels' plane.
  gsInit3d();
  gs3d->cam_p[2] = 0.0f;
  gs3d->eye_p[2] = CHAL_PANEL_Z;
  if (versus()) {
    // Must run before load_subject, which reads the subject and the row chosen here.
    chal_versus_subject_init(w);
  } else if (w->is_reset_flag) {
    w->cur_subject = w->cur_side = w->cursor_x = w->cursor_y = w->disp_top_subj = w->cur_line = 0;
    w->is_reset_flag = 0;
  }
  chal_sel_init_line_state(w);
  chal_sel_init_panel_w(w, w->before_state == 4 ? 1 : 0);
  load_subject(w);
  chal_func_set_g_game_w();
  w->is_scroll = 0;
  w->scroll_cnt = (w->disp_top_subj / 5) * LINE;
  w->scroll_spd = 512;
  check_unlockable_subject(w);
  chal_set_bg(0, 16);
  chal_set_subject_text(224, 106, 12);
  w->is_cursor_disp = 1;
  w->event_kind = w->event_step = 0;
  w->event_cnt = 0;
  if (!versus()) {
    int appear = chal_get_appear();
    // The order sets the priority, since the first event started stays: the ending, then the
    // second half, then the unlock notice. The second half needs 24 of the first 25 subjects open.
    chal_check_ending_boot(w);
    if (appear == 0 && open_in_first_half() >= 24 && chal_is_unlock_mode()) chal_sel_event_start(w, 3);
    if (chal_is_unlock_mode() && w->is_disp_unlock_mess) chal_sel_event_start(w, 1);
  }
  switch (w->event_kind) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
      SdRequest(SD_MUSIC_STOP);
      chal_bgm_init();
      break;
    default: select_music(w); break;
  }
}

void chal_sel_scroll_step(ChalWork* w) {
  if (!w->is_scroll) return;
  s32 target = (w->disp_top_subj / 5) * LINE;
  // A scroll of six lines from the top sounds at 0, 4096 and so on up to 20480, six times. Arrival
  // is silent, because is_scroll is already clear by then.
  if (w->scroll_cnt % LINE == 0) SdRequest(100);
  if (w->scroll_cnt < target) w->scroll_cnt = std::min(target, w->scroll_cnt + w->scroll_spd);
  else if (w->scroll_cnt > target) w->scroll_cnt = std::max(target, w->scroll_cnt - w->scroll_spd);
  if (w->scroll_cnt == target) w->is_scroll = 0;
}

// Steps 0 to 2 set up and bring the board in, 3 takes input, 10 to 12 lead to the game and 20 to
// 21 lead back. The step request is passed on each frame, as a stay until one of the two exits is
// done.
void chal_select(ChalWork* w) {
  s32 next = CHAL_STEP_STAY;
  switch (w->step) {
    case 0:
      chal_select_init(w);
      chal_func_init_play_pre_load();
      if (w->before_state == 4) chal_sys_fade_in_init();
      chal_func_init_obj_in_out(w, 0);
      w->step = 1;
      break;
    case 1:
      // Only versus waits for the preload here, its game being already drawn.
      if (!versus() || chal_func_play_pre_load()) w->step = 2;
      break;
    case 2:
      if (chal_func_wait_syscnt(w, 20)) w->step = 3;
      break;
    case 3: {
      // Recomputed each frame, because an unlock makes the neighbours of the new subject
      // unlockable too.
      check_unlockable_subject(w);
      bool can = chal_is_unlock_mode() != 0;
      for (int i = 0; i < CHAL_SUBJECTS; i++)
        w->panel_w[i].unlock = can && chal_unlock_cell(w, w->cur_side, i) == 1 ? 1 : 0;
      int r = chal_select_ctrl(w);
      if (r == 1) w->step = 10;
      if (r == 2) w->step = 20;
      break;
    }
    case 10:
      chal_func_init_obj_in_out(w, 1);
      chal_func_set_g_game_w();
      chal_set_bg(1, 16);
      if (versus()) {
        chal_set_subject_text(106, 224, 8);
        usr_work[CHAL_USR_MODE_QUIT] = 0;
      }
      w->step = 11;
      break;
    case 11:
      if (chal_func_wait_syscnt(w, versus() ? 20 : 7)) w->step = 12;
      break;
    case 12:
      w->before_state = 2;
      next = CHAL_STEP_NEXT;
      break;
    case 20:
      chal_func_init_obj_in_out(w, 1);
      chal_set_bg(0, 16);
      w->text_w.dst_y = 224;
      SdRequest(SE_BACK);
      chal_bgm_set(BGM_SELECT);
      // Leaving moves on to the next game of the set; going on to play does not.
      if (versus()) w->vs_subj.cur_index++;
      w->step = 21;
      break;
    case 21:
      if (chal_func_wait_syscnt(w, 20)) {
        w->before_state = 2;
        next = CHAL_STEP_BACK;
      }
      break;
    default: break;
  }
  // Runs after the steps, so an event started by chal_select_ctrl begins in the same frame, and
  // the step 20 set by the erase is taken in the next one.
  chal_sel_event_main(w);
  chal_select_disp(w);
  chal_bgm_call();
  chal_set_step(next);
}
