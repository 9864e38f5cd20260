// The pad service: binds its work record, sets the controller manager up
// for the two ports, copies the manager's words into the work once per
// frame, and answers the button queries and the vibration calls.
//
// Needs the controller manager. A port that is not ready reads 0 in every
// word. The key mapping is in pad_map.cpp.
#include "core/pad.h"

namespace {

PadWork* g_pad;

// A word of a port, 0 for a port that does not exist.
u32 word(const s32* words, int port) { return port >= 0 && port <= 1 ? static_cast<u32>(words[port]) : 0; }

} // namespace

void pad_init(PadWork* work) {
  g_pad = work;
  for (int p = 0; p < 2; p++) {
    work->status[p] = work->type[p] = 0;
    work->held[p] = work->trig[p] = work->rep[p] = 0;
  }
  work->vibration = 0;
  sysPadOpen(work->records, 2, 0);
  static const PadAxis axis = {1, 32, 124, 128};
  static const u8 motors[6] = {PAD_MOTOR_LARGE, PAD_MOTOR_SMALL, 0, 0, 0, 0};
  static const PadRepeatSetting repeat = {0xFFFF, 48, 5};
  for (int p = 0; p < 2; p++) {
    sysPadEnableTypes(p, 0x90);
    for (int a = 0; a < 4; a++) sysPadSetAnalog(p, a, &axis);
    sysPadSetActuators(p, motors);
    sysPadSetRepeat(p, &repeat, 1);
  }
}

void pad_update() {
  sysPadUpdate();
  if (!g_pad) return;
  for (int p = 0; p < 2; p++) {
    g_pad->status[p] = sysPadGetStatus(p);
    g_pad->type[p] = sysPadGetType(p);
    g_pad->held[p] = sysPadGetHeld(p);
    g_pad->trig[p] = sysPadGetTrig(p);
    g_pad->rep[p] = sysPadGetRepeat(p);
  }
}

void pad_close() {
  sysPadClose();
  g_pad = nullptr;
}

u32 pad_held(int port) { return g_pad ? word(g_pad->held, port) : 0; }
u32 pad_trigger(int port) { return g_pad ? word(g_pad->trig, port) : 0; }
u32 pad_repeat(int port) { return g_pad ? word(g_pad->rep, port) : 0; }
int pad_status(int port) { return g_pad ? static_cast<int>(word(g_pad->status, port)) : 0; }
int pad_type(int port) { return g_pad ? static_cast<int>(word(g_pad->type, port)) : 0; }

int pad_analog_get(int port, int shift) {
  return static_cast<s8>(static_cast<u8>(sysPadGetAnalog(port) >> (shift & 31)));
}

void pad_vibration_enable(int port, int on) {
  if (!g_pad) return;
  g_pad->vibration = on;
  if (on)
    sysPadActOn(port);
  else
    sysPadActOff(port);
}

void pad_vibrate(int port, int actuator, int level, int frames) {
  if (g_pad && g_pad->vibration) sysPadActSet(port, actuator, level, frames);
}

int key_right_held_p2() { return (pad_held(1) & PAD_RIGHT) != 0; }
int key_left_held_p2() { return (pad_held(1) & PAD_LEFT) != 0; }
int key_down_held(int port) { return (pad_held(port) & PAD_DOWN) != 0; }
int key_up_held(int port) { return (pad_held(port) & PAD_UP) != 0; }
int key_right_held(int port) { return (pad_held(port) & PAD_RIGHT) != 0; }
int key_right_held_b(int port) { return (pad_held(port) & PAD_RIGHT) != 0; }
int key_left_held(int port) { return (pad_held(port) & PAD_LEFT) != 0; }
int key_left_held_b(int port) { return (pad_held(port) & PAD_LEFT) != 0; }
int key_down_trig(int port) { return (pad_trigger(port) & PAD_DOWN) != 0; }
int key_up_trig(int port) { return (pad_trigger(port) & PAD_UP) != 0; }
int key_right_trig(int port) { return (pad_trigger(port) & PAD_RIGHT) != 0; }
int key_left_trig(int port) { return (pad_trigger(port) & PAD_LEFT) != 0; }
int key_cancel_trig(int port) { return (pad_trigger(port) & PAD_CROSS) != 0; }
int key_start_held(int port) { return (pad_held(port) & PAD_START) != 0; }
int key_decide(int port) { return (pad_trigger(port) & PAD_CIRCLE) || (pad_held(port) & PAD_START); }
int key_decide_trig(int port) { return (pad_trigger(port) & (PAD_CIRCLE | PAD_START)) != 0; }
