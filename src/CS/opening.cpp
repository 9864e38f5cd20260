// The opening's runner, its resource load and its row table. The rows
// follow each other: the logos (row 6), the system data (row 2, which hands
// over to row 4 when it is done), the edit library (row 4), the workout
// data (row 5), then the end. Every read is checked against the room of
// its buffer first; a file that does not fit is left out (its pictures are
// then not shown) rather than read past its buffer.
#include "src/CS/opening.h"

#include "core/busy.h"          // busy_set, BUSY_DATA
#include "core/file.h"          // disc_file, file_read, file_read_wait
#include "core/filepack.h"      // SetDecodeFilepackData, DecodeFilepackData_Th, filepack_result
#include "core/thread.h"        // bgload_request, bgload_run
#include "core/util.h"          // the fader and the blinker
#include "data/cmes.h"          // the message window
#include "data/diet_mc.h"       // row 3
#include "data/mc_sysdata.h"    // the card icons
#include "data/sysdata_mode.h"  // row 2
#include "render/font.h"        // font_bank_release
#include "render/tex.h"         // tex_clear_all, tex_register
#include "src/CS/attract.h"     // attract_read_start
#include "src/CS/game_flow.h"   // pOpening, _tag_cModeData

#include <cstring> // memset

namespace {

constexpr int WINDOW_SLOT = 2;
constexpr u32 WINDOW_Z = 0xF030;
constexpr int FADE_STEP = 8;
constexpr int LOGO_PICTURES = 2;

const _tag_cModeData k_rows[OPENING_ROWS] = {
    {nullptr, nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, 0},
    {Init_SysDataMode, Control_SysDataMode, nullptr, Update_SysDataMode, 0},
    {opening_mode_reset_init, opening_mode_reset_control, opening_mode_reset_view, opening_mode_reset_update, 0},
    {opening_edit_init, opening_edit_control, opening_edit_view, opening_edit_update, 0},
    {opening_workout_init, opening_workout_control, nullptr, opening_workout_update, 0},
    {Init_Openinglogo, Control_Openinglogo, View_Openinglogo, Update_Openinglogo, 0},
};

_tag_cOpening& op() { return *pOpening; }

_tag_cFilepackData g_pack[LOGO_PICTURES];

void next_step() {
  op().Step++;
  op().Step2 = 0;
}

// The logo pack: read, decoded on the worker into the picture buffer,
// registered as texture slots 0 and 1.
void load_logos() {
  _tag_cOpening& o = op();
  switch (o.Step2) {
  case 0: {
    int r = attract_read_start(OPENING_PACK_FILE, OPENING_PACK_ADDR, OPENING_PACK_BYTES);
    if (r != 0) o.Step2 = r > 0 ? 1 : 4;
    break;
  }
  case 1:
    if (file_read_wait()) o.Step2 = 2;
    break;
  case 2: {
    std::memset(g_pack, 0, sizeof g_pack);
    const DiscFileEntry* e = disc_file(OPENING_PACK_FILE);
    SetDecodeFilepackData(OPENING_PACK_ADDR, disc_entry_length(*e) * DISC_SECTOR_SIZE, OPENING_PICT_ADDR,
                          OPENING_PICT_BYTES, g_pack, LOGO_PICTURES, LOGO_PICTURES);
    bgload_request(DecodeFilepackData_Th, -1);
    o.Step2 = 3;
    break;
  }
  case 3:
    if (bgload_run()) o.Step2 = 4;
    break;
  case 4:
    tex_clear_all();
    o.Step2 = 5;
    break;
  case 5:
    // A damaged pack leaves out the pictures it could not decode.
    for (int i = 0; i < LOGO_PICTURES; i++) {
      o.pack_addr[i] = g_pack[i].address;
      o.pack_size[i] = g_pack[i].size;
      if (g_pack[i].size != 0) tex_register(g_pack[i].address, i, g_pack[i].size);
    }
    next_step();
    break;
  }
}

void resource_load() {
  _tag_cOpening& o = op();
  switch (o.Step) {
  case 0:
    busy_set(busy_get() | BUSY_DATA);
    next_step();
    break;
  case 1:
    load_logos();
    break;
  case 2:
    if (cmes_font_load_step(&o.Step2)) next_step();
    break;
  case 3:
    if (o.Step2 == 0) {
      sload_set_icon_buffer();
      mc_icon_load_init();
      o.Step2 = 1;
    } else if (mc_icon_load_step() >= 1) {
      next_step();
    }
    break;
  case 4:
    if (o.Step2 == 0) {
      cmes_window_load_reset();
      o.Step2 = 1;
    } else if (o.Step2 == 1) {
      if (cmes_window_load() >= 1) o.Step2 = 2;
    } else {
      tex_register(CMES_WINDOW_ADDR, WINDOW_SLOT);
      cmes_set_window_slot(WINDOW_SLOT);
      next_step();
    }
    break;
  case 5:
    if (o.Step2 == 0) {
      int r = attract_read_start(OPENING_CARD_FILE, OPENING_CARD_ADDR, OPENING_CARD_BYTES);
      if (r != 0) o.Step2 = r > 0 ? 1 : 2;
    } else if (o.Step2 == 1) {
      if (file_read_wait()) o.Step2 = 2;
    } else {
      next_step();
    }
    break;
  case 6:
    busy_set(busy_get() & ~static_cast<u32>(BUSY_DATA));
    blink_reset();
    o.StepOpening = 1;
    o.NextMode = OPENING_ROW_LOGO;
    o.Step = 0;
    o.Step2 = 0;
    break;
  }
}

void row_start() {
  _tag_cOpening& o = op();
  switch (o.Step) {
  case 0:
    o.Step = 1;
    break;
  case 1:
    o.Mode = o.NextMode;
    o.mode_data = &o.mode_data_table[o.Mode];
    for (int i = o.mode_data->level + 1; i <= 3; i++) o.Cursor[i] = 0;
    o.Step = 2;
    break;
  case 2:
    if (o.mode_data->Init && o.mode_data->Init() < 1) break;
    o.Step = 3;
    break;
  case 3:
    o.init_ok = 1;
    o.bDraw = 1;
    fader_reset();
    fader_in_start(FADE_STEP);
    o.StepOpening = 2;
    o.Step = 0;
    break;
  }
}

// 1 once the opening has ended.
int row_change_and_end() {
  _tag_cOpening& o = op();
  if (o.StepOpening == 3) {
    if (o.Step == 0) {
      fader_out_start(FADE_STEP);
      o.Step = 1;
    } else if (o.Step == 1) {
      if (fader_out_done() == 1) o.Step = 2;
    } else {
      o.init_ok = 0;
      if (o.NextMode == OPENING_ROW_END) {
        o.bDraw = 0;
        o.StepOpening = 4;
      } else {
        o.StepOpening = 1;
      }
      o.Step = 0;
    }
    return 0;
  }
  if (o.Step < 2) {
    o.Step = 2;
    return 0;
  }
  return 1;
}

} // namespace

void Init_Opening() {
  std::memset(pOpening, 0, sizeof *pOpening);
  op().mode_data_table = k_rows;
  op().Mode = 0;
  op().mode_data = &k_rows[0];
  cmes_clear_yesno();
  cmes_clear_ok();
}

int opening_step() {
  _tag_cOpening& o = op();
  int done = 0;
  bool ready = o.mode_data && o.init_ok == 1;
  switch (o.StepOpening) {
  case 0: resource_load(); break;
  case 1: row_start(); break;
  case 2:
    if (ready && o.mode_data->Control) o.mode_data->Control();
    break;
  default: done = row_change_and_end(); break;
  }
  ready = o.mode_data && o.init_ok == 1;
  if (o.bDraw == 1) {
    if (ready && o.mode_data->View) o.mode_data->View();
    if (o.draw_mcwnd == 1) {
      if (o.msg_id >= 0)
        cmes_disp(0, 0, o.msg_id, fader_level(), WINDOW_Z);
      else
        cmes_window(0, 0, pCmes->genwnd_w, pCmes->genwnd_h, fader_level(), WINDOW_Z, cmes_window_slot());
    }
  }
  if (ready && o.mode_data->Update) o.mode_data->Update();
  blink_step();
  fader_step();
  return done;
}

// The opening's font bank is the resident glyph bank: nothing to release.
void opening_term() {}
