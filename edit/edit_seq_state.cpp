// Edit state 11, the sequence-edit screen: each frame its pending
// transition with the 15-frame fade, the drawing, the sub-state (icon
// menu, step editor, options, sequence, area, mirror and quantize menus,
// recording settings, quick save, message and yes/no pop-ups, the three
// steps of a recording run), then the chart's clean-up and counters and
// the song preview.
#include "edit/edit_seq.h"

#include "core/pad.h"                // PAD_*
#include "core/song.h"               // SdFadeOut
#include "core/sys_w.h"              // g_sys_w
#include "edit/edit.h"               // the chart operations
#include "edit/edit_card.h"          // edit_card_whole, edit_card_job_reset
#include "edit/edit_lib.h"           // edit_is_saved_unchanged, edit_lib_store_loaded
#include "edit/edit_menu.h"          // the fade, the title bar, edit_new_data_begin, edit_dim_draw
#include "edit/edit_mode.h"          // the edit states, the pad words, the easing steps
#include "edit/edit_res.h"           // edit_res_messages
#include "edit/edit_window.h"        // the row windows
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "src/AM/q840/play/play.h"   // play_step_main

#include <cstdio>  // printf
#include <cstring> // memset, memcmp

namespace {

// Runs the screen one frame per call on the shared EditWork. edit_state_seq_edit first deals with
// a pending change of edit state, then draws, lets sub_state run the handler for seq_state, and
// ends with the chart's upkeep and the song preview. Handlers move between menus by writing
// seq_state; to leave the screen they write next_state, and transition acts on it only once the
// fade has finished. Menu windows close in two stages: a handler flags the window, and sub_state
// changes seq_state after it has slid out.
EditWork& W() { return *edit_get_work(); }

enum : u32 {
  CUE_DECIDE = 3,
  CUE_REFUSED = 23,
  CUE_CANCEL = 94,
  CUE_VALUE = 97,
  CUE_LEAVE = 99,
  CUE_ROW = 100,
  CUE_ICON = 103,
  CUE_WIDTH = 104,
  CUE_LIBRARY = 226,
};
constexpr int FADE_FRAMES = 15;
constexpr u64 CURSOR_RED = 0xC0;
// This colour also serves as a mode flag: edit_frame in the pad code refuses the L1 unit change
// while cursor_colour equals its own CURSOR_GREEN, so the two constants must stay equal.
constexpr u64 CURSOR_GREEN = 0xC000;
constexpr int POPUP_SAVE_LOAD = 21;
constexpr int WIN_A = 0, WIN_B = 1;

// While enter is null, library_icon refuses the save/load, library and import icons.
EditSeqLibScreens g_lib{};
u8 g_traced = EDIT_SEQ_ICONS; // the sub-state the console last saw

int fade_in() { return edit_fade_apply(&W().fade, 0, FADE_FRAMES); }
int fade_out() { return edit_fade_apply(&W().fade, 1, FADE_FRAMES); }

// A slide of 8 is the fully-out position both before opening and after closing. Only win_close
// tells the two apart, so it must be cleared here or window_closed would be true at once.
void window_open(int i) {
  W().menu_slide[i] = 8;
  W().win_close[i] = 0;
}
// Only flags the window. The sub-state goes on drawing it but stops calling its input handler, and
// moves on when window_closed reports that the slide is back at 8.
void window_close(int i) { W().win_close[i] = 1; }
bool window_closing(int i) { return W().win_close[i] == 1; }
bool window_closed(int i) { return W().win_close[i] == 1 && W().menu_slide[i] >= 8; }

// The fade restarts from 0 so that transition runs it in full. Until next_state returns to 0, the
// icon menu takes no input.
void pending(int state) {
  W().next_state = static_cast<u8>(state);
  W().fade = 0;
}

// Clearing preview_playing keeps edit_preview_music_step from issuing its own SdFadeOut(2) on top
// of this slower fade.
void bgm_fade() {
  SdFadeOut(10);
  W().preview_playing = 0;
}

// The answer starts at 0, the declining one, so pressing Circle straight away cancels. Kinds 0 and
// 1 come from the icon menu and go back to it; 2 and 3 ask about a style change and go back to the
// step editor.
void question(int kind) {
  EditWork& w = W();
  w.seq_state = EDIT_SEQ_QUESTION;
  w.popup_kind = static_cast<u8>(kind);
  w.answer = 0;
  w.caption_timer = 0;
  edit_cue(EDIT_CUE_SHOW);
}

// Returns true whenever Up or Down was pressed, even if the row ends where it began, and callers
// then ignore the frame's other buttons. Up wins if both are pressed.
bool cyclic_move(u32 trig, u8* row, int count, bool (*skip)(int)) {
  int dir = (trig & PAD_UP) ? -1 : (trig & PAD_DOWN) ? 1 : 0;
  if (dir == 0) return false;
  int r = *row;
  // Adding count before the modulo keeps the row from going negative: row 0 of 4 with Up gives (0
  // + 4 - 1) % 4 = 3. The loop ends after count steps, back on the starting row, if every row is
  // skipped.
  for (int n = 0; n < count; n++) {
    r = (r + count + dir) % count;
    if (skip == nullptr || !skip(r)) break;
  }
  *row = static_cast<u8>(r);
  edit_cue(CUE_ROW);
  return true;
}

// Left chooses the left answer (1), Right the right one (0).
bool answer_move(u32 trig) {
  // True means the press is used up, even when the answer stays the same, so a Circle in the same
  // frame is not acted on.
  if (!(trig & (PAD_LEFT | PAD_RIGHT))) return false;
  u8 a = (trig & PAD_LEFT) ? 1 : 0;
  if (a != W().answer) edit_cue(CUE_ROW);
  W().answer = a;
  return true;
}

// True for a double chart whose two area marks lie on the same pad side. The menus then skip area
// row 6 and quantize row 2.
bool marks_one_pad() {
  const EditWork& w = W();
  return w.style == 2 && w.area_start_side == w.area_end_side;
}

// --- the pending transitions; the next state, or -1 to run the screen
int transition() {
  EditWork& w = W();
  switch (w.next_state) {
    case EDIT_ST_NEW:
      // Returning -1 during the fade keeps the screen running and drawing, and this case is tried
      // again on the next frame.
      if (!fade_out()) return -1;
      edit_new_data_begin();
      return EDIT_ST_NEW;
    case EDIT_ST_SEQ:
      // This is the arrival case: it fades in and then clears next_state, which lets the icon menu
      // take input.
      if (fade_in()) w.next_state = 0;
      return -1;
    case EDIT_ST_SAVE_LOAD:
    case EDIT_ST_LIBRARY:
    case EDIT_ST_IMPORT: {
      if (!fade_out()) return -1;
      // Windows 2 to 4 are all laid out, but only window 2 is opened here.
      for (int i = 2; i <= 4; i++) edit_window_layout(i);
      edit_window_open(2);
      if (w.next_state == EDIT_ST_SAVE_LOAD) w.popup_kind = POPUP_SAVE_LOAD;
      w.return_state = EDIT_ST_SEQ;
      if (g_lib.enter != nullptr) g_lib.enter(w.next_state);
      edit_cue(CUE_LIBRARY);
      return w.next_state;
    }
    case EDIT_ST_HELP:
      if (!fade_out()) return -1;
      edit_help_enter();
      return EDIT_ST_HELP;
    case EDIT_ST_EXIT:
      if (!fade_out()) return -1;
      // Without this, the next call of the screen would find the exit still pending and start
      // leaving again.
      w.next_state = 0;
      return EDIT_ST_EXIT;
    default: return -1;
  }
}

// --- icon menu
void library_icon(int state) {
  if (g_lib.enter == nullptr) {
    edit_cue(CUE_REFUSED);
    return;
  }
  for (int i = 2; i <= 4; i++) edit_window_reset(i);
  bgm_fade();
  pending(state);
  // The import screen keeps what is in EditLibWork; the other two start from zeroes. The memset
  // requires EditLibWork to remain a plain data type.
  if (state != EDIT_ST_IMPORT) std::memset(edit_lib_get_work(), 0, sizeof(EditLibWork));
  edit_cue(CUE_DECIDE);
}

void icon_act(int icon) {
  EditWork& w = W();
  switch (icon) {
    case 0:
      question(0);
      edit_window_reset(1);
      break;
    case 1: library_icon(EDIT_ST_SAVE_LOAD); break;
    case 2:
      bgm_fade();
      // A name of eight spaces counts as no name: the quick save does not start and a message is
      // shown instead.
      if (std::memcmp(w.name, "        ", 8) != 0) {
        w.seq_state = EDIT_SEQ_QUICK_SAVE;
        w.save_step = 0;
      } else {
        edit_seq_message(15, 5, EDIT_SEQ_ICONS);
      }
      edit_cue(EDIT_CUE_SHOW);
      break;
    case 3:
      w.seq_state = EDIT_SEQ_REC_SETTINGS;
      window_open(WIN_A);
      edit_cue(EDIT_CUE_SHOW);
      break;
    case 4:
      w.seq_state = EDIT_SEQ_OPTIONS;
      window_open(WIN_A);
      edit_cue(EDIT_CUE_SHOW);
      break;
    case 5: library_icon(EDIT_ST_LIBRARY); break;
    case 6: library_icon(EDIT_ST_IMPORT); break;
    case 7:
      bgm_fade();
      pending(EDIT_ST_HELP);
      edit_cue(CUE_DECIDE);
      break;
    default: question(1); break;
  }
}

// --- the sequence menu's rows
bool seq_row_skip(int r) {
  // Twelfth mode and freeze input exclude each other, so the row of one is skipped while the other
  // is on.
  return (r == 2 && W().freeze_input) || (r == 3 && W().twelfth_mode);
}

void twelfth_apply() {
  EditWork& w = W();
  // Rounds the cursor down to a multiple of 4, so 14 becomes 12. In twelfth mode the place within
  // those four rows is held by twelfth_sub, from 1 to 3.
  w.cursor = static_cast<s16>(w.cursor & ~3);
  if (w.twelfth_mode) {
    // Unit 3 lies outside the 0 to 2 cycle of L1, which is blocked in this mode; leaving the mode
    // sets the unit back to 0.
    w.unit = 3;
    // The widest setting is 3 in twelfth mode and 4 otherwise, so a chart at full width stays at
    // full width in both directions.
    if (w.width == 4) w.width = 3;
    w.twelfth_sub = 1;
    w.cursor_colour = CURSOR_GREEN;
  } else {
    w.unit = 0;
    if (w.width == 3) w.width = 4;
    w.cursor_colour = CURSOR_RED;
  }
}

void seq_row_change(int dir) {
  EditWork& w = W();
  switch (w.seq_menu_row) {
    case 0:
      // Only the choice changes here. The chart's style is left alone until the menu is closed,
      // when edit_seq_menu_input compares the two.
      w.style_choice = static_cast<u8>((w.style_choice + 3 + dir) % 3);
      edit_cue(CUE_VALUE);
      break;
    case 1: {
      u8 was = w.width;
      // Left goes from 3 or 4 to 2 and then 1; Right goes from 1 to 2 and then to the mode's
      // maximum. At either end the width stays put and no cue sounds.
      if (dir < 0) w.width = w.width >= 3 ? 2 : 1;
      else w.width = w.width == 1 ? 2 : w.twelfth_mode ? 3 : 4;
      if (w.width != was) edit_cue(CUE_WIDTH);
      break;
    }
    case 2:
      if (!w.freeze_input) {
        w.twelfth_mode ^= 1;
        edit_cue(CUE_VALUE);
      }
      twelfth_apply();
      break;
    case 3:
      if (!w.twelfth_mode) {
        w.freeze_input ^= 1;
        edit_cue(CUE_VALUE);
      }
      break;
    case 4:
      w.double_view ^= 1;
      edit_cue(CUE_VALUE);
      break;
    default:
      w.arrow_type = static_cast<u8>((w.arrow_type + 3 + dir) % 3);
      edit_cue(CUE_VALUE);
      break;
  }
}

bool area_row_skip(int r) { return r == 6 && marks_one_pad(); }
bool quant_row_skip(int r) { return r == 2 && marks_one_pad(); }
bool rec_row_skip(int r) { return r == 3 && W().rec_type != 4; }

void sub_edit() {
  EditWork& w = W();
  // Input comes before the easing because a move sets scroll_ofs, and edit_frame accepts no
  // further move until the easing has brought it back to its rest offset.
  edit_seq_input();
  if (w.twelfth_mode) edit_scroll_ease_12th();
  else edit_scroll_ease();
  edit_zoom_anim_step();
  // A quantize started in the area menu may still be counting down when the editor returns, so it
  // is carried on here as well as in the menu states.
  if (w.quant_delay > 0) edit_quantize_apply();
  // edit_frame zeroes this count when a face button is pressed, so it measures the hold: the
  // freeze drag begins when it reaches 24.
  w.frame_count++;
}

// The judged or watched frame of a run; false when the song has no edit
// number and the frame's work stops here.
bool sub_rec() {
  EditWork& w = W();
  if (edit_song_verm(w.song_slot) == -1) return false;
  if (w.recording && w.rec_fade > 0) w.rec_fade = static_cast<u8>(w.rec_fade > 15 ? w.rec_fade - 15 : 0);
  if (w.rec_type == 3 || w.rec_type == 4) {
    // The play core must run first, since edit_rec_judge reads the judge counts it leaves in the
    // records. The song position used there is still the earlier one; edit_rec_run_step refreshes
    // it below.
    play_step_main();
    if (w.rec_type == 4) edit_play_lane_disp();
    edit_rec_judge();
    edit_rec_flash_draw();
  } else {
    SdStreamStep();
  }
  edit_rec_run_step();
  return true;
}

// save_step runs 0 checks, 1 prompt, 2 copy into the library, 3 card job. The card-ready test
// above the switch is repeated on every frame, so it can break off any step.
void sub_quick_save() {
  EditWork& w = W();
  w.preview_step = 0;
  if (w.card_not_ready) {
    edit_seq_message(15, 8, EDIT_SEQ_ICONS);
    return;
  }
  switch (w.save_step) {
    case 0:
      if (w.card_changed) {
        edit_seq_message(14, 6, EDIT_SEQ_ICONS);
      } else if (edit_is_saved_unchanged() == 0) {
        edit_seq_message(14, 0, EDIT_SEQ_ICONS);
      } else {
        w.save_step = 1;
        w.popup_kind = 2;
        w.answer = 0;
      }
      break;
    case 1:
      edit_quick_save_prompt_draw();
      edit_quick_save_input();
      break;
    case 2:
      edit_lib_store_loaded();
      // The library in memory now differs from the card's until the save
      // job reports that it was written.
      w.lib_modified = 1;
      // The job is reset before step 3 begins polling edit_card_whole, which is called each frame
      // until it returns nonzero.
      edit_card_job_reset();
      w.card_kind = EDIT_CARD_SAVE;
      w.save_step = 3;
      break;
    default:
      edit_message_draw();
      if (edit_card_whole(edit_lib_get_image(), edit_res_messages()) != 0) w.seq_state = EDIT_SEQ_ICONS;
      break;
  }
}

// One frame of the sub-state; false when the rest of the frame is skipped.
bool sub_state() {
  EditWork& w = W();
  switch (w.seq_state) {
    case EDIT_SEQ_ICONS:
      if (w.next_state == 0) edit_icon_menu_input();
      w.frame_count++;
      break;
    case EDIT_SEQ_EDIT: sub_edit(); break;
    case EDIT_SEQ_OPTIONS:
      if (!window_closing(WIN_A)) edit_options_input();
      if (window_closed(WIN_A)) w.seq_state = EDIT_SEQ_ICONS;
      edit_seq_menu_draw(EDIT_SEQ_OPTIONS);
      break;
    case EDIT_SEQ_MENU:
      if (!window_closing(WIN_A)) edit_seq_menu_input();
      // The second test matters when the handler has just raised a style question. If the window
      // was still at slide 8, it counts as closed at once, and the question would be overwritten
      // by the step editor.
      if (window_closed(WIN_A) && w.seq_state == EDIT_SEQ_MENU) w.seq_state = EDIT_SEQ_EDIT;
      edit_seq_menu_draw(EDIT_SEQ_MENU);
      edit_zoom_anim_step();
      break;
    case EDIT_SEQ_AREA:
      if (!window_closing(WIN_A)) edit_area_menu_input();
      if (window_closed(WIN_A) && w.seq_state == EDIT_SEQ_AREA) w.seq_state = EDIT_SEQ_EDIT;
      edit_seq_menu_draw(EDIT_SEQ_AREA);
      if (w.quant_delay > 0) edit_quantize_apply();
      break;
    case EDIT_SEQ_MIRROR:
    case EDIT_SEQ_QUANT: {
      int i = w.seq_state == EDIT_SEQ_MIRROR ? 0 : 1;
      if (!window_closing(WIN_B)) {
        if (i == 0) edit_mirror_input();
        else edit_quantize_input();
      }
      edit_seq_menu_draw(EDIT_SEQ_AREA);
      edit_seq_menu_draw(w.seq_state);
      if (i == 1) edit_quantize_apply();
      if (window_closed(WIN_B)) {
        w.seq_state = EDIT_SEQ_AREA;
        // reopen is set only when a choice was made, and then the area menu closes too. After a
        // plain cancel it is 0 and the area menu stays open.
        if (w.reopen[i]) window_close(WIN_A);
        w.reopen[i] = 0;
      }
      break;
    }
    case EDIT_SEQ_REC_START:
      // edit_state_seq_edit raises a zero preview_step to 1 earlier in each frame, so it has to be
      // zeroed again every frame to hold the preview off.
      w.preview_step = 0;
      // The clamp prevents a wrap in the u8: 252 + 5 would become 1 and flash the screen back.
      // edit_rec_start_step moves on to the run when the song is loaded, whatever the fade has
      // reached.
      w.rec_fade = static_cast<u8>(w.rec_fade > 250 ? 255 : w.rec_fade + 5);
      if (w.rec_glow < 48) w.rec_glow++;
      edit_rec_start_step();
      break;
    case EDIT_SEQ_REC: return sub_rec();
    case EDIT_SEQ_REC_BACK:
      w.rec_fade = static_cast<u8>(w.rec_fade > 15 ? w.rec_fade - 15 : 0);
      if (w.rec_fade == 0) w.seq_state = EDIT_SEQ_EDIT;
      break;
    case EDIT_SEQ_REC_SETTINGS:
      if (!window_closing(WIN_A)) edit_rec_settings_input();
      if (window_closed(WIN_A)) w.seq_state = EDIT_SEQ_ICONS;
      edit_seq_menu_draw(EDIT_SEQ_REC_SETTINGS);
      break;
    case EDIT_SEQ_QUICK_SAVE: sub_quick_save(); break;
    case EDIT_SEQ_MSG15:
    case EDIT_SEQ_MSG14:
      if (w.seq_state == EDIT_SEQ_MSG15) edit_message2_draw();
      else edit_message_draw();
      // Circle, Cross and the time-out all lead to return_sub; the different results of
      // edit_msg_wait are not told apart here.
      if (edit_msg_wait() != 0) w.seq_state = w.return_sub;
      break;
    case EDIT_SEQ_QUESTION:
      edit_question_draw();
      edit_confirm_input();
      break;
    default: break;
  }
  return true;
}

} // namespace

void edit_seq_lib_screens_set(const EditSeqLibScreens& s) { g_lib = s; }

// Zeroing msg_timer restarts the 60-frame minimum in edit_msg_wait. Kind 4 never times out there,
// because its timer is held at 119, so it stays until a button is pressed.
void edit_seq_message(int group, int kind, int back) {
  EditWork& w = W();
  w.seq_state = group == 15 ? EDIT_SEQ_MSG15 : EDIT_SEQ_MSG14;
  w.popup_kind = static_cast<u8>(kind);
  w.return_sub = static_cast<u8>(back);
  w.msg_timer = 0;
  w.caption_timer = 0;
}

// Returns the edit state for the next frame, EDIT_ST_SEQ meaning stay. When a transition
// completes, nothing else of the frame runs.
int edit_state_seq_edit() {
  EditWork& w = W();
  // Each change of sub-state goes to the debug console beside edit mode's
  // own states, so a run through the screen's menus can be followed.
  if (w.seq_state != g_traced) {
    std::printf("SCENE seq %d>%d code %d at %u\n", g_traced, w.seq_state, g_game_w.state, g_sys_w.v_counter);
    g_traced = w.seq_state;
  }
  if (w.seq_state == EDIT_SEQ_MSG15 && w.popup_kind == 4) w.preview_step = 0;
  int leave = transition();
  if (leave >= 0) return leave;
  // A pending transition holds the preview at step 0; otherwise a preview that was held off is
  // released to step 1, where it can load again.
  if (w.next_state != 0) w.preview_step = 0;
  else if (w.preview_step == 0) w.preview_step = 1;
  edit_window_update();
  edit_seq_screen_draw();
  if (!sub_state()) return EDIT_ST_SEQ;
  edit_dim_draw();
  // Drops a half-made freeze drag once a menu or a recording takes over, so that it cannot be
  // applied on return.
  if (w.seq_state != EDIT_SEQ_EDIT) edit_freeze_drag_reset();
  // Freeze-input recording writes its marks row by row while buttons are held, so normalizing and
  // counting wait until that run is over.
  if (!(w.seq_state == EDIT_SEQ_REC && w.freeze_input)) {
    edit_freeze_normalize();
    edit_count_steps();
    edit_count_freezes();
  }
  edit_slide_step();
  edit_preview_music_step();
  return EDIT_ST_SEQ;
}

void edit_icon_menu_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig(), held = edit_pad_held();
  if (held & (PAD_UP | PAD_DOWN)) {
    if (trig & (PAD_UP | PAD_DOWN)) w.frame_count = 0;
    if (edit_key_repeat(w.frame_count) != 0) {
      // Adding 8 steps back by one only with a count of 9, as 3 + 8 = 11 gives 2. A different
      // EDIT_SEQ_ICON_COUNT needs a different number here.
      w.icon = static_cast<u8>((w.icon + ((held & PAD_UP) ? 8 : 1)) % EDIT_SEQ_ICON_COUNT);
      edit_cue(CUE_ICON);
    }
    return;
  }
  if (trig & PAD_LEFT) {
    w.seq_state = EDIT_SEQ_EDIT;
    // The icons sit between the two ends of the pad sides: Left enters at side 1, or side 0 for a
    // single chart, and Right enters at side 0. edit_frame leaves the editor the same way round.
    w.work_side = w.style == 0 ? 0 : 1;
    w.frame_count = 0;
    edit_cue(CUE_ICON);
  } else if (trig & PAD_RIGHT) {
    w.seq_state = EDIT_SEQ_EDIT;
    w.work_side = 0;
    edit_cue(CUE_ICON);
  } else if (trig & PAD_CIRCLE) {
    icon_act(w.icon % EDIT_SEQ_ICON_COUNT);
  } else if (trig & PAD_CROSS) {
    icon_act(8);
  }
}

void edit_options_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (cyclic_move(trig, &w.options_row, 4, nullptr)) return;
  if (trig & (PAD_LEFT | PAD_RIGHT)) {
    // The order must match the rows of the options menu. Each field has to hold 0 or 1 for the
    // toggle below to work.
    u8* v[4] = {&w.auto_advance, &w.bgm, &w.captions, &w.info_panel};
    *v[w.options_row % 4] ^= 1;
    edit_cue(CUE_VALUE);
  } else if (trig & PAD_CROSS) {
    window_close(WIN_A);
    edit_cue(CUE_CANCEL);
  }
}

void edit_seq_menu_input() {
  EditWork& w = W();
  // Input waits while a width change is animating; narrow_anim is at rest at 0 and at 32.
  if ((w.width_anim & 0x0F) != 0 || (w.narrow_anim != 0 && w.narrow_anim != 32)) return;
  u32 trig = edit_pad_trig(), held = edit_pad_held();
  if (cyclic_move(trig, &w.seq_menu_row, 6, seq_row_skip)) return;
  if (trig & (PAD_LEFT | PAD_RIGHT)) {
    seq_row_change((trig & PAD_LEFT) ? -1 : 1);
    return;
  }
  if (!(trig & (PAD_SELECT | PAD_CROSS)) || (held & PAD_CIRCLE)) return;
  w.frame_count = 0;
  if (w.style_choice == w.style) {
    window_close(WIN_A);
    edit_cue(CUE_CANCEL);
  } else if (w.style_choice == 1) {
    edit_style_change(1);
    window_close(WIN_A);
    edit_cue(EDIT_CUE_SHOW);
  } else {
    window_close(WIN_A);
    question(w.style_choice == 0 ? 2 : 3);
  }
  w.twelfth_sub = 1;
  w.scroll_ofs = 0;
}

void edit_area_menu_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (trig & (PAD_UP | PAD_DOWN)) {
    if (w.area_end == 0) {
      // Without an end mark only rows 1 and 3 can be reached, so Up and Down both swap between
      // them.
      w.area_menu_row = w.area_menu_row == 1 ? 3 : 1;
      edit_cue(CUE_ROW);
    } else {
      cyclic_move(trig, &w.area_menu_row, 7, area_row_skip);
    }
    return;
  }
  int row = w.area_menu_row;
  // Right acts as Circle only on rows 5 and 6, which open sub-menus.
  bool choose = (trig & PAD_CIRCLE) || ((trig & PAD_RIGHT) && row >= 5);
  if (choose) {
    w.frame_count = 0;
    if (row == 5 || row == 6) {
      if (w.area_end == 0) return;
      w.seq_state = row == 5 ? EDIT_SEQ_MIRROR : EDIT_SEQ_QUANT;
      window_open(WIN_B);
      w.mirror_row = w.quant_choice = 0;
      edit_cue(EDIT_CUE_SHOW);
      return;
    }
    if (edit_area_menu_run(row, 0)) window_close(WIN_A);
    return;
  }
  if (trig & (PAD_CROSS | PAD_R2)) {
    window_close(WIN_A);
    edit_cue(CUE_CANCEL);
  }
}

namespace {

// The mirror (row 5 of the area menu) or quantize (row 6) sub-menu in
// window B: its choice closes both windows.
void sub_menu_input(int item, u8* row, int count, bool (*skip)(int)) {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (cyclic_move(trig, row, count, skip)) return;
  if (trig & PAD_CIRCLE) {
    edit_area_menu_run(item, *row);
    window_close(WIN_B);
    // Item 5 gives index 0 and item 6 index 1, the same order sub_state uses when it reads the
    // flag.
    w.reopen[item - 5] = 1;
  } else if (trig & (PAD_LEFT | PAD_CROSS)) {
    window_close(WIN_B);
    edit_cue(CUE_CANCEL);
  }
}

} // namespace

void edit_mirror_input() { sub_menu_input(5, &W().mirror_row, 3, nullptr); }

void edit_quantize_input() {
  // Input is ignored while a quantize is counting down, so a second one cannot be started over it.
  if (W().quant_delay == 0) sub_menu_input(6, &W().quant_choice, 4, quant_row_skip);
}

void edit_rec_settings_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (cyclic_move(trig, &w.rec_row, 4, rec_row_skip)) return;
  if (trig & (PAD_LEFT | PAD_RIGHT)) {
    bool left = (trig & PAD_LEFT) != 0;
    switch (w.rec_row) {
      // Adding 4 modulo 5 steps back by one, so Left from type 0 gives type 4.
      case 0: w.rec_type = static_cast<u8>((w.rec_type + (left ? 4 : 1)) % 5); break;
      case 1: w.repeat ^= 1; break;
      case 2: w.rec_se ^= 1; break;
      default:
        // Brightness moves in steps of 5 and wraps between 0 and 100.
        if (left) w.bg_bright = static_cast<u8>(w.bg_bright == 0 ? 100 : w.bg_bright - 5);
        else w.bg_bright = static_cast<u8>(w.bg_bright >= 100 ? 0 : w.bg_bright + 5);
        break;
    }
    edit_cue(CUE_VALUE);
  } else if (trig & PAD_CROSS) {
    window_close(WIN_A);
    edit_cue(CUE_CANCEL);
  }
}

void edit_confirm_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (answer_move(trig)) return;
  bool to_icons = w.popup_kind <= 1;
  if (trig & PAD_CROSS || ((trig & PAD_CIRCLE) && w.answer == 0)) {
    w.seq_state = to_icons ? EDIT_SEQ_ICONS : EDIT_SEQ_EDIT;
    edit_cue(CUE_CANCEL);
    return;
  }
  if (!(trig & PAD_CIRCLE)) return;
  switch (w.popup_kind) {
    case 0:
      pending(EDIT_ST_NEW);
      edit_window_reset(1);
      edit_window_open(1);
      w.seq_state = EDIT_SEQ_ICONS;
      edit_cue(CUE_DECIDE);
      break;
    case 1:
      pending(EDIT_ST_EXIT);
      w.seq_state = EDIT_SEQ_ICONS;
      edit_cue(CUE_LEAVE);
      break;
    default:
      // Kind 2 turns into style 0 and kind 3 into style 2. Style 0 has no second pad side, so the
      // work side is brought back to 0 below.
      edit_style_change(w.popup_kind == 2 ? 0 : 2);
      if (w.popup_kind == 2) w.work_side = 0;
      w.seq_state = EDIT_SEQ_EDIT;
      edit_cue(EDIT_CUE_OFF);
      break;
  }
}

void edit_quick_save_input() {
  EditWork& w = W();
  u32 trig = edit_pad_trig();
  if (answer_move(trig)) return;
  // Circle with answer 0 falls through to the cancel branch, just like Cross. Accepting only sets
  // the step; the copy into the library happens on the next frame.
  if ((trig & PAD_CIRCLE) && w.answer == 1) {
    w.save_step = 2;
    edit_cue(CUE_DECIDE);
  } else if (trig & (PAD_CIRCLE | PAD_CROSS)) {
    w.seq_state = EDIT_SEQ_ICONS;
    edit_cue(CUE_CANCEL);
  }
}
