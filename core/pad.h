// The pad service: three button words per port each frame (held, newly
// pressed, pressed with auto-repeat) from the controller manager, the
// one-line button queries, vibration, and the key mapping of the raw words
// through the options' key configuration into per-player panel words.
#pragma once

#include "core/pad_ctrl.h" // PadRecord
#include "platform/types.h"

// Button word bits (1 = pressed).
enum : u32 {
  PAD_L2 = 0x0001,
  PAD_R2 = 0x0002,
  PAD_L1 = 0x0004,
  PAD_R1 = 0x0008,
  PAD_TRIANGLE = 0x0010,
  PAD_CIRCLE = 0x0020, // decide
  PAD_CROSS = 0x0040,  // cancel
  PAD_SQUARE = 0x0080,
  PAD_SELECT = 0x0100,
  PAD_L3 = 0x0200,
  PAD_R3 = 0x0400,
  PAD_START = 0x0800,
  PAD_UP = 0x1000,
  PAD_RIGHT = 0x2000,
  PAD_DOWN = 0x4000,
  PAD_LEFT = 0x8000,
};

struct PadWork {
  PadRecord records[2]; // the controller manager's records of ports 0 and 1
  s32 status[2];        // 0 error or busy, 1 no port, 2 nothing connected, 3 not ready, 4 ready
  s32 type[2];          // controller kind once ready, else 0
  s32 held[2];          // held word
  s32 trig[2];          // newly pressed word
  s32 rep[2];           // pressed-with-repeat word
  s32 vibration;        // actuator output allowed (both ports)
};

// pad.cpp: the service and its queries.
void pad_init(PadWork* work);
void pad_update();
void pad_close();
u32 pad_held(int port);
u32 pad_trigger(int port);
u32 pad_repeat(int port);
int pad_status(int port);
int pad_type(int port);
// The signed byte at shift 0, 8, 16 or 24 of the port's scaled stick word
// (24: left stick vertical, 8: right stick vertical; negative up or left).
int pad_analog_get(int port, int shift);
void pad_vibration_enable(int port, int on);
void pad_vibrate(int port, int actuator, int level, int frames);

int key_right_held_p2();
int key_left_held_p2();
int key_down_held(int port);
int key_up_held(int port);
int key_right_held(int port);
int key_right_held_b(int port);
int key_left_held(int port);
int key_left_held_b(int port);
int key_down_trig(int port);
int key_up_trig(int port);
int key_right_trig(int port);
int key_left_trig(int port);
int key_cancel_trig(int port);
int key_start_held(int port);
int key_decide(int port);
int key_decide_trig(int port);

// pad_map.cpp: the key mapping.
// The eight mapped words: index PAD_MAP_WORD(set, kind, player), kind 0 held
// and 1 newly pressed.
constexpr int PAD_MAP_WORD(int set, int kind, int player) { return set * 4 + kind * 2 + player; }
extern u32 pad_map_words[8];
// Panel number of each layout's up, down, left, right, square, triangle,
// cross, circle [player][layout][button].
extern const u32 TblKeyConfigDir[2][6][8];
// Panel number of each layout's L1, R1, L2, R2 [player][layout][button].
extern const u32 TblKeyConfigLR[2][8][4];
void pad_map_update();
// Fills the eight mapped words from the raw words of both ports and a key
// configuration (24 panel numbers, 4 layout bytes, the set-1 switch).
void pad_map_build(const u32 raw_held[2], const u32 raw_trig[2], const s8* edit_key, const u8* key_config,
                   u8 dmode_set, u32 out[8]);
// 1 when the word `mode` selects has a bit of mask: bit 0 clear the raw word,
// bit 0 set the set-0 word, bit 1 set the set-1 word of the port.
int pad_map_trig(int port, u32 mask, int mode);
int pad_map_held(int port, u32 mask, int mode);
