// The controller ports: what is plugged in, the port's state machine, the
// data the controller sends each field, and the commands it takes.
//
// Needs the vertical-blank count of the kernel's clock. Each call catches
// the ports up field by field: the source is polled for the field, a plug
// or unplug restarts the state machine, the machine takes one step, and the
// controller's data is copied into the transfer area. A controller with
// extended commands is found as FINDPAD, FINDCTP1, then EXECCMD while the
// library reads its modes, then STABLE; a digital one stays in FINDCTP1.
// Leaves out: multitap slots, the analog button, pressure values other than
// 0 and 255.
#include "platform/pad/pad.h"

#include "platform/kernel/host_kernel.h" // host_vblank_count

#include <cstdint> // uintptr_t
#include <cstring> // memcpy, memset

namespace {

enum Command { CMD_NONE, CMD_IDENTIFY, CMD_MAIN_MODE, CMD_ACT_ALIGN, CMD_PRESS_ON, CMD_PRESS_OFF };

// Fields a command keeps the port in EXECCMD.
constexpr int IDENTIFY_FIELDS = 2;
constexpr int MAIN_MODE_FIELDS = 4;
constexpr int ACT_ALIGN_FIELDS = 2;
constexpr int PRESS_FIELDS = 2;

// The mode table of a controller with extended commands: digital, analog.
constexpr u8 MODE_IDS[2] = {4, 7};

// The two motors of an analog controller: {function, sub-function, size, current}.
constexpr u8 ACTUATORS[2][4] = {
    {1, 1, 0, 10}, // small motor: on or off
    {1, 2, 1, 20}, // large motor: level 0..255
};

struct Controller {
  bool present = false;
  HostPadKind kind = HOST_PAD_DIGITAL;
  bool extended = false; // takes mode, actuator and pressure commands
  int mode = 0;          // index into MODE_IDS
  int lock = 0;          // lock value of the last main-mode command
  bool pressure = false; // pressure mode on
  bool modes_known = false; // the library has read the modes (after the first EXECCMD)
  u8 align[6] = {};
  u16 buttons = 0;
  u8 stick[4] = {0x80, 0x80, 0x80, 0x80};
};

struct Port {
  const HostPadSource* source = nullptr; // nullptr: nothing plugged in
  bool open = false;
  u8* dma = nullptr;
  int state = PAD_STATE_CLOSED;
  int fields_in_state = 0;
  int req = PAD_RSTAT_COMPLETE;
  Command cmd = CMD_NONE;
  int cmd_fields = 0;
  int cmd_arg = 0;
  int cmd_lock = 0;
  u8 cmd_align[6] = {};
  u64 field = 0; // the last field stepped
  Controller c;
  int small = 0, large = 0; // motor levels last sent
};

struct PadLib {
  Port ports[PAD_PORTS];
};

PadLib g_lib;

Port* port_of(int port, int slot) {
  if (port < 0 || port >= PAD_PORTS || slot != 0) return nullptr;
  return &g_lib.ports[port];
}

void set_state(Port& p, int state) {
  p.state = state;
  p.fields_in_state = 0;
}

u8 id_byte(const Controller& c) {
  switch (c.kind) {
    case HOST_PAD_OTHER: return 0x53;
    case HOST_PAD_DIGITAL: return 0x41;
    default: break;
  }
  if (c.mode == 0) return 0x41;
  return c.pressure ? 0x79 : 0x73;
}

void send_motors(Port& p, int small, int large) {
  if (small == p.small && large == p.large) return;
  p.small = small;
  p.large = large;
  if (p.source && p.source->motors) p.source->motors(p.source->ctx, small, large);
}

void cancel_command(Port& p) {
  if (p.cmd != CMD_NONE && p.cmd != CMD_IDENTIFY) p.req = PAD_RSTAT_FAILED;
  p.cmd = CMD_NONE;
}

void plug(Port& p, HostPadKind kind) {
  cancel_command(p);
  p.c = Controller{};
  p.c.present = true;
  p.c.kind = kind;
  p.c.extended = kind == HOST_PAD_ANALOG || kind == HOST_PAD_ANALOG_DIGITAL;
  p.c.mode = kind == HOST_PAD_ANALOG ? 1 : 0;
  std::memset(p.c.align, 0xFF, sizeof p.c.align);
  send_motors(p, 0, 0);
  if (p.open) set_state(p, PAD_STATE_FINDPAD);
}

void unplug(Port& p) {
  cancel_command(p);
  p.c = Controller{};
  send_motors(p, 0, 0);
  if (p.open) set_state(p, PAD_STATE_DISCONNECT);
}

void finish_command(Port& p) {
  Controller& c = p.c;
  switch (p.cmd) {
    case CMD_IDENTIFY: c.modes_known = true; break;
    case CMD_MAIN_MODE:
      c.mode = p.cmd_arg;
      c.lock = p.cmd_lock;
      c.pressure = false;
      break;
    case CMD_ACT_ALIGN: std::memcpy(c.align, p.cmd_align, sizeof c.align); break;
    case CMD_PRESS_ON: c.pressure = true; break;
    case CMD_PRESS_OFF: c.pressure = false; break;
    case CMD_NONE: break;
  }
  if (p.cmd != CMD_IDENTIFY) p.req = PAD_RSTAT_COMPLETE;
  p.cmd = CMD_NONE;
  set_state(p, PAD_STATE_STABLE);
}

void start_command(Port& p, Command cmd, int fields) {
  p.cmd = cmd;
  p.cmd_fields = fields;
  if (cmd != CMD_IDENTIFY) p.req = PAD_RSTAT_BUSY;
  set_state(p, PAD_STATE_EXECCMD);
}

void step_state(Port& p) {
  p.fields_in_state++;
  switch (p.state) {
    case PAD_STATE_FINDPAD:
      set_state(p, p.c.present ? PAD_STATE_FINDCTP1 : PAD_STATE_DISCONNECT);
      break;
    case PAD_STATE_FINDCTP1:
      if (p.c.extended && p.fields_in_state >= 1) start_command(p, CMD_IDENTIFY, IDENTIFY_FIELDS);
      break;
    case PAD_STATE_EXECCMD:
      if (--p.cmd_fields <= 0) finish_command(p);
      break;
    default: break;
  }
}

// The controller's data as the port receives it: status, id, active-low
// buttons, sticks, then the pressure of right, left, up, down, triangle,
// circle, cross, square, L1, R1, L2, R2.
void write_data(Port& p) {
  u8 d[PAD_READ_BYTES];
  std::memset(d, 0, sizeof d);
  const Controller& c = p.c;
  d[0] = 0;
  d[1] = id_byte(c);
  u16 low = static_cast<u16>(~c.buttons);
  d[2] = static_cast<u8>(low >> 8);
  d[3] = static_cast<u8>(low);
  std::memcpy(d + 4, c.stick, 4);
  static const u16 pressure_bits[12] = {0x2000, 0x8000, 0x1000, 0x4000, 0x0010, 0x0020,
                                        0x0040, 0x0080, 0x0004, 0x0008, 0x0001, 0x0002};
  for (int i = 0; i < 12; i++) d[8 + i] = (c.buttons & pressure_bits[i]) ? 0xFF : 0x00;
  std::memcpy(p.dma, d, sizeof d);
}

bool readable(const Port& p) {
  return p.open && p.c.present && (p.state == PAD_STATE_FINDCTP1 || p.state == PAD_STATE_STABLE);
}

void step_field(Port& p, u64 field) {
  HostPadInput in;
  if (p.source && p.source->poll) p.source->poll(p.source->ctx, field, &in);
  bool plugged = in.present != p.c.present || (in.present && in.kind != p.c.kind);
  if (plugged) {
    if (in.present)
      plug(p, in.kind);
    else
      unplug(p);
  }
  if (p.c.present) {
    p.c.buttons = in.buttons;
    std::memcpy(p.c.stick, in.stick, 4);
  }
  if (!p.open) return;
  // A plug or unplug is this field's step.
  if (!plugged) step_state(p);
  if (readable(p)) write_data(p);
}

// Brings every port up to the current field.
void sync() {
  u64 now = host_vblank_count();
  for (Port& p : g_lib.ports) {
    if (now < p.field) p.field = now; // a new run of the clock
    while (p.field < now) step_field(p, ++p.field);
  }
}

Port* ready_port(int port, int slot) {
  sync();
  Port* p = port_of(port, slot);
  return p && p->open ? p : nullptr;
}

// A port whose controller takes a command now.
Port* command_port(int port, int slot) {
  Port* p = ready_port(port, slot);
  if (!p || !p->c.present || !p->c.extended || p->state != PAD_STATE_STABLE) return nullptr;
  return p;
}

} // namespace

int scePadInit(int) {
  u64 now = host_vblank_count();
  for (Port& p : g_lib.ports) {
    const HostPadSource* source = p.source;
    p = Port{};
    p.source = source;
    p.field = now;
    step_field(p, now);
  }
  return 1;
}

int scePadEnd() {
  sync();
  for (Port& p : g_lib.ports) {
    p.open = false;
    p.dma = nullptr;
    set_state(p, PAD_STATE_CLOSED);
  }
  return 1;
}

int scePadPortInfo(int, int command) { return command == PAD_INFO_PORTS ? PAD_PORTS : 0; }

int scePadGetSlotMax(int port) { return port >= 0 && port < PAD_PORTS ? 1 : 0; }

int scePadPortOpen(int port, int slot, void* dma_area) {
  sync();
  Port* p = port_of(port, slot);
  if (!p || p->open || !dma_area || reinterpret_cast<uintptr_t>(dma_area) % 64 != 0) return 0;
  p->open = true;
  p->dma = static_cast<u8*>(dma_area);
  std::memset(p->dma, 0, PAD_DMA_BYTES);
  p->req = PAD_RSTAT_COMPLETE;
  set_state(*p, p->c.present ? PAD_STATE_FINDPAD : PAD_STATE_DISCONNECT);
  return 1;
}

int scePadPortClose(int port, int slot) {
  Port* p = ready_port(port, slot);
  if (!p) return 0;
  cancel_command(*p);
  p->open = false;
  p->dma = nullptr;
  set_state(*p, PAD_STATE_CLOSED);
  return 1;
}

int scePadGetState(int port, int slot) {
  Port* p = ready_port(port, slot);
  return p ? p->state : PAD_STATE_CLOSED;
}

int scePadGetReqState(int port, int slot) {
  Port* p = ready_port(port, slot);
  return p ? p->req : PAD_RSTAT_FAILED;
}

int scePadRead(int port, int slot, u8* buf) {
  Port* p = ready_port(port, slot);
  if (!p || !readable(*p)) return 0;
  std::memcpy(buf, p->dma, PAD_READ_BYTES);
  return 2 + 2 * (buf[1] & 0x0F);
}

int scePadInfoMode(int port, int slot, int term, int index) {
  Port* p = ready_port(port, slot);
  if (!p || !readable(*p)) return 0;
  const Controller& c = p->c;
  if (term == PAD_MODECURID) return id_byte(c) >> 4;
  // What follows the library knows only once it has read the modes.
  if (!c.extended || !c.modes_known) return 0;
  switch (term) {
    case PAD_MODECUREXID: return 0;
    case PAD_MODECUROFFS: return c.mode;
    case PAD_MODETABLE:
      if (index == -1) return 2;
      return index >= 0 && index < 2 ? MODE_IDS[index] : 0;
    default: return 0;
  }
}

int scePadSetMainMode(int port, int slot, int index, int lock) {
  Port* p = command_port(port, slot);
  if (!p || index < 0 || index > 1) return 0;
  p->cmd_arg = index;
  p->cmd_lock = lock;
  start_command(*p, CMD_MAIN_MODE, MAIN_MODE_FIELDS);
  return 1;
}

int scePadInfoAct(int port, int slot, int actuator, int term) {
  Port* p = ready_port(port, slot);
  if (!p || !readable(*p) || !p->c.extended || !p->c.modes_known) return 0;
  if (actuator == -1) return 2;
  if (actuator < 0 || actuator > 1 || term < 0 || term > 3) return 0;
  return ACTUATORS[actuator][term];
}

int scePadSetActAlign(int port, int slot, const u8* align) {
  Port* p = command_port(port, slot);
  if (!p) return 0;
  std::memcpy(p->cmd_align, align, sizeof p->cmd_align);
  start_command(*p, CMD_ACT_ALIGN, ACT_ALIGN_FIELDS);
  return 1;
}

int scePadSetActDirect(int port, int slot, const u8* data) {
  Port* p = ready_port(port, slot);
  if (!p || !p->c.present || !p->c.extended) return 0;
  // Each motor takes the first output byte the layout gives it.
  int level[2] = {0, 0};
  bool seen[2] = {false, false};
  for (int i = 0; i < 6; i++) {
    int a = p->c.align[i];
    if (a > 1 || seen[a]) continue;
    seen[a] = true;
    level[a] = data[i];
  }
  send_motors(*p, level[0] ? 1 : 0, level[1]);
  return 1;
}

int scePadInfoPressMode(int port, int slot) {
  Port* p = ready_port(port, slot);
  return p && p->c.present && p->c.extended && p->state == PAD_STATE_STABLE ? 1 : 0;
}

int scePadEnterPressMode(int port, int slot) {
  Port* p = command_port(port, slot);
  if (!p || p->c.mode != 1) return 0;
  start_command(*p, CMD_PRESS_ON, PRESS_FIELDS);
  return 1;
}

int scePadExitPressMode(int port, int slot) {
  Port* p = command_port(port, slot);
  if (!p) return 0;
  start_command(*p, CMD_PRESS_OFF, PRESS_FIELDS);
  return 1;
}

void host_pad_set_source(int port, const HostPadSource* source) {
  if (port < 0 || port >= PAD_PORTS) return;
  g_lib.ports[port].source = source;
}

void host_pad_motors(int port, int* small, int* large) {
  Port* p = port_of(port, 0);
  *small = p ? p->small : 0;
  *large = p ? p->large : 0;
}
