// The run mini-game: a 100-metre dash run by pressing LEFT and RIGHT in
// turn. Every press of the other foot speeds the runner up, the same foot
// twice stumbles, and the runner slows by itself; the best time is kept in
// the save data. The mini-game dispatcher says who runs: one runner on the
// port of the player who started, or two side by side, one per port, and
// the first over the line is named.
//
// Needs its data file (texts and title card), the save data's run record,
// the dispatcher's main work.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"      // PAD_LEFT, PAD_RIGHT
#include "core/util.h"     // isin, icos
#include "data/savedata.h" // SaveData.mg_run, RequestAutoSave
#include "render/font.h"     // font_puts, FONT_*
#include "render/gs_state.h" // font_set_scale, font_set_rgba
#include "src/CS/minigame/mg_main.h" // pMgMainWork: who runs

#include <cstdio> // snprintf

namespace {

enum { T_TITLE, T_HOWTO, T_START, T_GOAL, T_BEST, T_NEW_RECORD, T_RETURN, T_TIME, T_NO_RECORD, T_WINS_1, T_WINS_2,
       T_DEAD_HEAT };
enum { ST_READY, ST_COUNT, ST_RUN, ST_GOAL };

constexpr s32 GOAL_CM = 10000;
constexpr s32 KICK = 5;       // speed a good step adds, cm per frame
constexpr s32 STUMBLE = 4;    // speed the same foot twice costs
constexpr s32 TOP_SPEED = 20; // cm per frame: 12 m/s
constexpr s32 COUNT_FRAMES = 90;
constexpr s32 FPS = 60;

struct Runner {
  s32 port;      // the controller that runs it
  s32 dist;      // cm run
  s32 speed;     // cm per frame
  s32 last_foot; // the button of the last step, 0 none
  s32 stride;    // the legs' phase, 0-4095
  s32 time;      // frames of the finished run, 0 still running
};

struct RunWork {
  ModBase base;
  s32 state;
  s32 timer; // frames in the state
  s32 runners; // 1 or 2
  Runner r[2];
  s32 winner; // the runner first over the line, 2 a dead heat
  s32 new_record;
};
RunWork* g_run;

// The save data keeps a run's time in frames at its own frame rate; the
// card may bring any value, so the result is kept to 9,999.99 s.
s32 hundredths(s32 frames, s32 fps) {
  s64 h = static_cast<s64>(frames) * 100 / (fps > 0 ? fps : FPS);
  return static_cast<s32>(h > 999999 ? 999999 : h);
}

void run_bind() { g_run = static_cast<RunWork*>(mod_work_bind(sizeof(RunWork), "mg_run")); }

void run_init() {
  if (!g_run) return;
  mod_base_init(&g_run->base, OVL_ROW_MG_RUN, "mg_run");
  g_run->state = ST_READY;
  const _tag_cMgMainWork& m = *pMgMainWork;
  bool two = m.player[0].select == 1 && m.player[1].select == 1;
  g_run->runners = two ? 2 : 1;
  g_run->r[0].port = two ? 0 : (m.start_pid == 1 ? 1 : 0);
  g_run->r[1].port = 1;
}

void run_start(RunWork& w) {
  for (Runner& r : w.r) r.dist = r.speed = r.last_foot = r.stride = r.time = 0;
  w.winner = -1;
  w.new_record = 0;
}

// One runner's frame; 1 when it crosses the line.
bool runner_step(Runner& r, s32 timer) {
  if (r.time) return false;
  u32 trig = pad_trigger(r.port);
  for (u32 foot : {PAD_LEFT, PAD_RIGHT}) {
    if (!(trig & foot)) continue;
    if (static_cast<u32>(r.last_foot) == foot)
      r.speed = r.speed > STUMBLE ? r.speed - STUMBLE : 0;
    else
      r.speed = r.speed + KICK < TOP_SPEED ? r.speed + KICK : TOP_SPEED;
    r.last_foot = static_cast<s32>(foot);
  }
  r.dist += r.speed;
  r.stride = (r.stride + r.speed * 16) & 4095;
  if (r.speed > 0 && timer % 3 == 0) r.speed--;
  if (r.dist < GOAL_CM) return false;
  r.dist = GOAL_CM;
  r.time = timer > 0 ? timer : 1;
  return true;
}

void run_step(RunWork& w) {
  for (int i = 0; i < w.runners; i++)
    if (runner_step(w.r[i], w.timer) && w.runners == 2) {
      if (w.winner < 0)
        w.winner = i;
      else if (w.r[w.winner].time == w.r[i].time)
        w.winner = 2;
    }
  for (int i = 0; i < w.runners; i++)
    if (!w.r[i].time) return;
  // Everyone is over the line: the best time of the day is the record's.
  s32 best_time = w.r[0].time;
  if (w.runners == 2 && w.r[1].time < best_time) best_time = w.r[1].time;
  _tag_cMWMgRunRecord& best = SaveData.mg_run.record;
  w.new_record = best.time <= 0 || hundredths(best_time, FPS) < hundredths(best.time, best.fps);
  if (w.new_record) {
    best.time = best_time;
    best.fps = FPS;
    RequestAutoSave = 1;
  }
  w.state = ST_GOAL;
  w.timer = 0;
}

void draw_runner(const Runner& w, f32 x, f32 y, ModColour shirt) {
  constexpr ModColour skin = {250, 215, 180}, shorts = {40, 60, 160};
  f32 swing = static_cast<f32>(isin(w.stride)) / 4096.0f * 14.0f;
  f32 bob = w.speed ? static_cast<f32>(icos(w.stride * 2)) / 4096.0f * 3.0f : 0.0f;
  mod_rect(x - 6 + swing, y + 20 + bob, 8, 28, MOD_Z_ART, shorts);
  mod_rect(x - 2 - swing, y + 20 + bob, 8, 28, MOD_Z_ART + 1, shorts);
  mod_rect(x - 9, y - 6 + bob, 20, 30, MOD_Z_ART + 2, shirt);
  mod_rect(x + 8, y + swing / 2 + bob, 12, 6, MOD_Z_ART + 3, skin);
  mod_disc(x + 2, y - 16 + bob, 10, MOD_Z_ART + 3, skin);
}

// The runner leading the scroll: the track follows the one ahead.
s32 lead_dist(const RunWork& w) { return w.runners == 2 && w.r[1].dist > w.r[0].dist ? w.r[1].dist : w.r[0].dist; }

// The count before the start and the word at the goal: large yellow type
// with a dark shadow, centred over the track's stand.
void big_word(const char* text, f32 scale) {
  constexpr f32 Y = -80;
  // The fixed 16-unit font: its cells grow with the scale.
  const f32 h = 16 * scale;
  font_set_scale(scale, scale);
  const s32 flags = MOD_FONT_16 << 4 | FONT_COLOUR | FONT_SCALE | FONT_CENTRE;
  font_set_rgba(10, 14, 30, 128);
  font_puts(text, flags, 3, Y - h / 2 + 3);
  font_set_rgba(128, 120, 40, 128);
  font_puts(text, flags, 0, Y - h / 2);
  font_set_scale(1, 1);
}

void run_draw(const RunWork& w) {
  constexpr ModColour shirts[2] = {{240, 70, 60}, {60, 120, 240}};
  mod_backdrop({120, 190, 250}, {250, 230, 200});
  mod_title(&w.base, -176);
  // The stands, the grass and the track with its lanes; the lane marks
  // scroll by as the runners run.
  s32 lead = lead_dist(w);
  mod_rect(-320, -60, 640, 40, MOD_Z_PANEL, {90, 100, 130});
  mod_rect(-320, -20, 640, 30, MOD_Z_PANEL, {70, 160, 70});
  mod_rect(-320, 10, 640, 110, MOD_Z_PANEL, {200, 80, 60});
  for (int lane = 0; lane < 4; lane++) mod_rect(-320, 12.0f + 36.0f * lane, 640, 2, MOD_Z_PANEL + 1, {250, 250, 250});
  f32 scroll = static_cast<f32>((lead / 4) % 160);
  for (int m = -1; m < 5; m++) mod_rect(-320 + 160.0f * m - scroll, 14, 4, 104, MOD_Z_PANEL + 1, {250, 240, 230});
  if (lead > GOAL_CM - 1200) {
    f32 gx = -120 + static_cast<f32>(GOAL_CM - lead) / 4.0f;
    mod_rect(gx, 12, 6, 108, MOD_Z_PANEL + 2, {255, 255, 255});
  }
  for (int i = 0; i < w.runners; i++) {
    // The one behind stands back by the gap between them.
    f32 x = -120 - static_cast<f32>(lead - w.r[i].dist) / 4.0f;
    f32 y = w.runners == 2 ? (i == 0 ? 30.0f : 80.0f) : 50.0f;
    draw_runner(w.r[i], x, y, shirts[w.runners == 2 ? i : 0]);
    // The distance bars.
    f32 by = w.runners == 2 ? 128.0f + 16.0f * static_cast<f32>(i) : 136.0f;
    f32 bh = w.runners == 2 ? 12.0f : 22.0f;
    mod_panel(-280, by, 560, bh, {30, 30, 50}, 100);
    mod_rect(-276, by + 3, 552.0f * static_cast<f32>(w.r[i].dist) / GOAL_CM, bh - 6, MOD_Z_ART, shirts[i]);
  }
  mod_printf(240, 112, MOD_FONT_16, {255, 255, 255}, true, "%dm", lead / 100);

  s32 shown = w.runners == 2 && w.winner >= 0 && w.winner < 2 ? w.r[w.winner].time : w.r[0].time;
  s32 t = hundredths(w.state == ST_GOAL || (w.state == ST_RUN && shown) ? shown : (w.state == ST_RUN ? w.timer : 0),
                     FPS);
  mod_printf(-200, -120, MOD_FONT_20, {20, 30, 60}, false, "%s %d.%02d", mod_text(&w.base, T_TIME), t / 100, t % 100);
  s32 best = hundredths(SaveData.mg_run.record.time, SaveData.mg_run.record.fps);
  if (best > 0)
    mod_printf(60, -120, MOD_FONT_20, {20, 30, 60}, false, "%s %d.%02d", mod_text(&w.base, T_BEST), best / 100,
               best % 100);
  else
    mod_text_at(60, -120, MOD_FONT_20, {20, 30, 60}, false, mod_text(&w.base, T_NO_RECORD));

  switch (w.state) {
    case ST_READY:
      mod_panel(-300, -94, 600, 30, {20, 30, 70}, 100);
      mod_text_at(0, -88, MOD_FONT_20, {255, 255, 255}, true, mod_text(&w.base, T_HOWTO));
      mod_guide(mod_text(&w.base, T_START));
      break;
    case ST_COUNT: {
      char digit[12];
      std::snprintf(digit, sizeof digit, "%d", 3 - w.timer * 3 / COUNT_FRAMES);
      big_word(digit, 3.5f);
      break;
    }
    case ST_GOAL: {
      int word = T_GOAL;
      if (w.runners == 2) word = w.winner == 2 ? T_DEAD_HEAT : (w.winner == 1 ? T_WINS_2 : T_WINS_1);
      big_word(mod_text(&w.base, w.new_record && (w.timer / 20) % 2 ? T_NEW_RECORD : word), 2.0f);
      mod_guide(mod_text(&w.base, T_RETURN));
      break;
    }
  }
}

s32 run_main(s32) {
  if (!g_run) return 1;
  RunWork& w = *g_run;
  w.base.frame++;
  w.timer++;
  if (mod_back()) return 1;
  switch (w.state) {
    case ST_READY:
      if (mod_decide()) {
        w.state = ST_COUNT;
        w.timer = 0;
        run_start(w);
      }
      break;
    case ST_COUNT:
      if (w.timer >= COUNT_FRAMES) {
        w.state = ST_RUN;
        w.timer = 0;
      }
      break;
    case ST_RUN:
      run_step(w);
      break;
    case ST_GOAL:
      if (mod_decide()) return 1;
      break;
  }
  run_draw(w);
  return 0;
}

void run_term() {
  if (g_run) mod_base_term(&g_run->base);
}

const OvlFn k_funcs[] = {run_init, reinterpret_cast<OvlFn>(run_main), run_term, run_bind};

} // namespace

extern const OvlModuleDef mod_mg_run = {"mg_run", k_funcs, 4, 3};
