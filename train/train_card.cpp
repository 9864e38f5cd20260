// The edit-chart loader: the card screen's phases over the edit library's
// card jobs (folder check, listing, whole read), the list input with its
// folders and pop-ups, the copy of the chosen chart into the play buffers
// with the bit remap, and the menu's set-up around the taken chart.
//
// The library comes from the card: a chart is taken only when its header,
// title block and row counts fit its entry and the play buffers.
#include "train/train.h"

#include "core/pad.h"                // PAD_*
#include "core/sound.h"              // SdRequest
#include "core/util.h"               // cyc_prev, cyc_next
#include "data/minfo.h"              // music_info
#include "edit/edit.h"               // edit_play_remap, edit_song_record
#include "edit/edit_card.h"          // the card jobs
#include "edit/edit_lib.h"           // EditLibImage, edit_lib_check_entry
#include "edit/edit_work.h"          // edit_get_work
#include "platform/le.h"             // le_get32
#include "src/AM/q840/play/play.h"   // edi_normal_seq, edi_freeze_seq

#include <algorithm> // min
#include <cstring>   // memset, memcpy

// Steps the card screen as a state machine, one phase per call of train_card_frame. Phase 0 waits,
// 2 looks at the card's root, 1 at the folder, 3 reads the library image, 4 takes list input, 5
// copies the chosen chart and 6 counts down to the closing fade. The phase, pop-up, message and
// timer live in TrainWork, the folder and cursor in EditLibWork. Job state is cleared and the new
// kind set before a phase that polls a card job. The edi_ pointers aim at the two buffers here, so
// a taken chart lasts until the next successful take.
u8 train_step_buf[TRAIN_SEQ_HEADER + TRAIN_SEQ_ROWS];
// Holds rows without a header: freeze row i belongs to the step row at TRAIN_SEQ_HEADER + i.
u8 train_freeze_buf[TRAIN_SEQ_ROWS];

namespace {

TrainWork& tw() { return *train_get_work(); }

// A song with this verm_num sets three_beat and gets 15 more bars in train_edit_setup.
constexpr u16 VERM_THREE_BEAT = 428;

// Phase 6 counts the frames down before it starts the fade. The count is stored in a byte, so it
// must stay below 256.
void close_with(int message, int frames) {
  TrainWork& w = tw();
  w.card_phase = 6;
  w.card_message = message;
  w.card_timer = static_cast<u8>(frames);
}

void job_states_clear() { edit_card_job_reset(); }

// The count comes from the loaded image, so it is held to 1..EDIT_LIB_BANKS before it bounds an
// index into banks.
int bank_count() {
  int n = edit_lib_get_image()->bank_count;
  return n < 1 ? 1 : n > EDIT_LIB_BANKS ? EDIT_LIB_BANKS : n;
}

void folder_step(EditLibWork& l, int dir) {
  if (bank_count() == 1) {
    SdRequest(TRAIN_SE_REFUSE);
    return;
  }
  l.bank = static_cast<u8>(train_card_wrap_folder(l.bank, dir));
  tw().arrow_side = dir < 0 ? 1 : 2;
  tw().arrow_timer = 2;
  SdRequest(TRAIN_SE_FOLDER);
}

} // namespace

// A bank outside the folders in use is taken as 0 before the step, so bank 7 of 3 steps from
// folder 0. A dir of 0 counts as forward.
int train_card_wrap_folder(int bank, int dir) {
  int n = bank_count();
  int b = bank < 0 || bank >= n ? 0 : bank;
  return dir < 0 ? static_cast<int>(cyc_prev(static_cast<u32>(b), static_cast<u32>(n)))
                 : static_cast<int>(cyc_next(static_cast<u32>(b), static_cast<u32>(n)));
}

// Clears fade_tag because phase 6 starts its closing fade only while the tag is 0, and zeroes the
// timer that phase 0 counts up.
void train_card_open() {
  TrainWork& w = tw();
  w.fade_tag = 0;
  w.card_open = 1;
  w.card_timer = 0;
  w.card_phase = 0;
  train_wipe_reset(&w.wipe, 1);
  SdRequest(TRAIN_SE_CARD);
  train_fade(0, TRAIN_TAG_CARD_IN);
}

void train_card_close() {
  TrainWork& w = tw();
  w.card_open = 0;
  w.card_phase = 0;
  train_fade(0, TRAIN_TAG_CARD_IN);
  train_wipe_reset(&w.wipe, 3);
}

// Runs its checks before the first write, so a false return leaves the buffers, player, song and
// edi_ pointers as they were. Train_card_frame relies on this to go back to the list after a
// refusal.
bool train_take_edit(int bank, int entry) {
  TrainWork& w = tw();
  if (bank < 0 || bank >= EDIT_LIB_BANKS || entry < 0 || entry >= EDIT_LIB_ENTRIES) return false;
  const EditLibEntry& e = edit_lib_get_image()->banks[bank].entries[entry];
  const EditSeqHeader& h = e.header;
  if (h.style > 2) return false;
  u32 k = 0;
  // With the title flag set, the data opens with a 32-bit length that must equal EDIT_TITLE_BLOCK.
  // From here k is the offset of the first step row, 0 without a title.
  if (h.flags & EDIT_SEQ_TITLE) {
    k = le_get32(e.data);
    if (k != EDIT_TITLE_BLOCK) return false;
  }
  // Keeps the unsigned subtraction for n from wrapping below zero.
  if (h.size < TRAIN_SEQ_HEADER + k) return false;
  u32 n = h.size - TRAIN_SEQ_HEADER - k;
  // The row count must fit both the step buffer and what the title block leaves of the entry's
  // data.
  if (n > std::min<u32>(TRAIN_SEQ_ROWS, EDIT_ENTRY_DATA - k)) return false;
  // The second test means n is not 0: a chart without rows has no freeze rows, whatever its flag
  // says.
  bool freezes = (h.flags & EDIT_SEQ_FREEZE) && h.size - TRAIN_SEQ_HEADER != k;
  // The freeze rows follow the step rows and must lie in the entry too.
  if (freezes && k + 2 * n > EDIT_ENTRY_DATA) return false;
  w.player = h.style == 0 ? TRAIN_SINGLE : h.style == 1 ? TRAIN_COUPLE : TRAIN_DOUBLE;
  // Both buffers are cleared whole, or a short chart would keep the tail of a longer one taken
  // before it.
  std::memset(train_step_buf, 0, sizeof train_step_buf);
  std::memset(train_freeze_buf, 0, sizeof train_freeze_buf);
  std::memset(w.edit_name, 0, sizeof w.edit_name);
  std::memcpy(w.edit_name, e.name, EDIT_NAME_LEN);
  std::memcpy(train_step_buf, &h, TRAIN_SEQ_HEADER);
  auto remap = [&](u8 v) {
    if (v == 0) return v;
    u8 p = edit_play_remap(v);
    // Style 0 repeats the low four bits in the high four: a remapped 0x03 becomes 0x33.
    if (h.style == 0) p = static_cast<u8>((p & 15) | (p & 15) << 4);
    return p;
  };
  for (u32 i = 0; i < n; i++) train_step_buf[TRAIN_SEQ_HEADER + i] = remap(e.data[k + i]);
  if (freezes)
    for (u32 i = 0; i < n; i++) train_freeze_buf[i] = remap(e.data[k + n + i]);
  // The first slot with a matching verm_num wins, and -1 stays when none matches. Both numbers are
  // cut to s16 so that they compare alike whatever their declared types.
  w.song = -1;
  for (int s = 0; s < EDIT_SONG_SLOTS; s++) {
    const music_info* m = edit_song_record(s);
    if (m != nullptr && static_cast<s16>(m->verm_num) == static_cast<s16>(h.verm_num)) {
      w.song = static_cast<s16>(s);
      break;
    }
  }
  edi_normal_seq = train_step_buf;
  // The step size counts the header, the freeze size does not. Without freeze rows the freeze size
  // is still n, over a buffer of zeros.
  edi_normal_size = TRAIN_SEQ_HEADER + n;
  edi_freeze_seq = train_freeze_buf;
  edi_freeze_size = n;
  const music_info* m = train_song_record();
  w.three_beat = m != nullptr && m->verm_num == VERM_THREE_BEAT ? 1 : 0;
  return true;
}

// Needs w.song from train_take_edit. Without a usable song record it returns before any change,
// and edit_chosen keeps its value.
void train_edit_setup() {
  TrainWork& w = tw();
  const music_info* m = train_song_record();
  if (m == nullptr || m->verm_num == 0) return;
  w.step = 0;
  w.turn = 0;
  w.range_choice = 0;
  for (g_each_w& pl : g_game_w.player) pl.mode.edseq_id = 0;
  train_song_title();
  train_apply_options();
  w.edit_chosen = 1;
  train_load_chart();
  // The bar fields are read after train_load_chart. Bars count from 1 here: first_bar 2 with
  // chart_bars 40 gives a start of 3 and an end of 42, or 57 for the three-beat song.
  w.first_bar = static_cast<u8>(w.chart_first_bar);
  w.bar_start = static_cast<u8>(w.first_bar + 1);
  int max = w.chart_bars + w.first_bar + (m->verm_num == VERM_THREE_BEAT ? 15 : 0);
  w.bar_end = w.bar_max = static_cast<u8>(max);
  train_bar_range[0] = train_bar_range[1] = {w.bar_start, w.bar_max};
  train_load_banner();
}

// An open pop-up takes the input first and returns, so the cursor cannot move beneath it. The list
// is three columns of rows 0-9, with row 10 holding two folder buttons in columns 0 and 1.
void train_card_list_input() {
  TrainWork& w = tw();
  EditLibWork& l = *edit_lib_get_work();
  u32 rep = train_pad_repeat, trg = train_pad_trigger;
  if (w.card_popup == 1) {
    if (trg & (PAD_LEFT | PAD_RIGHT)) {
      l.yesno ^= 1;
      SdRequest(TRAIN_SE_MOVE);
    } else if (trg & PAD_CIRCLE) {
      w.card_popup = 0;
      // A yes only changes the phase; the chart is copied in the next train_card_frame.
      if (l.yesno) {
        w.card_phase = 5;
        w.card_message = 8;
      }
      l.yesno = 0;
      SdRequest(TRAIN_SE_DECIDE);
    } else if (trg & PAD_CROSS) {
      w.card_popup = 0;
      l.yesno = 0;
      SdRequest(TRAIN_SE_CANCEL);
    }
    return;
  }
  // Pop-ups 2 and 3 are notices: they ignore the pad and close on the 31st call after the timer
  // was zeroed.
  if (w.card_popup >= 2) {
    if (++w.card_timer >= 31) {
      w.card_popup = 0;
      w.card_timer = 0;
    }
    return;
  }
  u8& col = l.cursor_col;
  u8& row = l.cursor_row;
  // Three columns meet two buttons here. From row 10, button 1 leads up to column 2. From row 0,
  // columns 0 and 2 wrap to buttons 0 and 1, while column 1 has no button and wraps to its own row
  // 9.
  if (rep & PAD_UP) {
    if (row >= 1 && row <= 9) row--;
    else if (row == 10) {
      row = 9;
      col = col == 0 ? 0 : 2;
    } else {
      if (col == 0) row = 10;
      else if (col == 1) row = 9;
      else {
        row = 10;
        col = 1;
      }
    }
    SdRequest(TRAIN_SE_MOVE);
  } else if (rep & PAD_DOWN) {
    // Mirrors the upward move: row 9 of column 1 wraps to row 0, and button 1 leads to row 0 of
    // column 2. Column 2 must never stand in row 10.
    if (row <= 8) row++;
    else if (row == 9) {
      if (col == 0) row = 10;
      else if (col == 1) row = 0;
      else {
        row = 10;
        col = 1;
      }
    } else {
      row = 0;
      col = col == 0 ? 0 : 2;
    }
    SdRequest(TRAIN_SE_MOVE);
  } else if (rep & (PAD_LEFT | PAD_RIGHT)) {
    bool left = (rep & PAD_LEFT) != 0;
    // With two buttons in the row, left and right both come to the same swap.
    if (row == 10) col = col == 0 ? 1 : 0;
    else col = static_cast<u8>(left ? cyc_prev(col, 3) : cyc_next(col, 3));
    SdRequest(TRAIN_SE_MOVE);
  } else if (trg & (PAD_L1 | PAD_L2)) {
    folder_step(l, -1);
  } else if (trg & (PAD_R1 | PAD_R2)) {
    folder_step(l, 1);
  } else if (trg & PAD_CIRCLE) {
    // The buttons hold no entry, so this returns before an entry number is formed from row 10.
    if (row == 10) {
      folder_step(l, col == 0 ? -1 : 1);
      return;
    }
    int bank = l.bank < bank_count() ? l.bank : 0;
    // Entries run down the columns by tens: column 2, row 3 is entry 23.
    int entry = col * 10 + row;
    u32 f = edit_lib_check_entry(bank, entry);
    if (f & EDIT_SLOT_SONG) {
      if (f & EDIT_SLOT_FOREIGN) {
        w.card_popup = 3;
        w.card_timer = 0;
        SdRequest(TRAIN_SE_REFUSE);
      } else {
        w.card_popup = 1;
        l.yesno = 0;
        SdRequest(TRAIN_SE_DECIDE);
      }
    } else {
      // Pop-up 3 also answers a used slot without a song, pop-up 2 an unused one.
      w.card_popup = (f & EDIT_SLOT_USED) ? 3 : 2;
      w.card_timer = 0;
      SdRequest(TRAIN_SE_REFUSE);
    }
  } else if (trg & PAD_CROSS) {
    w.card_phase = 6;
    w.card_message = 8;
    w.card_timer = 12;
  }
}

void train_card_frame() {
  TrainWork& w = tw();
  EditWork& ew = *edit_get_work();
  const u8* text = train_pack_textbank();
  // The panel opens or shuts in eight frames of 5 and follows the phase as it stood at the start
  // of the frame. Train_message_top reads it to shift the message.
  w.card_panel = (w.card_phase == 4 || w.card_phase == 5) ? std::min(w.card_panel + 5, 40)
                                                          : std::max(w.card_panel - 5, 0);
  switch (w.card_phase) {
    case 0:
      if (w.card_timer < 12) w.card_timer++;
      if (w.card_timer >= 12) {
        if (w.card_changed) {
          close_with(4, 60);
        } else {
          job_states_clear();
          ew.card_kind = EDIT_CARD_LIST_ROOT;
          w.card_phase = 2;
        }
      }
      break;
    case 2: {
      // The check works in the memory of bank 0, which the whole read in phase 3 fills later. A
      // result of 0 means the job is still running, so the phase stays.
      int r = edit_card_folder_check(reinterpret_cast<u8*>(&edit_lib_get_image()->banks[0]), text);
      if (r == 2) {
        edit_lib_reset();
        job_states_clear();
        ew.card_kind = EDIT_CARD_LIST_FOLDER;
        w.card_phase = 1;
      } else if (r > 0) {
        close_with(5, 60);
      } else if (r < 0) {
        close_with(8, 10);
      }
      break;
    }
    case 1: {
      int r = edit_card_folder_check(reinterpret_cast<u8*>(&edit_lib_get_image()->banks[0]), text);
      if (r > 0) {
        // A file shorter than a library of one bank is turned away before the whole read.
        if (ew.lib_file_size < edit_lib_file_size(1)) {
          close_with(5, 60);
        } else {
          job_states_clear();
          ew.card_kind = EDIT_CARD_LOAD;
          w.card_phase = 3;
        }
      } else if (r < 0) {
        close_with(0, 4);
      }
      break;
    }
    case 3: {
      int r = edit_card_whole(edit_lib_get_image(), text);
      if (r > 0) {
        w.card_phase = 4;
        SdRequest(TRAIN_SE_OPEN);
      } else if (r < 0) {
        close_with(7, 0);
      }
      break;
    }
    case 4:
      w.card_message = 8;
      train_card_list_input();
      // The phase is tested again because the input may just have moved to 5 or 6, and a card
      // change must not replace that.
      if (w.card_changed && w.card_phase == 4) {
        close_with(6, 60);
        w.card_popup = 0;
      }
      break;
    case 5:
      if (train_take_edit(edit_lib_get_work()->bank, edit_lib_get_work()->cursor_col * 10 +
                                                        edit_lib_get_work()->cursor_row)) {
        train_edit_setup();
        w.card_phase = 6;
      } else {
        // A chart that does not fit its entry is refused like a foreign one.
        w.card_phase = 4;
        w.card_popup = 3;
        w.card_timer = 0;
        SdRequest(TRAIN_SE_REFUSE);
      }
      break;
    case 6:
      // Message 7 gets no waiting time: the fade may start in the same frame.
      if (w.card_message == 7) w.card_timer = 0;
      if (w.card_timer > 0) {
        w.card_timer--;
      } else if (w.fade_tag == 0) {
        train_fade(1, TRAIN_TAG_CARD_CLOSE);
        SdRequest(TRAIN_SE_BACK);
      }
      break;
    default: break;
  }
}
