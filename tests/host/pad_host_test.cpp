// The host's keyboard layout, its changes, and the pad options.
#include "host/options.h"
#include "host/pad_host.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

// Drives the host's keyboard and pad options without a window or a device. The key state belongs
// to the whole process, so the helper resets it first, presses each key without releasing it, and
// then reads one player's buttons as a bit mask in which a set bit is a held button. Players count
// from 0 here but from 1 in option texts. The later tests parse key changes and pad sources, apply
// the changes, and compare the same masks or the parsed records.
u16 buttons_after(const std::vector<int>& keys, int player) {
  host_pad_keys_reset();
  for (int k : keys) host_pad_key_event(k, true);
  return host_pad_keyboard_buttons(player);
}

TEST(HostPadKeyboard, DefaultLayout) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int player;
    u16 buttons;
  };
  // Buttons held together are ORed: keypad 8, 5 and Enter give player 2 0x1000 | 0x4000 | 0x0800 =
  // 0x5800. The last row holds scancodes below, at and past the ends of SDL's table, which must
  // not be used as an index.
  const Case k_cases[] = {
      {"arrows", {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, 0, 0x1000 | 0x8000},
      {"D F J K", {SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_J, SDL_SCANCODE_K}, 0, 0xF000},
      {"enter is start", {SDL_SCANCODE_RETURN}, 0, 0x0800},
      {"escape is cross", {SDL_SCANCODE_ESCAPE}, 0, 0x0040},
      {"space is circle", {SDL_SCANCODE_SPACE}, 0, 0x0020},
      {"player 1 keys are not player 2's", {SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}, 1, 0},
      {"keypad for player 2", {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_ENTER}, 1, 0x1000 | 0x4000 | 0x0800},
      {"bad scancodes are ignored", {-5, 0, SDL_NUM_SCANCODES, 100000}, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(buttons_after(c.keys, c.player), c.buttons);
  }
  // A release has to clear the bit its press set.
  host_pad_keys_reset();
  host_pad_key_event(SDL_SCANCODE_UP, true);
  host_pad_key_event(SDL_SCANCODE_UP, false);
  EXPECT_EQ(host_pad_keyboard_buttons(0), 0);
}

TEST(HostPadKeyboard, Remapping) {
  struct Case {
    const char* spec;
    bool ok;
    std::vector<int> keys; // pressed after the change
    int player;
    u16 buttons;
  };
  // A change replaces the button's keys instead of adding to them: after P1.UP=W, W gives 0x1000
  // and the up arrow gives nothing. Names may be in lower case, an underscore stands for the space
  // in a key's name, commas separate several keys, and "none" leaves the button without a key. Two
  // keys are accepted, four are refused.
  const Case k_cases[] = {
      {"P1.UP=W", true, {SDL_SCANCODE_W}, 0, 0x1000},
      {"P1.UP=W", true, {SDL_SCANCODE_UP}, 0, 0},
      {"p2.start=Keypad_Enter,Return", true, {SDL_SCANCODE_RETURN}, 1, 0x0800},
      {"P1.CIRCLE=none", true, {SDL_SCANCODE_SPACE}, 0, 0},
      {"P3.UP=W", false, {}, 0, 0},
      {"P1.JUMP=W", false, {}, 0, 0},
      {"P1.UP=NoSuchKey", false, {}, 0, 0},
      {"P1.UP=A,B,C,D", false, {}, 0, 0},
      {"P1UP=W", false, {}, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.spec);
    HostPadKeyBind bind;
    std::string error;
    ASSERT_EQ(host_pad_key_parse(c.spec, &bind, &error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Without this reset, W would still be held from the first case and the second would read
    // 0x1000 where it expects 0.
    host_pad_keys_reset();
    host_pad_key_apply(bind);
    for (int k : c.keys) host_pad_key_event(k, true);
    EXPECT_EQ(host_pad_keyboard_buttons(c.player), c.buttons);
  }
  host_pad_keys_reset();
}

TEST(HostPadOptions, Sources) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    bool keyboard, gamepad;
    int gamepad_index;
    const char* script;
  };
  // Gamepads count from 1 in the option and from 0 in the record, so "gamepad:2" gives index 1 and
  // "gamepad:0" is refused. A plus sign joins sources, but after "script:" it is part of the path,
  // as in "a+b.pad".
  const Case k_cases[] = {
      {{"--pad1", "keyboard"}, true, true, false, 0, ""},
      {{"--pad1", "gamepad:2"}, true, false, true, 1, ""},
      {{"--pad1", "keyboard+gamepad"}, true, true, true, 0, ""},
      {{"--pad1", "none"}, true, false, false, 0, ""},
      {{"--pad1", "script:a+b.pad"}, true, false, false, 0, "a+b.pad"},
      {{"--pad1", "keyboard+script:x.pad"}, true, true, false, 0, "x.pad"},
      {{"--pad1", "gamepad:0"}, false, false, false, 0, ""},
      {{"--pad1", "gamepad:x"}, false, false, false, 0, ""},
      {{"--pad1", "mouse"}, false, false, false, 0, ""},
      {{"--pad1", "script:"}, false, false, false, 0, ""},
      {{"--pad1"}, false, false, false, 0, ""},
  };
  for (const Case& c : k_cases) {
    // The last case has no second word to name it by.
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no value");
    std::vector<char*> argv = {const_cast<char*>("vorlante")};
    // These words are string literals with their const cast away, so the parser must not write to
    // them.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    HostOptions o;
    std::string error;
    ASSERT_EQ(host_parse_options(static_cast<int>(argv.size()), argv.data(), &o, &error), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_TRUE(o.pads[0].given);
    EXPECT_FALSE(o.pads[1].given);
    EXPECT_EQ(o.pads[0].keyboard, c.keyboard);
    EXPECT_EQ(o.pads[0].gamepad, c.gamepad);
    EXPECT_EQ(o.pads[0].gamepad_index, c.gamepad_index);
    EXPECT_EQ(o.pads[0].script, c.script);
  }
}

TEST(HostPadOptions, KeysAndSecondPort) {
  const char* args[] = {"vorlante", "--pad2", "script:p2.pad", "--key", "P2.UP=W", "--joy-buttons", "UP,DOWN"};
  HostOptions o;
  std::string error;
  // 7 is the number of words in args and has to change with them.
  ASSERT_TRUE(host_parse_options(7, const_cast<char**>(args), &o, &error)) << error;
  EXPECT_EQ(o.pads[1].script, "p2.pad");
  ASSERT_EQ(o.keys.size(), 1u);
  EXPECT_EQ(o.keys[0].player, 1);
  EXPECT_EQ(o.keys[0].button, 0x1000);
  // The option keeps its text as given; host_pad_joy_buttons is what checks the names, taking
  // "none" as an entry and refusing an unknown button.
  EXPECT_EQ(o.joy_buttons, "UP,DOWN");
  std::string why;
  EXPECT_TRUE(host_pad_joy_buttons("LEFT,none,START", &why)) << why;
  EXPECT_FALSE(host_pad_joy_buttons("LEFT,JUMP", &why));
}

} // namespace
