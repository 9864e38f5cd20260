// The opening's own rows: the two logos (row 6), the edit library's boot
// load (row 4) and the players' workout data (row 5). The logo row hands
// over to the system-data row, which goes on to row 4; row 4 goes to row 5
// and row 5 ends the opening, so the system data is loaded at every
// power-on before anything can save over it.
#include "src/CS/opening.h"

#include "core/vsync.h"          // sec_to_frames
#include "data/diet_mc.h"        // the workout data's load
#include "data/savedata.h"       // SaveData.Option.FolderLoad, wk_save
#include "edit/edit_card.h"      // edit_lib_size_check, edit_play_load_folder, the job reset and tick
#include "edit/edit_lib.h"       // edit_libload_*
#include "data/cmes.h"           // cmes_window
#include "platform/mc/mc.h"      // sceMcGetInfo, sceMcSync, sceMcGetDir
#include "render/gs_pkt.h"       // GS_FLG_SEMI
#include "render/gs_prim.h"      // gs_rect, gs_tri
#include "src/CS/attract.h"      // attract_slot_quad
#include "src/CS/game_flow.h"    // pOpening, opening_set_next_mode, usr_work

#include <algorithm> // min
#include <cmath>     // abs

namespace {

_tag_cOpeninglogo g_logo;
const s32 k_logo_tex_num[2] = {0, 1};
constexpr u32 LOGO_Z = 61440;

_tag_cOpening& op() { return *pOpening; }

constexpr u32 EDIT_WINDOW_Z = 0xF030;
constexpr const char* EDIT_LIBRARY_FOLDER = "BISLPM-70418library";
sceMcTblGetDir g_edit_dir;
// The folder the boot load reads library folder 0 into; its messages are
// the copy built into the game.
u8 g_edit_bank[EDIT_BANK_BYTES];

void edit_step_to(int step) { op().Step2 = step; }

// The library-load picture inside the window: a memory card and a sheet
// of a step chart leaning on it. It is drawn flat here because the head of
// the first resident file, which the load registers, is the message
// window's own picture (the window above shows it), shared with the other
// screens' windows.
constexpr u32 EMBLEM_Z = EDIT_WINDOW_Z + 0x10;
struct Rgb {
  u8 r, g, b;
};

void emblem_rect(f32 x, f32 y, f32 w, f32 h, Rgb c) {
  gs_rect_rec q = {};
  q.x0.fd = x, q.y0.fd = y, q.z0 = EMBLEM_Z;
  q.w = w, q.h = h;
  q.r0 = c.r, q.g0 = c.g, q.b0 = c.b, q.a0 = 128;
  q.flg = GS_FLG_SEMI;
  gs_rect(&q);
}

// An arrow of size s centred on (x, y) pointing along (dx, dy): a head
// and a shaft.
void emblem_arrow(f32 x, f32 y, f32 s, int dx, int dy, Rgb c) {
  auto at = [&](f32 along, f32 across, gs_xy* px, gs_xy* py) {
    px->fd = x + along * static_cast<f32>(dx) - across * static_cast<f32>(dy);
    py->fd = y + along * static_cast<f32>(dy) + across * static_cast<f32>(dx);
  };
  gs_tri_rec t = {};
  at(s / 2, 0, &t.x0, &t.y0);
  at(0, -s / 2, &t.x1, &t.y1);
  at(0, s / 2, &t.x2, &t.y2);
  t.z0 = t.z1 = t.z2 = EMBLEM_Z + 2;
  t.r0 = c.r, t.g0 = c.g, t.b0 = c.b, t.a0 = 128;
  t.flg = GS_FLG_SEMI;
  gs_tri(&t);
  gs_xy x0, y0, x1, y1;
  at(-s / 2, -s / 6, &x0, &y0);
  at(0, s / 6, &x1, &y1);
  emblem_rect(std::min(x0.fd, x1.fd), std::min(y0.fd, y1.fd), std::abs(x1.fd - x0.fd), std::abs(y1.fd - y0.fd), c);
}

// The card and the sheet, centred on (cx, cy).
void edit_load_emblem(f32 cx, f32 cy) {
  const Rgb card = {22, 26, 38}, label = {104, 108, 120}, ink = {40, 44, 60}, gold = {116, 92, 30};
  const Rgb paper = {124, 124, 118}, band = {30, 58, 110}, rule = {88, 90, 96};
  // The card: its body, the label with two lines of writing, the contacts.
  f32 x = cx - 54, y = cy - 29;
  emblem_rect(x, y, 42, 58, card);
  emblem_rect(x + 5, y + 5, 32, 25, label);
  emblem_rect(x + 8, y + 11, 22, 3, ink);
  emblem_rect(x + 8, y + 18, 15, 3, ink);
  for (int i = 0; i < 5; i++) emblem_rect(x + 6 + 6.5f * static_cast<f32>(i), y + 47, 4, 7, gold);
  // The sheet: paper, its title band, the bar lines and four arrows, one
  // in each lane.
  x = cx - 4, y = cy - 32;
  emblem_rect(x, y, 56, 64, paper);
  emblem_rect(x, y, 56, 9, band);
  for (int i = 0; i < 3; i++) emblem_rect(x + 4, y + 25 + 17 * static_cast<f32>(i), 48, 1, rule);
  static const struct {
    int lane, dx, dy;
    Rgb c;
  } k_arrows[4] = {{0, -1, 0, {118, 38, 84}}, {1, 0, 1, {34, 70, 124}}, {2, 0, -1, {36, 104, 48}}, {3, 1, 0, {124, 92, 20}}};
  for (int i = 0; i < 4; i++)
    emblem_arrow(x + 10 + 12 * static_cast<f32>(k_arrows[i].lane), y + 19 + 12 * static_cast<f32>(i), 10,
                 k_arrows[i].dx, k_arrows[i].dy, k_arrows[i].c);
}

// The answer of a finished card call: 1 finished, 0 running.
int mc_poll() {
  int r = sceMcSync(1, &op().mc_cmd, &op().mc_result);
  return r == MC_SYNC_RUN ? 0 : 1;
}

} // namespace

_tag_cOpeninglogo* const pOpeninglogo = &g_logo;

s32 Init_Openinglogo() {
  op().cWait = 0;
  g_logo = _tag_cOpeninglogo{};
  g_logo.logo_num = 0;
  g_logo.fi_count = g_logo.fo_count = sec_to_frames(1);
  g_logo.disp_count = sec_to_frames(2);
  g_logo.cancel_count = sec_to_frames(5);
  return 1;
}

s32 Update_Openinglogo() {
  op().cWait++;
  g_logo.cancel_counter++;
  return 1;
}

s32 Control_Openinglogo() {
  int t = op().cWait, fi = g_logo.fi_count, d = g_logo.disp_count, fo = g_logo.fo_count;
  if (t < fi) {
    g_logo.bright = t * 128 / fi;
  } else if (t < fi + d) {
    g_logo.bright = 128;
  } else if (t < fi + d + fo) {
    g_logo.bright = 128 - (t - fi - d) * 128 / fo;
  } else {
    g_logo.bright = 0;
    g_logo.logo_num++;
    op().cWait = -1;
    if (g_logo.logo_num >= 2) {
      g_logo.logo_num = 0;
      // On to the system data's row, which loads the card's data.
      opening_set_next_mode(3, OPENING_ROW_SYSDATA);
    }
  }
  return 1;
}

void View_Openinglogo() { attract_slot_quad(k_logo_tex_num[g_logo.logo_num & 1], g_logo.bright, LOGO_Z); }

// --- row 4: the edit library

s32 opening_edit_init() {
  op().Step2 = 0;
  op().is_edit_folder_load_disp = 0;
  return 1;
}

s32 opening_edit_update() {
  op().mc_counter++;
  op().cWait++;
  return 1;
}

void opening_edit_view() {
  if (op().is_edit_folder_load_disp == 0) return;
  cmes_window(0, 86, 600, 244, 128, EDIT_WINDOW_Z, cmes_window_slot());
  edit_libload_draw_caption();
  edit_load_emblem(0, 62);
  if (op().is_edit_folder_load_disp == 2) edit_libload_draw_missing();
}

s32 opening_edit_control() {
  _tag_cOpening& o = op();
  switch (o.Step2) {
  case 0:
    o.mc_ret = sceMcGetInfo(0, 0, &o.mc_type, &o.mc_free, &o.mc_format);
    edit_step_to(o.mc_ret != 0 ? 32 : 17);
    break;
  case 17:
  case 19: {
    bool dir = o.Step2 == 19;
    if (!mc_poll()) {
      if (!dir && o.mc_counter >= 61) {
        o.mc_ret_init = sceMcInit();
        edit_step_to(32);
      }
      break;
    }
    if (dir) edit_step_to(32); // an entry found: the information hook is empty here
    else edit_step_to(o.mc_result == 0 || o.mc_result == -1 ? 18 : 32);
    break;
  }
  case 18:
    o.mc_ret = sceMcGetDir(0, 0, EDIT_LIBRARY_FOLDER, 0, 1, &g_edit_dir);
    edit_step_to(o.mc_ret != 0 ? 32 : 19);
    break;
  case 32:
    edit_step_to(SaveData.Option.FolderLoad == 1 ? 48 : 255);
    break;
  case 48:
    o.is_edit_folder_load_disp = 1;
    edit_libload_msg_tex_init();
    o.mc_counter = 0;
    edit_card_job_reset();
    edit_step_to(49);
    break;
  case 49: {
    edit_card_tick();
    int r = edit_lib_size_check(g_edit_bank, EDIT_CARD_LIST_ROOT, nullptr);
    if (r == 0) break;
    edit_card_job_reset();
    if (r == 2) {
      edit_step_to(50);
    } else if (r > 0) {
      o.is_edit_folder_load_disp = 2;
      o.mc_counter = 0;
      edit_step_to(53);
    } else {
      edit_step_to(52);
    }
    break;
  }
  case 50: {
    edit_card_tick();
    int r = edit_lib_size_check(g_edit_bank, EDIT_CARD_LIST_FOLDER, nullptr);
    if (r == 0) break;
    edit_card_job_reset();
    edit_step_to(r > 0 ? 51 : 52);
    break;
  }
  case 51:
    edit_card_tick();
    if (edit_play_load_folder(g_edit_bank, nullptr) != 0) edit_step_to(52);
    break;
  case 52:
    o.is_edit_folder_load_disp = 0;
    edit_step_to(255);
    break;
  case 53:
    if (o.mc_counter > 120) {
      o.is_edit_folder_load_disp = 0;
      edit_step_to(255);
    }
    break;
  case 255:
    opening_set_next_mode(3, OPENING_ROW_WORKOUT);
    break;
  default:
    edit_step_to(255);
    break;
  }
  return 1;
}

// --- row 5: the workout data

s32 opening_workout_init() {
  op().Step2 = 0;
  return 1;
}

s32 opening_workout_update() {
  op().mc_counter++;
  return 1;
}

s32 opening_workout_control() {
  _tag_cOpening& o = op();
  switch (o.Step2) {
  case 0:
    diet_mc_icon_reset();
    o.Step2 = 1;
    break;
  case 1:
    if (diet_mc_load_icon() == 1) o.Step2 = 2;
    break;
  case 2:
    diet_mc_icon_init(0, DIET_ICON_BUF_ADDR);
    o.Step2 = 3;
    break;
  case 3:
    if (diet_mc_build_save() != 0) o.Step2 = 4;
    break;
  case 4:
  case 6: {
    int p = o.Step2 == 4 ? 0 : 1;
    if (SaveData.wk_save[p].calorie_check) {
      diet_mc_load_init(p, 1);
      usr_work[0] = 0;
      diet_mc_set_params(4096, 2, 600, 0);
      o.Step2++;
    } else {
      o.Step2 = p == 0 ? 6 : 255;
    }
    break;
  }
  case 5:
  case 7:
    if (diet_mc_load_step(0) != 0) {
      diet_mc_hook();
      usr_work[0] = 1;
      o.Step2 = o.Step2 == 5 ? 6 : 255;
    }
    break;
  default:
    opening_set_next_mode(3, OPENING_ROW_END);
    break;
  }
  return 1;
}
