// The lesson module: 24 lessons in three groups (steps, jumps and their
// combinations). A lesson shows a row of arrows to step in order; a wrong
// step starts it again, the last one clears it. The state of every lesson
// (0 new, 1 tried, 2 cleared) lives in the save data's lesson bytes, which
// GetLessonState reads for the unlock rules; a lesson is cleared only by
// stepping it.
//
// Needs its data file (texts and title card) and the save data.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here
#include "src/modules/lesson/lesson.h"      // lesson_steps

#include "core/pad.h"      // arrows
#include "data/savedata.h" // SaveData.LessonWork, RequestAutoSave

namespace {

enum {
  T_TITLE,
  T_GROUP0, // three group names
  T_GUIDE = 4,
  T_STEP_HOWTO,
  T_LESSON_GUIDE,
  T_CLEARED,
  T_WRONG,
  T_COUNT_CLEARED,
  T_JUMP_HOWTO,
};
enum { ST_GRID, ST_LESSON, ST_CLEARED };
enum { LESSON_NEW = 0, LESSON_TRIED = 1, LESSON_CLEARED = 2 };
constexpr int GROUPS = LESSON_GROUPS, ITEMS = LESSON_ITEMS;
constexpr int MAX_STEPS = LESSON_MAX_STEPS;
constexpr s32 PAIR_WINDOW = 10; // frames in which both arrows of a pair must come
constexpr s32 CLEARED_FRAMES = 90;

// Panel order of the arrows: left, down, up, right.
constexpr u32 k_arrow_bits[4] = {PAD_LEFT, PAD_DOWN, PAD_UP, PAD_RIGHT};
constexpr u32 ARROWS = PAD_LEFT | PAD_DOWN | PAD_UP | PAD_RIGHT;

struct LessonWork {
  ModBase base;
  s32 state;
  s32 timer;
  s32 group, item;  // the cursor, and the lesson being played
  s32 steps;        // arrows of the lesson
  u32 step[MAX_STEPS];
  s32 pos;          // steps done
  u32 pending;      // arrows of the current step pressed so far
  s32 pending_age;  // frames since its first arrow
  s32 wrong;        // frames the last wrong step still shows
};
LessonWork* g_les;

u8& lesson_byte(int group, int item) { return SaveData.LessonWork[group * ITEMS + item]; }

void lesson_build(LessonWork& w) {
  w.steps = lesson_steps(w.group, w.item, w.step);
  w.pos = 0;
  w.pending = 0;
}

void lesson_bind() { g_les = static_cast<LessonWork*>(mod_work_bind(sizeof(LessonWork), "lesson")); }

void lesson_init() {
  if (!g_les) return;
  mod_base_init(&g_les->base, OVL_ROW_LESSON, "lesson");
  g_les->state = ST_GRID;
  g_les->group = g_les->item = 0;
}

void lesson_wrong(LessonWork& w) {
  w.pos = 0;
  w.pending = 0;
  w.wrong = 40;
  u8& b = lesson_byte(w.group, w.item);
  if (b == LESSON_NEW) {
    b = LESSON_TRIED;
    RequestAutoSave = 1;
  }
}

void lesson_step(LessonWork& w) {
  if (w.wrong > 0) w.wrong--;
  u32 trig = mod_trig() & ARROWS;
  u32 want = w.step[w.pos];
  if (trig) {
    if (trig & ~want) {
      lesson_wrong(w);
      return;
    }
    if (!w.pending) w.pending_age = 0;
    w.pending |= trig;
  }
  if (!w.pending) return;
  if (w.pending == want) {
    w.pending = 0;
    if (++w.pos < w.steps) return;
    lesson_byte(w.group, w.item) = LESSON_CLEARED;
    RequestAutoSave = 1;
    w.state = ST_CLEARED;
    w.timer = 0;
  } else if (++w.pending_age > PAIR_WINDOW) {
    lesson_wrong(w);
  }
}

int cleared_count() {
  int n = 0;
  for (int g = 0; g < GROUPS; g++)
    for (int i = 0; i < ITEMS; i++) n += lesson_byte(g, i) == LESSON_CLEARED;
  return n;
}

void draw_grid(const LessonWork& w) {
  for (int g = 0; g < GROUPS; g++) {
    f32 y = -104 + 86.0f * g;
    mod_text_at(-290, y - 26, MOD_FONT_20, {255, 220, 240}, false, mod_text(&w.base, T_GROUP0 + g));
    for (int i = 0; i < ITEMS; i++) {
      f32 x = -245 + 70.0f * i;
      int state = lesson_byte(g, i);
      bool cur = g == w.group && i == w.item;
      ModColour c = state == LESSON_CLEARED ? ModColour{250, 200, 60}
                                            : (state == LESSON_TRIED ? ModColour{150, 120, 170} : ModColour{90, 80, 190});
      if (cur) mod_rect(x - 30, y - 6, 60, 52, MOD_Z_ART, {255, 255, 255});
      mod_rect(x - 26, y - 2, 52, 44, MOD_Z_ART + 1, c);
      mod_printf(x, y + 12, MOD_FONT_16, {255, 255, 255}, true, "%d", i + 1);
    }
  }
  mod_printf(0, 150, MOD_FONT_20, {255, 255, 255}, true, "%s  %d / %d", mod_text(&w.base, T_COUNT_CLEARED),
             cleared_count(), GROUPS * ITEMS);
  mod_guide(mod_text(&w.base, T_GUIDE));
}

void draw_lesson(const LessonWork& w) {
  mod_printf(0, -118, MOD_FONT_16, {255, 220, 240}, true, "%s %d", mod_text(&w.base, T_GROUP0 + w.group), w.item + 1);
  mod_text_at(0, -88, MOD_FONT_20, {255, 255, 255}, true,
              mod_text(&w.base, w.group == 0 ? T_STEP_HOWTO : T_JUMP_HOWTO));
  f32 pitch = 560.0f / static_cast<f32>(w.steps);
  for (int i = 0; i < w.steps; i++) {
    f32 x = -280 + pitch * (static_cast<f32>(i) + 0.5f);
    bool done = i < w.pos || w.state == ST_CLEARED;
    bool now = i == w.pos && w.state == ST_LESSON;
    if (now) mod_rect(x - pitch / 2 + 4, -40, pitch - 8, 128, MOD_Z_ART, {90, 60, 120});
    int arrows = 0;
    for (int a = 0; a < 4; a++) arrows += (w.step[i] & k_arrow_bits[a]) != 0;
    for (int a = 0, k = 0; a < 4; a++) {
      if (!(w.step[i] & k_arrow_bits[a])) continue;
      f32 y = arrows == 1 ? 24 : -6 + 60.0f * static_cast<f32>(k++);
      ModColour c = done ? ModColour{120, 110, 130} : ModColour{static_cast<u8>(a % 3 ? 90 : 250), 150,
                                                                static_cast<u8>(a % 3 ? 250 : 120)};
      mod_arrow(x, y, 46, a, MOD_Z_ART + 1, c);
    }
  }
  if (w.state == ST_CLEARED)
    mod_text_at(0, 112, MOD_FONT_16, {255, 230, 80}, true, mod_text(&w.base, T_CLEARED));
  else if (w.wrong)
    mod_text_at(0, 112, MOD_FONT_20, {255, 120, 120}, true, mod_text(&w.base, T_WRONG));
  mod_guide(mod_text(&w.base, T_LESSON_GUIDE));
}

s32 lesson_main(s32) {
  if (!g_les) return 1;
  LessonWork& w = *g_les;
  w.base.frame++;
  w.timer++;
  switch (w.state) {
    case ST_GRID: {
      if (mod_back()) return 1;
      u32 rep = mod_repeat();
      if (rep & PAD_LEFT) w.item = (w.item + ITEMS - 1) % ITEMS;
      if (rep & PAD_RIGHT) w.item = (w.item + 1) % ITEMS;
      if (rep & PAD_UP) w.group = (w.group + GROUPS - 1) % GROUPS;
      if (rep & PAD_DOWN) w.group = (w.group + 1) % GROUPS;
      if (mod_decide()) {
        lesson_build(w);
        w.state = ST_LESSON;
        w.wrong = 0;
        w.timer = 0;
      }
      break;
    }
    case ST_LESSON:
      if (mod_back())
        w.state = ST_GRID;
      else
        lesson_step(w);
      break;
    case ST_CLEARED:
      if (w.timer >= CLEARED_FRAMES) w.state = ST_GRID;
      break;
  }
  mod_backdrop({120, 40, 110}, {20, 6, 36});
  mod_title(&w.base, -176);
  if (w.state == ST_GRID)
    draw_grid(w);
  else
    draw_lesson(w);
  return 0;
}

void lesson_term() {
  if (g_les) mod_base_term(&g_les->base);
}

// The state of lesson `item` of `group`: 2 when it is cleared.
int lesson_get_state(int group, int item) {
  if (group < 0 || group >= GROUPS || item < 0 || item >= ITEMS) return LESSON_NEW;
  return lesson_byte(group, item);
}

const OvlFn k_funcs[] = {lesson_init, reinterpret_cast<OvlFn>(lesson_main), lesson_term,
                         reinterpret_cast<OvlFn>(lesson_get_state), lesson_bind};

} // namespace

int lesson_steps(int group, int item, u32 step[LESSON_MAX_STEPS]) {
  u32 seed = static_cast<u32>(group * ITEMS + item + 1) * 2654435761u;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 3;
  };
  int steps = 4 + item / 2 + (group == 2 ? 2 : 0);
  for (int i = 0; i < steps; i++) {
    u32 a = next();
    bool pair = (group == 1 && i % 2 == 1) || (group == 2 && next() == 0);
    u32 b = (a + 1 + next() % 3) & 3;
    step[i] = k_arrow_bits[a] | (pair ? k_arrow_bits[b] : 0);
  }
  return steps;
}

extern const OvlModuleDef mod_lesson = {"lesson", k_funcs, 5, 4};
