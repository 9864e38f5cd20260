// The scene machines' step, entry and exit over their state words, and
// the one scene context they share. Each change of state is written to the
// debug console ("SCENE mode 1>2 code 29 at 640") so a run can be followed.
#include "src/CS/scene.h"

#include "core/sys_w.h"              // v_counter in the trace
#include "src/AM/q840/play/game_w.h" // the scene code in the trace

#include <cstdio> // printf

namespace {

// Eight-byte aligned so that the scene bodies' records fit it.
alignas(16) s32 g_ctx[SCENE_CTX_WORDS + SCENE_WORK_BYTES / 4];

bool valid(const SceneMachine& m, int s) { return s >= 0 && s < m.states; }

} // namespace

s32* scene_ctx() { return g_ctx; }
void* scene_work() { return &g_ctx[SCENE_CTX_WORDS]; }

void scene_begin(const SceneMachine& m, s32* ctx, int first) {
  if (!valid(m, first)) return;
  *ctx = first;
  m.enter[first](ctx, first);
  std::printf("SCENE %s >%d code %d at %u\n", m.name, first, g_game_w.state, g_sys_w.v_counter);
}

void scene_step(const SceneMachine& m, s32* ctx) {
  int cur = *ctx;
  if (!valid(m, cur)) return;
  int next = m.update[cur](ctx);
  // An update that names no state of its machine stays where it is.
  if (next == cur || !valid(m, next)) return;
  m.leave[cur](ctx, next);
  m.enter[next](ctx, cur);
  *ctx = next;
  std::printf("SCENE %s %d>%d code %d at %u\n", m.name, cur, next, g_game_w.state, g_sys_w.v_counter);
}

void scene_end(const SceneMachine& m, s32* ctx) {
  if (valid(m, *ctx)) m.leave[*ctx](ctx, *ctx);
}

void scene_enter_none(s32*, int) {}
void scene_leave_none(s32*, int) {}
