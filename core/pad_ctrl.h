// The controller manager: one 512-byte record per controller on top of
// libpad, stepped once per frame through open, run and close; it brings a
// new controller into its wanted mode and actuator layout, reads it, and
// keeps the held, newly pressed and repeat words, the scaled sticks and the
// motor output. The pad service is its one user; the card driver shares its
// port and slot listing.
#pragma once

#include "platform/types.h"

// Record flags.
enum : u32 {
  PAD_F_PORT_CHANGE = 0x2,      // port change pending
  PAD_F_SCALE = 0x4,            // scale the sticks
  PAD_F_VIBRATE = 0x8,          // vibration allowed
  PAD_F_ACT_LAYOUT = 0x10,      // actuator layout pending
  PAD_F_MAIN_MODE = 0x20,       // main mode pending
  PAD_F_PRESSURE = 0x40,        // pressure-mode step pending
  PAD_F_DROP_TRIG = 0x10000,    // drop the next newly-pressed word
  PAD_F_ACT_USABLE = 0x20000,   // actuators usable
  PAD_F_READY = 0x40000,        // ready this frame
  PAD_F_PRESSURE_OK = 0x80000,  // pressure mode supported
};

// Motor ids of the actuator list.
enum { PAD_MOTOR_NONE = 0, PAD_MOTOR_LARGE = 1, PAD_MOTOR_SMALL = 2 };

struct PadRepeat {
  u16 mask;   // buttons of the group
  u8 counter; // frames to the next repeat
  u8 delays;  // high nibble x 16: first delay; low nibble: interval
};

// Stick scaling of one axis: mode 1 centred, mode 2 one-sided, else raw.
struct PadAxis {
  u8 mode;
  u8 dead;
  u8 range;
  u8 centre;
};

struct PadAct {
  u8 motor;  // PAD_MOTOR_*
  u8 frames; // frames left to drive it
  u8 level;
};

struct PadActMap {
  u8 index;  // actuator of the controller (255 = unmapped)
  u8 offset; // byte of the 6-byte output
};

struct PadRecord {
  u16 held, trig, rep;   // button words (1 = pressed)
  u32 analog;            // scaled stick bytes, axis 0 in the top byte
  u32 analog_raw;        // the raw stick bytes in the same order
  u8 pressure[12];       // pressure bytes (zero outside pressure mode)
  u8 act_info[6][4];     // per actuator: function, sub-function, size, current
  u8 mode_info[4];       // the controller's mode information, to notice a change
  PadRepeat repeat[3];
  PadAxis axis[4];
  PadAct act[6];         // wanted vibration per actuator entry
  s32 type_mask;         // bit k: controllers of kind k are taken
  s32 port, slot;        // the open port and slot (-1 = none)
  s32 want_port, want_slot; // the assigned port and slot (-1 = none)
  s32 want_mode, want_lock; // main mode id to set (0 = none) and its lock value
  s32 mode_retry;        // failed mode settings in a row
  s32 svc_step;          // service step 0..7
  s32 state;             // last libpad state (-1 before the first run)
  s32 cycle;             // 0 open, 1 run, 2 close
  s32 kind;              // controller kind (high nibble of the id byte)
  s32 errors;            // failed reads in a row
  s32 want_pressure;     // 1 = wanted, 2 = required
  s32 req_busy;          // frames a controller request stayed busy
  PadActMap act_map[6];  // where each act entry goes in the output
  u32 flags;             // PAD_F_*
  u8 act_sent[8];        // the actuator bytes last sent
  s32 id;                // the controller's id byte
  s32 read_len;          // bytes of the last read
  u8 read_buf[32];       // the last read
  alignas(64) u8 dma[256]; // libpad's transfer area for the port
};
static_assert(sizeof(PadRecord) == 512, "a controller record is 512 bytes");

struct PadRepeatSetting {
  u16 mask;
  u8 first;    // frames before the first repeat
  u8 interval; // frames between repeats, less one
};

struct PadPortSlot {
  u16 port, slot; // 0xFFFF: unused
};

// pad_ctrl.cpp: lifecycle, the open/run/close cycle, getters and setters.
int sysPadOpen(PadRecord* records, int n, int mode);
void sysPadRecordInit(PadRecord* r);
int sysPadAssign(PadRecord* records, int n, int mode);
int sysPortSlotList(PadPortSlot* out, int max, int n_ports, int mode, const int* slot_counts);
void sysPadUpdate();
int sysPadClose();
u16 sysPadGetHeld(int index);
u16 sysPadGetTrig(int index);
u16 sysPadGetRepeat(int index);
u32 sysPadGetAnalog(int index);
int sysPadGetType(int index);
// 0 error or busy, 1 no port, 2 nothing connected, 3 not ready, 4 ready.
int sysPadGetStatus(int index);
void sysPadSetRepeat(int index, const PadRepeatSetting* table, int count);
void sysPadSetAnalog(int index, int axis, const PadAxis* setting);
void sysPadEnableTypes(int index, s32 mask);
void sysPadSetActuators(int index, const u8* motors); // six motor ids
void sysPadActSet(int index, int entry, int level, int frames);
void sysPadActOn(int index);
void sysPadActOff(int index);
// Asks for a main mode (id, 0 = none) with its lock value, and pressure mode
// (0 no, 1 wanted, 2 required); both take effect through the service steps.
void sysPadSetMode(int index, int mode_id, int lock);
void sysPadSetPressure(int index, int want);
// Clears the words, restarts the service at step 0 with the pressure step
// pending, and stops every motor entry.
void sysPadRestart(PadRecord* r);

// pad_ctrl_service.cpp: the service of a ready port.
void sysPadService(PadRecord* r, bool act_allowed);
// The input step: 1 when the read was good.
int sysPadInputStep(PadRecord* r);
void sysPadActOutput(PadRecord* r, int good_read);
u8 sysPadScaleAxis(const PadAxis* a, u8 v);
