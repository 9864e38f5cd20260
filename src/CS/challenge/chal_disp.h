// The challenge screens' drawing kit: the mode's full-screen fade, the
// cross-fading screen background and the play background, word-wrapped
// message texts and the task-text panel, the button guide row with its bar,
// the versus stage counter the play HUD draws, and the cells, rectangles
// and digit rows the screens are made of.
//
// Everything is drawn through the sprite registry in the centred screen
// coordinates (-320..320, -224..224); "z" is the depth of a drawing call,
// higher in front. Needs: the challenge work (chal.h), the registry's
// pictures of the challenge data file and the banks, the kanji font.
// Leaves out: the screens themselves (style menu, select board, results,
// record screen, end roll) and their frames and windows.
#pragma once

#include "platform/types.h"

// --- chal_disp.cpp: fade, backgrounds, button row, stage counter, cells ---

// The full-screen fade: set up (off), dark and lightening, clear and
// darkening, a type given directly, and whether it is off.
void chal_sys_fade_init();
void chal_sys_fade_in_init();
void chal_sys_fade_out_init();
void chal_sys_fade_set(s32 type);
int chal_is_sys_fade_off();
// Steps the fade once a frame and draws its darkness over the screen.
void chal_sys_fade();

// The screen background: 0 the challenge picture, 1 black. Frames 0 or
// more cross-fade to `kind` over that many frames; below 0 it changes now.
void chal_set_bg(s32 kind, s32 frames);
void chal_disp_bg();
// The alpha of the shown background in a cross-fade, 128 when at rest.
s32 chal_bg_alpha(s32 cnt, s32 frames);
// The play background: the song's picture lit by the background
// brightness option, or in versus the versus picture.
void chal_disp_bk();

// The button guide row of `kind` (0 to 4) centred on x; other kinds draw
// nothing. The row's width in pixels (0 for a kind without a row).
void chal_disp_button(s32 kind, s32 x, s32 y, s32 z);
s32 chal_button_width(s32 kind);
// The dark bar behind a button row.
void chal_disp_button_bg(s32 y);

// The versus stage counter of the play HUD, in `colour`, moved up by dy.
void chal_disp_stage(s32 colour, s32 dy);

// A cell (u, v, w, h) of sprite `spr` drawn dw by dh at (x, y), depth z,
// grey level `br`, alpha a (semi-transparent in the sorted layers).
void chal_disp_cell(s32 spr, s32 u, s32 v, s32 w, s32 h, f32 x, f32 y, f32 dw, f32 dh, u32 z, s32 br, s32 a);
// A flat rectangle in grey level br (0 black), alpha a.
void chal_disp_rect(f32 x, f32 y, f32 w, f32 h, u32 z, s32 br, s32 a);
// Decimal digits of `value` as cells of sprite `spr` (digit d at u0 + dw x
// d, v0), right to left from the rightmost digit at x: at least `min`
// digits, at most `max`.
void chal_disp_digits(s32 spr, s32 u0, s32 v0, s32 dw, s32 dh, s32 value, s32 min, s32 max, f32 x, f32 y, u32 z,
                      s32 br, s32 a);
// The number of decimal digits of a value (1 for 0).
s32 chal_digit_count(s32 value);

// --- chal_disp_text.cpp: texts and the task-text panel -------------------

// Draws a message text word-wrapped into lines of width / 11 counts (a
// two-byte character counts 2), 22 pixels apart, at most six lines; a word
// longer than a line is broken at the line's width. Returns the y of the
// last line drawn (y when nothing is).
s32 chal_disp_text(const char* text, s32 z, s32 flags, s32 x, s32 y, s32 width);
s32 chal_disp_text_for_id(s32 id, s32 z, s32 flags, s32 x, s32 y, s32 width);
// The wrapped lines of a text, as chal_disp_text splits it: how many (at
// most six), each copied into lines[i] (at most `cap` bytes with its zero).
constexpr int CHAL_TEXT_LINES = 6;
int chal_text_wrap(const char* text, s32 width, char (*lines)[128], int cap);
// Places and aims the task-text panel.
void chal_set_subject_text(f32 cur_y, f32 dst_y, f32 speed);
// The task-text panel: message n (mode non-zero) or subject n's task
// (mode 0; the versus slot shows the work's expanded text).
void chal_disp_subject_text(s32 mode, s32 n);
