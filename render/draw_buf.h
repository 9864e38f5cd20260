// The draw double buffer: `g_draw_w`, whose `buffer_id` selects the half of
// every double-buffered 2D pool written this frame, with its per-buffer draw
// lists, its queue of image-upload rectangles and its clear, cancel,
// resolution and dither settings. The lists, the queue and the settings go
// only to the empty graphics hooks; drawing itself uses the packet channels.
#pragma once

#include "render/gs_state.h" // gs_rect16
#include "platform/types.h"

constexpr int DRAW_UPLOAD_SLOTS = 32;

// An ordering-table header.
struct draw_ot {
  u64 length;
  void* org; // the table
  u64 offset;
  u64 point;
  void* tag;
};

struct double_buffer {
  draw_ot gs_ot;
  u8 z_sort[1024]; // the ordering table `org` points to
  u8 packet[512];
};

struct G_DRAW_W_ {
  s32 buffer_id; // 0 or 1: the half of every double-buffered 2D pool written this frame
  struct double_buffer double_buffer[2];
  struct double_buffer* cur_db;        // the element buffer_id selects
  gs_rect16 li_rect[DRAW_UPLOAD_SLOTS]; // queued image-upload rectangles
  void* li_buff[DRAW_UPLOAD_SLOTS];     // the pixels of each
  s8 clear_flag;                        // clear the screen at each swap
  s8 cancel_flag;                       // this frame's drawing is cancelled
  s8 tmp_flag, tmp_flag2;               // spare
  u8 cur_resolution : 4;                // display resolution in force (0 = 640 x 448)
  u8 req_resolution : 4;                // requested display resolution
  u8 cur_dither : 4;                    // dither mode in force
  u8 req_dither : 4;                    // requested dither mode
};

extern G_DRAW_W_ g_draw_w;

// draw_buf.cpp
void draw_env_boot();
void draw_buffer_swap();
// True when a queued rectangle lies inside the 1024 by 1024 upload area.
bool draw_upload_fits(const gs_rect16* r);
