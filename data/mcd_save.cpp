// The save operation and the space check: one table of 31 steps that
// writes a save folder (its data file, icon.sys and icon files), or in
// space-check mode stops once it knows whether the folder fits and how many
// KB it needs; the space arithmetic, the icon check and the names inside
// icon.sys.
//
// A file written short is written again, up to four writes in all; once a
// write is whole the save goes on with the next file. The
// listings and the icon names come from the card and the disc: counts are
// checked against the listing buffer and names are compared within their
// fields.
#include "data/mcd.h"
#include "data/mcd_int.h"

#include <cstdio>  // snprintf
#include <cstring> // memset, strncmp, strnlen

namespace {

// Scratch words of the save.
enum { S_CREATE = 0, S_FILE = 1, S_RETRY = 2, S_ENTRY_SPACE = 3, S_WRITE_SIZE = 4, S_LIST_COUNT = 5, S_SHORT = 6 };

// Selects space-check mode in space_mode, so the flags given by sysMcdStartSpaceCheck have to
// contain this bit.
constexpr u32 SPACE_MODE_BIT = 0x20;

// Error maps (index = -result; -10 and below share the last entry).
const McErrorMap k_map_a = {0, -122, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // list folder
const McErrorMap k_map_b = {0, -125, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // entry space
const McErrorMap k_map_c = {0, -125, -124, -123, -122, -122, -122, -122, -122, -122, -127}; // make folder
const McErrorMap k_map_d = {0, -122, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // list contents
const McErrorMap k_map_e = {0, -125, -124, -123, -122, -118, -122, -122, -122, -122, -127}; // open
const McErrorMap k_map_f = {0, -122, -124, -123, -122, -118, -122, -122, -122, -122, -127}; // write
const McErrorMap k_map_g = {0, -122, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // close

const McFolderEntry* folder_of(const McOpContext* c) { return static_cast<const McFolderEntry*>(c->arg); }

bool space_mode(const McOpContext* c) { return (c->flags & SPACE_MODE_BIT) != 0; }

// Can be null when the driver has no record for the slot; both space steps check for that before
// using type or free.
const McSlotInfo* slot_of(const McOpContext* c) { return sysMcdFindSlot(c->port, c->slot); }

// Rounds a size up to whole clusters and returns KB. 1025 bytes take 2 clusters of 1 KB on
// MC_TYPE_CARD, so 2, and one cluster of 8 KB on other types, so 8. The 64-bit sum keeps the
// rounding from overflowing for sizes near the 32-bit limit.
s64 units(s64 bytes, int type) {
  s64 cluster = type == MC_TYPE_CARD ? 1024 : 8192;
  s64 unit = cluster / 1024;
  if (bytes < 0) bytes = 0;
  return (bytes + cluster - 1) / cluster * unit;
}

// A listing's count: more entries than the call was given room for is a
// card fault.
bool count_ok(int n, int max) { return n >= 0 && n <= max; }

// Searches the last contents listing, so it is meaningful only after st_existing_poll or
// st_mkdir_poll has set S_LIST_COUNT. The pointer is good until the shared buffer is filled again.
const sceMcTblGetDir* listed(const McOpContext* c, const char* name) {
  const sceMcTblGetDir* list = mcd_list_buffer();
  int n = c->scratch[S_LIST_COUNT];
  for (int i = 0; i < n && i < MCD_LIST_ENTRIES; i++)
    if (mcd_name_eq(list[i].name, name)) return &list[i];
  return nullptr;
}

// strncmp also reports a match when both names fill the whole field without a terminator; the
// strnlen test rules that case out.
bool in_files(const McFolderEntry* f, const char* name) {
  for (int i = 0; i < f->count; i++)
    if (std::strncmp(f->files[i].name, name, MCD_FILE_NAME) == 0 && strnlen(name, MCD_FILE_NAME) < MCD_FILE_NAME)
      return true;
  return false;
}

// Jumps find their target by function, so a shared step used in several places could not name one
// of them. Here each position of the table has a function of its own.
s32 st_info_start(McOpContext* c) { return mcd_step_info_start(c); }
s32 st_info_check(McOpContext* c) { return mcd_step_info_check(c); }
s32 st_nop2(McOpContext* c) { return mcd_step_nop(c); }
s32 st_nop3(McOpContext* c) { return mcd_step_nop(c); }

s32 st_list_folder(McOpContext* c) { return mcd_start_getdir(c, c->path, 0, MCD_LIST_ENTRIES, mcd_list_buffer()); }

s32 st_existing(McOpContext* c);
s32 st_write_prepare(McOpContext* c);
s32 st_open(McOpContext* c);
s32 st_retry(McOpContext* c);

s32 st_list_folder_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_a, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (!count_ok(r, MCD_LIST_ENTRIES)) return mcd_finish_with(c, MCD_ERR_FAILED);
  // One entry is enough to show that the folder exists. With MCD_SAVE_OVERWRITE the save continues
  // on the branch for existing folders, otherwise it ends; an answer of 0 falls through to the
  // branch that creates the folder.
  if (r >= 1) {
    if (c->flags & MCD_SAVE_OVERWRITE) return mcd_jump_to(c, st_existing);
    return mcd_finish_with(c, MCD_ERR_EXISTS);
  }
  c->scratch[S_CREATE] = 1;
  return MCD_STEP_NEXT;
}

s32 st_nop6(McOpContext* c) { return mcd_step_nop(c); }

// Asks how many directory entries are still free in the root, where the new folder needs one;
// sysMcdCalcNeed adds room when there is none.
s32 st_entspace(McOpContext* c) { return mcd_start_call(c, sceMcGetEntSpace(c->port, c->slot, "/")); }

s32 st_entspace_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETENTSPACE, k_map_b, &r);
  if (p != MCD_STEP_NEXT) return p;
  c->scratch[S_ENTRY_SPACE] = r;
  return MCD_STEP_NEXT;
}

s32 st_new_space(McOpContext* c) {
  const McSlotInfo* rec = slot_of(c);
  if (!rec) return mcd_finish_with(c, MCD_ERR_FAILED);
  s32 need = sysMcdCalcNeed(folder_of(c), rec->type, c->scratch[S_ENTRY_SPACE]);
  bool fits = static_cast<s64>(rec->free) >= need;
  if (space_mode(c)) {
    // The test uses the exact need, but the reported value does not depend on the root's free
    // entries on MC_TYPE_CARD. If the files and folder take 10 KB, no free entry gives a need of
    // 11, reported as 11; 5 free entries give a need of 10, also reported as 11.
    if (c->result) c->result->value = c->scratch[S_ENTRY_SPACE] != 0 ? need + 1 : need;
    return mcd_finish_with(c, fits ? MCD_OK : MCD_ERR_NO_SPACE);
  }
  if (!fits) return mcd_finish_with(c, MCD_ERR_NO_SPACE);
  return MCD_STEP_NEXT;
}

s32 st_mkdir(McOpContext* c) { return mcd_start_mkdir(c, c->path); }

s32 st_mkdir_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_MKDIR, k_map_c, &r);
  if (p != MCD_STEP_NEXT) return p;
  // The folder was just made and holds nothing, so the old listing is wiped and its count set to
  // 0. The jump passes over the steps for existing folders, as the space was already checked
  // before the folder was made.
  std::memset(mcd_list_buffer(), 0, sizeof(sceMcTblGetDir) * MCD_LIST_ENTRIES);
  c->scratch[S_LIST_COUNT] = 0;
  return mcd_jump_to(c, st_write_prepare);
}

// Replaces the one-folder listing in the shared buffer with the folder's contents, which the icon
// check and the growth sum below then search.
s32 st_existing(McOpContext* c) {
  char* p = mcd_path2();
  std::snprintf(p, MCD_PATH2, "%s/*", c->path);
  return mcd_start_getdir(c, p, c->dir_mode, MCD_LIST_ENTRIES, mcd_list_buffer());
}

s32 st_existing_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_d, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (!count_ok(r, MCD_LIST_ENTRIES)) return mcd_finish_with(c, MCD_ERR_FAILED);
  c->scratch[S_LIST_COUNT] = r;
  return MCD_STEP_NEXT;
}

s32 st_entspace2(McOpContext* c) { return st_entspace(c); }
s32 st_entspace2_poll(McOpContext* c) { return st_entspace_poll(c); }

// The existing folder must hold the file named like the folder itself. If the save brings an
// icon.sys, each icon file it names must come with the save or already be on the card. With
// MCD_SAVE_REPAIR a failed check does not stop the save.
s32 st_icon_check(McOpContext* c) {
  const McFolderEntry* f = folder_of(c);
  bool ok = listed(c, f->name) != nullptr;
  if (ok && in_files(f, "icon.sys")) {
    for (int k = 2; k <= 4 && ok; k++) {
      const char* name = sysMcdIconName(f, k);
      if (!name) continue;
      // The name points into raw icon.sys data, so its terminator has to be found inside the field
      // before the name is compared.
      bool bounded = strnlen(name, ICON_SYS_NAME_BYTES) < ICON_SYS_NAME_BYTES;
      ok = bounded && (in_files(f, name) || listed(c, name));
    }
  }
  if (ok) return MCD_STEP_NEXT;
  if (c->flags & MCD_SAVE_REPAIR) {
    c->scratch[S_CREATE] = 1;
    return MCD_STEP_NEXT;
  }
  return mcd_finish_with(c, MCD_ERR_BROKEN);
}

// Only the difference to the files on the card counts. On MC_TYPE_CARD a file going from 1024 to
// 3000 bytes adds 3 - 1 = 2, and one shrinking from 5 KB to 4 KB gives 1 back, so the growth is 1.
// Entries without data are not written and are left out.
s32 st_existing_space(McOpContext* c) {
  const McSlotInfo* rec = slot_of(c);
  if (!rec) return mcd_finish_with(c, MCD_ERR_FAILED);
  const McFolderEntry* f = folder_of(c);
  s64 growth = 0;
  for (int i = 0; i < f->count; i++) {
    const sysMCFileEntry& e = f->files[i];
    if (!e.data) continue;
    const sceMcTblGetDir* old = listed(c, e.name);
    growth += units(e.size, rec->type) - (old ? units(old->size, rec->type) : 0);
  }
  bool fits = growth <= 0 || static_cast<s64>(rec->free) >= growth;
  if (space_mode(c)) {
    // The value is the need of the whole folder as if it were new, while the verdict rests on the
    // growth alone; a folder can therefore fit although free is below the value.
    if (c->result) c->result->value = sysMcdCalcNeed(f, rec->type, 0);
    return mcd_finish_with(c, fits ? MCD_OK : MCD_ERR_NO_SPACE);
  }
  if (!fits) return mcd_finish_with(c, MCD_ERR_NO_SPACE);
  return MCD_STEP_NEXT;
}

// Both branches meet here, the new folder by a jump and the existing one by stepping on. The file
// loop needs its index and retry count at 0.
s32 st_write_prepare(McOpContext* c) {
  c->scratch[S_FILE] = 0;
  c->scratch[S_RETRY] = 0;
  c->count = folder_of(c)->count;
  return MCD_STEP_NEXT;
}

// Entries without data are passed over, and running out of entries is the normal end of the save.
// st_retry returns here with the same index to repeat a file or the next index to go on.
s32 st_open(McOpContext* c) {
  const McFolderEntry* f = folder_of(c);
  int i = c->scratch[S_FILE];
  while (i < f->count && i < c->count && !f->files[i].data) i++;
  c->scratch[S_FILE] = i;
  if (i >= f->count || i >= c->count) return mcd_finish_with(c, MCD_OK);
  char name[MCD_FILE_NAME];
  mcd_copy_name(name, sizeof name, f->files[i].name, MCD_FILE_NAME);
  std::snprintf(mcd_path2(), MCD_PATH2, "%s/%s", c->path, name);
  return mcd_start_open(c, mcd_path2(), MC_CREAT | MC_WRONLY);
}

s32 st_open_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_OPEN, k_map_e, &r);
  if (p != MCD_STEP_NEXT) return p;
  c->descriptor = r;
  return MCD_STEP_NEXT;
}

s32 st_nop21(McOpContext* c) { return mcd_step_nop(c); }
s32 st_nop22(McOpContext* c) { return mcd_step_nop(c); }

s32 st_write(McOpContext* c) {
  const sysMCFileEntry& e = folder_of(c)->files[c->scratch[S_FILE]];
  // Kept so that st_write_poll can compare the answer with the size that was asked for.
  c->scratch[S_WRITE_SIZE] = e.size;
  return mcd_start_call(c, sceMcWrite(c->descriptor, e.data, e.size));
}

s32 st_write_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_WRITE, k_map_f, &r);
  if (p != MCD_STEP_NEXT) return p;
  // A short write is not an error yet: the file is closed first, so that a retry does not open it
  // while the old descriptor is still in use.
  c->scratch[S_SHORT] = r != c->scratch[S_WRITE_SIZE];
  if (c->scratch[S_SHORT]) c->scratch[S_RETRY]++;
  return MCD_STEP_NEXT;
}

s32 st_close(McOpContext* c) { return mcd_start_call(c, sceMcClose(c->descriptor)); }

s32 st_close_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_CLOSE, k_map_g, &r);
  if (p != MCD_STEP_NEXT) return p;
  // A short write goes to st_retry directly; a whole one arrives there through the two empty
  // steps.
  if (c->scratch[S_SHORT]) return mcd_jump_to(c, st_retry);
  return MCD_STEP_NEXT;
}

s32 st_nop27(McOpContext* c) { return mcd_step_nop(c); }
s32 st_nop28(McOpContext* c) { return mcd_step_nop(c); }

// A whole write goes on with the next file; a short one writes the file
// again, four writes in all.
s32 st_retry(McOpContext* c) {
  int n = c->scratch[S_RETRY];
  if (!c->scratch[S_SHORT]) {
    c->scratch[S_FILE]++;
    // Without this the next file would start with the short writes of this one already counted
    // against it.
    c->scratch[S_RETRY] = 0;
    return mcd_jump_to(c, st_open);
  }
  // The count includes the write just made, so 1, 2 and 3 open the file again and 4 fails.
  if (n <= 3) return mcd_jump_to(c, st_open);
  // No jump is needed, since st_finish is the next step in the table.
  c->result_code = MCD_ERR_FAILED;
  return MCD_STEP_NEXT;
}

s32 st_finish(McOpContext* c) {
  if (c->result) c->result->status = c->result_code ? c->result_code : MCD_OK;
  return MCD_STEP_DONE;
}

// The order is part of the logic. Counting from 0, a new folder runs steps 0 to 11 and jumps to
// 18; an existing one jumps from 5 to 12 and runs through 17 into 18. Steps 19 to 29 repeat for
// each file, and 30 ends the operation. Each poll must directly follow its start, because -1 steps
// back by one.
const McStepFn k_save[] = {
    st_info_start,   st_info_check,    st_nop2,      st_nop3,          st_list_folder,    st_list_folder_poll,
    st_nop6,         st_entspace,      st_entspace_poll, st_new_space, st_mkdir,          st_mkdir_poll,
    st_existing,     st_existing_poll, st_entspace2, st_entspace2_poll, st_icon_check,    st_existing_space,
    st_write_prepare, st_open,         st_open_poll, st_nop21,         st_nop22,          st_write,
    st_write_poll,   st_close,         st_close_poll, st_nop27,        st_nop28,          st_retry,
    st_finish,
};
constexpr int SAVE_STEPS = sizeof k_save / sizeof k_save[0];
static_assert(SAVE_STEPS == 31);

s32 save_run() { return sysMcdRunSteps(sysMcdContext()); }

// The context keeps the folder pointer and the steps read sizes and data through it, so the folder
// and its file data must stay alive and unchanged until the operation ends. A refused start
// returns 0 and leaves the result untouched.
int start(McFolderEntry* folder, u32 pair, McResult* result, u32 flags) {
  if (sysMcdOpRunning() || !folder) return 0;
  if (result) *result = McResult{0, result->value, nullptr, 0};
  sysMcdSetupOp(save_run, k_save, SAVE_STEPS, pair, result, folder, flags);
  McOpContext* c = sysMcdContext();
  char name[MCD_FILE_NAME];
  mcd_copy_name(name, sizeof name, folder->name, MCD_FILE_NAME);
  std::snprintf(c->path, MCD_PATH, "/%s", name);
  c->offset = 0;
  c->scratch[S_LIST_COUNT] = 0;
  return 1;
}

} // namespace

int sysMcdStartSave(McFolderEntry* folder, u32 pair, McResult* result, u32 flags) {
  return start(folder, pair, result, flags);
}

int sysMcdStartSpaceCheck(McFolderEntry* folder, u32 pair, McResult* result) {
  return start(folder, pair, result, MCD_SAVE_SPACE_ONLY);
}

// Gives KB for files that have data; folder must not be null. On MC_TYPE_CARD files of 3000 and
// 500 bytes take 3 + 1, their directory entries 2 more, and a root without a free entry 1 more: 7
// in all, or 6 when entry_space is 1 or higher.
s32 sysMcdCalcNeed(const McFolderEntry* folder, int type, s32 entry_space) {
  s64 need = 0;
  s64 n = 0;
  for (int i = 0; i < folder->count; i++) {
    if (!folder->files[i].data) continue;
    n++;
    need += units(folder->files[i].size, type);
  }
  if (type == MC_TYPE_CARD) {
    // Two directory entries share 1 KB. The new folder holds n files plus "." and "..", and the
    // last 1 rounds up: n = 2 gives 5 / 2 = 2, n = 3 gives 6 / 2 = 3.
    need += (n + 2 + 1) / 2;
    s64 short_by = 1 - static_cast<s64>(entry_space);
    if (short_by > 0) need += (short_by + 1) / 2;
  }
  // Held to the largest s32, because a wrapped negative need would pass the test against free.
  return static_cast<s32>(need > 0x7FFFFFFF ? 0x7FFFFFFF : need);
}

// k is 0 for the folder's own name, 1 for icon.sys and 2 to 4 for the icon files named inside it.
// Those last pointers lead into the entry's data: they live as long as it does and may lack a
// terminator, so the caller must bound them.
const char* sysMcdIconName(const McFolderEntry* folder, int k) {
  if (!folder) return nullptr;
  if (k == 0) return folder->name;
  if (k == 1) return "icon.sys";
  if (k < 2 || k > 4) return nullptr;
  for (int i = 0; i < folder->count; i++) {
    const sysMCFileEntry& e = folder->files[i];
    if (std::strncmp(e.name, "icon.sys", MCD_FILE_NAME) != 0) continue;
    // A shorter file could end before the name fields, and the offsets below would point past its
    // data.
    if (!e.data || e.size < static_cast<s32>(ICON_SYS_BYTES)) return nullptr;
    static constexpr u32 k_offsets[3] = {ICON_SYS_LIST_ICON, ICON_SYS_COPY_ICON, ICON_SYS_DELETE_ICON};
    return static_cast<const char*>(e.data) + k_offsets[k - 2];
  }
  return nullptr;
}

// A null name is given the full field length, so it fails the same test as a name without a
// terminator; an empty name fails too.
bool mcd_icon_name_ok(const char* name) {
  size_t n = name ? strnlen(name, MCD_FILE_NAME) : MCD_FILE_NAME;
  return n > 0 && n < MCD_FILE_NAME;
}
