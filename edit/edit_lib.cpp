// The edit library image: reset, the library file taken from the card,
// the chart operations between the editor's arrays and an entry, and the
// checks of the library screens.
//
// An entry read from the card is outside input: its chart is used only
// when edit_entry_chart finds the header, the title block and the data
// within the entry, and its name is read at most 8 characters long.
#include "edit/edit_lib.h"

#include "data/minfo.h"  // music_info, GetMusicData_by_base_name, GetMusicData_by_link_num
#include "platform/le.h" // le_get32

#include <algorithm> // clamp, min
#include <cstring>   // memset, memcpy, strncmp, strncpy

namespace {

EditLibImage g_image;
EditLibWork g_lib_work;

bool slot_ok(int bank, int entry) {
  return bank >= 0 && bank < EDIT_LIB_BANKS && entry >= 0 && entry < EDIT_LIB_ENTRIES;
}

bool name_eq(const char* a, const char* b) { return std::strncmp(a, b, EDIT_NAME_LEN) == 0; }

// The editor's step bytes N, within the arrays.
u32 editor_steps() { return static_cast<u32>(std::clamp(edit_get_work()->data_size - EDIT_SEQ_HEADER, 0, EDIT_ROWS)); }

// The title of the song stored with its chart: by the song's base name,
// else by its number, else empty.
const char* store_title(const music_info* m, int verm) {
  const _tag_cMusicData* row = GetMusicData_by_base_name(m->base_name);
  if (row == nullptr) row = GetMusicData_by_link_num(static_cast<u32>(verm));
  return row == nullptr || row->music_name == nullptr ? "" : row->music_name;
}

// Writes the editor's chart into `e`: the header, the title block when
// `title` is given, the step bytes and the freeze bytes behind them.
void write_chart(EditLibEntry& e, int verm, const char* title) {
  const EditWork& w = *edit_get_work();
  u32 n = editor_steps();
  EditSeqHeader& h = e.header;
  std::memset(&h, 0, sizeof h);
  h.size = EDIT_SEQ_HEADER + n;
  h.style = w.style;
  h.fill[0] = 3, h.fill[1] = 1, h.fill[2] = 0;
  h.verm_num = static_cast<u16>(verm);
  h.flags = EDIT_SEQ_FREEZE;
  u32 at = 0;
  if (title != nullptr) {
    EditTitleBlock b{};
    b.length = EDIT_TITLE_BLOCK;
    b.rest = EDIT_TITLE_BLOCK - 4;
    b.present = 1;
    std::strncpy(b.title, title, EDIT_TITLE_TEXT - 1);
    std::memcpy(e.data, &b, sizeof b);
    h.flags |= EDIT_SEQ_TITLE;
    h.size += EDIT_TITLE_BLOCK;
    at = EDIT_TITLE_BLOCK;
  }
  std::memcpy(e.data + at, edit_step_seq, n);
  std::memcpy(e.data + at + n, edit_freeze_seq, n);
}

// The editor's name and its terminating zero.
void put_name(EditLibEntry& e, const char* name) {
  std::memcpy(e.name, name, EDIT_NAME_LEN);
  e.name_end = 0;
}

EditLibEntry& entry_at(int bank, int entry) { return g_image.banks[bank].entries[entry]; }
bool used_at(int bank, int entry) { return g_image.banks[bank].used[entry] != 0; }

// Flags 2, 16 and 8 of the chosen entry.
u32 entry_state_flags(int bank, int entry) {
  const EditSeqHeader& h = entry_at(bank, entry).header;
  u32 f = 0;
  if (used_at(bank, entry)) f |= EDIT_SLOT_USED;
  if (edit_entry_style(h) == EDIT_STYLE_FOREIGN) f |= EDIT_SLOT_FOREIGN;
  if (edit_lib_song_find(static_cast<s16>(h.verm_num)) >= 0) f |= EDIT_SLOT_SONG;
  return f;
}

// 1 for `here` and 4 for every other entry of the bank that bears `name`.
u32 name_flags(int bank, const char* name, int here) {
  u32 f = 0;
  for (int i = 0; i < EDIT_LIB_ENTRIES; i++)
    if (name_eq(entry_at(bank, i).name, name)) f |= i == here ? EDIT_SLOT_NAME_HERE : EDIT_SLOT_NAME_ELSE;
  return f;
}

} // namespace

EditLibImage* edit_lib_get_image() { return &g_image; }
EditLibWork* edit_lib_get_work() { return &g_lib_work; }

void edit_lib_reset() {
  std::memset(&g_lib_work, 0, sizeof g_lib_work);
  std::memset(&g_image, 0, sizeof g_image);
  g_image.bank_count = 1;
  g_lib_work.tab_count = 2;
}

bool edit_lib_image_take(const u8* file, u32 size) {
  edit_lib_reset();
  bool known = false;
  for (int b = 1; b <= EDIT_LIB_BANKS; b++) known = known || size == edit_lib_file_size(b);
  if (file == nullptr || !known) return false;
  int banks = file[0];
  if (banks < 1 || banks > EDIT_LIB_BANKS || edit_lib_file_size(banks) > size) return false;
  std::memcpy(&g_image, file, edit_lib_file_size(banks));
  g_lib_work.tab_count = static_cast<u8>(banks + 1);
  return true;
}

bool edit_entry_chart(const EditSeqHeader& h, const u8* data, EditEntryChart* out) {
  if (h.size < EDIT_SEQ_HEADER || h.size - EDIT_SEQ_HEADER > EDIT_ENTRY_DATA) return false;
  u32 body = h.size - EDIT_SEQ_HEADER; // title block and step bytes
  EditEntryChart c{0, body, (h.flags & EDIT_SEQ_FREEZE) != 0};
  if (h.flags & EDIT_SEQ_TITLE) {
    if (body < EDIT_TITLE_BLOCK || le_get32(data) != EDIT_TITLE_BLOCK) return false;
    c.block = EDIT_TITLE_BLOCK;
    c.steps = body - EDIT_TITLE_BLOCK;
  }
  if (c.steps > static_cast<u32>(EDIT_ROWS)) return false;
  if (c.block + c.steps * (c.freezes ? 2 : 1) > EDIT_ENTRY_DATA) return false;
  if (out != nullptr) *out = c;
  return true;
}

u8 edit_entry_style(const EditSeqHeader& h) { return h.style > 2 ? EDIT_STYLE_FOREIGN : h.style; }

void edit_lib_store(int bank, int entry) {
  EditWork& w = *edit_get_work();
  int verm = edit_song_verm(w.song_slot);
  if (verm == -1 || !slot_ok(bank, entry)) return;
  EditLibEntry& e = entry_at(bank, entry);
  std::memset(e.data, 0, sizeof e.data);
  g_image.banks[bank].used[entry] = 1;
  put_name(e, w.name);
  write_chart(e, verm, verm >= EDIT_TITLE_VERM_FROM ? store_title(edit_song_record(w.song_slot), verm) : nullptr);
  w.lib_known = 1;
  w.lib_bank = static_cast<u8>(bank);
  w.lib_entry = static_cast<u8>(entry);
}

void edit_lib_store_loaded() {
  EditWork& w = *edit_get_work();
  int verm = edit_song_verm(w.song_slot);
  if (verm == -1 || !slot_ok(w.lib_bank, w.lib_entry)) return;
  EditLibEntry& e = entry_at(w.lib_bank, w.lib_entry);
  g_image.banks[w.lib_bank].used[w.lib_entry] = 1;
  put_name(e, w.name);
  write_chart(e, verm, nullptr);
}

int edit_lib_song_find(int verm_num) {
  for (int slot = 0; slot < EDIT_SONG_SLOTS; slot++) {
    int v = edit_song_verm(slot);
    if (v == -1) return -1;
    if (v == verm_num) return slot;
  }
  return -1;
}

bool edit_has_song() { return edit_song_present(); }

int edit_lib_fetch(int bank, int entry) {
  if (!slot_ok(bank, entry) || !used_at(bank, entry)) return -1;
  const EditLibEntry& e = entry_at(bank, entry);
  EditEntryChart c;
  // A damaged chart or one of a style the editor cannot edit stays where it is.
  if (!edit_entry_chart(e.header, e.data, &c) || edit_entry_style(e.header) == EDIT_STYLE_FOREIGN) return -1;
  int slot = edit_lib_song_find(static_cast<s16>(e.header.verm_num));
  if (slot < 0) return -1;
  EditWork& w = *edit_get_work();
  w.song_slot = static_cast<s16>(slot);
  std::memcpy(w.name, e.name, EDIT_NAME_LEN);
  w.name[EDIT_NAME_LEN] = 0;
  w.data_size = static_cast<s32>(e.header.size);
  w.style = e.header.style;
  edit_base_chart_import(); // the song's measures: data_size = 16 + its N
  std::memset(edit_step_seq, 0, sizeof edit_step_seq);
  std::memset(edit_freeze_seq, 0, sizeof edit_freeze_seq);
  // The stored chart and the song may differ in length: the smaller of
  // the two, the freeze bytes read where they were stored.
  u32 n = std::min(c.steps, editor_steps());
  std::memcpy(edit_step_seq, e.data + c.block, n);
  if (c.freezes) std::memcpy(edit_freeze_seq, e.data + c.block + c.steps, n);
  w.lib_known = 1;
  w.lib_bank = static_cast<u8>(bank);
  w.lib_entry = static_cast<u8>(entry);
  return 1;
}

int edit_is_saved_unchanged() {
  const EditWork& w = *edit_get_work();
  if (!w.lib_known || w.lib_modified || !slot_ok(w.lib_bank, w.lib_entry)) return 0;
  return used_at(w.lib_bank, w.lib_entry) && name_eq(entry_at(w.lib_bank, w.lib_entry).name, w.name) ? 1 : 0;
}

u32 edit_lib_check_save_slot(int bank, int entry) {
  g_lib_work.entry_flags = 0;
  if (!slot_ok(bank, entry)) return 0;
  g_lib_work.entry_flags = name_flags(bank, edit_get_work()->name, entry) | entry_state_flags(bank, entry);
  return g_lib_work.entry_flags;
}

u32 edit_lib_check_entry(int bank, int entry) {
  g_lib_work.entry_flags = slot_ok(bank, entry) ? entry_state_flags(bank, entry) : 0;
  return g_lib_work.entry_flags;
}

int edit_lib_check_copy_target(int src_bank, int src_entry, int bank, int entry) {
  g_lib_work.copy_flags = 0;
  if (!slot_ok(src_bank, src_entry) || !slot_ok(bank, entry)) return 1;
  u32 f = name_flags(bank, entry_at(src_bank, src_entry).name, -1) ? u32{EDIT_SLOT_NAME_ELSE} : 0u;
  if (used_at(bank, entry)) f |= EDIT_SLOT_USED;
  g_lib_work.copy_flags = static_cast<u8>(f);
  return 1;
}

void edit_lib_check_target(int src_bank, int src_entry, int bank, int entry) {
  constexpr u8 COPY_STEP = 4;
  g_lib_work.target_flags = 0;
  if (!slot_ok(src_bank, src_entry) || !slot_ok(bank, entry)) return;
  u32 f = g_lib_work.manager_step == COPY_STEP ? name_flags(bank, entry_at(src_bank, src_entry).name, src_entry) : 0;
  if (used_at(bank, entry)) f |= EDIT_SLOT_USED;
  g_lib_work.target_flags = static_cast<u8>(f);
}

void edit_lib_check_import_target(int bank, int entry) {
  g_lib_work.import_flags_dst = 0;
  if (!slot_ok(bank, entry)) return;
  char name[EDIT_NAME_LEN + 1] = {};
  std::memcpy(name, g_lib_work.save_name, EDIT_NAME_LEN);
  u32 f = name_flags(bank, name, g_lib_work.src_entry);
  if (used_at(bank, entry)) f |= EDIT_SLOT_USED;
  g_lib_work.import_flags_dst = static_cast<u8>(f);
}
