// The movie decoder: one frame at a time of an IPU clip to an RGBA picture
// in main memory, through the IPU (DMA channel 4 in, channel 3 out), then
// into VRAM with a prepared GIF chain on DMA channel 2. Up to ten channels
// (independent clips), all laid out in one caller-given block.
//
// Needs: platform/ipu, platform/dma, the arena. Leaves out: anything but
// intra pictures; the wait for the GS path before a picture is used (the
// caller's).
#pragma once

#include "platform/types.h"

constexpr int IPU_CHANNELS = 10;

// A channel's decode context, kept in the work block (arena addresses).
struct ipu_ctx {
  u32 data;        // the IPU stream (its 16-byte header)
  u32 size;        // the room handed to ipu_open
  u32 width, height;
  u32 frames;      // frame count of the stream
  u32 cur;         // frame decoded by the next ipu_decode
  u32 cols, rows;  // macroblocks
  u32 vram;        // GS block the picture is uploaded to
  u32 tbw;         // buffer width, (width + 63) / 64
  u32 lw, lh;      // log2 of the texture size
};
static_assert(sizeof(ipu_ctx) == 48, "decode context");

void ipu_set_config(u32 max_data, u32 max_frames, u32 channels, u32 max_width, u32 max_height);
// Lays out every configured channel from `block`; the bytes used.
u32 ipu_init_work(u32 block);
// Opens the clip file at `clip` (room `max_size` bytes) on a channel. 0, or
// -1 when the clip is refused; a refused clip leaves the channel unusable
// until a clip is opened on it.
int ipu_open(u32 clip, int ch, u32 vram_base, u32 max_size);
void ipu_make_dma_chain(int ch);
void ipu_make_upload_packet(int ch);
// A frame at or past the frame count is ignored.
void ipu_set_frame(int ch, int frame);
int ipu_get_frame(int ch);
int ipu_get_frame_count(int ch);
// The next frame, 0 after the last.
void ipu_next_frame(int ch);
// The channel's context, or null for a channel that is not laid out.
const ipu_ctx* ipu_get_ctx(int ch);
// 1 when the channel holds a clip that opened.
int ipu_usable(int ch);
// Decodes the current frame into the channel's picture: 1, or -1 on a
// time-out or an unusable channel.
int ipu_decode(int ch);
// Starts the picture's upload on DMA channel 2.
void ipu_send_image(int ch);

// Sizes of ipu_init_work's pieces for a configuration (tests, the scenes
// that plan their memory).
u32 ipu_work_size(u32 max_data, u32 max_frames, u32 channels, u32 max_width, u32 max_height);
