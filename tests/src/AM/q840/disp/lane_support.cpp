// The lanes' test fixture (lane_support.h).
#include "tests/src/AM/q840/disp/lane_support.h"

#include "core/sys_w.h"                  // g_sys_w
#include "data/savedata.h"               // SaveData defaults
#include "platform/ee/ee.h"              // host_ee_reset
#include "render/draw_buf.h"             // g_draw_w
#include "render/gs_pkt.h"               // gs_pkt_bind
#include "render/gs_state.h"             // gs_regs_reset
#include "render/prim.h"                 // pobj_init_all, prim_layer_init_all
#include "render/render_mem.h"           // DRAW_PIXEL_ADDR: the palette's buffer

#include <cstring>

namespace {
// The next free place in each player's sequence. g_note_rows counts the note rows of both players
// together, as they share one table; lane_world_reset sets all of them back to 0.
int g_rows[2]; // records written per player
int g_note_rows;
} // namespace

// Puts the lanes in a known state: one player in single style at x1, in state 4, with empty
// charts. Memory is reset before the palette buffer is pointed into it, and g_game_w is cleared
// before its fields are filled, or they would be lost.
void lane_world_reset() {
  host_ee_reset();
  gs_pkt_bind();
  gs_regs_reset();
  pobj_init_all();
  prim_layer_init_all();
  g_draw_w.buffer_id = 0;
  // The palette goes to the GS from main memory.
  g_draw_w.li_buff[0] = ee_ptr(DRAW_PIXEL_ADDR, DRAW_PIXEL_SIZE);
  std::memset(g_draw_w.li_buff[0], 0, DRAW_PIXEL_SIZE);
  g_draw_w.li_rect[0] = {0, 1024, 0, 0};
  g_draw_w.li_rect[0].y = 1024;
  std::memset(&g_game_w, 0, sizeof g_game_w);
  savedata_set_default();
  g_sys_w.s_counter = 1000;
  g_sys_w.u_counter = 1;
  g_game_w.state = 4;
  g_each_w& p1 = g_game_w.player[0];
  p1.mode.style = 1;
  p1.select = 2;
  p1.gauge_disp_flag = 1;
  for (int p = 0; p < 2; p++) {
    g_game_w.player[p].mode.speed = 2; // x1
    // A press this far back is long over, so no target starts out shrunk.
    for (s16& c : g_game_w.player[p].play_work.panel_count) c = -9999;
    g_game_w.player[p].sequence_buff[0].kind = SEQ_KIND_END;
    g_rows[p] = 0;
  }
  g_note_rows = 0;
  g_lane.layer_count[0] = g_lane.layer_count[1] = 0;
  g_lane.glow_count = 0;
  step_lane_init();
  g_draw_w.li_rect[0].y = 1024; // the next frame builds its palette
}

// Adds a row after the player's earlier ones and returns its index in that player's sequence. Bit
// k of the mask puts an arrow on lane k, so 0x9 fills lanes 0 and 3; a length above 0 makes them
// freezes. Rows are not sorted, so they keep the order of the calls.
int lane_chart_row(int p, s32 beat, u32 mask, u32 length) {
  note_status& row = g_game_w.note_status_table[g_note_rows];
  row = note_status{};
  for (int k = 0; k < 8; k++)
    if (mask >> k & 1) {
      row.state[k] = 1;
      row.length[k] = length;
    }
  sequence* seq = g_game_w.player[p].sequence_buff;
  int n = g_rows[p]++;
  seq[n] = sequence{};
  seq[n].beat_count = beat;
  // kind holds the index of the row's notes in the shared table, so two rows never use the same
  // notes.
  seq[n].kind = static_cast<s16>(g_note_rows++);
  seq[n].next_change = -1;
  seq[n].judge_count = SEQ_NOT_JUDGED;
  std::memset(seq[n].hold_stat, length ? 0 : SEQ_NO_HOLD, sizeof seq[n].hold_stat);
  // Moves the end mark behind the new row, so the sequence is closed after every call; the next
  // row overwrites it.
  seq[n + 1] = sequence{};
  seq[n + 1].kind = SEQ_KIND_END;
  return n;
}
