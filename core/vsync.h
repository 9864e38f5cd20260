// Frame pacing: one frame per vertical blank, the two hook slots through
// which a background thread takes over the frame wait, the frame counter,
// seconds to frames, and the wave values.
#pragma once

#include "platform/types.h"

typedef void (*VsyncHook)();

struct FrameSyncWork {
  u32 since_last;        // vertical blanks since the end of the last frame wait
  u32 total;             // vertical blanks since vsync_init
  s32 per_frame;         // vertical blanks per frame (1)
  VsyncHook wait_hook;   // replaces the platform's vertical-blank wait
  VsyncHook vblank_hook; // called from the vertical-blank-start handler
};

void vsync_init(FrameSyncWork* work);
int vsync_wait();
int vsync_get_rate();
void vsync_set_vblank_hook(VsyncHook hook);
void vsync_set_wait_hook(VsyncHook hook);
FrameSyncWork* vsync_work();

int sec_to_frames(int seconds);

u32 frame_count_get();
void frame_count_clear();
void frame_count_advance();

// Recomputes the wave values from the frame counter.
void wave_update();
// kind 0: sine i (0..3), else cosine i.
float wave_get(int i, int kind);
