// The host's controllers: the keyboard, SDL2 gamepads and joysticks, pad
// scripts, and the port sources built from the --pad options.
#pragma once

#include "platform/pad/pad.h" // HostPadSource, HostPadScript

#include <string>

// pad_keyboard.cpp: the keyboard as the controllers of players 1 and 2.
// The window's event loop reports every key (SDL scancode) going down or up;
// any thread may call it.
void host_pad_key_event(int scancode, bool down);
// A change of the layout, "P1.UP=W" or "P2.START=Keypad Enter,Return" or
// "P1.L1=none": the keys (SDL key names; '_' stands for a blank) replace
// those of the button.
struct HostPadKeyBind {
  int player;    // 0 or 1
  u16 button;    // button bit
  int keys[3];   // SDL scancodes, 0 = none
};
bool host_pad_key_parse(const std::string& spec, HostPadKeyBind* out, std::string* error);
void host_pad_key_apply(const HostPadKeyBind& bind);
void host_pad_keys_reset();            // the default layout, nothing held
std::string host_pad_keys_describe(); // the layout as lines of text
u16 host_pad_keyboard_buttons(int player);
const HostPadSource* host_pad_keyboard_source(int player);

// pad_sdl.cpp: gamepads and joysticks through SDL2. A gamepad SDL knows
// reads as an analog controller with two motors; any other joystick (a USB
// dance mat) as a digital one whose buttons map through the joystick list.
bool host_pad_sdl_init(std::string* error);
void host_pad_sdl_quit();
// The source of the index-th device (0 = the first SDL lists).
const HostPadSource* host_pad_sdl_source(int index);
// The buttons of a joystick's button numbers 0, 1, ...: "LEFT,DOWN,UP,RIGHT".
bool host_pad_joy_buttons(const std::string& list, std::string* error);

// pad_host.cpp: what feeds each port.
struct HostPadPortSpec {
  bool given = false;    // from the command line
  bool keyboard = false;
  bool gamepad = false;
  int gamepad_index = 0; // 0-based
  std::string script;    // a pad script's path, "" = none
};
// "keyboard", "gamepad", "gamepad:N" (N from 1), "script:FILE", "none", or a
// '+'-joined list of them.
bool host_pad_parse_source(const std::string& text, HostPadPortSpec* out, std::string* error);
// The ports' sources from the specs; a port without one gets the default
// (keyboard and gamepad with a window, nothing headless). Script errors are
// returned one per line.
bool host_pad_setup(const HostPadPortSpec specs[2], bool headless, std::string* error);
void host_pad_shutdown();
