// The banner cache's slot tables, load passes and preview loader. The
// slot loaders read a picture file sector by sector through the disc
// service and upload it to its slot's frame-buffer rectangle; both are
// empty services here (they return 0 and move no data), so a completed
// load marks the slot as holding its id and moves the load pointer by the
// picture's header size alone.
#include "select/banner.h"

#include "core/mem_map.h"    // LOAD_AREA_ADDR

namespace {

// The disc service's sector steps around each 2,048-byte sector of a load:
// this system has no such read, so they read nothing and report no size.
int cd_sector_read_stub() { return 0; }
int cd_sector_sync_stub(int, int, u32, int) { return 0; }

constexpr int SLOTS_COURSE_IN = 4;
constexpr int SLOTS_COURSE_NM = 14;
constexpr int SLOTS_NM = 14;
constexpr int SLOTS_TA = 8;
constexpr u32 SECTOR = 2048;
// The colour table's and image's bytes plus the file's 32 header bytes; no
// data reaches the buffer here, so only the header counts.
constexpr u32 PICTURE_HEADER = 32;
constexpr u32 PREVIEW_OFFSET = 128 * 1024;

struct BannerWork {
  banner_slot course_in[SLOTS_COURSE_IN];
  banner_slot course_nm[SLOTS_COURSE_NM];
  banner_slot nm[SLOTS_NM];
  banner_slot ta[SLOTS_TA];
  s32 wanted_sub[SLOTS_NM];
  s32 loaded_sub[SLOTS_NM];
  s32 sub_switch;
  u64 state;
  u32 load_ptr;
  s32 current_id;
};
BannerWork g_banner;

void empty(banner_slot* t, int n) {
  for (int i = 0; i < n; i++) t[i].loaded = t[i].wanted = BANNER_NONE;
}

void clear_wants(banner_slot* t, int n) {
  for (int i = 0; i < n; i++) t[i].wanted = BANNER_NONE;
}

bool both_bits() {
  return (g_banner.state & (BANNER_ONE_STEP | BANNER_STEP_RAN)) == (BANNER_ONE_STEP | BANNER_STEP_RAN);
}

// The file's size in sectors; the disc service reports none, so a load
// completes after its first step.
u32 file_sectors() {
  cd_sector_read_stub();
  return 1;
}

// One slot load: the picture's sectors, its blocks bound to the buffer and
// uploaded; the slot then holds the id.
int slot_load(banner_slot* table, int id, int j) {
  if (id == BANNER_NONE) return 0;
  u32 sectors = file_sectors();
  for (u32 k = 0; k < sectors; k++) cd_sector_sync_stub(static_cast<int>(k), 1, g_banner.load_ptr + SECTOR * k, 0);
  g_banner.load_ptr += (PICTURE_HEADER + 3) & ~3u;
  table[j].loaded = static_cast<u8>(id);
  return 0;
}

int load_table(banner_slot* table, int n, int kind) {
  if (both_bits()) return 0;
  bool used[SLOTS_NM] = {};
  int found[SLOTS_NM];
  bool subs = kind == BANNER_KIND_NM && g_banner.sub_switch != 0;
  for (int i = 0; i < n; i++) {
    found[i] = banner_find_slot(table[i].wanted, kind, subs ? g_banner.wanted_sub[i] : -1);
    if (found[i] >= 0) used[found[i]] = true;
  }
  for (int i = 0; i < n; i++) {
    if (found[i] >= 0) continue;
    // An id an earlier entry loaded in this pass shares its slot.
    if (table[i].wanted != BANNER_NONE) {
      int shared = banner_find_slot(table[i].wanted, kind, subs ? g_banner.wanted_sub[i] : -1);
      if (shared >= 0) {
        used[shared] = true;
        continue;
      }
    }
    int j = 0;
    while (j < n && used[j]) j++;
    if (j == n) return -1;
    if (subs) g_banner.loaded_sub[j] = g_banner.wanted_sub[i];
    if (slot_load(table, table[i].wanted, j) != 0) return -1;
    used[j] = true;
    g_banner.state |= BANNER_STEP_RAN;
  }
  return 0;
}

} // namespace

banner_slot* banner_table(int kind, int* n) {
  switch (kind) {
  case BANNER_KIND_COURSE_IN: *n = SLOTS_COURSE_IN; return g_banner.course_in;
  case BANNER_KIND_COURSE_NM: *n = SLOTS_COURSE_NM; return g_banner.course_nm;
  case BANNER_KIND_NM: *n = SLOTS_NM; return g_banner.nm;
  case BANNER_KIND_TA:
  case BANNER_KIND_COURSE_TA: *n = SLOTS_TA; return g_banner.ta;
  default: *n = 0; return nullptr;
  }
}

int banner_init() {
  g_banner = BannerWork{};
  banner_slots_reset();
  for (int i = 0; i < SLOTS_NM; i++) g_banner.wanted_sub[i] = g_banner.loaded_sub[i] = -1;
  g_banner.state = 0;
  g_banner.load_ptr = LOAD_AREA_ADDR;
  return 0;
}

int banner_load_reset() {
  g_banner.load_ptr = LOAD_AREA_ADDR;
  g_banner.state &= 0xFFFF;
  return 0;
}

int banner_slots_reset() {
  empty(g_banner.course_in, SLOTS_COURSE_IN);
  empty(g_banner.course_nm, SLOTS_COURSE_NM);
  empty(g_banner.nm, SLOTS_NM);
  empty(g_banner.ta, SLOTS_TA);
  g_banner.current_id = -1;
  return 0;
}

void banner_sub_ids_clear() {
  g_banner.sub_switch = 0;
  for (int i = 0; i < SLOTS_NM; i++) g_banner.wanted_sub[i] = g_banner.loaded_sub[i] = -1;
}

u64 banner_state_get() { return g_banner.state; }
u64 banner_state_set(u64 word) { return g_banner.state = word; }
s32 banner_current_id() { return g_banner.current_id; }
int banner_load_busy(int, int, int) { return 0; }
u32 banner_load_pointer() { return g_banner.load_ptr; }

void banner_want(int kind, int index, int id, int sub) {
  int n;
  banner_slot* t = banner_table(kind, &n);
  if (!t || index < 0 || index >= n) return;
  t[index].wanted = static_cast<u8>(id);
  if (kind == BANNER_KIND_NM) g_banner.wanted_sub[index] = sub;
}

int banner_find_slot(int id, int kind, int sub) {
  if (id < 0 || id > 255) return -1;
  int n;
  banner_slot* t = banner_table(kind, &n);
  if (!t) return -1;
  for (int j = 0; j < n; j++) {
    if (t[j].loaded != id) continue;
    if (kind == BANNER_KIND_NM && sub >= 0 && g_banner.loaded_sub[j] != sub) continue;
    return j;
  }
  return -1;
}

int banner_load_kind(int kind) {
  int n;
  banner_slot* t = banner_table(kind, &n);
  if (!t) return 0;
  if (load_table(t, n, kind) == -1) return -1;
  clear_wants(t, n);
  return 0;
}

s32 banner_request(s32 step, int id, int course) {
  if (both_bits()) return step;
  if (step == BANNER_DONE) {
    g_banner.state |= BANNER_STEP_RAN;
    return BANNER_DONE;
  }
  if (step == -1) {
    g_banner.current_id = id;
    step = BANNER_DONE;
  } else {
    if (id == BANNER_NONE || id < 0) return step;
    (void)course; // the course flag picks the file; no file is read here
    if (step == 0) {
      step = 1;
    } else if (step >= 1) {
      u32 sectors = file_sectors();
      cd_sector_sync_stub(step - 1, 1, LOAD_AREA_ADDR + PREVIEW_OFFSET + SECTOR * static_cast<u32>(step - 1), 0);
      step = static_cast<u32>(step) < sectors ? step + 1 : -1;
    }
  }
  g_banner.state |= BANNER_STEP_RAN;
  return step;
}
