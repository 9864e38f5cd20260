// The keyboard as the controllers of players 1 and 2: the layout of keys
// on buttons, its changes from the command line, and the keys held.
//
// Needs SDL2's scancodes and key names only (no SDL initialisation). Keys
// arrive from the window's event loop on its own thread; the held keys sit
// behind a mutex.
#include "host/pad_host.h"

#include <SDL2/SDL_keyboard.h> // SDL_GetScancodeFromName, SDL_GetScancodeName
#include <SDL2/SDL_scancode.h> // SDL_Scancode

#include <algorithm> // max
#include <cctype>    // toupper
#include <cstdint>   // intptr_t
#include <mutex>     // the held keys

namespace {

// Key events set one held flag per scancode, and a poll walks the player's bindings and ORs
// together the bits of those with a held key. Nothing is queued, so a press and release between
// two polls leaves no trace. The layout is copied from DEFAULTS during static initialisation, and
// later changes go through host_pad_key_parse and then host_pad_key_apply. Functions that touch
// the layout or the held keys take the same non-recursive mutex, so none of them may be called
// with it held.
constexpr int KEYS_PER_BUTTON = 3;

// Names must be upper case, because host_pad_key_parse raises its input before comparing.
struct ButtonName {
  const char* name;
  u16 bit;
};

// The buttons in the order the layout is shown.
const ButtonName BUTTONS[16] = {
    {"UP", 0x1000},       {"DOWN", 0x4000},   {"LEFT", 0x8000},  {"RIGHT", 0x2000},
    {"START", 0x0800},    {"SELECT", 0x0100}, {"CIRCLE", 0x0020}, {"CROSS", 0x0040},
    {"TRIANGLE", 0x0010}, {"SQUARE", 0x0080}, {"L1", 0x0004},    {"R1", 0x0008},
    {"L2", 0x0001},       {"R2", 0x0002},     {"L3", 0x0200},    {"R3", 0x0400},
};

// Slots left out of an initialiser are 0, SDL_SCANCODE_UNKNOWN, and readers skip them.
struct Binding {
  u16 bit;
  SDL_Scancode keys[KEYS_PER_BUTTON];
};

// The default layout: arrows and D F J K for player 1's panels, the keypad
// for player 2's; START on Enter, CROSS (back) on Escape.
const Binding DEFAULTS[2][16] = {
    {
        {0x1000, {SDL_SCANCODE_UP, SDL_SCANCODE_J}},
        {0x4000, {SDL_SCANCODE_DOWN, SDL_SCANCODE_F}},
        {0x8000, {SDL_SCANCODE_LEFT, SDL_SCANCODE_D}},
        {0x2000, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_K}},
        {0x0800, {SDL_SCANCODE_RETURN}},
        {0x0100, {SDL_SCANCODE_TAB}},
        {0x0020, {SDL_SCANCODE_SPACE, SDL_SCANCODE_O}},
        {0x0040, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}},
        {0x0010, {SDL_SCANCODE_I}},
        {0x0080, {SDL_SCANCODE_U}},
        {0x0004, {SDL_SCANCODE_Q}},
        {0x0008, {SDL_SCANCODE_E}},
        {0x0001, {SDL_SCANCODE_1}},
        {0x0002, {SDL_SCANCODE_3}},
        {0x0200, {}},
        {0x0400, {}},
    },
    {
        {0x1000, {SDL_SCANCODE_KP_8}},
        {0x4000, {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_5}},
        {0x8000, {SDL_SCANCODE_KP_4}},
        {0x2000, {SDL_SCANCODE_KP_6}},
        {0x0800, {SDL_SCANCODE_KP_ENTER}},
        {0x0100, {SDL_SCANCODE_KP_PLUS}},
        {0x0020, {SDL_SCANCODE_KP_0}},
        {0x0040, {SDL_SCANCODE_KP_PERIOD}},
        {0x0010, {SDL_SCANCODE_KP_9}},
        {0x0080, {SDL_SCANCODE_KP_7}},
        {0x0004, {SDL_SCANCODE_KP_DIVIDE}},
        {0x0008, {SDL_SCANCODE_KP_MULTIPLY}},
        {0x0001, {SDL_SCANCODE_KP_1}},
        {0x0002, {SDL_SCANCODE_KP_3}},
        {0x0200, {}},
        {0x0400, {}},
    },
};

// The lock is held around each use of layout as well. source is filled once, at static
// initialisation, and takes no lock.
struct KeyboardWork {
  std::mutex lock;                 // guards down[]
  bool down[SDL_NUM_SCANCODES];    // keys held
  Binding layout[2][16];
  HostPadSource source[2];
};

KeyboardWork g_kb;

std::string upper(std::string s) {
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name is tried as given first, and '_' becomes a blank only if that fails: "Keypad_Enter" is
// found on the second try as "Keypad Enter".
SDL_Scancode key_of(std::string name) {
  SDL_Scancode k = SDL_GetScancodeFromName(name.c_str());
  if (k != SDL_SCANCODE_UNKNOWN) return k;
  for (char& c : name)
    if (c == '_') c = ' ';
  return SDL_GetScancodeFromName(name.c_str());
}

// ctx is not an address but the player number itself, 0 or 1, stored in the pointer by
// KeyboardInit.
void keyboard_poll(void* ctx, u64, HostPadInput* in) {
  in->present = true;
  in->kind = HOST_PAD_DIGITAL;
  in->buttons = host_pad_keyboard_buttons(static_cast<int>(reinterpret_cast<intptr_t>(ctx)));
}

// g_kb_init must stay below g_kb: objects in one source file are constructed in order of
// definition, and this constructor locks g_kb's mutex.
struct KeyboardInit {
  KeyboardInit() {
    host_pad_keys_reset();
    for (int p = 0; p < 2; p++)
      g_kb.source[p] = HostPadSource{keyboard_poll, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(p))};
  }
} g_kb_init;

} // namespace

void host_pad_key_event(int scancode, bool down) {
  // Scancode 0 means no key, and the upper bound keeps the index inside down[].
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return;
  std::lock_guard<std::mutex> hold(g_kb.lock);
  g_kb.down[scancode] = down;
}

// out is filled step by step, so its contents count only when the result is true. Names are split
// at commas without trimming blanks, and the comma key itself cannot be given as ",".
bool host_pad_key_parse(const std::string& spec, HostPadKeyBind* out, std::string* error) {
  size_t dot = spec.find('.');
  size_t eq = spec.find('=');
  std::string who = upper(spec.substr(0, dot == std::string::npos ? 0 : dot));
  if (dot == std::string::npos || eq == std::string::npos || eq < dot || (who != "P1" && who != "P2")) {
    *error = "--key takes P1.BUTTON=KEY or P2.BUTTON=KEY, not \"" + spec + "\"";
    return false;
  }
  *out = HostPadKeyBind{who == "P1" ? 0 : 1, 0, {0, 0, 0}};
  std::string button = upper(spec.substr(dot + 1, eq - dot - 1));
  for (const ButtonName& b : BUTTONS)
    if (button == b.name) out->button = b.bit;
  // No entry of BUTTONS has bit 0, so 0 here means that no name matched.
  if (!out->button) {
    *error = "--key: unknown button \"" + spec.substr(dot + 1, eq - dot - 1) + "\"";
    return false;
  }
  std::string keys = spec.substr(eq + 1);
  // The keys stay {0, 0, 0}, which unbinds the button once applied.
  if (upper(keys) == "NONE") return true;
  int n = 0;
  size_t start = 0;
  // The <= lets an empty last name through, so "A," and an empty list fail as an unknown key
  // instead of passing unnoticed.
  while (start <= keys.size()) {
    size_t comma = keys.find(',', start);
    std::string name = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    SDL_Scancode k = key_of(name);
    if (k == SDL_SCANCODE_UNKNOWN) {
      *error = "--key: unknown key \"" + name + "\"";
      return false;
    }
    // Tested before the store, so a fourth valid key never writes past keys[2].
    if (n == KEYS_PER_BUTTON) {
      *error = "--key: at most 3 keys for a button";
      return false;
    }
    out->keys[n++] = k;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// All three slots are overwritten, so old keys do not linger when fewer are given. The keys must
// be valid scancodes, since host_pad_keyboard_buttons indexes down[] with them. Held flags belong
// to keys, not buttons, so a key held during the change acts for its new button at the next poll.
void host_pad_key_apply(const HostPadKeyBind& bind) {
  std::lock_guard<std::mutex> hold(g_kb.lock);
  for (Binding& b : g_kb.layout[bind.player & 1])
    if (b.bit == bind.button)
      for (int i = 0; i < KEYS_PER_BUTTON; i++) b.keys[i] = static_cast<SDL_Scancode>(bind.keys[i]);
}

// This also drops every change made by host_pad_key_apply, so apply changes after it.
void host_pad_keys_reset() {
  std::lock_guard<std::mutex> hold(g_kb.lock);
  for (bool& d : g_kb.down) d = false;
  for (int p = 0; p < 2; p++)
    for (int i = 0; i < 16; i++) g_kb.layout[p][i] = DEFAULTS[p][i];
}

std::string host_pad_keys_describe() {
  std::lock_guard<std::mutex> hold(g_kb.lock);
  std::string text;
  for (int i = 0; i < 16; i++) {
    std::string line = std::string("  ") + BUTTONS[i].name;
    // The longest name, TRIANGLE, takes 10 columns with its indent, so 12 cuts nothing off.
    line.resize(12, ' ');
    for (int p = 0; p < 2; p++) {
      std::string keys;
      for (const Binding& b : g_kb.layout[p])
        if (b.bit == BUTTONS[i].bit)
          for (SDL_Scancode k : b.keys)
            if (k != SDL_SCANCODE_UNKNOWN) keys += (keys.empty() ? "" : ", ") + std::string(SDL_GetScancodeName(k));
      line += keys.empty() ? "-" : keys;
      // Player 2's column starts at 36, or two blanks after a longer list: a line of 17 characters
      // grows to 36, one of 40 to 42.
      if (p == 0) line.resize(std::max<size_t>(line.size() + 2, 36), ' ');
    }
    text += line + "\n";
  }
  return text;
}

// A button stays pressed while any of its keys is down: with Up and J both held, releasing J still
// gives 0x1000.
u16 host_pad_keyboard_buttons(int player) {
  std::lock_guard<std::mutex> hold(g_kb.lock);
  u16 buttons = 0;
  for (const Binding& b : g_kb.layout[player & 1])
    for (SDL_Scancode k : b.keys)
      if (k != SDL_SCANCODE_UNKNOWN && g_kb.down[k]) buttons |= b.bit;
  return buttons;
}

// The pointer is to static storage, so the caller must not free it.
const HostPadSource* host_pad_keyboard_source(int player) { return &g_kb.source[player & 1]; }
