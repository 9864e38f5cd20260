// Edit mode's top: the mode's load, the frame dispatcher with its card
// watch, the library's check, creation and read, and the easing of the
// display values the screens share.
//
// The resource file comes from the disc: it is decoded within the
// resource area's capacity, and the mode takes it only when its part table
// and every picture lie within the decoded length; else the mode ends with
// a console line instead of drawing from it.
#include "edit/edit_mode.h"

#include "core/file.h"               // disc_file, file_read, file_read_wait
#include "core/lz/lz.h"              // lzb_decode
#include "core/mem_map.h"            // EDIT_FILE_ADDR, EDIT_RES_ADDR, LOAD_AREA_ADDR
#include "core/pad.h"                // pad_trigger, pad_held, pad_repeat
#include "src/AM/q840/play/play_seam.h" // play_seam().tex_bank_load
#include "core/song.h"               // SdFadeOut
#include "core/sys_w.h"              // v_counter in the trace
#include "core/sound.h"              // SdRequest
#include "data/cmes.h"               // cmes_window, cmes_window_load, CMES_WINDOW_ADDR
#include "data/mcd.h"                // sysMcd*
#include "edit/edit.h"               // edit_step_seq, edit_freeze_seq
#include "edit/edit_card.h"          // the library's card jobs
#include "edit/edit_lib.h"           // edit_lib_reset, edit_lib_get_image
#include "edit/edit_menu.h"          // the menu states 8 to 15
#include "edit/edit_libcmd.h"        // edit_lib_pulse_*, edit_lib_yesno_input
#include "edit/edit_libscr.h"        // the library screens (states 12 to 14)
#include "edit/edit_msg.h"           // edit_card_msg_draw
#include "edit/edit_res.h"           // edit_res_take, edit_res_picture
#include "edit/edit_window.h"        // the row windows and slide panels
#include "platform/ee/ee.h"          // ee_ptr, ee_addr, FlushCache
#include "render/font.h"             // font_load_bank, font_bank_done, font_bank_bind, font_kanji_set_work
#include "render/font_bank.h"        // FONT_BANK0_BYTES
#include "render/spr.h"              // spr_reset, spr_load
#include "render/tex.h"              // tex_clear_all, tex_find_free, tex_register
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstdio>  // printf
#include <cstring> // memset

namespace {

constexpr u32 EDIT_FILE_NUMBER = 423;
constexpr int EDIT_TEX_BANK = 3;
constexpr int k_sprites[] = {39, 45, 40, 41, 8};
constexpr u32 SE_MODE_SOUNDS = 0xF140;
constexpr int WINDOW_PICT = 53; // tex_base + 53: the message window's picture
// The font bank's buffer and the kanji work follow the sprites in the
// shared load area.
u32 g_font_addr = LOAD_AREA_ADDR;
bool g_sprites_loaded = false;
u32 round16(u32 n) { return (n + 15) & ~15u; }
constexpr int KANJI_ENTRIES = 256;
constexpr u32 KANJI_WORK_BYTES = 98304;
// The card watch: frames the card-not-ready flag holds after a detection.
constexpr u8 CARD_HOLD_FRAMES = 20;
constexpr int MC_TYPE_PS2 = 2;
constexpr u32 LIB_ONE_FOLDER = 246996;

EditWork& ew() { return *edit_get_work(); }

u32 g_trig, g_held, g_rep;
// Frames the damaged-data message of a library file of no library's size
// has been up (-1: not shown).
int g_damaged = -1;
constexpr int MSG_DAMAGED = 36;
constexpr int MSG_CREATE = 9;
int g_shown_msg = -1; // the card message a state of the mode showed this frame
constexpr int DAMAGED_FRAMES = 120;

// Moves `v` by `step` toward `target` without passing it.
template <typename T> void toward(T& v, int target, int step) {
  int x = v;
  x = x < target ? (x + step > target ? target : x + step) : (x - step < target ? target : x - step);
  v = static_cast<T>(x);
}

// Load step 5: the decoded file taken, or the mode ends.
bool decode_resources() {
  const DiscFileEntry* e = disc_file(EDIT_FILE_NUMBER);
  u32 coded = e != nullptr ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
  if (coded == 0 || coded > EDIT_FILE_BYTES) {
    std::printf("edit: the resource file (%u bytes) does not fit its read area; leaving edit mode\n", coded);
    return false;
  }
  LzDecoded d = lzb_decode(ee_ptr(EDIT_FILE_ADDR, coded), coded, ee_ptr(EDIT_RES_ADDR, EDIT_RES_BYTES), EDIT_RES_BYTES,
                           nullptr);
  if (d.status != LZ_OK) {
    std::printf("edit: the resource file does not decode (%s); leaving edit mode\n", lz_status_name(d.status));
    return false;
  }
  if (!edit_res_take(ee_ptr(EDIT_RES_ADDR, d.written), d.written)) {
    std::printf("edit: the resource file's parts do not lie within its %u bytes; leaving edit mode\n", d.written);
    return false;
  }
  return true;
}

// Step 2 of the card watch.
void card_watch() {
  EditWork& w = ew();
  sysMcdSetMonitor(1);
  sysMcdUpdate();
  if (w.skip_card_change) {
    w.skip_card_change = 0;
    return;
  }
  u32 pair = mcd_pair(0, 0);
  bool changed = sysMcdTakeChanged(pair) != 0;
  int type = sysMcdGetType(pair);
  if (changed) {
    w.card_not_ready = 1;
    w.card_changed = 1;
    w.card_msg_timer = CARD_HOLD_FRAMES;
  } else if (type != MC_TYPE_PS2) {
    w.card_not_ready = 1;
    w.card_msg_timer = CARD_HOLD_FRAMES;
  }
}

// A card job of `kind` started afresh.
void job(u32 kind) {
  ew().card_kind = kind;
}

// One frame of the current state; the next state.
u8 run_state(u8 s) {
  EditWork& w = ew();
  const u8* text = edit_res_messages();
  static u8 bank[EDIT_BANK_BYTES];
  switch (s) {
    case EDIT_ST_START:
      SdFadeOut(0);
      std::memset(edit_lib_get_image(), 0, sizeof(EditLibImage));
      return EDIT_ST_RESET;
    case EDIT_ST_RESET: edit_lib_reset(); return EDIT_ST_FOLDER;
    case EDIT_ST_RELIST:
      w.card_step = 0;
      w.msg_frames = 0;
      return EDIT_ST_FOLDER;
    case EDIT_ST_FOLDER: {
      job(EDIT_CARD_LIST_ROOT);
      int r = edit_card_folder_check(bank, text);
      if (r == 0) return s;
      w.msg_frames = 0;
      if (r == 2) return EDIT_ST_SIZE;
      if (r > 0) return EDIT_ST_CREATE_ASK;
      if (w.retry_chosen) {
        w.retry_chosen = 0;
        return EDIT_ST_START;
      }
      return EDIT_ST_EXIT;
    }
    case EDIT_ST_SIZE: {
      if (g_damaged >= 0) {
        edit_card_msg_draw(MSG_DAMAGED, text);
        g_shown_msg = MSG_DAMAGED;
        if (++g_damaged < DAMAGED_FRAMES && !(g_trig & (PAD_CIRCLE | PAD_CROSS))) return s;
        g_damaged = -1;
        return EDIT_ST_EXIT;
      }
      job(EDIT_CARD_LIST_FOLDER);
      int r = edit_card_folder_check(bank, text);
      if (r == 0) return s;
      if (r < 0) return EDIT_ST_EXIT;
      std::printf("size!!%d\n", static_cast<int>(w.lib_file_size));
      if (w.lib_file_size < LIB_ONE_FOLDER) return EDIT_ST_CREATE_ASK;
      // Only the five library sizes are read; any other is damaged data,
      // shown, and the file is left alone.
      int cls = edit_lib_size_class(w.lib_file_size);
      if (cls < 2) {
        std::printf("edit: the library file's size %u is no library's; leaving edit mode\n", w.lib_file_size);
        g_damaged = 0;
        return s;
      }
      edit_lib_get_work()->yesno = 1;
      return EDIT_ST_READ;
    }
    case EDIT_ST_READ:
    case EDIT_ST_CREATE: {
      if (w.card_not_ready) {
        edit_card_job_abort();
        return EDIT_ST_RELIST;
      }
      job(s == EDIT_ST_READ ? EDIT_CARD_LOAD_ASK : EDIT_CARD_SAVE_ASK);
      int r = edit_card_whole(edit_lib_get_image(), text);
      if (r == 0) return s;
      return r > 0 ? EDIT_ST_SETUP : EDIT_ST_EXIT;
    }
    case EDIT_ST_CREATE_ASK: {
      edit_card_msg_draw(MSG_CREATE, text);
      g_shown_msg = MSG_CREATE;
      int r = edit_lib_yesno_input();
      if (r == 0) return s;
      w.msg_frames = 0;
      if (r < 0) return EDIT_ST_EXIT;
      edit_lib_reset();
      w.card_step = 0;
      return EDIT_ST_CREATE;
    }
    case EDIT_ST_SETUP:
      // The menus draw from the resource file's pictures: without them the
      // mode ends with the library in memory and on the card.
      if (edit_res_picture_count() != EDIT_RES_PICTURES) {
        std::printf("edit: the library is ready; the resource file holds no screen pictures, leaving edit mode\n");
        return EDIT_ST_EXIT;
      }
      return static_cast<u8>(edit_state_setup());
    case EDIT_ST_TOP: return static_cast<u8>(edit_state_top_menu());
    case EDIT_ST_NEW: return static_cast<u8>(edit_state_new_data());
    case EDIT_ST_SEQ: return static_cast<u8>(edit_state_seq_edit());
    case EDIT_ST_HELP: return static_cast<u8>(edit_state_help());
    case EDIT_ST_SAVE_LOAD: return static_cast<u8>(edit_state_save_load());
    case EDIT_ST_LIBRARY: return static_cast<u8>(edit_state_library());
    case EDIT_ST_IMPORT: return static_cast<u8>(edit_state_import());
    case EDIT_ST_EXIT: return s;
    default:
      // A screen not built: back to the exit.
      return EDIT_ST_EXIT;
  }
}

} // namespace

void edit_init() {
  tex_clear_all();
  edit_work_clear();
  edit_menu_reset();
  g_damaged = -1;
  g_sprites_loaded = false;
}

void edit_term() {}

void SetPreRead_Edit() {}

void edit_train_hook() {}
void edit_nop_hook() {}
void edit_work_hook() {}

int edit_mode_shown_msg() { return g_shown_msg; }

u32 edit_pad_trig() { return g_trig; }
u32 edit_pad_held() { return g_held; }
u32 edit_pad_rep() { return g_rep; }

void edit_tex_register() {
  EditWork& w = ew();
  int base = tex_find_free();
  std::printf("id%d\n", base);
  w.tex_base = static_cast<u32>(base < 0 ? 0 : base);
  for (int n = 0; n < edit_res_picture_count(); n++) {
    u32 at = 0, len = 0;
    if (edit_res_picture(n, &at, &len)) tex_register(EDIT_RES_ADDR + at, static_cast<int>(w.tex_base) + n, len);
  }
  tex_register(CMES_WINDOW_ADDR, static_cast<int>(w.tex_base) + WINDOW_PICT, RES_WINDOW_PICT_ROOM);
  FlushCache(0);
  std::printf("id%d\n", tex_find_free());
}

int Control_Edit() {
  EditWork& w = ew();
  switch (w.load_state) {
    case 0:
      if (!g_sprites_loaded) {
        if (play_seam().tex_bank_load(EDIT_TEX_BANK) != 1) return 0;
        g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
        spr_reset();
        for (int n : k_sprites) spr_load(n);
        g_font_addr = round16(ee_addr(g_game_w.last_data_addr));
        g_sprites_loaded = true;
      }
      // A refused start of the font's decoding is tried again next frame.
      if (font_load_bank(0, ee_ptr(g_font_addr, FONT_BANK0_BYTES)) == 0) return 0;
      w.load_state = 1;
      return 0;
    case 1:
      if (font_bank_done() == 0) return 0;
      SdRequest(SE_MODE_SOUNDS);
      w.load_state = 2;
      return 0;
    case 2:
      font_bank_bind(0);
      {
        u32 kanji = round16(g_font_addr + FONT_BANK0_BYTES);
        font_kanji_set_work(kanji, KANJI_ENTRIES, KANJI_WORK_BYTES);
        g_game_w.last_data_addr = ee_ptr(round16(kanji + KANJI_WORK_BYTES), 1);
      }
      w.load_state = 3;
      return 0;
    case 3: {
      const DiscFileEntry* e = disc_file(EDIT_FILE_NUMBER);
      if (e == nullptr || disc_entry_length(*e) * DISC_SECTOR_SIZE > EDIT_FILE_BYTES) {
        std::printf("edit: no resource file fits its read area; leaving edit mode\n");
        return 1;
      }
      if (file_read(e, EDIT_FILE_ADDR) == 0) return 0;
      w.load_state = 4;
      return 0;
    }
    case 4:
      if (file_read_wait() == 0) return 0;
      w.load_state = 5;
      return 0;
    case 5:
      if (!decode_resources()) return 1;
      cmes_window_load_reset();
      w.load_state = 6;
      return 0;
    case 6:
      if (cmes_window_load() == 0) return 0;
      edit_tex_register();
      edit_windows_reset_all();
      edit_slide_panels_reset();
      w.load_state = 7;
      return 0;
    default: return edit_main();
  }
}

int edit_main() {
  EditWork& w = ew();
  g_trig = pad_trigger(0) | pad_trigger(1);
  g_held = pad_held(0) | pad_held(1);
  g_rep = pad_repeat(0) | pad_repeat(1);
  edit_lib_pulse_a();
  edit_lib_pulse_b();
  card_watch();
  if (w.msg_frames > 120) w.msg_frames = 60;

  g_shown_msg = -1;
  u8 s = w.edit_state;
  if (s >= EDIT_ST_RELIST && s <= EDIT_ST_CREATE)
    cmes_window(0, 108, 600, 200, 128, 4096, static_cast<int>(w.tex_base) + WINDOW_PICT);
  u8 next = run_state(s);
  w.edit_state = next;
  // Each change of state goes to the debug console, as the scene machines'
  // do, so a whole run through the mode can be followed.
  if (next != s) std::printf("SCENE edit %d>%d code %d at %u\n", s, next, g_game_w.state, g_sys_w.v_counter);

  edit_dim_step();
  edit_menu_fade_step();
  edit_windows_step();
  edit_slide_panels_step();
  if (w.read_pending && file_read_wait() != 0) w.read_pending = 0;
  if (w.card_msg_timer > 0 && --w.card_msg_timer == 0) w.card_not_ready = 0;
  if (s == EDIT_ST_EXIT) return file_read_wait() != 0 ? 1 : 0;
  return 0;
}

int edit_key_repeat(u64 frames) {
  if (frames == 0) return 1;
  if (frames > 64 && frames % 4 == 0) return 3;
  if (frames > 16 && frames % 8 == 0) return 2;
  return 0;
}

void edit_menu_fade_step() {
  EditWork& w = ew();
  u8 s = w.edit_state;
  bool rise = false;
  if (s == EDIT_ST_TOP || s == EDIT_ST_NEW || s == EDIT_ST_HELP)
    rise = w.next_state == 0 || w.next_state == s;
  else if (s == EDIT_ST_SAVE_LOAD)
    rise = w.save_load_step == 5 || w.save_load_step == 6;
  else if (s == EDIT_ST_LIBRARY)
    rise = edit_lib_get_work()->manager_step == 9;
  else if (s == EDIT_ST_IMPORT)
    rise = edit_lib_get_work()->import_state == 5;
  if (rise) {
    w.menu_fade = w.menu_fade + 0x60 > 0x1000 ? 0x1000 : w.menu_fade + 0x60;
  } else if (w.menu_fade != 0) {
    w.menu_fade += 0x60;
    if (w.menu_fade >= 0x2000) w.menu_fade = 0;
  }
}

void edit_dim_step() {
  EditWork& w = ew();
  toward(w.dim_value, w.edit_state == EDIT_ST_NEW ? 128 : 0, 8);
}

void edit_menu_height_step() {
  EditWork& w = ew();
  switch (w.new_step) {
    case 4: toward(w.new_panel_h, 40, 1); break;
    case 3: toward(w.new_panel_h, 24, 1); break;
    case 2: toward(w.new_panel_h, 8, 1); break;
    case 0: toward(w.new_panel_h, 0, 1); break;
    default: break;
  }
  for (u8& t : w.menu_timer)
    if (t > 0) t--;
  w.frame_count++;
}

void edit_slide_step() {
  EditWork& w = ew();
  for (int i = 0; i < 4; i++) toward(w.menu_slide[i], w.win_close[i] == 1 ? 8 : 0, 1);
}

void edit_scroll_ease() {
  EditWork& w = ew();
  int step = w.scroll_frames * w.width;
  if (w.scroll_ofs > 0) w.scroll_ofs = static_cast<s16>(w.scroll_ofs - step);
  else if (w.scroll_ofs < 0) w.scroll_ofs = static_cast<s16>(w.scroll_ofs + step);
}

void edit_scroll_ease_12th() {
  EditWork& w = ew();
  if (!w.twelfth_mode) return;
  int target = w.twelfth_sub == 2 ? -(32 * w.width) / 3 : w.twelfth_sub == 3 ? -(64 * w.width) / 3 : 0;
  int step = w.scroll_frames * w.width;
  toward(w.scroll_ofs, target, step);
}

void edit_zoom_anim_step() {
  EditWork& w = ew();
  switch (w.width) {
    case 4: toward(w.width_anim, 48, 2); break;
    case 3: toward(w.width_anim, 32, 2); break;
    case 2:
      if (w.width_anim < 16) toward(w.width_anim, 16, 1);
      else toward(w.width_anim, 16, 2);
      break;
    case 1:
      toward(w.width_anim, 0, 1);
      if (w.narrow_anim > 0) w.narrow_anim--;
      break;
    case 0:
      if (w.narrow_anim < 32) w.narrow_anim++;
      break;
    default: break;
  }
}
