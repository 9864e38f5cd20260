// libpad as the system calls it: the controller ports, their state machine,
// the 32-byte read, the controller's modes, actuators and pressure mode;
// and, for the host and tests, the sources that feed each port.
//
// Each of the two ports (one slot each) is fed by a source: the host's
// keyboard and gamepads, a pad script, or nothing. The library steps once per
// video field, on the vertical-blank clock: a call catches the port up with
// the fields that passed since the last call, so a virtual-clock run is
// exactly repeatable. Commands (main mode, actuator layout, pressure mode)
// keep the port in EXECCMD for a few fields, as the controller takes them.
#pragma once

#include "platform/types.h"

#include <string> // script names and messages
#include <vector> // script parse errors

constexpr int PAD_PORTS = 2;
constexpr int PAD_DMA_BYTES = 256; // the transfer area of an open port, 64-byte aligned
constexpr int PAD_READ_BYTES = 32;

// Port states (scePadGetState).
enum {
  PAD_STATE_DISCONNECT = 0, // nothing plugged in
  PAD_STATE_FINDPAD = 1,    // looking at a newly found controller
  PAD_STATE_FINDCTP1 = 2,   // a controller without extended commands: ready
  PAD_STATE_EXECCMD = 5,    // a command is running
  PAD_STATE_STABLE = 6,     // a controller with extended commands: ready
  PAD_STATE_ERROR = 7,
  PAD_STATE_CLOSED = 99,    // the port is not open
};

// Request states of the last command (scePadGetReqState).
enum {
  PAD_RSTAT_COMPLETE = 0,
  PAD_RSTAT_FAILED = 1,
  PAD_RSTAT_BUSY = 2,
};

// scePadInfoMode terms.
enum {
  PAD_MODECURID = 1,   // kind of the current mode (high nibble of the id byte)
  PAD_MODECUREXID = 2, // extended id of the current mode (0: none)
  PAD_MODECUROFFS = 3, // index of the current mode in the mode table
  PAD_MODETABLE = 4,   // with index -1 the table's length, else the id of entry index
};

// scePadInfoAct terms.
enum {
  PAD_ACTFUNC = 0,
  PAD_ACTSUB = 1,
  PAD_ACTSIZE = 2, // bytes of output; 0 for an on/off motor
  PAD_ACTCURR = 3, // current drawn, in units of 10 mA
};

// scePadPortInfo command: the number of ports the pad module serves.
constexpr int PAD_INFO_PORTS = 20;

int scePadInit(int mode);   // 1
int scePadEnd();            // closes every port; 1
int scePadPortInfo(int port, int command);
int scePadGetSlotMax(int port); // slots of a port (1), 0 for a port that does not exist
// Opens a port with its transfer area (PAD_DMA_BYTES, 64-byte aligned); 1, or 0.
int scePadPortOpen(int port, int slot, void* dma_area);
int scePadPortClose(int port, int slot); // 1, or 0 when it was not open
int scePadGetState(int port, int slot);
int scePadGetReqState(int port, int slot);
// Copies the port's last data (status 0, id, two active-low button bytes,
// four stick bytes, twelve pressure bytes) into buf (PAD_READ_BYTES) and
// returns its length; 0 when no controller data is there.
int scePadRead(int port, int slot, u8* buf);
int scePadInfoMode(int port, int slot, int term, int index);
int scePadSetMainMode(int port, int slot, int index, int lock); // 1 = command started
int scePadInfoAct(int port, int slot, int actuator, int term);   // actuator -1: count
int scePadSetActAlign(int port, int slot, const u8* align);     // 6 bytes; 1 = started
int scePadSetActDirect(int port, int slot, const u8* data);     // 6 bytes; 1 = taken
int scePadInfoPressMode(int port, int slot);                    // 1 = available
int scePadEnterPressMode(int port, int slot);                   // 1 = started
int scePadExitPressMode(int port, int slot);

// Host: what is plugged into a port.
enum HostPadKind {
  HOST_PAD_DIGITAL,        // id 0x41: buttons only, no extended commands (also dance mats)
  HOST_PAD_ANALOG,         // id 0x73: sticks, two motors, pressure mode; in analog mode
  HOST_PAD_ANALOG_DIGITAL, // the same controller started in its digital mode (id 0x41)
  HOST_PAD_OTHER,          // id 0x53: a kind the system does not take
};

// Host: a controller as a source reports it for one field.
struct HostPadInput {
  bool present = false;
  HostPadKind kind = HOST_PAD_DIGITAL;
  u16 buttons = 0;                             // 1 = pressed (0x1000 up ... 0x0001 L2)
  u8 stick[4] = {0x80, 0x80, 0x80, 0x80};      // right x, right y, left x, left y
};

// Host: a source. poll fills the controller as it is at `field` (fields
// only grow within a run; a smaller one means a new run). motors receives
// the motor levels whenever the game changes them (small: 0 or 1).
struct HostPadSource {
  void (*poll)(void* ctx, u64 field, HostPadInput* in);
  void (*motors)(void* ctx, int small, int large);
  void* ctx;
};

// Host: the port's source (nullptr = nothing plugged in). The source must
// outlive its use.
void host_pad_set_source(int port, const HostPadSource* source);
// Host: the motor levels last sent to the port's controller.
void host_pad_motors(int port, int* small, int* large);

// Host: pad scripts. A script is a text file of lines
//   FIELD COMMAND [ARGUMENTS]     # comment
// FIELD is the video field (0 = the first) at which the command takes
// effect. Commands:
//   press B [B ...]       buttons go down and stay down
//   release B [B ...]     buttons come up ("release all" lifts every one)
//   tap B [B ...] [N]     buttons go down for N fields (default 1)
//   stick AXIS VALUE      AXIS one of LX LY RX RY, VALUE 0..255 (128 centre)
//   plug [KIND]           a controller is plugged in: digital (default),
//                         analog, analog-digital, other
//   unplug                the controller is pulled out
// Buttons: UP DOWN LEFT RIGHT START SELECT CIRCLE CROSS SQUARE TRIANGLE L1 R1
// L2 R2 L3 R3 (any case). Until the first plug or unplug a digital
// controller is plugged in.
struct HostPadScript;
// Parses a script; each bad line adds "NAME:LINE: message" to errors and is
// left out. Never returns nullptr.
HostPadScript* host_pad_script_parse(const std::string& text, const std::string& name,
                                     std::vector<std::string>* errors);
// Reads and parses a file; a file that cannot be read gives one error.
HostPadScript* host_pad_script_load(const std::string& path, std::vector<std::string>* errors);
void host_pad_script_free(HostPadScript* script);
// The source that plays the script.
const HostPadSource* host_pad_script_source(HostPadScript* script);
// The last field any command of the script names (0 for an empty script).
u64 host_pad_script_last_field(const HostPadScript* script);
// The button bit of a name (UP, CIRCLE, ...), 0 when there is none.
u16 host_pad_button_bit(const char* name);
