// The edit mode's static records: the work record, the undo block, the two
// chart arrays, and the sound cues the editor asks for.
#include "edit/edit.h"

#include "core/sound.h" // SdRequest

#include <cstring> // memset

u8 edit_step_seq[EDIT_ROWS];
u8 edit_freeze_seq[EDIT_ROWS];
const u8 edit_play_bits[8] = {0, 3, 2, 1, 4, 7, 6, 5};

namespace {
EditWork g_work;
EditUndoBuf g_undo;
u32 g_last_cue;
} // namespace

EditWork* edit_get_work() { return &g_work; }
EditWork* edit_get_work2() { return &g_work; }
EditUndoBuf* edit_get_undo_buf() { return &g_undo; }

void edit_work_clear() {
  std::memset(&g_work, 0, sizeof g_work);
  std::memset(&g_undo, 0, sizeof g_undo);
  std::memset(edit_step_seq, 0, sizeof edit_step_seq);
  std::memset(edit_freeze_seq, 0, sizeof edit_freeze_seq);
}


u8 edit_play_remap(u8 v) {
  if (v == 0) return 0;
  u32 out = 0;
  for (int b = 0; b < 8; b++)
    if (v >> b & 1) out |= 1u << edit_play_bits[b];
  return static_cast<u8>(out);
}

void edit_cue(u32 code) {
  g_last_cue = code;
  SdRequest(code);
}

u32 edit_cue_take() {
  u32 c = g_last_cue;
  g_last_cue = 0;
  return c;
}
