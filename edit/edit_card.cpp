// The edit library's card jobs over the card access layer (data/sysmc.h).
//
// Every job follows one frame protocol: step 0 fills the parameters and
// starts the access, step 1 acts on the access's status (its message, the
// yes/no prompt, the answers and go-ons of the job's status table) and
// steps the access, step 3 ends it and gives the job's result. A start the
// layer refuses (it is busy) is tried again next frame, and a status no
// table knows fails the job, so that a job never reports a read it did not
// make.
#include "edit/edit_card.h"

#include "core/pad.h"                // pad_trigger, PAD_*
#include "core/sound.h"              // snd_request
#include "data/info.h"               // info_hook_edit_save
#include "data/sysmc.h"              // sysMC*
#include "edit/edit_msg.h"           // edit_card_msg_draw, edit_msg_draw, edit_yesno_draw
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstdio>  // snprintf
#include <cstring> // memset, memcpy, strncmp, strlen

namespace {

constexpr s16 SCENE_EDIT = 49;
constexpr u32 ANSWER_CUE = 3;
constexpr u32 TOGGLE_CUE = 100;
constexpr u32 CANCEL_CUE = 94;
constexpr int WAIT_FRAMES = 61;
constexpr int FIND_UNFORMATTED_FRAMES = 181;
constexpr int PROMPT_DELAY = 3;
constexpr u8 EDIT_STATE_WHOLE_READ = 5;
constexpr u8 IMPORT_STEP_LIST = 1;
constexpr u8 RENAME_STEP_CHECK = 1;
constexpr u8 IMPORT_STEP_RENAME = 5;
constexpr u8 MANAGER_STEP_EXPORT = 7;

// What a job does with one status.
enum How : u8 {
  H_STEP, // only stepped
  H_YN,   // the yes/no prompt answers it
  H_C,    // circle or cross go on, with the answer cue
  H_K,    // circle or cross go on, no cue
  H_T,    // goes on after 61 frames or on circle or cross
  H_P,    // goes on at once
  H_A1,   // answers yes and goes on
  H_A0,   // answers no and goes on
};
struct Act {
  s8 msg;  // card message, -1 none
  u8 how;
  u8 fail; // the job's result becomes failure
  u8 delay; // frames in the status before the prompt shows
};
constexpr Act NONE = {-1, H_STEP, 0, 0};
constexpr int TABLE_STATUSES = 27;

// Statuses 0-26 of the whole-library job; message 10 of status 10 is
// chosen by the number of folders.
const Act k_whole[TABLE_STATUSES] = {
    {2, H_YN, 0, PROMPT_DELAY}, {0, H_YN, 0, 0}, {10, H_STEP, 0, 0}, {7, H_C, 1, 0}, NONE, NONE, NONE,
    {18, H_YN, 0, 0}, {37, H_YN, 0, 0}, {33, H_YN, 0, 0}, {39, H_YN, 0, 0}, {36, H_YN, 0, 0},
    {53, H_YN, 0, 0}, {13, H_YN, 0, 0}, {32, H_STEP, 0, 0}, {27, H_YN, 0, 0}, {50, H_YN, 0, 0},
    {15, H_C, 1, 0}, {4, H_STEP, 0, 0}, {12, H_T, 0, 0}, {16, H_YN, 0, PROMPT_DELAY}, {21, H_C, 1, 0},
    {-1, H_A1, 0, 0}, {3, H_STEP, 0, 0}, {11, H_T, 0, 0}, {17, H_YN, 0, 0}, {22, H_C, 1, 0},
};
const Act k_bank_prompt[TABLE_STATUSES] = {
    NONE, NONE, {10, H_STEP, 0, 0}, {7, H_C, 1, 0}, NONE, NONE, NONE, {18, H_YN, 0, 0}, {37, H_YN, 0, 0},
    {33, H_YN, 0, 0}, NONE, {36, H_YN, 0, 0}, {53, H_YN, 0, 0}, NONE, NONE, NONE, NONE, NONE,
    {4, H_STEP, 0, 0}, {12, H_T, 0, 0}, {16, H_YN, 0, 0}, {21, H_C, 1, 0}, NONE, NONE, NONE, NONE, NONE,
};
const Act k_bank_quiet[TABLE_STATUSES] = {
    {-1, H_A1, 0, 0}, NONE, {4, H_STEP, 0, 0}, {-1, H_P, 1, 0}, NONE, NONE, NONE, {-1, H_A0, 1, 0},
    {-1, H_A1, 1, 0}, {-1, H_P, 1, 0}, NONE, {-1, H_P, 1, 0}, {-1, H_P, 1, 0}, NONE, NONE, NONE, NONE,
    NONE, {4, H_STEP, 0, 0}, {-1, H_P, 0, 0}, {-1, H_A0, 1, 0}, {-1, H_P, 1, 0}, NONE, NONE, NONE, NONE,
    NONE,
};
const Act k_export[TABLE_STATUSES] = {
    NONE, NONE, {10, H_STEP, 0, 0}, NONE, NONE, NONE, NONE, {18, H_YN, 0, 0}, {37, H_YN, 1, 0}, NONE,
    {47, H_YN, 1, 0}, NONE, {19, H_C, 1, 0}, {13, H_YN, 0, 0}, {32, H_STEP, 0, 0}, {27, H_YN, 0, 0},
    {48, H_YN, 0, 0}, {15, H_C, 1, 0}, NONE, NONE, NONE, NONE, NONE, {3, H_STEP, 0, 0}, {11, H_K, 0, 0},
    {17, H_YN, 0, 0}, {22, H_C, 1, 0},
};
const Act k_import[TABLE_STATUSES] = {
    {-1, H_A1, 0, 0}, NONE, {10, H_STEP, 0, 0}, {52, H_C, 1, 0}, NONE, NONE, NONE, {18, H_YN, 0, 0},
    {37, H_YN, 0, 0}, {33, H_YN, 0, 0}, NONE, {36, H_YN, 0, 0}, {19, H_C, 1, 0}, NONE, NONE, NONE, NONE,
    NONE, {4, H_STEP, 0, 0}, {12, H_T, 0, 0}, {16, H_YN, 0, 0}, {21, H_C, 1, 0}, NONE, NONE, NONE, NONE,
    NONE,
};

// The shared state of the jobs.
struct Jobs {
  sysMCJob* handle;
  s8 result;
  int status;        // status of the last frame
  int status_frames; // frames spent in it
  int frames;        // frames since the job's start
  sysMCAccessParam param;
  sysMCFileEntry files[3];
  char folder[MCD_FILE_NAME];
  SysMcDirResult list;
  EditCardShown shown;
  u8 bank_buffer_msel[EDIT_BANK_BYTES];
  const u8* icon_sys;
  const u8* icon;
  u8 neutral_sys[EDIT_ICON_SYS_BYTES];
  u8 neutral_icon[EDIT_ICON_BYTES];
};
Jobs g;

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }

u32 pad_word() { return pad_trigger(0) | pad_trigger(1); }
bool pressed_ok() { return (pad_word() & (PAD_CIRCLE | PAD_CROSS)) != 0; }

void show(int msg, const u8* text, int group = EDIT_MSG_CARD) {
  if (msg < 0 || ew().msel_check == 1) return; // the music select's jobs show nothing
  g.shown.msg = group == EDIT_MSG_CARD ? msg : 100 + msg;
  if (group == EDIT_MSG_CARD)
    edit_card_msg_draw(msg, text);
  else if (ew().msel_check != 1)
    edit_msg_draw(msg, group, text);
}

// The neutral icon files: an icon description that names "output.ico" as
// every icon and an icon file of the right size.
void neutral_icons() {
  if (g.icon_sys != nullptr) return;
  std::memset(g.neutral_sys, 0, sizeof g.neutral_sys);
  std::memcpy(g.neutral_sys, "PS2D", 4);
  for (u32 at : {ICON_SYS_LIST_ICON, ICON_SYS_COPY_ICON, ICON_SYS_DELETE_ICON})
    std::memcpy(g.neutral_sys + at, "output.ico", 11);
  std::memset(g.neutral_icon, 0, sizeof g.neutral_icon);
  g.icon_sys = g.neutral_sys;
  g.icon = g.neutral_icon;
}

// The library folder's three files, the data file being `data` of `size`.
void library_files(void* data, s32 size, bool with_icons) {
  neutral_icons();
  sysMcdSetFileEntry(&g.files[0], "icon.sys", with_icons ? const_cast<u8*>(g.icon_sys) : nullptr,
                     static_cast<s32>(EDIT_ICON_SYS_BYTES));
  sysMcdSetFileEntry(&g.files[1], "output.ico", with_icons ? const_cast<u8*>(g.icon) : nullptr,
                     static_cast<s32>(EDIT_ICON_BYTES));
  sysMcdSetFileEntry(&g.files[2], EDIT_LIB_FOLDER, data, size);
  g.param.dir_name = EDIT_LIB_FOLDER;
  g.param.file_entry = g.files;
  g.param.file_num = 3;
  g.param.icon_file_num = 1;
}

// A sibling save of `name` (checked by the caller): one file of the
// folder's own name holding the export image.
void sibling_files(const char* name) {
  std::snprintf(g.folder, sizeof g.folder, "%s%.8s", EDIT_SIBLING_PREFIX, name);
  sysMcdSetFileEntry(&g.files[0], g.folder, lw().export_image, static_cast<s32>(EDIT_ENTRY_DATA));
  g.param.data_type = 1;
  g.param.dir_name = g.folder;
  g.param.file_entry = g.files;
  g.param.file_num = 1;
  g.param.icon_file_num = 0;
}

// Step 0 of every job: a fresh start of the parameters filled by `fill`.
template <typename Fill> int start(u8& step, Fill fill) {
  g.handle = nullptr;
  g.result = 0;
  g.status = -1;
  g.status_frames = 0;
  g.frames = 0;
  g.shown = {-1, false};
  std::memset(&g.param, 0, sizeof g.param);
  if (!fill()) { // parameters that may not reach the card: failed at once
    g.result = -1;
    step = 0;
    return -1;
  }
  g.handle = sysMCStartAccess(&g.param);
  step = 1;
  return 0;
}

void go_on(int answer = -1) {
  if (answer >= 0) sysMCSetAnswer(g.handle, answer);
  sysMCProceed(g.handle);
}

// One frame of a status of a table job.
void act(const Act& a, int msg, const u8* text, int mode) {
  bool ready = g.status_frames >= a.delay;
  if (ready) show(msg, text);
  if (a.fail) g.result = -1;
  switch (a.how) {
    case H_YN:
      if (ready) edit_card_yesno(g.handle, mode, text);
      break;
    case H_C:
      if (pressed_ok()) {
        snd_request(ANSWER_CUE);
        go_on();
      }
      break;
    case H_K:
      if (pressed_ok()) go_on();
      break;
    case H_T:
      if (g.status_frames >= WAIT_FRAMES || pressed_ok()) go_on();
      break;
    case H_P: go_on(1); break; // a "stop?" goes on stopped, never retrying for ever
    case H_A1: go_on(1); break;
    case H_A0: go_on(0); break;
    default: break;
  }
}

// Counts the frames of the status this frame shows.
int take_status() {
  int s = sysMCGetStatus(g.handle);
  if (s != g.status) {
    g.status = s;
    g.status_frames = 0;
  } else {
    g.status_frames++;
  }
  g.frames++;
  g.shown = {-1, false};
  return s;
}

// Steps 1 and 3 of a table job; `on_status` acts on a status and returns
// false for one the job does not know.
template <typename OnStatus> int run(u8& step, OnStatus on_status) {
  if (step == 1) {
    if (g.handle == nullptr) { // the layer was busy: start again next frame
      step = 0;
      return 0;
    }
    int s = take_status();
    if (!on_status(s)) {
      sysMCEndAccess(g.handle);
      g.handle = nullptr;
      step = 0;
      return -1;
    }
    if (sysMCExecAccess(g.handle)) step = 3;
    return 0;
  }
  sysMCEndAccess(g.handle);
  g.handle = nullptr;
  step = 0;
  return g.result < 0 ? -1 : 1;
}

// A table job's status: the table's row, -1 when it has none.
bool table_status(const Act* table, int s, const u8* text, int mode, int msg_override = -1) {
  if (s < 0 || s >= TABLE_STATUSES) return false;
  const Act& a = table[s];
  act(a, msg_override >= 0 ? msg_override : a.msg, text, mode);
  return true;
}

// Message of the whole library's "no space" by the folders to save.
int no_space_msg() {
  switch (edit_lib_get_image()->bank_count) {
    case 2: return 40;
    case 3: return 41;
    case 4: return 42;
    case 5: return 51;
    default: return 39;
  }
}

// A sibling save's name as listed: 1 to 8 printable characters.
bool save_name_ok(const char* name, int cap) {
  int n = 0;
  for (; n < cap && name[n] != 0; n++)
    if (n >= EDIT_NAME_LEN || static_cast<u8>(name[n]) < 0x20 || static_cast<u8>(name[n]) >= 0x7F) return false;
  return n >= 1 && n < cap;
}

bool is_sibling(const char* name32) { return edit_sibling_name_skip(name32) == 0; }

// The save name after the prefix of a listed sibling save, when it is 1 to
// 8 characters of the name-entry set.
bool sibling_name(const sceMcTblGetDir& e, char out[9]) {
  char full[33];
  std::memcpy(full, e.name, 32);
  full[32] = 0;
  if (!is_sibling(full)) return false;
  const char* rest = full + EDIT_SIBLING_PREFIX_LEN;
  if (!save_name_ok(rest, 21)) return false;
  std::memset(out, 0, 9);
  std::memcpy(out, rest, std::strlen(rest));
  return true;
}

// The names of a name field, cut at its end.
void bounded(char* dst, const char* src, int cap) {
  std::memset(dst, 0, static_cast<size_t>(cap));
  for (int i = 0; i < cap - 1 && src[i]; i++) dst[i] = src[i];
}

// A read library: the folders it says it has, within the file; the rest of
// the image zero; every name ended within its field.
bool take_read_image(EditLibImage* image, u32 size) {
  int banks = image->bank_count;
  if (banks < 1 || banks > EDIT_LIB_BANKS || edit_lib_file_size(banks) > size) return false;
  u8* raw = reinterpret_cast<u8*>(image);
  std::memset(raw + edit_lib_file_size(banks), 0, sizeof *image - edit_lib_file_size(banks));
  for (EditLibBank& b : image->banks)
    for (EditLibEntry& e : b.entries) e.name_end = 0;
  return true;
}

} // namespace

void edit_card_set_icons(const u8* icon_sys, const u8* icon) {
  g.icon_sys = icon_sys;
  g.icon = icon;
  if (icon_sys == nullptr || icon == nullptr) g.icon_sys = g.icon = nullptr;
}

void edit_card_icons(const u8** icon_sys, const u8** icon) {
  neutral_icons();
  *icon_sys = g.icon_sys;
  *icon = g.icon;
}

int edit_lib_size_class(u32 size) {
  if (size < 246980) return 1;
  if (size >= edit_lib_file_size(5)) return 6;
  for (int b = 1; b <= 4; b++)
    if (size == edit_lib_file_size(b)) return b + 1;
  return 0;
}

int edit_sibling_name_skip(const char* name) {
  if (std::strncmp(name, EDIT_SIBLING_PREFIX, EDIT_SIBLING_PREFIX_LEN) != 0) return 1;
  int c = name[EDIT_SIBLING_PREFIX_LEN] & 0x7F;
  return c >= 'a' && c <= 'z' ? 1 : 0;
}

bool edit_name_chars_ok(const char* name, int cap) {
  static const char k_set[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!&@$\\%()-=#_.+ ";
  int n = 0;
  for (; n < cap && name[n] != 0; n++)
    if (n >= EDIT_NAME_LEN || std::strchr(k_set, name[n]) == nullptr) return false;
  return n >= 1 && n < cap;
}

EditCardShown edit_card_shown() { return g.shown; }

void edit_card_yesno(sysMCJob* handle, int mode, const u8* text) {
  (void)mode; // training reads the same newly-pressed words
  EditLibWork& l = lw();
  g.shown.yesno = true;
  if (ew().msel_check != 1) edit_yesno_draw(text, 0, 162, 0xA000, l.yesno);
  u32 t = pad_word();
  if (t & (PAD_LEFT | PAD_RIGHT)) {
    l.yesno = l.yesno ? 0 : 1;
    snd_request(TOGGLE_CUE);
  }
  if (t & PAD_CIRCLE) {
    sysMCSetAnswer(handle, l.yesno == 1 ? 1 : 0);
    sysMCProceed(handle);
    snd_request(ANSWER_CUE);
    l.yesno = 0;
  } else if (t & PAD_CROSS) {
    snd_request(CANCEL_CUE);
    sysMCSetAnswer(handle, 0);
    sysMCProceed(handle);
    l.yesno = 0;
  }
}

void edit_card_job_abort() {
  ew().card_step = 0;
  lw().list_state = 0;
  sysMCEndAccess(g.handle);
  g.handle = nullptr;
}

EditWork* edit_card_job_reset() {
  ew().card_step = 0;
  return edit_get_work();
}

int edit_card_tick() {
  sysMcdSetMonitor(1);
  sysMcdUpdate();
  EditWork& w = ew();
  if (w.skip_card_change) {
    w.skip_card_change = 0;
    return 0;
  }
  return sysMcdTakeChanged(mcd_pair(0, 0)) != 0 ? 1 : 0;
}

void edit_import_prepare() {
  EditLibWork& l = lw();
  l.import_state = IMPORT_STEP_LIST;
  l.preview_loading = 1;
  ew().card_step = 0;
  ew().card_kind = 0;
}

// --- the folder check and the size classes

int edit_card_folder_check(u8* bank_buffer, const u8* text) {
  EditWork& w = ew();
  w.skip_card_change = 1;
  if (w.card_step == 0) {
    std::memset(bank_buffer, 0, EDIT_BANK_BYTES);
    std::memset(&g.list, 0, sizeof g.list);
    return start(w.card_step, [&] {
      library_files(bank_buffer, static_cast<s32>(EDIT_BANK_BYTES), false);
      g.param.access_type = static_cast<s32>(w.card_kind);
      g.param.ex_load = w.card_kind == EDIT_CARD_LIST_ROOT ? 0 : 1;
      g.param.load_addr = bank_buffer;
      g.param.result_p = &g.list;
      return w.card_kind == EDIT_CARD_LIST_ROOT || w.card_kind == EDIT_CARD_LIST_FOLDER;
    });
  }
  bool msel = w.msel_check == 1;
  bool edit_check = g_game_w.state == SCENE_EDIT && (w.edit_state == 3 || w.edit_state == 4);
  int r = run(w.card_step, [&](int s) {
    auto timed = [&](int msg) {
      show(msg, text);
      if (g.status_frames >= WAIT_FRAMES) {
        go_on();
      } else if (pad_word() & PAD_CIRCLE) {
        snd_request(ANSWER_CUE);
        go_on();
      } else if (pad_word() & PAD_CROSS) {
        snd_request(CANCEL_CUE);
        go_on();
      }
    };
    switch (s) {
      case SYSMC_ST_LOAD_YN: sysMCSetAnswer(g.handle, 1); return true;
      case SYSMC_ST_CHECKING: show(5, text); return true;
      case SYSMC_ST_NO_CARD:
        g.result = -1;
        if (msel) {
          g.result = -3;
          go_on();
        } else if (edit_check) {
          show(38, text);
          edit_lib_quit_retry_draw(0, 170, 4176, w.answer);
          u32 t = pad_word();
          if (t & (PAD_LEFT | PAD_RIGHT)) {
            w.answer = w.answer ? 0 : 1;
            snd_request(TOGGLE_CUE);
          }
          if (t & PAD_CIRCLE) {
            if (w.answer == 1) w.retry_chosen = 1;
            snd_request(ANSWER_CUE);
            go_on();
          } else if (t & PAD_CROSS) {
            snd_request(CANCEL_CUE);
            go_on();
          }
        } else {
          timed(6);
        }
        return true;
      case SYSMC_ST_UNFORMATTED:
        if (msel) {
          g.result = -2;
          go_on();
          return true;
        }
        g.result = edit_check ? 0 : -1;
        timed(26);
        return true;
      case SYSMC_ST_CHECK_FAILED:
        if (msel) {
          go_on();
          return true;
        }
        g.result = -1;
        timed(49);
        return true;
      default: return s >= 0 && s < TABLE_STATUSES;
    }
  });
  if (r != 1) return r == -1 && g.result < -1 ? g.result : r;
  // The end: what the listing found.
  int n = g.list.count < 0 ? 0 : g.list.count > SYSMC_DIR_MAX ? SYSMC_DIR_MAX : g.list.count;
  if (w.card_kind == EDIT_CARD_LIST_ROOT) {
    for (int i = 0; i < n; i++)
      if (std::strncmp(g.list.table[i].name, EDIT_LIB_FOLDER, EDIT_LIB_FOLDER_LEN) == 0) return 2;
    return 1;
  }
  w.lib_file_size = 0;
  for (int i = 0; i < n; i++)
    if (std::strncmp(g.list.table[i].name, EDIT_LIB_FOLDER, EDIT_LIB_FOLDER_LEN) == 0 &&
        !(g.list.table[i].attr & MC_ATTR_SUBDIR)) {
      w.lib_file_size = g.list.table[i].size;
      break;
    }
  return 1;
}

namespace {

int size_check(u8* bank_buffer, int access_type, const u8* text, u8 msel) {
  EditWork& w = ew();
  w.msel_check = msel;
  w.card_kind = static_cast<u32>(access_type);
  int r = edit_card_folder_check(bank_buffer, text);
  if (r == 0 || r < 0 || access_type == EDIT_CARD_LIST_ROOT) return r;
  // A data file of a size that is no library's is damaged: a failure, not
  // the 0 of a running check that its callers would list again for ever.
  int cls = edit_lib_size_class(w.lib_file_size);
  return cls == 0 ? -1 : cls;
}

} // namespace

int edit_lib_size_check(u8* bank_buffer, int access_type, const u8* text) {
  return size_check(bank_buffer, access_type, text, 0);
}

int edit_lib_size_check_msel() { return size_check(g.bank_buffer_msel, EDIT_CARD_LIST_FOLDER, nullptr, 1); }

// --- reads and saves of the library

int edit_card_read_bank(int bank, u8* buffer, int mode, const u8* text) {
  EditWork& w = ew();
  w.skip_card_change = 1;
  if (w.card_step == 0)
    return start(w.card_step, [&] {
      // Only a folder that lies within a data file of a library size.
      u32 size = w.lib_file_size;
      int cls = edit_lib_size_class(size);
      if (bank < 0 || bank >= EDIT_LIB_BANKS || cls < 2 || cls > 6 || size > sizeof(EditLibImage) ||
          edit_lib_file_size(bank + 1) > size)
        return false;
      library_files(buffer, static_cast<s32>(size), false);
      g.param.access_type = EDIT_CARD_LOAD;
      g.param.ex_load = 1;
      g.param.offset = static_cast<s32>(edit_lib_file_size(bank));
      g.param.size = static_cast<s32>(EDIT_BANK_BYTES);
      g.param.load_addr = buffer;
      return true;
    });
  bool prompts = mode == 1;
  return run(w.card_step, [&](int s) {
    if (s == SYSMC_ST_LOADED && prompts) {
      w.lib_modified = 0;
      w.card_changed = 0;
    }
    return table_status(prompts ? k_bank_prompt : k_bank_quiet, s, text, mode);
  });
}

int edit_card_whole(EditLibImage* image, const u8* text) {
  EditWork& w = ew();
  w.skip_card_change = 1;
  bool save = w.card_kind == EDIT_CARD_SAVE_ASK || w.card_kind == EDIT_CARD_SAVE;
  if (w.card_step == 0)
    return start(w.card_step, [&] {
      if (save) {
        w.lib_file_size = edit_lib_file_size(image->bank_count >= 1 && image->bank_count <= EDIT_LIB_BANKS
                                                 ? image->bank_count
                                                 : 1);
      } else if (edit_lib_size_class(w.lib_file_size) < 2 || w.lib_file_size > sizeof(EditLibImage)) {
        return false; // only the five library sizes are read
      }
      library_files(image, static_cast<s32>(w.lib_file_size), save);
      g.param.access_type = static_cast<s32>(w.card_kind);
      return w.card_kind <= EDIT_CARD_SAVE && w.card_kind != 2;
    });
  int r = run(w.card_step, [&](int s) {
    if (s == SYSMC_ST_LOADED || s == SYSMC_ST_SAVED) {
      w.lib_modified = 0;
      w.card_changed = 0;
      w.folders_read = image->bank_count;
    }
    if (sysMCIsCardChanged(g.handle) && w.edit_state == EDIT_STATE_WHOLE_READ) {
      w.card_not_ready = 1;
      w.card_msg_timer = 20;
    }
    return table_status(k_whole, s, text, 1, s == SYSMC_ST_NO_SPACE_STOP_YN ? no_space_msg() : -1);
  });
  if (r == 1 && save) info_hook_edit_save();
  // A read that does not hold a library is damaged: the image is reset.
  if (r == 1 && !save && !take_read_image(image, w.lib_file_size)) {
    edit_lib_reset();
    return -1;
  }
  return r;
}

// --- the sibling saves

int edit_card_export_save(const u8* text) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  w.skip_card_change = 1;
  bool rename = l.import_state == IMPORT_STEP_RENAME;
  if (w.card_step == 0)
    return start(w.card_step, [&] {
      if (!edit_name_chars_ok(l.export_name, sizeof l.export_name)) return false;
      sibling_files(l.export_name);
      g.param.access_type = static_cast<s32>(w.card_kind);
      return w.card_kind == EDIT_CARD_SAVE;
    });
  return run(w.card_step, [&](int s) {
    if (s == SYSMC_ST_NO_SPACE_STOP_YN) {
      l.loading = 0;
      w.skip_card_change = 0;
    }
    if (s == SYSMC_ST_SAVING && rename) return table_status(k_export, s, text, 1, 43);
    if (s == SYSMC_ST_SAVED && rename) {
      go_on();
      return true;
    }
    return table_status(k_export, s, text, 1);
  });
}

int edit_card_import_load(const u8* text) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  w.skip_card_change = 1;
  if (w.card_step == 0) {
    l.loading = 1;
    std::memset(l.export_image, 0, sizeof l.export_image);
    return start(w.card_step, [&] {
      char name[9];
      bounded(name, l.save_name, sizeof name);
      if (!save_name_ok(name, sizeof name)) return false;
      sibling_files(name);
      g.param.access_type = static_cast<s32>(w.card_kind);
      g.param.ex_load = 1;
      g.param.offset = 0;
      g.param.size = static_cast<s32>(EDIT_ENTRY_DATA);
      g.param.load_addr = l.export_image;
      return w.card_kind == EDIT_CARD_LOAD_ASK || w.card_kind == EDIT_CARD_LOAD;
    });
  }
  int r = run(w.card_step, [&](int s) {
    bool keep = s == SYSMC_ST_LOAD_YN || s == SYSMC_ST_LOADED ||
                ((s == SYSMC_ST_CHECKING || s == SYSMC_ST_LOADING) && l.import_state == IMPORT_STEP_LIST);
    l.loading = keep ? 1 : 0;
    return table_status(k_import, s, text, 1);
  });
  if (r != 0) l.loading = 1;
  return r;
}

int edit_card_delete_save(const u8* text) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  w.skip_card_change = 1;
  if (w.card_step == 0)
    return start(w.card_step, [&] {
      char name[9];
      bounded(name, l.old_save_name, sizeof name);
      if (!save_name_ok(name, sizeof name)) return false;
      sibling_files(name);
      g.param.access_type = EDIT_CARD_DELETE;
      return true;
    }) < 0 ? 1 : 0;
  int r = run(w.card_step, [&](int s) {
    switch (s) {
      case SYSMC_ST_DELETE_YN: go_on(1); return true;
      case SYSMC_ST_DELETING: show(43, text); return true;
      case SYSMC_ST_DELETED:
        show(44, text);
        if (pressed_ok()) snd_request(ANSWER_CUE);
        if (g.status_frames >= WAIT_FRAMES || pressed_ok()) go_on();
        return true;
      case SYSMC_ST_DELETE_FAILED:
        show(45, text);
        if (pressed_ok()) {
          snd_request(ANSWER_CUE);
          go_on();
        }
        return true;
      case SYSMC_ST_DELETE_STOPPED:
        show(46, text);
        edit_card_yesno(g.handle, 1, text);
        return true;
      default: return s >= 0 && s < SYSMC_STATUSES;
    }
  });
  return r == 0 ? 0 : 1;
}

namespace {

// The listing jobs on their own sub-state; `on_status` acts on 2, 4, 5, 6.
template <typename OnStatus> int listing(OnStatus on_status) {
  EditLibWork& l = lw();
  ew().skip_card_change = 1;
  if (l.list_state == 0) {
    std::memset(&g.list, 0, sizeof g.list);
    u8 step = 0;
    int r = start(step, [&] {
      neutral_icons();
      library_files(edit_lib_get_image(), static_cast<s32>(sizeof(EditLibImage)), false);
      g.param.access_type = l.list_kind;
      g.param.data_type = 1;
      g.param.result_p = &g.list;
      return l.list_kind == EDIT_CARD_LIST_ROOT;
    });
    l.list_state = static_cast<u8>(step);
    return r;
  }
  u8 step = l.list_state == 2 ? 1 : l.list_state;
  int r = run(step, [&](int s) { return l.list_state == 2 ? true : on_status(s); });
  l.list_state = step == 1 && l.list_state == 2 ? 2 : step;
  return r;
}

// The names of the sibling saves the last listing found.
template <typename Each> void each_sibling(Each each) {
  int n = g.list.count < 0 ? 0 : g.list.count > SYSMC_DIR_MAX ? SYSMC_DIR_MAX : g.list.count;
  char name[9];
  for (int i = 0; i < n; i++)
    if (sibling_name(g.list.table[i], name) && !each(name, g.list.table[i].size)) return;
}

} // namespace

int edit_card_list_saves(const u8* text) {
  EditLibWork& l = lw();
  bool listing_screen = l.import_state == IMPORT_STEP_LIST;
  int r = listing([&](int s) {
    auto timed_fail = [&] {
      if (g.status_frames >= WAIT_FRAMES) {
        g.result = -1;
        go_on();
      }
    };
    switch (s) {
      case SYSMC_ST_CHECKING: show(10, text); return true;
      case SYSMC_ST_NO_CARD:
        if (listing_screen)
          show(1, text, EDIT_MSG_PULLED);
        else
          show(23, text);
        timed_fail();
        return true;
      case SYSMC_ST_UNFORMATTED: show(26, text); timed_fail(); return true;
      case SYSMC_ST_CHECK_FAILED:
        show(14, text);
        if (pressed_ok()) {
          g.result = -1;
          go_on();
        }
        timed_fail();
        return true;
      default: return s >= 0 && s < TABLE_STATUSES;
    }
  });
  if (r == 0) return 0;
  std::memset(l.save_sizes, 0, sizeof l.save_sizes);
  std::memset(l.save_names, 0, sizeof l.save_names);
  l.page_saves = 0;
  l.total_saves = 0;
  if (r < 0) return -1;
  u32 first = l.page * EDIT_SAVE_LIST;
  each_sibling([&](const char* name, u32 size) {
    if (l.total_saves >= first && l.total_saves < first + EDIT_SAVE_LIST && l.page_saves < EDIT_SAVE_LIST) {
      std::memcpy(l.save_names[l.page_saves], name, 9);
      l.save_sizes[l.page_saves] = size;
      l.page_saves++;
    }
    l.total_saves++;
    return true;
  });
  return 1;
}

int edit_card_find_save(const u8* text) {
  EditLibWork& l = lw();
  bool renaming = l.import_state == IMPORT_STEP_RENAME;
  if (l.list_state == 0) l.name_check = 1; // free until a save bears the name
  int r = listing([&](int s) {
    switch (s) {
      case SYSMC_ST_CHECKING:
        if (!(renaming && l.rename_step == RENAME_STEP_CHECK)) show(5, text);
        return true;
      case SYSMC_ST_NO_CARD:
        show(6, text);
        if (g.status_frames >= WAIT_FRAMES) {
          l.name_check = -2;
          go_on();
        }
        return true;
      case SYSMC_ST_UNFORMATTED:
        if (l.manager_step == MANAGER_STEP_EXPORT && l.export_step == 0) {
          go_on();
          return true;
        }
        show(26, text);
        if (pressed_ok() || g.status_frames >= FIND_UNFORMATTED_FRAMES) {
          l.name_check = -2;
          go_on();
        }
        return true;
      case SYSMC_ST_CHECK_FAILED:
        show(14, text);
        if (pressed_ok()) {
          snd_request(ANSWER_CUE);
          go_on();
        }
        return true;
      default: return s >= 0 && s < TABLE_STATUSES;
    }
  });
  if (r == 0) return 0;
  std::memset(l.save_sizes, 0, sizeof l.save_sizes);
  if (r < 0) {
    l.name_check = -2;
    return 1;
  }
  char want[9];
  bounded(want, renaming ? l.name_buf : l.export_name, sizeof want);
  each_sibling([&](const char* name, u32) {
    if (std::strncmp(name, want, EDIT_NAME_LEN) == 0) {
      l.name_check = -1;
      return false;
    }
    if (l.name_check != -2) l.name_check = 1;
    return true;
  });
  return 1;
}

// --- the playable-edit table's loads

int edit_play_load_folder(u8* bank_buffer, const u8* text) {
  edit_play_clear();
  int r = edit_card_read_bank(0, bank_buffer, 1, text);
  if (r == 1) {
    edit_play_fill(*reinterpret_cast<const EditLibBank*>(bank_buffer));
    g_game_w.lib_loaded = 1;
  }
  return r;
}

int edit_play_load_bank(int bank) {
  edit_play_clear();
  int r = edit_card_read_bank(bank, g.bank_buffer_msel, 0, nullptr);
  if (r == 1) edit_play_fill(*reinterpret_cast<const EditLibBank*>(g.bank_buffer_msel));
  return r;
}

int edit_play_list_names(u16 verm_num, int style, u8 (*out)[12], int capacity) {
  char names[EDIT_LIB_ENTRIES][EDIT_PLAY_NAME_SLOT] = {};
  int n = edit_play_list(static_cast<s16>(verm_num), style, names[0]);
  if (n > capacity) n = capacity;
  for (int i = 0; i < n && out != nullptr; i++) std::memcpy(out[i], names[i], EDIT_PLAY_NAME_SLOT);
  return n;
}

int edit_play_select_name(const u8* name) {
  char n[EDIT_NAME_LEN + 1] = {};
  bounded(n, reinterpret_cast<const char*>(name), sizeof n);
  return edit_play_select(n);
}

int edit_play_count_u16(u16 verm_num, int style) { return edit_play_count(static_cast<s16>(verm_num), style); }
