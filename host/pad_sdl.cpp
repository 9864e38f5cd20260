// Gamepads and joysticks through SDL2: each source follows the index-th
// device SDL lists, opens it when it appears, reads it every field, and
// drives its rumble from the controller's motors.
//
// Needs SDL2's game controller and joystick subsystems, not its video. A
// gamepad SDL knows reads as an analog controller (buttons by position:
// bottom CROSS, right CIRCLE, left SQUARE, top TRIANGLE); any other
// joystick, such as a USB dance mat, as a digital controller whose buttons
// map through the joystick list, with its hat and first two axes as the
// directions. Devices are looked for every half second; the joystick state
// is updated here, so no event loop is needed.
#include "host/pad_host.h"

#include <SDL2/SDL.h> // game controllers, joysticks, rumble

#include <cctype>  // toupper
#include <cstdio>  // fprintf
#include <vector>  // the joystick button list

namespace {

constexpr int MAX_DEVICES = 8;
constexpr u64 SCAN_FIELDS = 30;   // fields between looks for a new device
constexpr int TRIGGER_PRESSED = 16384;
constexpr int AXIS_PRESSED = 16384;
constexpr u32 RUMBLE_MS = 0xFFFF; // until the next change

struct Device {
  int index;                 // the device SDL lists at this place
  SDL_GameController* gc;    // a known gamepad, or
  SDL_Joystick* js;          // any joystick (also the gamepad's own)
  u64 next_scan;
  HostPadSource source;
};

struct SdlWork {
  bool ready;
  Device devices[MAX_DEVICES];
  std::vector<u16> joy_buttons; // button of each joystick button number
};

SdlWork g_sdl;

const struct {
  SDL_GameControllerButton button;
  u16 bit;
} GAMEPAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, 0x0040},          {SDL_CONTROLLER_BUTTON_B, 0x0020},
    {SDL_CONTROLLER_BUTTON_X, 0x0080},          {SDL_CONTROLLER_BUTTON_Y, 0x0010},
    {SDL_CONTROLLER_BUTTON_BACK, 0x0100},       {SDL_CONTROLLER_BUTTON_START, 0x0800},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0200},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0400},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0004}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0008},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x1000},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x4000},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x8000},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x2000},
};

// A dance mat's usual numbering: the four panels first.
const u16 DEFAULT_JOY_BUTTONS[] = {0x8000, 0x4000, 0x1000, 0x2000, 0x0010, 0x0080,
                                   0x0040, 0x0020, 0x0100, 0x0800, 0x0004, 0x0008};

u8 stick_byte(Sint16 v) { return static_cast<u8>((v + 32768) >> 8); }

void close_device(Device* d) {
  if (d->gc)
    SDL_GameControllerClose(d->gc);
  else if (d->js)
    SDL_JoystickClose(d->js);
  d->gc = nullptr;
  d->js = nullptr;
}

void open_device(Device* d) {
  if (d->index >= SDL_NumJoysticks()) return;
  if (SDL_IsGameController(d->index)) {
    d->gc = SDL_GameControllerOpen(d->index);
    d->js = d->gc ? SDL_GameControllerGetJoystick(d->gc) : nullptr;
  } else {
    d->js = SDL_JoystickOpen(d->index);
  }
  if (d->js) std::fprintf(stderr, "host: gamepad %d is \"%s\"\n", d->index + 1, SDL_JoystickName(d->js));
}

void read_gamepad(SDL_GameController* gc, HostPadInput* in) {
  in->kind = HOST_PAD_ANALOG;
  for (const auto& b : GAMEPAD_BUTTONS)
    if (SDL_GameControllerGetButton(gc, b.button)) in->buttons |= b.bit;
  if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > TRIGGER_PRESSED) in->buttons |= 0x0001;
  if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > TRIGGER_PRESSED) in->buttons |= 0x0002;
  in->stick[0] = stick_byte(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX));
  in->stick[1] = stick_byte(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY));
  in->stick[2] = stick_byte(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX));
  in->stick[3] = stick_byte(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY));
}

void read_joystick(SDL_Joystick* js, HostPadInput* in) {
  in->kind = HOST_PAD_DIGITAL;
  int buttons = SDL_JoystickNumButtons(js);
  for (int i = 0; i < buttons && i < static_cast<int>(g_sdl.joy_buttons.size()); i++)
    if (SDL_JoystickGetButton(js, i)) in->buttons |= g_sdl.joy_buttons[i];
  if (SDL_JoystickNumHats(js) > 0) {
    Uint8 hat = SDL_JoystickGetHat(js, 0);
    if (hat & SDL_HAT_UP) in->buttons |= 0x1000;
    if (hat & SDL_HAT_DOWN) in->buttons |= 0x4000;
    if (hat & SDL_HAT_LEFT) in->buttons |= 0x8000;
    if (hat & SDL_HAT_RIGHT) in->buttons |= 0x2000;
  }
  if (SDL_JoystickNumAxes(js) >= 2) {
    int x = SDL_JoystickGetAxis(js, 0), y = SDL_JoystickGetAxis(js, 1);
    if (x < -AXIS_PRESSED) in->buttons |= 0x8000;
    if (x > AXIS_PRESSED) in->buttons |= 0x2000;
    if (y < -AXIS_PRESSED) in->buttons |= 0x1000;
    if (y > AXIS_PRESSED) in->buttons |= 0x4000;
  }
}

void sdl_poll(void* ctx, u64 field, HostPadInput* in) {
  Device* d = static_cast<Device*>(ctx);
  in->present = false;
  if (!g_sdl.ready) return;
  SDL_JoystickUpdate();
  if (d->js && !SDL_JoystickGetAttached(d->js)) {
    std::fprintf(stderr, "host: gamepad %d removed\n", d->index + 1);
    close_device(d);
    d->next_scan = field;
  }
  if (!d->js && field >= d->next_scan) {
    open_device(d);
    d->next_scan = field + SCAN_FIELDS;
  }
  if (!d->js) return;
  in->present = true;
  if (d->gc)
    read_gamepad(d->gc, in);
  else
    read_joystick(d->js, in);
}

void sdl_motors(void* ctx, int small, int large) {
  Device* d = static_cast<Device*>(ctx);
  if (!d->js) return;
  Uint16 low = static_cast<Uint16>(large * 257);
  Uint16 high = small ? 0xC000 : 0;
  u32 ms = low || high ? RUMBLE_MS : 0;
  if (d->gc)
    SDL_GameControllerRumble(d->gc, low, high, ms);
  else
    SDL_JoystickRumble(d->js, low, high, ms);
}

} // namespace

bool host_pad_sdl_init(std::string* error) {
  if (g_sdl.ready) return true;
  if (g_sdl.joy_buttons.empty()) g_sdl.joy_buttons.assign(std::begin(DEFAULT_JOY_BUTTONS), std::end(DEFAULT_JOY_BUTTONS));
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    *error = std::string("gamepads are not available: ") + SDL_GetError();
    return false;
  }
  for (int i = 0; i < MAX_DEVICES; i++) {
    Device& d = g_sdl.devices[i];
    d = Device{i, nullptr, nullptr, 0, HostPadSource{sdl_poll, sdl_motors, &d}};
  }
  g_sdl.ready = true;
  return true;
}

void host_pad_sdl_quit() {
  if (!g_sdl.ready) return;
  for (Device& d : g_sdl.devices) close_device(&d);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_sdl.ready = false;
}

const HostPadSource* host_pad_sdl_source(int index) {
  if (index < 0 || index >= MAX_DEVICES) return nullptr;
  return &g_sdl.devices[index].source;
}

bool host_pad_joy_buttons(const std::string& list, std::string* error) {
  std::vector<u16> buttons;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    u16 bit = host_pad_button_bit(name.c_str());
    std::string u = name;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!bit && u != "NONE") {
      *error = "--joy-buttons: unknown button \"" + name + "\"";
      return false;
    }
    if (buttons.size() == 32) {
      *error = "--joy-buttons: at most 32 buttons";
      return false;
    }
    buttons.push_back(bit);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  g_sdl.joy_buttons = buttons;
  return true;
}
