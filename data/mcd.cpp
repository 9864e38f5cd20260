// The driver's shared part: the step interpreter, the start-and-poll rule,
// the error maps' completion rule, the slot table and its updates, the
// per-frame update, the card-info operation and the card monitor.
//
// Needs libmc (platform/mc) and the controller manager's port and slot
// list. One operation context: a start function refuses while an
// operation runs, and the monitor starts its card info only while none
// does, so libmc never sees two calls at once from the driver.
#include "data/mcd.h"
#include "data/mcd_int.h"

#include "core/pad_ctrl.h" // sysPortSlotList, PadPortSlot

#include <cstdlib> // free
#include <cstring> // memset, strncpy, strnlen

namespace {

// Runs card operations as tables of small step functions. A start function fills g.ctx through
// sysMcdSetupOp; sysMcdUpdate then lets the monitor start a card info if the driver is free, and
// runs the current operation until a step stops for the frame. Start steps issue a libmc call, the
// poll steps after them take its answer, and the table's last step reports. What is learned about
// a card goes into the slot records, which the query functions read. sysMcdInitEx must run first,
// as it sets up those records.
constexpr int STATIC_SLOTS = 16;

struct McMonitor {
  McSlotInfo* table;
  s32 count;
  s32 step;
  McResult result;
  s32 enable;
  s16 port, slot;
  s32 recheck; // the no-card re-check counter of every operation
};

struct DriverWork {
  McOpContext ctx;
  McMonitor mon;
  McSlotInfo static_table[STATIC_SLOTS];
  char path2[MCD_PATH2];
  sceMcTblGetDir list[MCD_LIST_ENTRIES];
} g;

// Scratch words of the card-info operation.
enum { CI_QUERY = 0, CI_COUNT = 1, CI_INDEX = 2 };

} // namespace

u32 sysMcdDefaultSlot() { return MCD_PAIR_ALL; }
McOpContext* sysMcdContext() { return &g.ctx; }
sceMcTblGetDir* mcd_list_buffer() { return g.list; }
char* mcd_path2() { return g.path2; }
int sysMcdOpRunning() { return g.ctx.run != nullptr; }

// A null src gives an empty string, and cap must be at least 1. With cap and src_cap 24, a
// 30-character src is cut to 23 characters and the terminator.
void mcd_copy_name(char* dst, int cap, const char* src, int src_cap) {
  int n = 0;
  if (src)
    while (n < src_cap && n < cap - 1 && src[n]) n++;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// A card name that fills its 32 bytes without a terminator matches nothing.
bool mcd_name_eq(const char* card_name, const char* name) {
  return strnlen(card_name, 32) < 32 && std::strncmp(card_name, name, 32) == 0;
}

// The name is copied but data is only pointed to, so the data must outlive the operation that uses
// the entry.
void sysMcdSetFileEntry(sysMCFileEntry* e, const char* name, void* data, s32 size) {
  if (!e) return;
  mcd_copy_name(e->name, MCD_FILE_NAME, name, MCD_FILE_NAME);
  e->data = data;
  e->size = size;
}

void sysMcdSetFolderEntry(McFolderEntry* e, const char* name, sysMCFileEntry* files, s32 count) {
  if (!e) return;
  mcd_copy_name(e->name, MCD_FILE_NAME, name, MCD_FILE_NAME);
  e->files = files;
  e->count = count;
}

// The interpreter: runs steps until one stops for the frame.
s32 sysMcdRunSteps(McOpContext* c) {
  for (;;) {
    if (c->step < 0 || c->step >= c->table_len) {
      // A table that is run past its end is a program fault: finish.
      c->result_code = MCD_ERR_FAILED;
      return MCD_STEP_DONE;
    }
    c->current = c->table[c->step];
    s32 code = c->current(c);
    if (code == MCD_STEP_DONE) return MCD_STEP_DONE;
    if (code == MCD_STEP_NEXT) {
      c->step++;
      continue;
    }
    if (code == MCD_STEP_YIELD) {
      c->step++;
      break;
    }
    if (code == MCD_STEP_STAY) break;
    c->step += code;
  }
  c->ticks++;
  return 0;
}

// Setting run marks the driver as busy, so callers test it before they come here. An operation's
// own scratch values must be written after this call, which clears them; path, file, buffer,
// offset, bytes and descriptor keep their old contents.
void sysMcdSetupOp(s32 (*run)(), const McStepFn* table, int len, u32 pair, McResult* result, const void* arg,
                   u32 flags) {
  McOpContext& c = g.ctx;
  c.run = run;
  c.step = 0;
  c.ticks = 0;
  c.result = result;
  c.port = static_cast<s16>(pair & 0xFFFF);
  c.slot = static_cast<s16>(pair >> 16);
  c.arg = arg;
  c.dir_mode = c.dir_max = c.count = c.result_code = c.info_type = c.info_free = 0;
  c.info_format = 0;
  c.found = nullptr;
  c.flags = flags;
  c.table = table;
  c.table_len = len;
  c.current = nullptr;
  c.reissued = 0;
  std::memset(c.scratch, 0, sizeof c.scratch);
}

bool mcd_pair_unset(const McOpContext* c) { return c->port == -1 || c->slot == -1; }

// A start_result other than 0 means that libmc did not take the call; staying issues it again next
// frame.
s32 mcd_started(McOpContext* c, int start_result) {
  if (start_result != 0) return MCD_STEP_STAY;
  c->ticks = 0;
  return MCD_STEP_YIELD;
}

// recheck must be 0 for a new call, or mcd_poll would take the call's answer for that of a
// re-check.
s32 mcd_start_call(McOpContext* c, int start_result) {
  g.mon.recheck = 0;
  return mcd_started(c, start_result);
}

s32 mcd_start_getinfo(McOpContext* c) {
  g.mon.recheck = 0;
  // An unset pair makes no libmc call, so there is no answer to wait for; ci_poll tests the pair
  // before it polls.
  if (mcd_pair_unset(c)) return mcd_started(c, 0);
  return mcd_started(c, sceMcGetInfo(c->port, c->slot, &c->info_type, &c->info_free, &c->info_format));
}

s32 mcd_start_getdir(McOpContext* c, const char* name, int mode, int max, sceMcTblGetDir* table) {
  g.mon.recheck = 0;
  c->dir_max = max;
  if (mcd_pair_unset(c)) return mcd_started(c, 0);
  return mcd_started(c, sceMcGetDir(c->port, c->slot, name, static_cast<unsigned>(mode), max, table));
}

s32 mcd_start_mkdir(McOpContext* c, const char* name) {
  g.mon.recheck = 0;
  if (mcd_pair_unset(c)) return mcd_started(c, 0);
  return mcd_started(c, sceMcMkdir(c->port, c->slot, name));
}

s32 mcd_start_open(McOpContext* c, const char* name, int mode) {
  g.mon.recheck = 0;
  if (mcd_pair_unset(c)) return mcd_started(c, 0);
  return mcd_started(c, sceMcOpen(c->port, c->slot, name, mode));
}

namespace {

s32 answered(McOpContext* c, int* result, int r) {
  *result = r;
  c->reissued = 0;
  return MCD_STEP_NEXT;
}

// Starts the no-card re-check; true when libmc took it.
bool recheck_start(McOpContext* c) {
  return sceMcGetInfo(c->port, c->slot, &c->info_type, &c->info_free, &c->info_format) == 0;
}

} // namespace

// Must stand right after the step that issued the call, because -1 goes back there to issue it
// again. No card is not believed at once: a sceMcGetInfo is started and recheck becomes non-zero,
// so later frames pass to the lower half, where the answer is that of the re-check and not of the
// expected call.
s32 mcd_poll(McOpContext* c, int expected, int* result) {
  int func = 0, r = 0;
  int s = sceMcSync(1, &func, &r);
  McMonitor& m = g.mon;
  if (m.recheck == 0) {
    if (s == MC_SYNC_IDLE) return -1;
    if (func != expected) return -1;
    if (s == MC_SYNC_RUN) return MCD_STEP_STAY;
    if (r < MC_NO_CARD) r = MC_NO_CARD;
    if (r != MC_NO_CARD) return answered(c, result, r);
    m.recheck++;
    if (m.recheck < 4 && recheck_start(c)) return MCD_STEP_STAY;
    return answered(c, result, MC_NO_CARD);
  }
  if (s == MC_SYNC_IDLE) return answered(c, result, -9);
  if (s == MC_SYNC_RUN) return MCD_STEP_STAY;
  if (r < MC_NO_CARD) r = MC_NO_CARD;
  if (r == MC_NO_CARD) {
    McSlotInfo* rec = sysMcdFindSlot(c->port, c->slot);
    // Only a slot recorded as unformatted gets more than one re-check. recheck goes 1, 2, 3 with a
    // sceMcGetInfo started each time; at 4 the answer is no card.
    if (rec && rec->state == MCD_STATE_UNFORMATTED) {
      m.recheck++;
      if (m.recheck < 4 && recheck_start(c)) return MCD_STEP_STAY;
    }
    return answered(c, result, MC_NO_CARD);
  }
  // When the expected call is itself a sceMcGetInfo, the re-check has filled the same info fields,
  // so its answer is used as the result further down.
  if (r == MC_OK && expected != MC_FUNC_GETINFO) {
    // The card is there after all: the call's own failure stands unless
    // issuing it once more answers it.
    if (!c->reissued) {
      // The start step clears recheck but not reissued, so a second failure of this kind ends the
      // call instead of looping.
      c->reissued = 1;
      return -1;
    }
    return answered(c, result, MC_NO_CARD);
  }
  if (r == MC_OK || r == MC_NEW_CARD || r == MC_UNFORMATTED) return answered(c, result, r);
  return answered(c, result, -9);
}

// Both functions are looked up at their first place in the table, so a step that jumps this way
// should stand there only once. From place 2 to place 0 gives -2; a target not in the table leads
// to the last step.
s32 mcd_jump_to(McOpContext* c, McStepFn target) {
  int here = -1, there = -1;
  for (int i = 0; i < c->table_len; i++) {
    if (here < 0 && c->table[i] == c->current) here = i;
    if (there < 0 && c->table[i] == target) there = i;
  }
  if (here < 0) here = c->step;
  if (there < 0) there = c->table_len - 1;
  return there - here;
}

// Relies on the last step being the one that reports. From step 1 of 4 the jump is 4 - 1 - 1 = 2,
// to step 3; from the last step it would be 0, which means stay.
s32 mcd_jump_finish(McOpContext* c) {
  return c->table_len - 1 - c->step;
}

s32 mcd_finish_with(McOpContext* c, s32 code) {
  c->result_code = code;
  return mcd_jump_finish(c);
}

// The map is indexed by the negated result, capped at 10: -2 reads map[2] and -14 reads map[10].
// An entry of 0 means that this result is no failure for the step. jump is written only when true
// is returned.
bool mcd_fail_by_map(McOpContext* c, const McErrorMap map, int result, s32* jump) {
  if (result >= 0) return false;
  int i = -result > 10 ? 10 : -result;
  s32 code = map[i];
  if (code == MCD_ERR_CHANGED || code == MCD_ERR_UNFORMATTED || code == MCD_ERR_NO_CARD)
    if (McSlotInfo* rec = sysMcdFindSlot(c->port, c->slot)) sysMcdApplyResult(rec, result);
  if (code == 0) return false;
  *jump = mcd_finish_with(c, code);
  return true;
}

// A negative result that the map turns into 0 still gives MCD_STEP_NEXT, so the following step may
// find a negative *result.
s32 mcd_poll_mapped(McOpContext* c, int expected_func, const McErrorMap map, int* result) {
  s32 p = mcd_poll(c, expected_func, result);
  if (p != MCD_STEP_NEXT) return p;
  s32 jump;
  if (mcd_fail_by_map(c, map, *result, &jump)) return jump;
  return MCD_STEP_NEXT;
}

s32 mcd_step_nop(McOpContext*) { return MCD_STEP_NEXT; }

s32 mcd_step_info_start(McOpContext* c) { return mcd_start_getinfo(c); }

namespace {

s32 info_check(McOpContext* c, int allow_unformatted) {
  int r = 0;
  s32 p = mcd_poll(c, MC_FUNC_GETINFO, &r);
  if (p != MCD_STEP_NEXT) return p;
  McSlotInfo* rec = sysMcdFindSlot(c->port, c->slot);
  if (!rec) return mcd_finish_with(c, MCD_ERR_NO_CARD);
  // The type goes in first, as sysMcdApplyResult and sysMcdCardCheck read it. For types other than
  // MC_TYPE_CARD the free count is in units of 8 KB: 15 becomes 120.
  rec->type = static_cast<s16>(c->info_type);
  rec->free = static_cast<u32>(c->info_type == MC_TYPE_CARD ? c->info_free : c->info_free * 8);
  sysMcdApplyResult(rec, r);
  s32 code = sysMcdCardCheck(rec, allow_unformatted);
  if (code == MCD_OK) return MCD_STEP_NEXT;
  return mcd_finish_with(c, code);
}

} // namespace

s32 mcd_step_info_check(McOpContext* c) { return info_check(c, 0); }
s32 mcd_step_info_check_format(McOpContext* c) { return info_check(c, 1); }

// Turns a libmc result into the slot's state and adds to its change bits, which pile up until
// sysMcdTakeChanged. A result other than the three named ones counts as no card.
void sysMcdApplyResult(McSlotInfo* rec, int result) {
  if (!rec) return;
  int now = result == MC_UNFORMATTED ? 2 : result == MC_NEW_CARD ? 1 : result == MC_OK ? 0 : -1;
  // libmc calls the card unchanged, but the slot is still recorded as empty: state -1 becomes 1
  // and the insertion is flagged.
  if (rec->type != 0 && now == 0 && rec->state == MCD_STATE_NONE) now = 1;
  if (now == 0) return;
  // Keeps a card that stays unformatted from being flagged as inserted on every check.
  if (now == 2 && rec->state == 2) return;
  rec->state = static_cast<s16>(now);
  rec->change |= now > 0 ? MCD_CHANGE_INSERTED : MCD_CHANGE_REMOVED;
}

// The type is judged before the state, so a pocket card gives MCD_ERR_POCKET whatever the state
// says.
s32 sysMcdCardCheck(const McSlotInfo* rec, int allow_unformatted) {
  if (rec->type == MC_TYPE_POCKET) return MCD_ERR_POCKET;
  if (rec->type == MC_TYPE_OLD || rec->type == MC_TYPE_NONE) return MCD_ERR_NO_CARD;
  if (rec->state == MCD_STATE_UNFORMATTED) return allow_unformatted ? MCD_OK : MCD_ERR_UNFORMATTED;
  if (rec->state == MCD_STATE_NONE) return MCD_ERR_NO_CARD;
  return MCD_OK;
}

// -1 is no wildcard here: it matches only a record whose own port or slot is -1.
McSlotInfo* sysMcdFindSlot(int port, int slot) {
  for (int i = 0; i < g.mon.count; i++)
    if (g.mon.table[i].port == port && g.mon.table[i].slot == slot) return &g.mon.table[i];
  return nullptr;
}

namespace {

McSlotInfo* find_pair(u32 pair) {
  return sysMcdFindSlot(static_cast<s16>(pair & 0xFFFF), static_cast<s16>(pair >> 16));
}

// Card info: four steps over the records that match the query pair.
bool query_matches(const McSlotInfo& r, s32 query) {
  s16 qp = static_cast<s16>(query & 0xFFFF), qs = static_cast<s16>(static_cast<u32>(query) >> 16);
  return (qp == -1 || qp == r.port) && (qs == -1 || qs == r.slot);
}

s32 ci_begin(McOpContext* c) {
  c->scratch[CI_INDEX] = 0;
  return MCD_STEP_NEXT;
}

// Finds the next matching record from CI_INDEX on and asks about it. The 2 jumps over ci_poll to
// ci_report once no record is left.
s32 ci_next(McOpContext* c) {
  McSlotInfo* t = g.mon.table;
  int n = c->scratch[CI_COUNT];
  int i = c->scratch[CI_INDEX];
  while (i < n && !query_matches(t[i], c->scratch[CI_QUERY])) i++;
  c->scratch[CI_INDEX] = i;
  if (i >= n) return 2;
  c->port = t[i].port;
  c->slot = t[i].slot;
  return mcd_start_getinfo(c);
}

s32 ci_poll(McOpContext* c) {
  int r = MC_NO_CARD;
  // An unassigned record gets type 0, no free space and the no-card result without a libmc call.
  if (mcd_pair_unset(c)) {
    c->info_type = 0;
    c->info_free = 0;
  } else {
    s32 p = mcd_poll(c, MC_FUNC_GETINFO, &r);
    if (p != MCD_STEP_NEXT) return p;
  }
  McSlotInfo& rec = g.mon.table[c->scratch[CI_INDEX]];
  rec.type = static_cast<s16>(c->info_type);
  rec.free = static_cast<u32>(c->info_type == MC_TYPE_CARD ? c->info_free : c->info_free * 8);
  sysMcdApplyResult(&rec, r);
  // Advanced only after an answer, so when mcd_poll returns -1, ci_next finds the same record and
  // asks again.
  c->scratch[CI_INDEX]++;
  return -1;
}

s32 ci_report(McOpContext* c) {
  if (McResult* r = c->result) {
    s32 q = c->scratch[CI_QUERY];
    // A wildcard in either half reports the whole table and its full count, not just the matching
    // records. The buffer points into the driver's table and is not the caller's to free.
    if (static_cast<s16>(q & 0xFFFF) == -1 || static_cast<s16>(static_cast<u32>(q) >> 16) == -1) {
      r->value = c->scratch[CI_COUNT];
      r->buffer = g.mon.table;
    } else {
      r->value = 1;
      r->buffer = find_pair(static_cast<u32>(q));
    }
    // Success even for an empty slot; whether a card is there must be read from the record.
    r->status = MCD_OK;
  }
  return MCD_STEP_DONE;
}

// The order is fixed by the relative jumps in ci_next and ci_poll.
const McStepFn k_card_info[] = {ci_begin, ci_next, ci_poll, ci_report};

s32 card_info_run() { return sysMcdRunSteps(&g.ctx); }

// The monitor's steps; they run through their own index.
s32 mon_start() {
  McMonitor& m = g.mon;
  if (m.count == 0 || g.ctx.run) return MCD_STEP_STAY;
  m.result.status = 0;
  m.result.buffer = nullptr;
  m.result.flags = 0;
  sysMcdStartCardInfo(mcd_pair(m.port, m.slot), &m.result);
  return MCD_STEP_YIELD;
}

s32 mon_wait() {
  if (g.mon.result.status == 0) return MCD_STEP_STAY;
  sysMcdFreeResultBuffer(&g.mon.result);
  return MCD_STEP_NEXT;
}

// With enable 1 the monitor starts over at once. With 0 it rests in mon_idle, but only after the
// round in progress; since it begins at mon_start, one round runs even when it was never enabled.
s32 mon_again() { return g.mon.enable == 1 ? -2 : MCD_STEP_NEXT; }
s32 mon_idle() { return g.mon.enable != 0 ? -3 : MCD_STEP_STAY; }

s32 (*const k_monitor[])() = {mon_start, mon_wait, mon_again, mon_idle};
constexpr int MONITOR_STEPS = 4;

// Jumps are taken within the frame, so a finished round can lead straight into the next one; guard
// bounds the loop.
void monitor_step() {
  McMonitor& m = g.mon;
  for (int guard = 0; guard < 16; guard++) {
    if (m.step < 0 || m.step >= MONITOR_STEPS) m.step = 0;
    s32 code = k_monitor[m.step]();
    if (code == MCD_STEP_NEXT) {
      m.step++;
      continue;
    }
    if (code == MCD_STEP_YIELD) {
      m.step++;
      return;
    }
    if (code == MCD_STEP_STAY || code == MCD_STEP_DONE) return;
    m.step += code;
  }
}

} // namespace

int sysMcdListSlots(McSlotInfo* table, int count) {
  if (count <= 0) return 0;
  PadPortSlot list[STATIC_SLOTS];
  const int slots[2] = {1, 1};
  int n = count < STATIC_SLOTS ? count : STATIC_SLOTS;
  int r = sysPortSlotList(list, n, 2, 1, slots);
  for (int i = 0; i < n && i < r; i++) {
    table[i].port = static_cast<s16>(list[i].port);
    table[i].slot = static_cast<s16>(list[i].slot);
  }
  return r;
}

int sysMcdInitEx(McSlotInfo* table, int count, int monitor) {
  // Blocks until libmc reports that it is ready.
  while (sceMcInit() != 0) {
  }
  std::memset(&g.ctx, 0, sizeof g.ctx);
  std::memset(&g.mon, 0, sizeof g.mon);
  if (count <= 0) return 0;
  if (!table) {
    table = g.static_table;
    if (count > STATIC_SLOTS) count = STATIC_SLOTS;
  }
  // sysMcdListSlots may fill fewer records than count; the rest keep -1 and count as slots without
  // a card. A caller's own table must outlive the driver's use of it.
  for (int i = 0; i < count; i++) {
    table[i] = McSlotInfo{};
    table[i].port = -1;
    table[i].slot = -1;
    table[i].type = 0;
    table[i].state = MCD_STATE_NONE;
  }
  int r = sysMcdListSlots(table, count);
  g.mon.table = table;
  g.mon.count = count;
  g.mon.enable = monitor;
  g.mon.port = -1;
  g.mon.slot = -1;
  return r;
}

int sysMcdInit(int count, int monitor) { return sysMcdInitEx(nullptr, count, monitor); }

// The monitor goes first, so a card info it starts takes its first steps in the same call. run is
// cleared at the end, which lets callers start an operation before the next update.
void sysMcdUpdate() {
  monitor_step();
  if (g.ctx.run && g.ctx.run() == MCD_STEP_DONE) g.ctx.run = nullptr;
}

int sysMcdStartCardInfo(u32 pair, McResult* result) {
  if (g.ctx.run) return 0;
  if (result) {
    result->status = 0;
    result->buffer = nullptr;
    result->flags = 0;
  }
  sysMcdSetupOp(card_info_run, k_card_info, 4, sysMcdDefaultSlot(), result, nullptr, 0);
  // The query goes to scratch because ci_next overwrites the context's port and slot for each
  // record.
  g.ctx.scratch[CI_QUERY] = static_cast<s32>(pair);
  g.ctx.scratch[CI_COUNT] = g.mon.count;
  return 1;
}

// Reading clears the bits, so a second reader gets 0. A value of 3 means that both a removal and
// an insertion were seen since the last call.
u32 sysMcdTakeChanged(u32 pair) {
  McSlotInfo* r = find_pair(pair);
  if (!r) return 0;
  u32 c = r->change & 3;
  r->change &= ~3u;
  return c;
}

int sysMcdGetType(u32 pair) {
  McSlotInfo* r = find_pair(pair);
  return r ? r->type : 0;
}

int sysMcdGetState(u32 pair) {
  McSlotInfo* r = find_pair(pair);
  return r ? r->state : static_cast<int>(MCD_STATE_NONE);
}

// A null result reads as 1, success, so code waiting for a non-zero status does not hang.
s32 sysMcdResultStatus(const McResult* r) { return r ? r->status : 1; }
s32 sysMcdResultValue(const McResult* r) { return r ? r->value : 0; }

// Only a buffer the driver allocated is freed; clearing the flag makes a second call harmless.
void sysMcdFreeResultBuffer(McResult* r) {
  if (!r || !(r->flags & MCD_RESULT_OWNED)) return;
  std::free(r->buffer);
  r->buffer = nullptr;
  r->flags &= ~MCD_RESULT_OWNED;
}

void sysMcdSetMonitor(int enable) { g.mon.enable = enable; }

void sysMcdSetMonitorSlot(u32 pair) {
  g.mon.port = static_cast<s16>(pair & 0xFFFF);
  g.mon.slot = static_cast<s16>(pair >> 16);
}

int sysMcdIsBusy() { return 0; }
