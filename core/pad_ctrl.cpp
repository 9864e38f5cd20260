// The controller manager's lifecycle: opening the library and the records,
// assigning ports and slots, the per-frame open/run/close cycle of each
// record, closing, and the getters and setters, all under one lock.
//
// Needs libpad, the kernel's semaphores (through the thread wrappers) and
// the vertical-blank wait. The service of a ready port (mode, actuator and
// pressure steps, the input step, the motor output) is in
// pad_ctrl_service.cpp. The card driver never holds the ports here.
#include "core/pad_ctrl.h"

#include "core/thread.h"          // SemaCreate, SemaWait, SemaSignal, SemaDelete
#include "platform/graph/graph.h" // sceGsSyncV
#include "platform/pad/pad.h"     // libpad

#include <cstdlib> // aligned_alloc, free
#include <cstring> // memset

namespace {

struct PadCtrlWork {
  PadRecord* records; // the record array
  int count;          // records in it
  int lock;           // semaphore admitting one holder (-1 = none)
  bool allocated;     // the array came from the heap
};

// With the lock at -1 and a count of 0, calls made before sysPadOpen or after a complete
// sysPadClose take no semaphore and find no record.
PadCtrlWork g_ctrl = {nullptr, 0, -1, false};

// The card driver's busy query: no card operation holds the ports here.
int card_busy() { return 0; }

// The semaphore does not nest: a function that holds it must not call another one that takes it,
// or it waits on itself. The cycle steps, sysPadRestart and record() therefore take no lock.
void ctrl_lock() {
  if (g_ctrl.lock >= 0) SemaWait(g_ctrl.lock);
}

void ctrl_unlock() {
  if (g_ctrl.lock >= 0) SemaSignal(g_ctrl.lock);
}

// Call it with the lock held and use the pointer only until the unlock, since sysPadClose may free
// the array.
PadRecord* record(int index) {
  if (!g_ctrl.records || index < 0 || index >= g_ctrl.count) return nullptr;
  return &g_ctrl.records[index];
}

void clear_words(PadRecord* r) {
  r->held = r->trig = r->rep = 0;
  r->analog = r->analog_raw = 0;
}

// Only the running time and level are cleared; the motor ids stay, so the wanted layout survives a
// restart.
void stop_motors(PadRecord* r) {
  for (PadAct& a : r->act) a.frames = a.level = 0;
}

// After a disconnect or an unknown state: forget everything about the
// controller, so the next one is brought up from the start.
void full_reset(PadRecord* r) {
  // Filling with 0xFF gives each entry index 255, the unmapped mark.
  std::memset(r->act_map, 0xFF, sizeof r->act_map);
  std::memset(r->act_info, 0, sizeof r->act_info);
  std::memset(r->mode_info, 0, sizeof r->mode_info);
  clear_words(r);
  r->svc_step = 0;
  r->flags |= PAD_F_PRESSURE;
  stop_motors(r);
  r->id = 0;
  // The next controller has not been given the wanted main mode, so the request is raised again.
  if (r->want_mode != 0) r->flags |= PAD_F_MAIN_MODE;
}

// Returns 1 once the port is open, which moves the record on to run_step. A 0 keeps it in this
// step, so a failed open is tried again next frame.
int open_step(PadRecord* r) {
  if (card_busy()) return 0;
  if (r->want_port == r->port && r->want_slot == r->slot) return 0;
  if (r->want_port == -1 || r->want_slot == -1) return 0;
  // libpad keeps writing into the record's dma area while the port is open, so the record must not
  // be moved or freed before the port is closed.
  if (scePadPortOpen(r->want_port, r->want_slot, r->dma) != 1) return 0;
  r->port = r->want_port;
  r->slot = r->want_slot;
  return 1;
}

int run_step(PadRecord* r) {
  // A new assignment is noticed here, and the 1 sends the record to close_step. Moving to another
  // port takes four updates: notice, close, open, first run.
  if (card_busy() || r->want_port != r->port || r->want_slot != r->slot) {
    r->flags |= PAD_F_PORT_CHANGE;
    return 1;
  }
  r->state = scePadGetState(r->port, r->slot);
  switch (r->state) {
    case PAD_STATE_ERROR: r->errors++; break;
    case PAD_STATE_STABLE: sysPadService(r, true); break;
    case PAD_STATE_FINDCTP1: sysPadService(r, false); break;
    case PAD_STATE_EXECCMD:
    case PAD_STATE_FINDPAD: sysPadRestart(r); break;
    // The port is gone, so the 1 leads through close_step and back to open_step, which opens it
    // again.
    case PAD_STATE_CLOSED: full_reset(r); return 1;
    // The port stays open after this reset, so a controller plugged in later is picked up without
    // reopening.
    default: full_reset(r); break;
  }
  return 0;
}

int close_step(PadRecord* r) {
  // A port that libpad already reports closed is not closed a second time. A failed close returns
  // 0 and is retried next frame.
  if (scePadGetState(r->port, r->slot) != PAD_STATE_CLOSED && scePadPortClose(r->port, r->slot) != 1) return 0;
  r->flags &= ~PAD_F_PORT_CHANGE;
  // Setting these to -1 makes them differ from the wanted pair, which is what lets open_step
  // reopen even the same port.
  r->port = r->slot = -1;
  return 1;
}

// Indexed by the record's cycle field, so the order here must stay open, run, close.
int (*const CYCLE[3])(PadRecord*) = {open_step, run_step, close_step};

// One value of a record, read under the lock; 0 for a record that does not exist.
u32 locked_read(int index, u32 (*read)(const PadRecord*)) {
  ctrl_lock();
  PadRecord* r = record(index);
  u32 v = r ? read(r) : 0;
  ctrl_unlock();
  return v;
}

} // namespace

// Lighter than full_reset: the id, mode information and actuator map are kept, because the
// controller is still the same one. It takes no lock, as run_step calls it with the lock held.
void sysPadRestart(PadRecord* r) {
  clear_words(r);
  r->svc_step = 0;
  r->flags |= PAD_F_PRESSURE;
  stop_motors(r);
}

int sysPadOpen(PadRecord* records, int n, int mode) {
  g_ctrl.lock = SemaCreate(1, 1, 0);
  while (scePadInit(0) != 1) sceGsSyncV(0);
  scePadPortInfo(0, PAD_INFO_PORTS);
  if (n < 0) n = 0;
  // Remembered so that sysPadClose frees only an array allocated here; a caller's array stays the
  // caller's.
  g_ctrl.allocated = records == nullptr;
  // The dma member needs 64-byte alignment, and 512 bytes a record keeps the size a multiple of
  // 64, as aligned_alloc requires.
  if (!records && n > 0) records = static_cast<PadRecord*>(std::aligned_alloc(64, sizeof(PadRecord) * n));
  g_ctrl.records = records;
  g_ctrl.count = records ? n : 0;
  // Has to run before sysPadAssign, because it resets the wanted port and slot to -1. Settings
  // made through the setters must likewise come after sysPadOpen.
  for (int i = 0; i < g_ctrl.count; i++) sysPadRecordInit(&records[i]);
  return sysPadAssign(records, g_ctrl.count, mode);
}

void sysPadRecordInit(PadRecord* r) {
  // This wipes the dma area and the port numbers too, so it is only for a record whose port is not
  // open.
  std::memset(r, 0, sizeof *r);
  r->flags = PAD_F_SCALE;
  r->type_mask = 0x90; // kinds 4 and 7: digital and analog controllers
  r->port = r->slot = -1;
  r->want_port = r->want_slot = -1;
  r->want_mode = r->want_lock = 0;
  r->state = -1;
  std::memset(r->act_map, 0xFF, sizeof r->act_map);
}

// Lists port and slot pairs, at most max of them. With slot counts {4, 1}, mode 0 gives (0,0)
// (1,0); mode 1 adds the further slots after them, (0,1) (0,2) (0,3); mode 2 goes port by port,
// (0,0) (0,1) (0,2) (0,3) (1,0).
int sysPortSlotList(PadPortSlot* out, int max, int n_ports, int mode, const int* slot_counts) {
  int k = 0;
  auto add = [&](int port, int slot) {
    if (k < max) out[k++] = {static_cast<u16>(port), static_cast<u16>(slot)};
  };
  if (mode == 2) {
    for (int p = 0; p < n_ports; p++)
      for (int s = 0; s < slot_counts[p]; s++) add(p, s);
  } else {
    for (int p = 0; p < n_ports; p++)
      if (slot_counts[p] > 0) add(p, 0);
    if (mode == 1)
      for (int p = 0; p < n_ports; p++)
        for (int s = 1; s < slot_counts[p]; s++) add(p, s);
  }
  for (int i = k; i < max; i++) out[i] = {0xFFFF, 0xFFFF};
  return k;
}

// Sets only the wanted pair; the following sysPadUpdate calls do the closing and opening. Records
// beyond the list get -1, and the result counts the pairs found, which may exceed n.
int sysPadAssign(PadRecord* records, int n, int mode) {
  constexpr int MAX_PAIRS = 16;
  const int counts[2] = {scePadGetSlotMax(0), scePadGetSlotMax(1)};
  PadPortSlot list[MAX_PAIRS];
  int pairs = sysPortSlotList(list, MAX_PAIRS, 2, mode, counts);
  for (int i = 0; i < n; i++) {
    records[i].want_port = i < pairs ? list[i].port : -1;
    records[i].want_slot = i < pairs ? list[i].slot : -1;
  }
  return pairs;
}

void sysPadUpdate() {
  ctrl_lock();
  for (int i = 0; i < g_ctrl.count; i++) {
    PadRecord* r = &g_ctrl.records[i];
    // Cleared before the step, so readiness has to be earned again each frame and a record that is
    // opening or closing never shows as ready.
    r->flags &= ~PAD_F_READY;
    if (CYCLE[r->cycle](r)) {
      // One step per update: a port opened in this frame is first run in the next. The state goes
      // back to -1 because the old libpad state no longer describes the record.
      r->cycle = (r->cycle + 1) % 3;
      r->state = -1;
    }
  }
  ctrl_unlock();
}

int sysPadClose() {
  bool all_closed = true;
  ctrl_lock();
  for (int i = 0; i < g_ctrl.count; i++) {
    PadRecord* r = &g_ctrl.records[i];
    if (r->port == -1) continue;
    if (r->flags & PAD_F_ACT_USABLE) {
      static const u8 zeros[6] = {};
      // The motors are sent zeros while the port is still open, since nothing can reach them after
      // the close.
      scePadSetActDirect(r->port, r->slot, zeros);
    }
    if (scePadPortClose(r->port, r->slot) == 1)
      r->port = r->slot = -1;
    else
      all_closed = false;
  }
  ctrl_unlock();
  // On failure the records and the lock are kept, so the call can be repeated; ports already
  // closed are at -1 and are skipped then.
  if (!all_closed || scePadEnd() != 1) return 0;
  if (g_ctrl.allocated) std::free(g_ctrl.records);
  g_ctrl.records = nullptr;
  g_ctrl.count = 0;
  g_ctrl.allocated = false;
  if (g_ctrl.lock >= 0) SemaDelete(g_ctrl.lock);
  g_ctrl.lock = -1;
  return 1;
}

u16 sysPadGetHeld(int index) {
  return static_cast<u16>(locked_read(index, [](const PadRecord* r) -> u32 { return r->held; }));
}

u16 sysPadGetTrig(int index) {
  return static_cast<u16>(locked_read(index, [](const PadRecord* r) -> u32 { return r->trig; }));
}

u16 sysPadGetRepeat(int index) {
  return static_cast<u16>(locked_read(index, [](const PadRecord* r) -> u32 { return r->rep; }));
}

u32 sysPadGetAnalog(int index) {
  return locked_read(index, [](const PadRecord* r) -> u32 { return r->analog; });
}

int sysPadGetType(int index) {
  // The kind is given only in a ready frame, so a stale kind from an earlier controller is not
  // reported.
  return static_cast<int>(
      locked_read(index, [](const PadRecord* r) -> u32 { return r->flags & PAD_F_READY ? r->kind : 0; }));
}

int sysPadGetStatus(int index) {
  ctrl_lock();
  PadRecord* r = record(index);
  // Stays 1, no port, for an index without a record.
  int v = 1;
  if (r) {
    bool ready = (r->flags & PAD_F_READY) != 0;
    switch (r->state) {
      case PAD_STATE_STABLE:
      case PAD_STATE_FINDCTP1:
      case PAD_STATE_FINDPAD:
      case 3:
      case 4: v = ready ? 4 : 3; break;
      case PAD_STATE_DISCONNECT: v = 2; break;
      // A state of -1 means the record has not run since its last step change: no port if none is
      // assigned, otherwise busy.
      case -1: v = (r->want_port == -1 || r->want_slot == -1) ? 1 : 0; break;
      case PAD_STATE_CLOSED: v = 1; break;
      default: v = 0; break; // EXECCMD, ERROR
    }
  }
  ctrl_unlock();
  return v;
}

void sysPadSetRepeat(int index, const PadRepeatSetting* table, int count) {
  ctrl_lock();
  if (PadRecord* r = record(index)) {
    for (int i = 0; i < count && i < 3; i++) {
      r->repeat[i].mask = table[i].mask;
      r->repeat[i].counter = 0;
      // The first delay is rounded up to a multiple of 16 and shares the byte with the interval:
      // 48 and 5 give 0x35, and a first delay of 50 becomes 64. Keep first at 240 or less and
      // interval at 15 or less, or the value wraps within its nibble.
      r->repeat[i].delays = static_cast<u8>(((table[i].first + 15) & 0xF0) | (table[i].interval & 15));
    }
  }
  ctrl_unlock();
}

void sysPadSetAnalog(int index, int axis, const PadAxis* setting) {
  ctrl_lock();
  PadRecord* r = record(index);
  if (r && axis >= 0 && axis < 4) r->axis[axis] = *setting;
  ctrl_unlock();
}

void sysPadEnableTypes(int index, s32 mask) {
  ctrl_lock();
  // Kinds are only added; no call here takes one away.
  if (PadRecord* r = record(index)) r->type_mask |= mask;
  ctrl_unlock();
}

void sysPadSetActuators(int index, const u8* motors) {
  ctrl_lock();
  if (PadRecord* r = record(index)) {
    // Reads six ids whatever the controller has, so the caller's array must hold six. The flag
    // below leaves the new layout to the service.
    for (int i = 0; i < 6; i++) r->act[i].motor = motors[i];
    r->flags |= PAD_F_ACT_LAYOUT;
  }
  ctrl_unlock();
}

void sysPadActSet(int index, int entry, int level, int frames) {
  ctrl_lock();
  PadRecord* r = record(index);
  if (r && entry >= 0 && entry < 6) {
    // Both values keep only their low 8 bits, so 300 frames would become 44. A new call replaces
    // what is left of the previous one.
    r->act[entry].level = static_cast<u8>(level);
    r->act[entry].frames = static_cast<u8>(frames);
  }
  ctrl_unlock();
}

void sysPadActOn(int index) {
  ctrl_lock();
  if (PadRecord* r = record(index)) r->flags |= PAD_F_VIBRATE;
  ctrl_unlock();
}

void sysPadActOff(int index) {
  ctrl_lock();
  if (PadRecord* r = record(index)) r->flags &= ~PAD_F_VIBRATE;
  ctrl_unlock();
}

void sysPadSetMode(int index, int mode_id, int lock) {
  ctrl_lock();
  if (PadRecord* r = record(index)) {
    r->want_mode = mode_id;
    r->want_lock = lock;
    // A new request starts with a fresh count of failures.
    r->mode_retry = 0;
    if (mode_id != 0) r->flags |= PAD_F_MAIN_MODE;
  }
  ctrl_unlock();
}

void sysPadSetPressure(int index, int want) {
  ctrl_lock();
  if (PadRecord* r = record(index)) {
    r->want_pressure = want;
    // Raised for 0 as well, so that switching pressure mode off also goes through the service
    // step.
    r->flags |= PAD_F_PRESSURE;
  }
  ctrl_unlock();
}
