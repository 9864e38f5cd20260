// The challenge screens: the style menu (chal_style), the select board
// with its events and the versus draw (chal_select, drawn by
// chal_select_disp), the results (chal_result), and the pieces of the
// display kit they add: the message window, the stretchable frames, the
// banner thumbnail and the screen's small drawing calls.
//
// Needs: the work and save record (chal.h), the step machine (chal_sys.h),
// the sprite registry and the 2D drawing calls. The fade, the backgrounds,
// the texts, the task panel and the button row are the display kit's
// (chal_disp.h); play's loads of the versus game are the step machine's.
#pragma once

#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_disp.h" // the display kit
#include "src/CS/challenge/chal_file.h" // message ids
#include "src/CS/challenge/chal_sys.h"  // chal_func_init_play_pre_load, chal_func_play_pre_load
#include "platform/types.h"

// --- chal_disp_wnd.cpp: windows, frames, thumbnails --------------------------

// A caller's rectangle for the stretchable frames: the screen rectangle,
// the texture origin, the three slice sizes in texture pixels, the grey
// level, alpha, depth and whether it blends.
struct ChalStretchRect {
  s32 x, y, w, h;
  s32 u, v;
  s32 t1, t2, t3;
  s32 br, a, z;
  s32 blend;
};
// The stretchable frames draw from this sprite.
void chal_stretch_sprite(int sprite);
void chal_disp_genwnd(s32 x, s32 y, s32 w, s32 h);
void chal_disp_nobashi_w(const ChalStretchRect* r);
void chal_disp_nobashi_wh(const ChalStretchRect* r);
void chal_disp_th(int sprite, s32 x, s32 y, s32 colour, s32 alpha);

// The screens' drawing calls: a cell of a registry sprite 1:1 or scaled to
// a rectangle, and a flat rectangle; all blended into the sorted layers at
// depth z. A sprite that is not loaded draws nothing.
void chal_put(int sprite, s32 x, s32 y, s32 u, s32 v, s32 w, s32 h, s32 z, s32 br = 128, s32 a = 128);
void chal_put_rgb(int sprite, s32 x, s32 y, s32 u, s32 v, s32 w, s32 h, s32 z, s32 r, s32 g, s32 b, s32 a);
void chal_put_scaled(int sprite, f32 x0, f32 y0, f32 x1, f32 y1, s32 u, s32 v, s32 w, s32 h, s32 z, s32 br,
                     s32 a);
void chal_fill(s32 x, s32 y, s32 w, s32 h, s32 z, s32 r, s32 g, s32 b, s32 a);
// 128 + amp x sin(2 pi t / period): the screens' pulses.
s32 chal_pulse(u32 t, s32 amp, s32 period);

// --- chal_record.cpp, chal_roll.cpp: the record screen and the end roll ------

void chal_record_init();
// 1 when the record screen is closed.
int chal_record_main();
void chal_endroll_init();
// 1 when the end roll is over.
int chal_endroll_main();
// 1 when their part waits for the next step.
int chal_endroll_panel_disp();
int chal_endroll_record_disp();

// --- chal_style.cpp: the style menu -----------------------------------------

constexpr int CHAL_STYLE_MENUS = 4;
extern const s32 k_chal_style_items[CHAL_STYLE_MENUS];
int chal_style_ctrl(ChalWork* work);
void chal_style_finish(ChalWork* work);
void chal_style_disp_menu(ChalWork* work);
void chal_style_disp_chara(ChalWork* work);
void chal_style_disp_env(ChalWork* work);

// --- chal_select.cpp: the select board ---------------------------------------

// line_state values.
enum { CHAL_LINE_NONE = 0, CHAL_LINE_SUBJECTS = 1, CHAL_LINE_RECORDS = 3, CHAL_LINE_ERASE = 4 };
void chal_select_init(ChalWork* work);
void chal_sel_init_line_state(ChalWork* work);
void chal_sel_init_panel_w(ChalWork* work, int after_play);
void check_unlockable_subject(ChalWork* work);
int chal_select_ctrl(ChalWork* work);
void chal_sel_event_start(ChalWork* work, int kind);
void chal_sel_event_main(ChalWork* work);
void chal_ctrl_mess_wnd(ChalWork* work);
int chal_check_ending_boot(ChalWork* work);
void chal_versus_subject_init(ChalWork* work);
// The versus task text of message `id` with its escapes expanded into `out`
// (room bytes, at least 1): "$" d t inserts para[d] (d 0 or 1) as the text
// of message para[d] when t is 1, else as a number with thousands commas.
void chal_expand_escapes(const char* text, const s32* para, char* out, u32 room);
// The unlock cell of subject i on a side.
s32& chal_unlock_cell(ChalWork* work, int side, int i);
// The scroll of the board one frame toward its target (the drawing steps
// it); a sound request on every whole line a step leaves.
void chal_sel_scroll_step(ChalWork* work);

// --- chal_select_disp.cpp: the select board's drawing ------------------------

void chal_select_disp(ChalWork* work);
void chal_disp_one_panel(ChalWork* work, ChalPanel* panel, int index, f32 x, f32 y);
// The turn of a panel at counter ct: the face shown (0 old, 1 new), the
// width factor (cosine of the angle, never negative) and the angle itself
// (radians; the new face's is past a half turn).
struct ChalTurn {
  int face;
  f32 scale;
  f32 angle;
};
// The depth of the board's plane in front of the 3D camera, which looks
// at it from the origin: one world unit a pixel there.
constexpr f32 CHAL_PANEL_Z = 1024.0f;
ChalTurn chal_panel_turn(f32 ct);
void chal_disp_ask_unlock(ChalWork* work, int answer);
void chal_disp_ask_erase(ChalWork* work, int answer, int second);

// --- chal_result.cpp: the results --------------------------------------------

void chal_result_init(ChalWork* work);
void chal_result_ctrl(ChalWork* work);
void chal_result_disp(ChalWork* work);
