// The smaller pieces of the result screens: the players' NEW RECORD flags
// and plates, the EXTRA STAGE banner, the banner or total title with the
// edit name line, the play-time and calorie lines, the digit writer, the
// count of stages played, and the banner's registration from the resident
// banner pack or the course picture file.
//
// Needs: the play records, the save data's workout flags, the sprite
// registry, the course table. Leaves out: the records themselves (merged
// into the save data before the screen starts).
#include "src/AM/q840/disp/result.h"
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"
#include "src/CS/fe_parts/fe_parts.h"

#include "core/mem_map.h"            // the banner pack's area
#include "core/sys_w.h"              // s_counter
#include "core/util.h"               // usr_flag_sign, edit_name_bracketed
#include "data/banner_pack.h"         // the banner item's two pictures
#include "data/minfo.h"              // music_info
#include "data/savedata.h"           // wk_save
#include "platform/ee/ee.h"          // ee_ptr
#include "platform/le.h"             // le_get32
#include "render/font.h"             // font_puts
#include "render/prim.h"             // debug_print
#include "render/spr.h"              // spr_register
#include "src/AM/q840/play/game_w.h" // the players' records
#include "src/AM/q840/play/play_seam.h" // train_is_menu_open
#include "src/AM/q840/play/onimode.h" // the course table
#include "src/CS/game_flow.h"        // usr_work

#include <cstring> // strlen

const u8* result_course_file = nullptr;
u32 result_course_file_len = 0;

namespace {

constexpr int PIC_DIGITS = 140, PIC_LABELS = 141, PIC_TOTAL = 142, PIC_EXTRA = 147, PIC_BANNER = 161;
constexpr int PIC_CAL_DIGITS = 16;

bool banner_ok = false;

int pulse(int period, int amplitude) {
  return hud_pulse(static_cast<int>(g_sys_w.s_counter), period, amplitude);
}

bool plays(int p) { return hud_plays(p); }

// A picture inside the disc's data at `at` (of `avail` bytes) registered
// as sprite n: packed or plain.
bool register_at(const u8* base, u32 base_len, u32 at, int n) {
  if (at >= base_len) return false;
  u32 addr = ee_addr(base + at);
  if (spr_register(addr, n, base_len - at)) return true;
  return spr_register_image(addr, n) >= 0;
}

// A plate with a title, where the banner picture is missing.
void title_plate(const char* title) {
  hud_rect(-82, -179, 164, 51, 0x4000, {20, 30, 70, 128});
  hud_rect(-80, -177, 160, 23, 0x4001, {60, 90, 170, 128});
  hud_rect(-82, -179, 164, 2, 0x4002, {200, 220, 255, 128});
  hud_rect(-82, -130, 164, 2, 0x4002, {200, 220, 255, 128});
  if (title && *title) font_puts(title, FONT_CENTRE | FONT_Z, 0, -163);
}

} // namespace

void result_record_flags(result_work* w) {
  for (int p = 0; p < 2; p++) {
    w->new_record[p] = -10;
    if (!plays(p)) continue;
    if (g_game_w.oni_nonstop_mode == 0 || g_game_w.oni_nonstop_mode == 2) w->new_record[p] = usr_flag_sign(p);
  }
}

int result_new_record_disp(result_work* w, int dir, int time, int duration) {
  if (w->total_page || g_game_w.state == 48) return 0;
  if (duration <= 0) duration = 1;
  int t = time < duration ? time : duration;
  int lambda = hud_clamp(4096 * t / duration - 3072, 0, 1024);
  for (int p = 0; p < 2; p++) {
    if (w->new_record[p] != 1) continue;
    int slide = dir == 1 ? 208 * lambda / 1024 - 208 : 0;
    int x = p == 0 ? -238 + slide : 157 - slide;
    int grey = lambda == 1024 ? 128 + pulse(30, 32) : 128;
    hud_cell(PIC_LABELS, 0, 232, 84, 24, x, -130, 16384, hud_grey(grey));
  }
  return 0;
}

int result_extra_banner_disp(result_work* w, int, int first) {
  int t = static_cast<int>(g_sys_w.s_counter) - w->open_mark;
  int x;
  if (w->phase == 2 || t >= 96) x = -160;
  else if (t < 64) x = 480;
  else x = 480 * (96 - t) * (96 - t) / 1024 - 160;
  int v = g_game_w.extra_fix == 1 ? 48 : 0;
  int grey = x == -160 ? 160 + hud_pulse(t - 180, 20, 32) : 128;
  hud_cell(PIC_EXTRA, 0, v, 255, 48, x, 140, 0x4100, hud_grey(grey));
  hud_cell(PIC_EXTRA, 255, v, 65, 48, x + 255, 140, 0x4100, hud_grey(grey));
  return first + 2;
}

int result_course_record() {
  const G_GAME_W_& g = g_game_w;
  int id = g.oni_nonstop_course_id;
  if (g.oni_nonstop_mode == 1) return id - 1;
  if (g.oni_nonstop_mode != 2) return -1;
  return g.diet_flg > 0 ? id - 31 : id - 16;
}

bool result_banner_register(int course_record) {
  banner_ok = false;
  if (course_record >= 0) {
    // The course pictures come from the file the course mode read into
    // its area (the workout courses' own file in workout play).
    result_course_file = onimode_tex_file(&result_course_file_len);
    u32 at = 4 + 8 * static_cast<u32>(course_record);
    if (result_course_file && at + 4 <= result_course_file_len)
      banner_ok = register_at(result_course_file, result_course_file_len, le_get32(result_course_file + at),
                              PIC_BANNER);
    return banner_ok;
  }
  const music_info* m = g_game_w.mip;
  if (!m || m->dance_num < 1) return false;
  const u32 pack_len = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
  const u8* pack = static_cast<const u8*>(ee_ptr(RES_BANNER_PACK_ADDR, pack_len));
  u32 index = 4 * static_cast<u32>(m->dance_num - 1);
  if (!pack || index + 4 > pack_len) return false;
  // An item starts with the offsets, from the item, of its two pictures:
  // the page shows the second, the 256 by 80 banner (the first is the
  // wheel's narrower strip).
  u32 item = le_get32(pack + index);
  if (item < 4 || item > pack_len - BANNER_ITEM_HEAD) return false;
  u32 pic = le_get32(pack + item + 4 * BANNER_PICTURE_LARGE);
  if (pic > pack_len - item) return false;
  banner_ok = register_at(pack, pack_len, item + pic, PIC_BANNER);
  return banner_ok;
}

void result_banner_disp(result_work* w, int, int*, int*, int time, int duration) {
  if (w->total_page) {
    hud_cell_scaled(PIC_TOTAL, 0, 0, 256, 80, -82, -179, 82, -128, 0x4000, hud_grey(128));
  } else if (banner_ok && hud_pic_w(PIC_BANNER)) {
    hud_cell_scaled(PIC_BANNER, 0, 0, 127, 78, -82, -179, 0, -128, 0x4000, hud_grey(128));
    hud_cell_scaled(PIC_BANNER, 127, 0, 127, 78, 0, -179, 82, -128, 0x4000, hud_grey(128));
  } else {
    const music_info* m = g_game_w.mip;
    title_plate(m ? m->title : nullptr);
  }
  if (w->total_page || time < duration || w->close_mark != -1) return;
  const g_each_w* pl = g_game_w.player;
  int p = (pl[0].select == 2 || pl[0].select == 4) ? 0 : (pl[1].select == 2 || pl[1].select == 4) ? 1 : 0;
  if (g_game_w.oni_nonstop_mode == 2 || !pl[p].mode.mcard_seq) return;
  // The training result's pop-up covers this line.
  if (g_game_w.state == 48 && play_seam().train_is_menu_open()) return;
  const char* name = edit_name_bracketed();
  int len = static_cast<int>(std::strlen(name));
  debug_print((10 - len) * 11 / 2 - 55, -115, name, 0x040C0B04ull);
}

int result_time_disp(result_work*, int, int first, int x, int y, int p, int, u32 time) {
  HudTime t = hud_time_split(time);
  const int groups[3] = {t.cs, t.sec, t.min};
  int at = x + 140;
  for (int g = 0; g < 3; g++) {
    for (int k = 0; k < 2; k++) {
      int d = k == 0 ? groups[g] % 10 : groups[g] / 10 % 10;
      hud_cell(PIC_DIGITS, 20 * d, 0, 20, 24, at, y, 0x4200, hud_grey(128), p + 1);
      at -= 20;
      first++;
    }
    if (g < 2) {
      hud_cell(PIC_DIGITS, 200, 0, 8, 24, at + 6, y, 0x4200, hud_grey(128), p + 1);
      at -= 20;
      first++;
    }
  }
  return first;
}

void result_calorie_disp(result_work* w) {
  if (g_game_w.state == 48 || g_game_w.challenge_flag) return;
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (!plays(p) || !SaveData.wk_save[p].calorie_check || pl.mode.style == 2) continue;
    bool stage = !w->total_page && g_game_w.oni_nonstop_mode == 0;
    u32 v = stage ? pl.cal - pl.old_cal : pl.cal;
    int d[4];
    hud_digits(v / 1000, 4, d);
    int x = p == 0 ? -254 : 192;
    for (int k = 0; k < 4; k++) hud_cell(PIC_CAL_DIGITS, 16 * d[k], 24, 16, 24, x - 16 * k, 168, 8192, hud_grey(128));
    font_puts(".", FONT_Z, static_cast<f32>(p == 0 ? -238 : 208), 168);
    hud_digits(v % 1000, 3, d);
    x = p == 0 ? -200 : 246;
    for (int k = 0; k < 3; k++)
      hud_cell_scaled(PIC_CAL_DIGITS, 16 * d[k], 23, 16, 26, static_cast<float>(x - 14 * k), 171,
                      static_cast<float>(x - 14 * k + 14), 192, 8192, hud_grey(128));
    font_puts("kcal", FONT_Z, static_cast<f32>(p == 0 ? -182 : 264), 168);
  }
}

int result_number_disp(result_work*, int, int first, int x, int y, int p, int, s32 value, int digits, int, int,
                       int big) {
  int d[10];
  if (digits > 10) digits = 10;
  hud_digits(value < 0 ? 0 : static_cast<u32>(value), digits, d);
  int step = big ? 20 : 16, v = big ? 0 : 24;
  for (int k = 0; k < digits; k++) {
    int at = x + step * (digits - 1 - k);
    hud_cell(PIC_DIGITS, step * d[k], v, step, big ? 24 : 16, at, y, 0x4200, hud_grey(128), p + 1);
  }
  return first + digits;
}

int result_course_stages() {
  const oni_course* c = onimode_get_course_list(g_game_w.oni_nonstop_course_id);
  return c ? static_cast<int>(c->course_allnum) : 0;
}

int result_course_steps(bool doubles) {
  const oni_course* c = onimode_get_course_list(g_game_w.oni_nonstop_course_id);
  return c ? (doubles ? c->double_steps : c->single_steps) : 0;
}

int result_stage_count(int which) {
  if (g_game_w.oni_nonstop_mode != 0) return result_course_stages();
  int n[2];
  for (int p = 0; p < 2; p++) {
    n[p] = -1;
    if (!plays(p)) continue;
    int k = 0;
    while (k < 7 && g_game_w.player[p].his[k].music != -1) k++;
    n[p] = hud_clamp(k, 1, 7);
  }
  if (which == 0 || which == 1) return n[which] < 0 ? 1 : n[which];
  if (which == 2) {
    if (n[0] < 0 && n[1] < 0) return 1;
    if (n[0] < 0) return n[1];
    if (n[1] < 0) return n[0];
    return n[0] < n[1] ? n[0] : n[1];
  }
  return 1;
}

void result_fade(bool closing, int time, int duration) { fe_wipe_draw(closing ? 1 : 0, 0, 0, time, duration); }
