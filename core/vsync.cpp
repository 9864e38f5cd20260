// The vertical-blank handler, the frame wait, seconds to frames, the frame
// counter and the wave values.
#include "core/vsync.h"

#include "core/util.h"            // angle_wrap
#include "platform/graph/graph.h" // vertical-blank wait, video mode
#include "platform/gs/gs.h"       // gs_csr_read
#include "platform/kernel/kernel.h" // DIntr, EIntr

#include <atomic> // barrier after the handler
#include <cmath>  // sinf, cosf

namespace {

FrameSyncWork* g_fs;
u32 g_frame_count;
float g_sine[4];
float g_cosine[4];

int vblank_start_handler(int) {
  g_fs->since_last++;
  g_fs->total++;
  // The hook runs inside the interrupt handler, so it must be short and must not wait.
  if (g_fs->vblank_hook) g_fs->vblank_hook();
  std::atomic_thread_fence(std::memory_order_seq_cst);
  return 0;
}

void wait_once() {
  if (g_fs->wait_hook)
    g_fs->wait_hook();
  else
    sceGsSyncV(0);
}

} // namespace

void vsync_init(FrameSyncWork* work) {
  // The handler uses g_fs without a null check, so the pointer and the fields are set before the
  // callback is registered. The caller's record must outlive it.
  g_fs = work;
  g_fs->since_last = 0;
  g_fs->total = 0;
  g_fs->per_frame = 1;
  g_fs->wait_hook = nullptr;
  g_fs->vblank_hook = nullptr;
  sceGsSyncVCallback(vblank_start_handler);
}

FrameSyncWork* vsync_work() { return g_fs; }

int vsync_wait() {
  wait_once();
  // Blanks counted since the last wait are taken off: with per_frame 2 and since_last 1, one more
  // wait follows. A frame that overran gives a negative k and no further wait.
  s32 k = g_fs->per_frame - static_cast<s32>(g_fs->since_last);
  for (s32 i = 0; i < k; i++) wait_once();
  g_fs->since_last = 0;
  return (gs_csr_read() & GS_CSR_FIELD) ? 0 : 1;
}

int vsync_get_rate() { return g_fs->per_frame; }

void vsync_set_vblank_hook(VsyncHook hook) {
  // Interrupts are held off while the handler's hook changes, and turned back on only if they were
  // on before.
  int was = DIntr();
  g_fs->vblank_hook = hook;
  if (was) EIntr();
}

void vsync_set_wait_hook(VsyncHook hook) { g_fs->wait_hook = hook; }

int sec_to_frames(int seconds) {
  const sceGsGParam* p = sceGsGetGParam();
  float rate;
  if (p->sceGsOutMode == SCE_GS_NTSC)
    rate = p->sceGsInterMode == SCE_GS_INTERLACE ? 59.94f : 59.82f;
  else
    rate = p->sceGsInterMode == SCE_GS_INTERLACE ? 50.0f : 49.76f;
  float f = rate * static_cast<float>(seconds);
  int whole = static_cast<int>(f);
  // Rounds to the nearest frame: 5 seconds at 59.94 is 299.7, giving 300.
  if (f - static_cast<float>(whole) >= 0.5f) whole++;
  return whole;
}

u32 frame_count_get() { return g_frame_count; }
void frame_count_clear() { g_frame_count = 0; }
void frame_count_advance() { g_frame_count++; }

void wave_update() {
  float n = static_cast<float>(g_frame_count);
  for (int i = 0; i < 4; i++) {
    // The divisors are 16, 32, 64 and 128, so each wave runs at half the speed of the one before.
    float a = angle_wrap(n / static_cast<float>(1 << (4 + i)));
    g_sine[i] = std::sin(a);
    g_cosine[i] = std::cos(a);
  }
}

float wave_get(int i, int kind) {
  if (i < 0 || i > 3) return 0.0f;
  return kind == 0 ? g_sine[i] : g_cosine[i];
}
