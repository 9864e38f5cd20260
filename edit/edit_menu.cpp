// The edit menus' states and their widgets. Every state change passes
// through a 15-frame fade to black and back, except the top menu's step
// into the new-data set-up.
#include "edit/edit_menu.h"

#include "core/file.h"       // file_read_wait
#include "core/pad.h"        // PAD_*
#include "core/sound.h"      // SdRequest
#include "data/minfo.h"      // music_info
#include "edit/edit.h"       // the arrays, the songs, the chart import
#include "edit/edit_libscr.h" // the library screens of items 1 to 3
#include "edit/edit_mode.h"  // the edit states, the pad words
#include "edit/edit_window.h"
#include "render/font.h"     // font_put_kanji
#include "render/gs_state.h" // font_set_z, font_set_scale

#include <cmath>
#include <cstring>

namespace {

// Runs the edit menus as state functions called frame by frame, each returning the edit state to
// go on with. Within a menu state, next_state is the phase: 0 reads the pad, the state's own id
// fades in, and another id leads out toward that state. The input functions only record a choice
// there, and the state function carries it out from the next frame on. Song, style and fade live
// in the shared work record; the selection box, title bar, base list and help cursor live in
// g_menu. A screen's begin or enter function has to run before its first frame, because it sets
// the counters and windows that frame uses.
enum : u32 {
  SE_DECIDE = 3,
  SE_SONG_MOVE = 17,
  SE_BACK_TOP = 21,
  SE_REFUSED = 23,
  SE_PREVIEW_STOP = 0xF101,
  SE_CURSOR = 93,
  SE_CANCEL = 94,
  SE_VALUE = 97,
  SE_LEAVE = 99,
  SE_ROW = 100,
  SE_ICON = 103,
  SE_HELP_OPEN = 226,
  SE_MENU_OPEN = 227,
};
constexpr int FADE_FRAMES = 15;
constexpr int TOP_ITEMS = 6;
constexpr u64 CURSOR_RED = 0xC0;
constexpr int PREVIEW_START = 14;
constexpr int EDIT_NUMBER_LONG_LEAD = 428;
constexpr int POPUP_HELP = 14;

EditMenuWork g_menu;
EditWork& ew() { return *edit_get_work(); }

void clear_chart() {
  std::memset(edit_step_seq, 0, sizeof edit_step_seq);
  std::memset(edit_freeze_seq, 0, sizeof edit_freeze_seq);
}

// The name is eight blanks with the terminator at index 8, not an empty string.
void blank_name() {
  std::memset(ew().name, ' ', 8);
  ew().name[8] = 0;
}

// The selection box sized for the top menu's item and shown again.
void box_for_top(s32 width) {
  // The reset must come first, since it wipes the sizes, and the sizes must be set before the
  // show, which reads them as its target.
  edit_select_box_reset();
  edit_select_box_width(width);
  edit_select_box_height(32);
  edit_select_box_show();
}

// The song under the list position, moving on past hidden songs in `dir`.
void song_settle(int dir) {
  EditWork& w = ew();
  int count = w.song_count > 0 ? w.song_count : 1;
  // Tries at most `count` positions, so a list without a usable song ends the loop and leaves
  // list_slot as it was.
  for (int n = 0; n < count; n++) {
    if (w.list_pos >= EDIT_SONG_SLOTS || w.list_pos >= count) w.list_pos = 0;
    int slot = edit_song_list_get(w.list_pos);
    if (slot >= 0 && edit_song_record(slot) != nullptr) {
      w.list_slot = static_cast<u8>(slot);
      return;
    }
    // Adding count before the remainder keeps the sum from going negative: with 5 songs, position
    // 0 and dir -1 give 4.
    w.list_pos = static_cast<u8>((w.list_pos + count + dir) % count);
  }
}

void song_show() {
  EditWork& w = ew();
  const music_info* m = edit_song_record(w.list_slot);
  w.song_chart_kind = static_cast<u8>(m != nullptr ? edit_song_chart_kind(m) : 0);
  if (m != nullptr) edit_banner_load_by_verm(m->verm_num);
  // Restarting the timer delays the preview until the list has rested on this song for
  // PREVIEW_START frames.
  w.preview_timer = 0;
}

void preview_start() {
  const music_info* m = edit_song_record(ew().list_slot);
  if (m != nullptr) SdRequest(m->select_track);
}

// The chart the set-up made: its song, style and base, the area display.
void chart_take() {
  EditWork& w = ew();
  w.song_slot = w.list_slot;
  w.style = w.player_type;
  // base_value must be settled before the call, as it is copied here.
  w.base_difficulty = g_menu.base_value;
  w.double_notice = 1;
  w.double_view = w.style == 2 ? 1 : 0;
}

void library_slot_forget() {
  EditWork& w = ew();
  w.lib_known = 0;
  w.lib_bank = 0;
  w.lib_entry = 0;
}

// Leaves the set-up toward a fade into the editor.
void to_editor() {
  EditWork& w = ew();
  w.next_state = EDIT_ST_SEQ;
  // The fade out counts up from here, so it has to start from clear.
  w.fade = 0;
  edit_window_close(1);
  edit_title_bar_out();
}

int fade_in() { return edit_fade_apply(&ew().fade, 0, FADE_FRAMES); }
int fade_out() { return edit_fade_apply(&ew().fade, 1, FADE_FRAMES); }

// Moves `v` by `step` toward `target` without passing it.
template <typename T> void toward(T& v, T target, T step) {
  // The sums are formed as int for the u8 case, so they cannot wrap before the comparison: 1
  // toward 0 by 2 makes -1, which becomes 0.
  v = v < target ? (v + step > target ? target : v + step) : (v - step < target ? target : v - step);
}

} // namespace

const u8 edit_help_counts[EDIT_HELP_CATEGORIES] = {17, 7, 11, 19, 5, 3, 11, 10, 4};
const s32 edit_top_box_width[6] = {166, 80, 256, 270, 84, 68};

EditMenuWork* edit_menu_work() { return &g_menu; }
// Assigning a fresh record also restores the members that do not start at zero, such as choice_h
// at 32 and the two slides at 640; a memset would lose them.
void edit_menu_reset() { g_menu = EditMenuWork{}; }

// Leaves next_state alone: coming from the top menu it still holds EDIT_ST_HELP, which makes the
// help state start with its fade in.
void edit_help_enter() {
  EditWork& w = *edit_get_work();
  w.help_category = 0;
  w.popup_kind = POPUP_HELP;
  edit_window_reset(0);
  edit_window_layout(5);
  edit_window_reset(5);
  edit_window_open(5);
  edit_title_bar_in();
  g_menu.help_frames = 0;
  g_menu.help_prev_category = 0;
  g_menu.help_alpha_prev = 0;
  g_menu.help_alpha_new = 0;
  g_menu.help_slide = 0;
}

// --- states

int edit_state_setup() {
  EditWork& w = ew();
  // Starting at black with next_state on the top menu makes that menu's first frames a fade in.
  w.fade = 255;
  w.next_state = EDIT_ST_TOP;
  w.captions = 1;
  w.unit = 0;
  w.cursor = 16;
  w.width = 1;
  w.cursor_colour = CURSOR_RED;
  w.bg_bright = 50;
  blank_name();
  clear_chart();
  for (int i = 0; i < EDIT_WINDOWS; i++) edit_window_reset(i);
  edit_slide_panels_reset();
  edit_window_layout(0);
  edit_window_layout(5);
  edit_window_open(0);
  box_for_top(166);
  edit_title_bar_reset();
  edit_title_bar_in();
  SdRequest(SE_MENU_OPEN);
  return EDIT_ST_TOP;
}

namespace {
int top_menu_step();
} // namespace

// The step is a separate function so that the screen is drawn on each path through it, including
// the frame that returns another state.
int edit_state_top_menu() {
  int next = top_menu_step();
  edit_menu_screen_draw();
  return next;
}

namespace {
int top_menu_step() {
  EditWork& w = ew();
  switch (w.next_state) {
    case EDIT_ST_TOP:
      if (fade_in()) w.next_state = 0;
      break;
    case EDIT_ST_NEW:
      // With next_state at 0 the set-up takes input from its first frame, without a fade.
      w.next_state = 0;
      edit_new_data_begin();
      return EDIT_ST_NEW;
    case EDIT_ST_HELP:
      if (!fade_out()) break;
      edit_help_enter();
      return EDIT_ST_HELP;
    case EDIT_ST_EXIT:
      if (!fade_out()) break;
      w.next_state = 0;
      return EDIT_ST_EXIT;
    case EDIT_ST_SAVE_LOAD:
    case EDIT_ST_LIBRARY:
    case EDIT_ST_IMPORT: {
      if (!fade_out()) break;
      // The id is kept aside because next_state is cleared before the library start needs it.
      int screen = w.next_state;
      w.next_state = 0;
      return edit_libscr_begin(screen, EDIT_ST_TOP);
    }
    case 0: edit_top_menu_input(); break;
    default: w.next_state = 0; break;
  }
  return EDIT_ST_TOP;
}
} // namespace

void edit_top_menu_input() {
  EditWork& w = ew();
  if (w.next_state != 0) return;
  u32 rep = edit_pad_rep(), trig = edit_pad_trig();
  if (rep & (PAD_UP | PAD_DOWN)) {
    // Up adds 5 instead of subtracting 1, so item 0 wraps to 5 without going negative. With both
    // directions set, up wins.
    w.top_item = static_cast<u8>((w.top_item + ((rep & PAD_UP) ? TOP_ITEMS - 1 : 1)) % TOP_ITEMS);
    SdRequest(SE_ICON);
    w.caption_timer = 0;
    edit_select_box_width(edit_top_box_width[w.top_item]);
    return;
  }
  if (trig & PAD_CIRCLE) {
    switch (w.top_item) {
      case 0:
        w.next_state = EDIT_ST_NEW;
        edit_window_close(0);
        edit_window_layout(1);
        edit_window_open(1);
        edit_select_box_pop();
        SdRequest(SE_DECIDE);
        break;
      case 4:
        edit_title_bar_out();
        w.next_state = EDIT_ST_HELP;
        edit_select_box_pop();
        SdRequest(SE_DECIDE);
        break;
      case 5:
        w.next_state = EDIT_ST_EXIT;
        w.fade = 0;
        edit_title_bar_out();
        edit_select_box_pop();
        SdRequest(SE_LEAVE);
        break;
      case 1:
      case 2:
      case 3: edit_libscr_top_choose(w.top_item); break;
      default: SdRequest(SE_REFUSED); break;
    }
    return;
  }
  if (trig & PAD_CROSS) {
    w.next_state = EDIT_ST_EXIT;
    w.fade = 0;
    SdRequest(SE_LEAVE);
  }
}

void edit_new_data_begin() {
  EditWork& w = ew();
  w.song_count = edit_song_list_build();
  w.list_pos = 0;
  w.new_step = 0;
  w.player_type = 0;
  g_menu.base_value = 0;
  w.new_panel_h = 0;
  // The order matters: the list build gives song_count, settling on a song within that count sets
  // list_slot, and showing reads list_slot.
  song_settle(1);
  song_show();
  SdRequest(SE_MENU_OPEN);
  edit_window_layout(1);
  edit_window_reset(1);
  edit_window_open(1);
  w.preview_step = 0;
  // Choosing this item in the top menu leaves the title bar in place, so it is slid in only when
  // coming from the editor.
  if (w.from_editor) edit_title_bar_in();
}

int edit_state_new_data() {
  EditWork& w = ew();
  int next = EDIT_ST_NEW;
  switch (w.next_state) {
    case EDIT_ST_SEQ:
      SdRequest(SE_PREVIEW_STOP);
      if (!fade_out()) break;
      edit_view_reset();
      // A cancelled set-up goes back to the chart that was open without asking for a song; a
      // finished one goes on only if its song is present.
      if (g_menu.cancel_to_editor) {
        g_menu.cancel_to_editor = 0;
        next = EDIT_ST_SEQ;
      } else if (edit_song_present()) {
        next = EDIT_ST_SEQ;
      }
      break;
    case EDIT_ST_NEW:
      if (fade_in()) w.next_state = 0;
      break;
    // Changes over at once, without a fade out. next_state keeps EDIT_ST_TOP, so the top menu runs
    // its fade in, which ends on the first frame when the counter is already 0.
    case EDIT_ST_TOP:
      edit_window_close(1);
      edit_window_layout(0);
      edit_window_open(0);
      SdRequest(SE_MENU_OPEN);
      box_for_top(edit_top_box_width[w.top_item % TOP_ITEMS]);
      SdRequest(SE_PREVIEW_STOP);
      next = EDIT_ST_TOP;
      break;
    case 0: edit_new_data_input(); break;
    default: w.next_state = 0; break;
  }
  if (next == EDIT_ST_NEW) {
    if (w.preview_timer == PREVIEW_START && w.next_state == 0) preview_start();
    w.preview_timer++;
    // Wrapping to 48, beyond PREVIEW_START, keeps the timer from meeting the start frame again, so
    // the timer requests the preview once until song_show sets it back to 0.
    if (w.preview_timer >= 97) w.preview_timer = 48;
  }
  edit_menu_screen_draw();
  edit_menu_height_step();
  return next;
}

void edit_new_data_input() {
  EditWork& w = ew();
  if (w.next_state != 0) return;
  u32 trig = edit_pad_trig(), held = edit_pad_held(), rep = edit_pad_rep();
  u8 step = w.new_step;
  switch (w.new_step) {
    case 0:
      // While a direction is held this branch is taken even on frames without a move, so circle
      // and cross do nothing until it is released.
      if (held & (PAD_LEFT | PAD_RIGHT)) {
        if (trig & (PAD_LEFT | PAD_RIGHT)) w.frame_count = 0;
        if (edit_key_repeat(w.frame_count) != 0) {
          int dir = (held & PAD_LEFT) ? -1 : 1;
          SdRequest(SE_SONG_MOVE);
          g_menu.arrow_flash[dir < 0 ? 0 : 1] = 2;
          int count = w.song_count > 0 ? w.song_count : 1;
          w.list_pos = static_cast<u8>((w.list_pos + count + dir) % count);
          song_settle(dir);
          song_show();
        }
      } else if (trig & PAD_CIRCLE) {
        w.new_step = 1;
        edit_select_box_width(104);
        edit_select_box_height(34);
        edit_select_box_show();
        SdRequest(SE_DECIDE);
      } else if (trig & PAD_CROSS) {
        SdRequest(SE_PREVIEW_STOP);
        // The flag tells the fade's end that this is a cancel; the set-up has not touched the open
        // chart's song, style or steps at this point.
        if (w.from_editor) {
          to_editor();
          g_menu.cancel_to_editor = 1;
          SdRequest(SE_LEAVE);
        } else {
          w.next_state = EDIT_ST_TOP;
          SdRequest(SE_BACK_TOP);
        }
      }
      break;
    case 1: w.new_step = 2; break;
    case 2:
      if (rep & (PAD_LEFT | PAD_RIGHT)) {
        w.player_type = static_cast<u8>((w.player_type + ((rep & PAD_LEFT) ? 2 : 1)) % 3);
        SdRequest(SE_ROW);
      } else if (trig & PAD_CIRCLE) {
        w.new_step = 3;
        w.base_choice = 1;
        edit_select_box_width(104);
        edit_select_box_height(34);
        SdRequest(SE_DECIDE);
      } else if (trig & PAD_CROSS) {
        w.new_step = 0;
        edit_select_box_pop();
        // Requested directly because the timer may be past its start frame, and returning to the
        // song list does not reset it.
        preview_start();
        SdRequest(SE_CANCEL);
      }
      break;
    case 3:
      if (rep & (PAD_LEFT | PAD_RIGHT)) {
        // Flips between 0, an empty chart, and 1, a chart picked from the song's list.
        w.base_choice ^= 1;
        SdRequest(SE_ROW);
      } else if (trig & PAD_CROSS) {
        w.new_step = 2;
        edit_select_box_width(104);
        edit_select_box_height(34);
        SdRequest(SE_CANCEL);
      } else if ((trig & PAD_CIRCLE) && w.base_choice == 0) {
        // An empty chart over the song's tempo map.
        SdRequest(SE_PREVIEW_STOP);
        edit_select_box_pop();
        chart_take();
        w.step_count[0] = w.step_count[1] = 0;
        // The import has to precede clear_chart here, so that the steps it brings in are wiped
        // again. The branch for an existing chart clears first and imports afterwards for the
        // opposite reason.
        edit_base_chart_import();
        blank_name();
        clear_chart();
        to_editor();
        library_slot_forget();
        SdRequest(SE_DECIDE);
      } else if (trig & PAD_CIRCLE) {
        w.new_step = 4;
        // A starting value only: moving in the list or confirming replaces it with the list entry
        // at base_index.
        g_menu.base_value = w.player_type == 2 ? 1 : 0;
        if (w.song_chart_kind == 1) g_menu.base_value = 4;
        edit_base_list_build(w.list_slot, w.player_type);
        edit_select_box_width(104);
        edit_select_box_height(34);
        SdRequest(SE_DECIDE);
      }
      break;
    case 4:
      // Testing base_count first also guards the remainder below against a division by zero. With
      // 4 entries, left from index 0 gives 3.
      if ((rep & (PAD_LEFT | PAD_RIGHT)) && g_menu.base_count > 0) {
        int n = g_menu.base_count;
        g_menu.base_index = static_cast<u8>((g_menu.base_index + ((rep & PAD_LEFT) ? n - 1 : 1)) % n);
        g_menu.base_value = g_menu.base_list[g_menu.base_index];
        SdRequest(SE_ROW);
      } else if (trig & PAD_CROSS) {
        w.new_step = 3;
        edit_select_box_width(104);
        edit_select_box_height(34);
        SdRequest(SE_CANCEL);
      } else if ((trig & PAD_CIRCLE) && g_menu.base_count > 0) {
        SdRequest(SE_PREVIEW_STOP);
        // Must stand before chart_take, which copies base_value into the chart's base difficulty.
        g_menu.base_value = g_menu.base_list[g_menu.base_index];
        chart_take();
        blank_name();
        clear_chart();
        to_editor();
        edit_select_box_pop();
        edit_base_chart_import();
        library_slot_forget();
        if (w.style == 1)
          for (int r = 0; r < EDIT_ROWS; r++) {
            // Multiplying the low four bits by 0x11 repeats them in the high four: 0x05 becomes
            // 0x55, and the largest result, 0xFF, still fits. It has to run after the import and
            // before the counting, so that the counts include the copied half.
            edit_step_seq[r] = static_cast<u8>((edit_step_seq[r] & 0x0F) * 0x11);
            edit_freeze_seq[r] = static_cast<u8>((edit_freeze_seq[r] & 0x0F) * 0x11);
          }
        edit_count_steps();
        edit_count_freezes();
        SdRequest(SE_DECIDE);
      }
      break;
    default: w.new_step = 0; break;
  }
  // A change of step, forward or back, restarts the caption; moves within a step do not.
  if (w.new_step != step) w.caption_timer = 0;
}

void edit_view_reset() {
  EditWork& w = ew();
  edit_window_reset(1);
  w.icon = 0;
  // From now on, cancelling the set-up or the help leads back to the editor. This is set even when
  // the song number below is not positive and the rest of the view stays as it was.
  w.from_editor = 1;
  int verm = edit_song_verm(w.song_slot);
  if (verm <= 0) return;
  w.extra_lead_in = 0;
  // One song number starts 8 rows later than the others, at 24 instead of 16, and the cursor is
  // placed on the same row.
  w.first_step = verm == EDIT_NUMBER_LONG_LEAD ? 24 : 16;
  w.cursor = w.first_step;
  w.width = 1;
  w.width_anim = 0;
  w.area_start = w.area_end = 0;
  w.work_side = 0;
  w.undo_depth = 0;
  w.rec_type = 4;
  w.double_view = w.style == 2 ? 1 : 0;
}

int edit_state_help() {
  EditWork& w = ew();
  // Testing for equality plays the sound a single time, on the 15th frame after edit_help_enter
  // zeroed the count.
  if (++g_menu.help_frames == 15) SdRequest(SE_HELP_OPEN);
  edit_window_reset(0);
  edit_window_open(5);
  int next = EDIT_ST_HELP;
  switch (w.next_state) {
    case EDIT_ST_HELP:
      if (!fade_in()) break;
      edit_window_reset(0);
      edit_window_reset(5);
      w.next_state = 0;
      w.seq_state = 0;
      break;
    case EDIT_ST_SEQ:
      if (!fade_out()) break;
      edit_window_reset(5);
      next = EDIT_ST_SEQ;
      break;
    // next_state stays on EDIT_ST_TOP and the counter is at black by now, so the top menu opens
    // with its fade in.
    case EDIT_ST_TOP:
      if (!fade_out()) break;
      edit_window_reset(0);
      edit_window_reset(5);
      edit_window_open(0);
      SdRequest(SE_MENU_OPEN);
      edit_title_bar_in();
      box_for_top(88);
      next = EDIT_ST_TOP;
      break;
    case 0: edit_help_input(); break;
    default: w.next_state = 0; break;
  }
  edit_help_screen_draw();
  return next;
}

void edit_help_input() {
  EditWork& w = ew();
  // Cleared before the early return, so a change is flagged only until the next call.
  g_menu.help_category_changed = 0;
  if (w.next_state != 0) return;
  u32 rep = edit_pad_rep(), trig = edit_pad_trig();
  // The remainder keeps a category beyond the last from indexing outside the tables.
  u8 c = w.help_category % EDIT_HELP_CATEGORIES;
  if (rep & (PAD_LEFT | PAD_RIGHT)) {
    bool right = (rep & PAD_RIGHT) != 0;
    g_menu.help_prev_category = c;
    w.help_category = static_cast<u8>((c + (right ? 1 : EDIT_HELP_CATEGORIES - 1)) % EDIT_HELP_CATEGORIES);
    // The new category opens on its first item, so the cursor offset and the scroll below go to 0
    // with it; otherwise the cursor would travel in from the old place.
    g_menu.help_item[w.help_category] = 0;
    g_menu.help_slide = right ? 288 : -288;
    g_menu.help_arrow_flash[right ? 1 : 0] = 2;
    g_menu.help_category_changed = 1;
    // The outgoing title takes over the alpha the incoming one had reached, so a second press
    // during the change causes no jump in brightness.
    g_menu.help_alpha_prev = g_menu.help_alpha_new;
    g_menu.help_alpha_new = 0;
    g_menu.help_cursor_ofs = g_menu.help_scroll = 0;
    g_menu.help_zoom = 0;
    SdRequest(SE_VALUE);
  } else if ((rep & PAD_DOWN) && g_menu.help_item[c] + 1 < edit_help_counts[c]) {
    g_menu.help_item[c]++;
    g_menu.help_zoom = 0;
    SdRequest(SE_ICON);
  } else if ((rep & PAD_UP) && g_menu.help_item[c] > 0) {
    g_menu.help_item[c]--;
    g_menu.help_zoom = 0;
    SdRequest(SE_ICON);
  } else if (trig & PAD_CROSS) {
    w.next_state = w.from_editor ? EDIT_ST_SEQ : EDIT_ST_TOP;
    w.fade = 0;
    SdRequest(SE_LEAVE);
    edit_title_bar_out();
  }
}

int edit_state_exit() { return file_read_wait() != 0 ? 1 : 0; }

// --- base list

void edit_base_list_build(int slot, int style) {
  std::memset(g_menu.base_list, 0, sizeof g_menu.base_list);
  // The count is zeroed before the song is looked up, so a missing record leaves an empty list,
  // which the set-up's base step tests for.
  g_menu.base_count = 0;
  g_menu.base_index = 0;
  const music_info* m = edit_song_record(slot);
  if (m == nullptr) return;
  u32 word = m->difficulty[style == 2 ? 1 : 0];
  u8 list[EDIT_BASE_LIST_MAX];
  int n = 0;
  // Each entry is present when its four bits are not zero: bits 16 to 19 stand for entry 0, and
  // group d from the bottom for entry d + 1. For style 0 the word 0x10650 gives 0, 2, 3. Style 2
  // has no entry 0, and at most 5 entries fit the list exactly.
  if (style != 2 && ((word >> 16) & 0xF) != 0) list[n++] = 0;
  for (int d = 0; d < 4; d++)
    if (((word >> (4 * d)) & 0xF) != 0) list[n++] = static_cast<u8>(d + 1);
  std::memcpy(g_menu.base_list, list, static_cast<size_t>(n));
  g_menu.base_count = static_cast<u8>(n);
}

// --- selection box

void edit_select_box_reset() { g_menu.box = EditSelectBox{}; }

void edit_select_box_width(s32 v) {
  EditSelectBox& b = g_menu.box;
  // Setting the current and the target value together and dropping the flag makes the size jump,
  // ending an ease that was under way.
  b.width = b.target_width = v;
  b.flags &= ~EDIT_BOX_WIDTH;
}

void edit_select_box_height(s32 v) {
  EditSelectBox& b = g_menu.box;
  b.height = b.target_height = v;
  b.flags &= ~EDIT_BOX_HEIGHT;
}

namespace {
void box_ease_to(s32 w, s32 h, u8 alpha) {
  EditSelectBox& b = g_menu.box;
  // Starting from the values shown now lets a new ease take over from an unfinished one without a
  // jump.
  b.from_width = b.width;
  b.from_height = b.height;
  b.from_alpha = b.alpha;
  b.target_width = w;
  b.target_height = h;
  b.target_alpha = alpha;
  b.t_alpha = b.t_width = b.t_height = 0;
  b.flags |= EDIT_BOX_ALPHA | EDIT_BOX_WIDTH | EDIT_BOX_HEIGHT | EDIT_BOX_EASING;
}
} // namespace

void edit_select_box_show() {
  EditSelectBox& b = g_menu.box;
  s32 w = b.target_width, h = b.target_height;
  // The box shrinks in from twice its target while it appears: a target of 104 x 34 starts at 208
  // x 68.
  b.width = 2 * w;
  b.height = 2 * h;
  b.alpha = 0;
  b.flags |= EDIT_BOX_SHOWN;
  box_ease_to(w, h, 128);
}

void edit_select_box_pop() {
  EditSelectBox& b = g_menu.box;
  // The enlarged size becomes the new target, 156 x 51 after 104 x 34, so the width and height
  // have to be set again before the next show.
  box_ease_to(b.target_width * 3 / 2, b.target_height * 3 / 2, 0);
  b.flags |= EDIT_BOX_FLASH_LEFT | EDIT_BOX_FLASH_RIGHT;
}

void edit_select_box_ease(int frames) {
  EditSelectBox& b = g_menu.box;
  int n = frames > 0 ? frames : 1;
  auto ease = [n](s32& t, s32 from, s32 target) {
    t++;
    if (t >= n) return target;
    // A quarter sine wave, fast at first and slow at the end. From 208 to 104 over 10 frames,
    // frame 5 gives 134, already past the middle at 156. The last frame returns the target itself,
    // so rounding leaves no remainder.
    double k = std::sin(M_PI * t / (2.0 * n));
    return static_cast<s32>(from + (target - from) * k);
  };
  if (b.flags & EDIT_BOX_ALPHA) {
    b.alpha = static_cast<u8>(ease(b.t_alpha, b.from_alpha, b.target_alpha));
    if (b.t_alpha >= n) {
      b.flags &= ~EDIT_BOX_ALPHA;
      // A popped box has faded out: it is no longer shown.
      if (b.alpha == 0) b.flags &= ~EDIT_BOX_SHOWN;
    }
  }
  if (b.flags & EDIT_BOX_WIDTH) {
    b.width = ease(b.t_width, b.from_width, b.target_width);
    if (b.t_width >= n) b.flags &= ~EDIT_BOX_WIDTH;
  }
  if (b.flags & EDIT_BOX_HEIGHT) {
    b.height = ease(b.t_height, b.from_height, b.target_height);
    if (b.t_height >= n) b.flags &= ~EDIT_BOX_HEIGHT;
  }
  // The common flag falls once the last of the three eases has finished, as they may end on
  // different frames.
  if (!(b.flags & (EDIT_BOX_ALPHA | EDIT_BOX_WIDTH | EDIT_BOX_HEIGHT))) b.flags &= ~EDIT_BOX_EASING;
  b.x = b.target_x;
  b.y = b.target_y;
}

void edit_select_box_target() {
  EditWork& w = ew();
  EditSelectBox& b = g_menu.box;
  if (w.edit_state != EDIT_ST_NEW) {
    b.target_x = -2;
    // Rows lie 38 pixels apart: item 0 is at -129 and item 5 at 61.
    b.target_y = static_cast<f32>(38 * w.top_item - 129);
    return;
  }
  f32 r1x = static_cast<f32>(edit_window_row_x(1, 1)), r2x = static_cast<f32>(edit_window_row_x(1, 2));
  const EditRowWindow* win = edit_popup_window(1);
  f32 r1y = static_cast<f32>(win->row_y[1]), r2y = static_cast<f32>(win->row_y[2]);
  switch (w.new_step) {
    case 2:
      b.target_x = r1x - 776 + 136.0f * w.player_type;
      b.target_y = r1y + 16;
      break;
    case 3:
      b.target_x = r2x - 708 + 136.0f * w.base_choice;
      b.target_y = r2y + 16;
      break;
    case 4: {
      f32 spacing = g_menu.base_count == 5 ? 108.0f : 134.0f;
      int count = g_menu.base_count > 0 ? g_menu.base_count : 1;
      // Centres the entries around one point: with 3 entries 134 apart, the offsets are -134, 0
      // and 134. Five entries stand closer together, at 108.
      b.target_x = r2x - 640 - (count - 1) * spacing / 2 + g_menu.base_index * spacing;
      b.target_y = r2y + 16;
      break;
    }
    default: break;
  }
}

// --- title bar

void edit_title_bar_reset() { g_menu.title = EditTitleBar{}; }
void edit_title_bar_in() { g_menu.title.state = 1; }
void edit_title_bar_out() { g_menu.title.state = 3; }

void edit_title_bar_step() {
  EditTitleBar& t = g_menu.title;
  // Turns a request into movement. Sliding in restarts from 0, while sliding out goes on from the
  // present position, so a bar only partly in turns back from where it is.
  if (t.state == 1) {
    t.state = 2;
    t.pos = 0;
    t.dir = 1;
  } else if (t.state == 3) {
    t.state = 4;
    t.dir = -1;
  }
}

void edit_title_bar_move() {
  EditTitleBar& t = g_menu.title;
  // The full way takes 16 frames: 15 steps reach 300 and the 16th is cut to 315. After a reset dir
  // is 0 and the bar stands still.
  t.pos += 20 * t.dir;
  if (t.pos < 0) t.pos = 0;
  if (t.pos > 315) t.pos = 315;
}

// --- fade and dimmer

int edit_fade_apply(u8* counter, int direction, int frames) {
  // Over 15 frames the step is 17 and the fade takes exactly 15 calls. Other lengths are rounded
  // down and can take longer: 20 frames give a step of 12 and 22 calls. A counter already at its
  // end value reports the end on the first call.
  int step = frames > 0 ? 255 / frames : 255;
  if (step < 1) step = 1;
  int c = *counter;
  bool ended;
  if (direction == 1) {
    c = c + step >= 255 ? 255 : c + step;
    ended = c == 255;
  } else {
    c = c - step <= 0 ? 0 : c - step;
    ended = c == 0;
  }
  *counter = static_cast<u8>(c);
  if (!ended) return 0;
  ew().menu_fade = 0;
  return 1;
}

void edit_dim_update() {
  EditWork& w = ew();
  int bright = w.bg_bright > 100 ? 100 : w.bg_bright;
  // Brightness 50 gives 64, 100 gives 0 and 0 gives 128; capping at 100 first keeps the target
  // from going negative.
  f32 target = 1.28f * static_cast<f32>(100 - bright);
  if (w.recording && w.rec_type == 4) {
    toward(g_menu.dim_alpha, static_cast<u8>(target), static_cast<u8>(2));
    toward(g_menu.dim_lower, target, 0.7f);
  } else {
    toward(g_menu.dim_alpha, static_cast<u8>(0), static_cast<u8>(2));
    toward(g_menu.dim_lower, 0.0f, 1.0f);
  }
}

// --- help cursor

namespace {
// A quarter of the way to `goal`, at least a pixel, never past it.
void quarter_toward(f32& v, f32 goal) {
  f32 d = goal - v;
  if (d == 0) return;
  // A distance of 46 moves 11.5 and a distance of 3 moves 1; without the one-pixel minimum the
  // approach would slow down endlessly.
  f32 step = std::fabs(d) / 4 < 1 ? 1 : std::fabs(d) / 4;
  v = std::fabs(d) <= step ? goal : v + (d > 0 ? step : -step);
}
} // namespace

void edit_help_cursor_step() {
  EditWork& w = ew();
  u8 c = w.help_category % EDIT_HELP_CATEGORIES;
  f32 target = 23.0f * g_menu.help_item[c];
  f32& ofs = g_menu.help_cursor_ofs;
  f32& scroll = g_menu.help_scroll;
  // The cursor moves first within its 0..92 range; the list scrolls for
  // the rest.
  f32 goal = target - scroll;
  goal = goal < 0 ? 0 : goal > 92 ? 92 : goal;
  // For item 6 the target is 138: the cursor runs to 92, then the list scrolls the other 46. Going
  // back up, the cursor first runs to the top before the list scrolls.
  if (ofs != goal) quarter_toward(ofs, goal);
  else quarter_toward(scroll, target - ofs);
  if (ofs < 0) ofs = 0;
  if (ofs > 92) ofs = 92;
}

void edit_help_text_draw() {
  EditWork& w = ew();
  f32& zoom = g_menu.help_zoom;
  // Reaches full height in 11 frames from 0, where the input puts it on a change of item or
  // category.
  zoom = zoom + 2 > 22 ? 22 : zoom + 2;
  u8 c = w.help_category % EDIT_HELP_CATEGORIES;
  u8 item = g_menu.help_item[c] < edit_help_counts[c] ? g_menu.help_item[c] : 0;
  font_set_scale(1.0f, zoom / 22.0f);
  font_set_z(0xE000);
  const EditHelpItem& it = edit_help_items[c][item];
  // Ends at a null line or after five, 22 pixels apart, so the last can stand at y 144.
  for (int i = 0; i < 5 && it.lines[i] != nullptr; i++) font_put_kanji(it.lines[i], 0xA00, -248, 56.0f + 22 * i);
}
