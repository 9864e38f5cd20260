// The front end: the twelve-state machine the play machine runs as its
// state 1, from the mode menu's choice to the stage load. Its wrappers run
// the scene bodies (style select, character select, pre-select, music
// select, option select, stage announcement, the workout set-up), write
// their scene codes, send their cues, hold the menu timer while a body
// waits, and pick the next scene; the beginner demonstration it runs
// itself. The machine keeps its state in the second word of the play
// machine's context; the bodies work on the scene work area after it.
#include "src/CS/fe_flow.h"

#include "core/file.h"               // file_read_wait
#include "core/mem_map.h"            // LOAD_AREA_ADDR
#include "core/resident.h"           // tex_bank_load, tex_bank_request
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // u_counter
#include "core/util.h"               // draw_cancel
#include "data/minfo.h"              // music_info
#include "data/savedata.h"           // DollDisp, TimeLimit
#include "platform/ee/ee.h"          // ee_ptr
#include "render/draw_buf.h"         // req_resolution
#include "render/font.h"             // font_tex_slot_reset
#include "render/spr.h"              // spr_reset, spr_load, spr_reset_load_set
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/demo.h"     // demo_play_init, demo_play_step, demo_play_finish
#include "src/AM/q840/play/play.h"     // play_set_workout_targets
#include "src/AM/q840/play/play_seam.h" // the play machine's upward table
#include "select/msel.h"            // the music select
#include "src/CS/diff_sel.h"           // the difficulty select
#include "src/CS/fe_parts/fe_parts.h" // fe_decide_trg
#include "src/CS/modes.h"
#include "src/CS/scene.h"

#include <cstring> // memset

namespace {

// fe_flow_init picks a first state, loads the pictures and starts the scene machine; fe_flow_step
// advances it until the state word reads FE_DONE, and fe_flow_term closes it. A state is an enter,
// an update and a leave function, looked up by these numbers in three tables. An update returns
// the state to be in next, or its own number to stay. When a scene body finishes, fe_next_scene
// makes that choice from flags in g_game_w, so a wrapper has to bring those flags up to date
// before it asks.
enum {
  FE_STYLE, FE_CHARA, FE_DIFFICULTY, FE_PRE_SELECT, FE_DEMO, FE_MUSIC, FE_OPTION, FE_ANNOUNCE, FE_FADE, FE_DONE,
  FE_WORKOUT, FE_DANCER, FE_STATES
};
constexpr u32 SD_STOP_MUSIC = 0xF100, SD_CUE_NEXT = 0xF101, SD_DECIDE = 3;

// The pictures the front end's first stage loads, in this order; the font
// slot is reset between the two runs.
constexpr int k_pictures_a[] = {0, 5, 6, 9, 10, 14, 2, 16, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31, 32, 33, 39, 40, 41, 13};
constexpr u32 SPR_SETS_DEMO = 0x8C0; // play, demonstration and beginner play, black filler
constexpr int k_pictures_b[] = {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 34};

// What demo_enter overwrites in a player's record. It is filled before demo_players_set runs and
// written back by demo_leave, so the players' own choices survive the demonstration.
struct DemoBackup {
  u8 play_disp_flag;
  u8 gauge_disp_flag;
  play_mode mode;
};
DemoBackup fe_demo_backup[2];
// Runs from 0 to 4 in demo_update; 4 means the load is over and the demonstration may step.
s32 fe_demo_load_step;

void* work(s32* ctx) { return ctx + 2; }

// Style 0 and style 7 both count as not playing. fe_style_commit writes 7 to the partner's record
// for styles 2 and 10, so a nonzero style alone does not prove that a player is in.
bool entered(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

// A body waiting for input holds the menu timer, unless a time limit runs.
void idle_rule() {
  // Only a normal game with TimeLimit set lets the timer run on. With event_mode set, or TimeLimit
  // 0, one count is taken back for each waiting frame.
  if (g_game_w.event_mode == 0 && SaveData.Option.TimeLimit != 0) return;
  g_sys_w.u_counter--;
}

// Decides whether the demonstration comes next. It relies on beginner_check having just set
// beginner_mode, and demo_leave sets beginner_selected, which keeps a demonstration already shown
// from being chosen again while that flag stays set.
bool beginner_test() {
  const G_GAME_W_& g = g_game_w;
  return g.mode_select_beginner && g.beginner_mode && g.beginner_selected == 0 && g.player[0].mode.edseq_id == -1 &&
         g.player[1].mode.edseq_id == -1 && g.diet_flg == 0;
}

void beginner_check() {
  G_GAME_W_& g = g_game_w;
  // Cleared before the early return, so that a flag left from an earlier choice cannot lead to the
  // demonstration.
  g.beginner_mode = 0;
  if (g.style == 2 || !g.mode_select_beginner || g.oni_nonstop_mode != 0 || (g.eyetoy_flag & 1)) return;
  for (int p = 0; p < 2; p++)
    if (entered(p) && g.player[p].mode.seq_kind == 7 && g.player[p].mode.edseq_id == -1) {
      // One playing player on chart kind 7 without an edit chart (edseq_id -1) is enough; the
      // other player's chart does not matter.
      g.beginner_mode = 1;
      return;
    }
}

// Gives the absent side the chart kind of a lone player: with only player 1 in on kind 7, player 0
// gets 7 too. With both in, or neither, nothing changes.
void chart_kind_copy() {
  play_mode& m0 = g_game_w.player[0].mode;
  play_mode& m1 = g_game_w.player[1].mode;
  if (entered(0) && !entered(1))
    m1.seq_kind = m0.seq_kind;
  else if (!entered(0) && entered(1))
    m0.seq_kind = m1.seq_kind;
}

// Player 1 is taken only when alone; with both players in, or none, the answer is 0.
int demo_player() { return !entered(0) && entered(1) ? 1 : 0; }

// State 0: style select.
void style_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 9;
  style_select_init(work(ctx));
  SdRequest(84);
  SdRequest(0x056E0015);
}
int style_update(s32* ctx) {
  int r = style_select_update(work(ctx));
  if (r == 4) return fe_next_scene(FE_STYLE);
  if (r == 2) SdRequest(SD_DECIDE);
  if (r == 1) idle_rule();
  return FE_STYLE;
}
void style_leave(s32* ctx, int) { fe_style_commit(work(ctx)); }

// State 1: character select.
void chara_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 11;
  chara_select_init(work(ctx));
}
int chara_update(s32* ctx) {
  int r = chara_select_step(work(ctx));
  if (r == 4) return fe_next_scene(FE_CHARA);
  if (r == 2) SdRequest(SD_DECIDE);
  if (r == 1) idle_rule();
  return FE_CHARA;
}
void chara_leave(s32* ctx, int) { chara_select_finish(work(ctx)); }

// State 2: the difficulty select, which no rule enters in this system.
void difficulty_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 13;
  SdRequest(57);
  difficulty_select_init(work(ctx));
}
int difficulty_update(s32* ctx) {
  int r = difficulty_select_update(work(ctx));
  if (r == 4) return fe_next_scene(FE_DIFFICULTY);
  if (r == 2) SdRequest(SD_DECIDE);
  if (r == 1) idle_rule();
  return FE_DIFFICULTY;
}
void difficulty_leave(s32* ctx, int) { difficulty_select_finish(work(ctx)); }

// State 3: pre-select.
void pre_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  pre_select_init(work(ctx));
  // Only starts the course textures; pre_update steps the load once the body has finished.
  onimode_load_tex_init();
}
int pre_update(s32* ctx) {
  int r = pre_select_update(work(ctx));
  if (r == 4) {
    // The state is held after the body finishes until the course textures are in. The body is
    // still updated on those frames, so it has to keep returning 4 for the load to move on.
    if (g_game_w.oni_nonstop_mode != 0) return onimode_load_tex_step() ? fe_next_scene(FE_PRE_SELECT) : FE_PRE_SELECT;
    if (!(g_game_w.quit_course_flag & 3)) return fe_next_scene(FE_PRE_SELECT);
    // Coming back from a course (either low bit of quit_course_flag), texture bank 3 has to be
    // loaded before the banners are registered and the music select may start.
    if (tex_bank_load(3) != 1) return FE_PRE_SELECT;
    minfo_banner_register_msel();
    return fe_next_scene(FE_PRE_SELECT);
  }
  if (r == 1) idle_rule();
  return FE_PRE_SELECT;
}
void pre_leave(s32* ctx, int) { pre_select_finish(work(ctx)); }

} // namespace

// d must be 0 or 1, because d ^ 1 indexes the other player. This writes straight into the live
// records, so a caller that needs the old values has to save them first, as demo_enter does.
void demo_players_set(int d) {
  G_GAME_W_& g = g_game_w;
  g_each_w& pd = g.player[d];
  g_each_w& po = g.player[d ^ 1];
  pd.mode.style = 1, pd.play_disp_flag = 1, pd.gauge_disp_flag = 1;
  po.mode.style = 0, po.play_disp_flag = 0, po.gauge_disp_flag = 0;
  pd.mode.seq_kind = po.mode.seq_kind = 7;
  g.meter_kind = 1;
}

namespace {

// State 4: the beginner demonstration.
void demo_enter(s32*, int) {
  G_GAME_W_& g = g_game_w;
  g_sys_w.u_counter = 0;
  fe_demo_load_step = 0;
  g.state = 3;
  std::memset(fe_demo_backup, 0, sizeof fe_demo_backup);
  // Both records are saved before demo_players_set and the option writes below change them.
  for (int p = 0; p < 2; p++)
    fe_demo_backup[p] = {g.player[p].play_disp_flag, g.player[p].gauge_disp_flag, g.player[p].mode};
  draw_cancel();
  int d = demo_player();
  demo_players_set(d);
  // Only the side that is off gets these fixed options; player d's options are not touched here.
  play_mode& m = g.player[d ^ 1].mode;
  m.mcard_seq = 0, m.edseq_id = -1;
  m.soft = 0, m.hidden = 0, m.vivid = 1, m.anime = 0, m.thinout = 0, m.speed = 2, m.boost = 0, m.scroll = 0;
  m.freeze = 1, m.dark = 0;
  // The demonstration's own pictures (lanes, gauge, captions, bands,
  // curtain and its black filler) in place of the music select's, from the
  // start of the shared load area: the music select's reach into the
  // instructor's animation areas, which the update's load overwrites.
  g.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  spr_reset_load_set(SPR_SETS_DEMO);
  demo_play_init();
}
int demo_update(s32*) {
  // Asking again is sound although the styles have changed: demo_players_set gave player d style 1
  // and the other 0, so the answer is still d. For d = 1, player 0 reads as not entered and player
  // 1 as entered.
  int d = demo_player();
  bool loaded = false;
  // At most one step is taken per call, so demo_play_step first runs on the fifth call at the
  // earliest. The file reads started on entry have to end before the animation load for player d
  // begins.
  switch (fe_demo_load_step) {
  case 0:
    if (file_read_wait()) fe_demo_load_step = 1;
    break;
  case 1:
    if (sysReadAnimeInit2(d)) fe_demo_load_step = 2;
    break;
  case 2:
    if (sysReadAnimeWait2(d)) fe_demo_load_step = 3;
    break;
  case 3:
    SdRequest(0x056E0006);
    fe_demo_load_step = 4;
    break;
  default: loaded = true; break;
  }
  if (!loaded) {
    // Loading time is not charged to the timer, whatever the time limit option says, which is why
    // idle_rule is not used here.
    g_sys_w.u_counter--;
    return FE_DEMO;
  }
  if (demo_play_step() == 0) return FE_DEMO;
  g_draw_w.req_resolution = 2;
  return fe_next_scene(FE_DEMO);
}
void demo_leave(s32*, int) {
  for (int p = 0; p < 2; p++) {
    g_game_w.player[p].play_disp_flag = fe_demo_backup[p].play_disp_flag;
    g_game_w.player[p].gauge_disp_flag = fe_demo_backup[p].gauge_disp_flag;
    g_game_w.player[p].mode = fe_demo_backup[p].mode;
  }
  // Makes beginner_test false, so the flow moves on to the stage instead of offering the
  // demonstration again.
  g_game_w.beginner_selected = 1;
  g_draw_w.req_resolution = 2;
  demo_play_finish();
  SdRequest(SD_STOP_MUSIC);
}

// State 5: the music select.
void music_enter(s32* ctx, int) {
  G_GAME_W_& g = g_game_w;
  g_sys_w.u_counter = 0;
  g.state = 12;
  // Edit and memory card charts are dropped on every entry, also on the way back from the option
  // select, so an earlier pick cannot carry over.
  for (g_each_w& p : g.player) p.mode.pccard_seq = 0, p.mode.mcard_seq = 0, p.mode.edseq_id = -1;
  msel_init(work(ctx));
  // While a course order is being edited the flow goes back and forth between this state and the
  // option select (fe_next_scene sets the step to 4 on the way back). Returning here lets the
  // music play on without a new cue.
  if (g.oni_order_step != 0) return;
  SdRequest(SD_STOP_MUSIC);
  if (g.oni_nonstop_mode != 0) {
    SdRequest(0x047F002E);
    SdRequest(g.oni_nonstop_mode == 2 ? 0x056E0014 : 0x056E0017);
  } else {
    SdRequest(77);
  }
}
int music_update(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  int r = msel_update(work(ctx));
  if (r == 4) {
    // Has to come before fe_next_scene, which tests beginner_mode.
    beginner_check();
    // fe_next_scene looks at to_opt_select before the quit flag, so a leftover request would open
    // the option select instead of going back to the pre-select.
    if (g.quit_course_flag & 3) g.to_opt_select = 0;
    int next = fe_next_scene(FE_MUSIC);
    // On the way to the option select the cue is left out; option_leave sends it when that screen
    // closes.
    if (next != FE_OPTION) SdRequest(SD_CUE_NEXT);
    return next;
  }
  if (r == 2) {
    if (g.is_course_exit) {
      g.is_course_exit = 0;
      SdRequest(99);
    } else {
      SdRequest(SD_DECIDE);
    }
  }
  if (r == 1) idle_rule();
  return FE_MUSIC;
}
void music_leave(s32* ctx, int) {
  G_GAME_W_& g = g_game_w;
  msel_finish(work(ctx));
  chart_kind_copy();
  // The song number is taken from the selected entry only for an ordinary choice, not while
  // ordering a course, with nononi_msel_flag set or with bit 0 of eyetoy_flag set. A null mip
  // leaves the old number in place.
  if (g.oni_order_step == 0 && g.nononi_msel_flag == 0 && !(g.eyetoy_flag & 1) && g.mip) g.music = g.mip->dance_num;
}

// State 6: the option select.
void option_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 18;
  option_select_init(work(ctx));
  SdRequest(82);
}
int option_update(s32* ctx) {
  int r = option_select_update(work(ctx));
  if (r == 4) {
    // The chart kind may have changed on this screen, so the flag is worked out again before the
    // next scene is chosen.
    beginner_check();
    return fe_next_scene(FE_OPTION);
  }
  if (r == 2) SdRequest(SD_DECIDE);
  if (r == 1 && g_game_w.oni_order_step == 0) idle_rule();
  // During course ordering the timer is held even when a time limit is set, so idle_rule and its
  // exception are passed over.
  if (r == 1 && g_game_w.oni_order_step != 0) g_sys_w.u_counter--;
  return FE_OPTION;
}
void option_leave(s32* ctx, int) {
  // In course ordering fe_next_scene leaves the step at 4, not 0, so no cue is sent and the music
  // select's sound goes on.
  if (g_game_w.oni_order_step == 0) SdRequest(SD_CUE_NEXT);
  option_select_finish(work(ctx));
  chart_kind_copy();
}

// State 7: the stage announcement.
void announce_enter(s32* ctx, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 19;
  stage_intro_init(work(ctx));
}
int announce_update(s32* ctx) { return stage_intro_update(work(ctx)) == 4 ? fe_next_scene(FE_ANNOUNCE) : FE_ANNOUNCE; }
void announce_leave(s32* ctx, int) { stage_intro_finish(work(ctx)); }

// State 8: a fade that no rule enters; state 9: done.
void fade_enter(s32*, int) { g_sys_w.u_counter = 0; }
int fade_update(s32*) { return fe_next_scene(FE_FADE); }
void done_enter(s32*, int) {}
// Stays here for good; fe_flow_step sees this state in ctx[1] and reports the end.
int done_update(s32*) { return FE_DONE; }

// State 10: workout data; 11: the dancer set-up.
void workout_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 43;
  diet_reset_all();
  diet_res_load_leave(); // its step word cleared: the load starts over
}
// This state and the dancer set-up name their successors themselves; fe_next_scene has no case for
// them and would answer FE_DONE.
int workout_update(s32*) { return diet_res_load_step() ? FE_DANCER : FE_WORKOUT; }
void dancer_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 44;
}
// Does not wait for anything: the targets and the dancers are set up in dancer_leave, on the way
// to the music select.
int dancer_update(s32*) { return FE_MUSIC; }
void dancer_leave(s32*, int) {
  play_set_workout_targets();
  ps2dancerTypicalInit();
}

// The three tables are indexed by the state enum and have to keep its order. A state added to the
// enum without an entry in each would leave a null pointer at the end of that table.
void (*const k_fe_enter[FE_STATES])(s32*, int) = {
    style_enter, chara_enter, difficulty_enter, pre_enter, demo_enter,    music_enter,
    option_enter, announce_enter, fade_enter,   done_enter, workout_enter, dancer_enter};
int (*const k_fe_update[FE_STATES])(s32*) = {
    style_update,  chara_update,    difficulty_update, pre_update,  demo_update,    music_update,
    option_update, announce_update, fade_update,       done_update, workout_update, dancer_update};
void (*const k_fe_leave[FE_STATES])(s32*, int) = {
    style_leave,  chara_leave,    difficulty_leave, pre_leave,        demo_leave,       music_leave,
    option_leave, announce_leave, scene_leave_none, scene_leave_none, scene_leave_none, dancer_leave};

const SceneMachine k_fe = {"fe", k_fe_enter, k_fe_update, k_fe_leave, FE_STATES};

// A value set here outranks the rules for every later fe_flow_init until it is set back to -1.
int fe_first_override = -1;

int first_state() {
  const G_GAME_W_& g = g_game_w;
  if (fe_first_override >= 0) return fe_first_override;
  int s = g.diet_flg ? FE_WORKOUT : g.mode_select_beginner ? FE_PRE_SELECT : FE_STYLE;
  // Overrides the choice above from the second stage on: with total_stage 1 and game_kind 1 the
  // front end opens at the music select, even when diet_flg is set.
  if (g.total_stage > 0 && g.game_kind == 1) s = FE_MUSIC;
  return s;
}

void load_pictures() {
  G_GAME_W_& g = g_game_w;
  // The pictures are loaded for the first stage only, and not for the beginner mode.
  if (g.total_stage != 0 || g.mode_select_beginner != 0) return;
  // The workout needs just texture bank 3, which is requested here and not waited for.
  if (g.diet_flg) {
    tex_bank_request(3);
    return;
  }
  g.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  draw_cancel();
  spr_reset();
  // The set holds the layers 19-22 of fe_back.cpp and the bar's labels and icons, 25-33. The
  // course layers 23 and 24 are not in it.
  for (int id : k_pictures_a) spr_load(id);
  font_tex_slot_reset();
  for (int id : k_pictures_b) spr_load(id);
}

} // namespace

// Not a plain query: it can clear to_opt_select, set oni_order_step, request a resolution and stop
// the music. Call it once per finished scene, and use the result.
int fe_next_scene(int state) {
  G_GAME_W_& g = g_game_w;
  switch (state) {
  case FE_STYLE: return SaveData.Option.DollDisp == 1 ? FE_CHARA : FE_PRE_SELECT;
  case FE_CHARA:
  case FE_DIFFICULTY: return FE_PRE_SELECT;
  case FE_PRE_SELECT: return FE_MUSIC;
  case FE_DEMO: return FE_ANNOUNCE;
  case FE_MUSIC:
    // The order of these tests matters. The option select comes first and uses up its request, so
    // finishing the music select again does not reopen it; then come the ways back to the
    // pre-select, then the demonstration, and the announcement is what remains.
    if (!(g.oni_nonstop_mode == 1 && g.oni_order_step == 0) && g.nononi_msel_flag == 0 && g.extra_stage == 0 &&
        g.mode_select_beginner == 0 && g.to_opt_select) {
      g.to_opt_select = 0;
      return FE_OPTION;
    }
    if (g.nononi_msel_flag) return FE_PRE_SELECT;
    if (g.quit_course_flag & 3) return FE_PRE_SELECT;
    if (beginner_test()) {
      g_draw_w.req_resolution = 0;
      SdRequest(SD_STOP_MUSIC);
      return FE_DEMO;
    }
    return FE_ANNOUNCE;
  case FE_OPTION:
    if (g.oni_order_step != 0) {
      // Step 4 tells the music select that it is being re-entered in the middle of ordering, so
      // music_enter keeps its sound requests back.
      g.oni_order_step = 4;
      return FE_MUSIC;
    }
    return beginner_test() ? FE_DEMO : FE_ANNOUNCE;
  case FE_ANNOUNCE: return FE_DONE;
  case FE_FADE: return FE_DIFFICULTY;
  default: return FE_DONE;
  }
}

// Writes the chosen style to one leading player and derives the partner's record from it. For
// example, with g.style 2 and only player 1's select at 2, player 1 ends with style 2 and select
// 4, and player 0 with style 7 and select 5, provided style_select_finish leaves these words
// alone.
void fe_style_commit(void* w) {
  G_GAME_W_& g = g_game_w;
  for (g_each_w& p : g.player)
    if (p.select == 2) p.select = 4;
  style_select_finish(w);
  auto alone = [&](int p) { return g.player[p].select == 2 || g.player[p].select == 4; };
  // The leader is the first player whose select is 2 or 4, otherwise player 0 if anybody has
  // entered. With nobody in, m is -1 and the records keep their styles.
  int m = alone(0) ? 0 : alone(1) ? 1 : (entered(0) || entered(1)) ? 0 : -1;
  if (m >= 0) {
    g.player[m].mode.style = static_cast<u8>(g.style);
    g_each_w& o = g.player[m ^ 1];
    switch (g.style) {
    case 10: o.mode.style = 7, o.select = 0; break;
    case 2:
      o.mode.style = 7;
      // A partner whose select is 3 keeps it.
      if (o.select != 3) o.select = 5;
      break;
    case 5:
      // Unlike style 2, both sides get style 5 here, so entered() is true for both.
      o.mode.style = 5;
      if (o.select != 3) o.select = 5;
      break;
    case 1: o.mode.style = 0, o.select = 0; break;
    default: break;
    }
  }
  g.music_group = 0, g.world = 0, g.music_select_mode = 1;
  g.player[0].character = g.player[1].character = 0;
}

// A state outside 0-11 is treated like -1, which keeps the table lookups in range.
void fe_flow_set_first_state(int state) { fe_first_override = state >= 0 && state < FE_STATES ? state : -1; }

void fe_flow_init(s32* ctx) {
  int first = first_state();
  load_pictures();
  scene_begin(k_fe, ctx + 1, first);
}

int fe_flow_step(s32* ctx) {
  scene_step(k_fe, ctx + 1);
  if (ctx[1] != FE_DONE) return 0;
  // Done once the machine has finished, so it sees the final charts. On chart kind 7 a
  // seq_transfer of 6 to 13 becomes 1, both ends included; 5 and 14 stay as they are.
  for (g_each_w& p : g_game_w.player)
    if (p.mode.seq_kind == 7 && p.mode.seq_transfer >= 6 && p.mode.seq_transfer <= 13) p.mode.seq_transfer = 1;
  return 1;
}

void fe_flow_term(s32* ctx) {
  // The current scene is closed before the music is stopped, so a cue sent by its leave function
  // comes ahead of the stop request.
  scene_end(k_fe, ctx + 1);
  SdRequest(SD_STOP_MUSIC);
}

void front_end_seam_install() {
  PlaySeam s{};
  s.fe_flow_init = fe_flow_init;
  s.fe_flow_step = fe_flow_step;
  s.fe_flow_term = fe_flow_term;
  s.end_picture_init = end_picture_init;
  s.end_picture_disp = end_picture_disp;
  s.sound_error_get = sound_error_get;
  // The lambda drops any result the function returns, to fit the table's entry.
  s.sound_error_poll = [] { sound_error_poll(); };
  s.sound_error_clear = [] { sound_error_clear(); };
  s.game_start_tex_reset = game_start_tex_reset;
  s.fe_decide_trg = fe_decide_trg;
  play_seam_set(s);
}
