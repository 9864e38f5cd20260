// gamesim: runs the play machine headless on the built disc, one whole
// game from its first frame to its last, with a scripted front end that
// chooses each stage's song and chart, and prints what happens.
//
//   gamesim [--disc DIR] [--songs N,N,...] [--kind standard|beginner|event]
//           [--difficulty NAME] [--style NAME] [--stages N]
//           [--perfect | --fail-at N] [--save FILE] [--frames N] [--course ID]
//           [--demo] [--fe-state N] [--pad1 SCRIPT] [--pad2 SCRIPT]
//           [--shots-every N:DIR | --no-pictures] [--gs-threads N]
//
// The game boots as it always does, without a memory card; then, in place
// of the scene machines, the play machine runs from its init to its final
// state, with the screens above it as they are installed. The front end's
// machine is replaced by a script: stage k plays the k-th song of --songs
// (the last one again when the list is shorter), an extra stage plays the
// song that the song table marks for it. With --course the game is that
// course (ids 1-15 with lives, 16-36 nonstop), its stages back to back
// into the course result; the script then chooses nothing. The players step by the perfect
// auto-player (--perfect), which stops stepping on stage N with --fail-at,
// or not at all; on the result screens it presses START every 90 frames.
//
// Prints every state the machine enters with its frame number and scene
// code, every sound request the sound driver receives (its queries and the
// stream's block reports left out), each stage's figures, and at the end
// the game's stage chips and the records of the songs played; --save
// writes the system save data image after the game (as savedump reads it).
//
// --demo runs the demonstration play instead, as the attract loop does
// (scene code 38, where no press skips it): its 2,370 frames with the
// demonstration music, printing its clock, beat, pauses, script steps,
// captions and gauge whenever one of them changes. --shots-every writes
// the picture every N fields; with it the game's dancers (the option's
// choice, random picks by default) dance behind the lanes, as the skipped
// character select would have entered them.
//
// --fe-state N runs the real front end from its state N (2 the difficulty
// select, which no rule of the front end enters) on the pad scripts of
// --pad1 and --pad2, printing each scene code it enters with the players'
// chart kinds, the kinds the music select keeps and the course settings.
//
// --train enters the training mode (scene 48) as the mode menu does and runs
// it on the pad scripts, printing each change of its states, fade tags and
// settings, the result figures and every sound request, until it ends.
//
// --chal-subject N enters the challenge mode (game mode 11), runs its
// set-up and plays subject N (0-49) at once in single style, the ready
// screen decided by the auto-player (or the pad script of --pad1), then
// leaves after play. It prints each change of the screen, its step, the
// judge flags, the lives, the gauge, the music-speed step and the count of
// missed steps, and the outcome with the results' final judgement. --chal-versus KIND plays
// versus game KIND (0-6) for two players instead, on a fixed song and
// stretch, with its task text.
#include "host/cli.h"                   // the command line
#include "tools/playsim/play_harness.h" // the boot, the frames and the auto-player
#include "tools/gamesim/gamesim_train.h" // --train

#include "core/main/seams.h"             // game_seams_install
#include "data/info.h"                   // info_check_song_select
#include "data/minfo.h"                  // minfo_get_by_dance, minfo_index_of_dance
#include "data/popular.h"                // popular_add, popular_get
#include "data/savedata.h"               // SaveData
#include "platform/hostio/host_file.h"   // host_file_write
#include "platform/iop/sound_driver.h"   // host_sd_set_request_trace
#include "core/resident.h"               // tex_bank_load
#include "core/sound.h"                  // SdRequest
#include "core/sys_w.h"                  // g_sys_w
#include "render/spr.h"                  // spr_reset_load_set
#include "src/AM/q840/play/demo.h"       // the demonstration play
#include "src/AM/q840/doll/doll.h"       // ps2dancerTypicalInit
#include "src/AM/q840/play/play.h"       // play_calc_score ...
#include "src/AM/q840/play/play_flow.h"  // play_flow_init, play_flow_step, play_flow_finish
#include "src/AM/q840/play/play_seam.h"  // play_seam_set
#include "src/CS/fe_flow.h"               // fe_flow_set_first_state
#include "src/CS/challenge/chal_disp.h"   // chal_set_subject_text
#include "src/CS/challenge/chal_scr.h"    // chal_expand_escapes
#include "src/CS/challenge/chal_sys.h"    // ChallengeInit, ChallengeStep, the work
#include "src/CS/game_flow.h"             // usr_work

#include <cstdio>     // printf
#include <filesystem> // the disc folder check
#include <sstream>    // the song list
#include <string>
#include <vector>

namespace {

enum { KIND_STANDARD, KIND_BEGINNER, KIND_EVENT };

struct Options {
  int gs_threads = 1;
  bool pictures = true;
  std::string disc;
  std::string songs = "1";
  int kind = KIND_STANDARD;
  int seq_kind = 1;
  int style = 1;
  int stages = 0; // 0: the option's default
  bool perfect = false;
  int fail_at = 0;
  std::string save;
  long long frames = -1;
  int course = 0;
  bool demo = false;
  int fe_state = -1;
  HostPadPortSpec pads[2];
  unsigned long long shots_every = 0;
  std::string shots_dir;
  int chal_subject = -1;
  int chal_versus = -1;
  bool train = false;
  int guests = -1; // -1: the option's count
};

Options g_opt;
std::vector<int> g_songs;

// The play machine's context and, after it, the scene work area the real
// front end's screens keep their work in.
alignas(16) s32 g_ctx[PLAY_CTX_WORDS + 64 * 1024 / 4];
bool g_started;
long long g_frame;
std::vector<int> g_played; // dance numbers, stage by stage

const char* state_name(int s) {
  switch (s) {
    case PLAY_ST_DANCER: return "dancer data";
    case PLAY_ST_FRONT_END: return "front end";
    case PLAY_ST_LOAD: return "stage load";
    case PLAY_ST_COUNT_IN: return "count-in";
    case PLAY_ST_PLAY: return "play";
    case PLAY_ST_SONG_END: return "song end";
    case PLAY_ST_RESULT: return "result";
    case PLAY_ST_END_PICTURE: return "end picture";
    case PLAY_ST_GAME_END: return "end of game";
    case PLAY_ST_SPECIAL_ENDING: return "special ending";
    case PLAY_ST_RELOAD: return "bank reload";
    case PLAY_ST_FINISHED: return "finished";
    default: return "?";
  }
}

void print_state() {
  std::printf("%7lld state %2d %-14s scene %d\n", g_frame, g_ctx[0], state_name(g_ctx[0]), g_game_w.state);
}

void trace_sound(u32 code, void*) {
  if (!g_started || code == SD_CODE_ASK_PENDING || code == SD_CODE_ASK_ACK || code == SD_CODE_BLOCK_DONE) return;
  std::printf("%7lld sound 0x%08X\n", g_frame, code);
}

// The first song the table marks for extra stage n (1 or 2).
music_info* extra_song(int n) {
  u32 bit = n >= 2 ? MINFO_SP_EXTRA2 : MINFO_SP_EXTRA1;
  for (int d = 1; d < MINFO_DANCE_MAX; d++) {
    music_info* p = minfo_get_by_dance(d);
    if (p != nullptr && (p->special & bit)) return p;
  }
  return nullptr;
}

// --- the scripted front end

// The play style the style select gives player `pn`: single play leaves
// player 2 out (0), double play gives player 2 the chart's second half (7),
// versus play enters both. The lanes and the HUD draw only the players
// whose style plays.
int scripted_style(int pn) {
  switch (g_opt.style) {
    case 2: return pn == 0 ? 2 : 7;
    case 5: return 5;
    default: return pn == 0 ? g_opt.style : 0;
  }
}

void fe_init(s32* ctx) {
  ctx[1] = 0;
  G_GAME_W_& g = g_game_w;
  int stage = g.stage;
  if (stage == 0 && g_opt.shots_every > 0 && SaveData.Option.DollDisp == 1 && g_opt.kind != KIND_BEGINNER) {
    // What the character select's leave gives the first stage: the dancers
    // of the option's choice (random picks by default) in their slots. Only
    // a run that writes pictures has them: elsewhere they dance for nobody.
    for (int s = 0; s < 3; s++) g.dancer_id[s] = static_cast<u8>(opt_doll_chara(s));
    if (g_opt.guests >= 0) SaveData.Option.DollGuestNum = static_cast<u8>(g_opt.guests);
    ps2dancerTypicalInit();
  }
  if (g_opt.course > 0) {
    for (int pn = 0; pn < 2; pn++) g.player[pn].mode.style = static_cast<u8>(scripted_style(pn));
    play_auto_set_on(g_opt.perfect && g_opt.fail_at != stage + 1);
    std::printf("%7lld front end: course %d\n", g_frame, g.oni_nonstop_course_id);
    return;
  }
  music_info* p = nullptr;
  if (g.extra_stage != 0) p = extra_song(g.extra_stage);
  if (p == nullptr) {
    size_t i = static_cast<size_t>(stage) < g_songs.size() ? static_cast<size_t>(stage) : g_songs.size() - 1;
    p = minfo_get_by_dance(g_songs[i]);
  }
  g.mip = p;
  g.music = static_cast<s16>(p != nullptr ? p->dance_num : 0);
  for (int pn = 0; pn < 2; pn++) {
    g_each_w& pl = g.player[pn];
    pl.mode.style = static_cast<u8>(scripted_style(pn));
    if (g.extra_stage == 0) pl.mode.seq_kind = static_cast<u8>(g_opt.seq_kind);
  }
  play_auto_set_on(g_opt.perfect && g_opt.fail_at != stage + 1);
  g_played.push_back(g.music);
  // What the music select does with a decided song.
  popular_add(g.music, 1);
  info_check_song_select();
  std::printf("%7lld front end: stage %d, song %d %.5s, chart kind %d%s\n", g_frame, stage + 1, g.music,
              p != nullptr ? p->base_name : "-", g.player[0].mode.seq_kind,
              g.extra_stage != 0 ? ", extra stage" : "");
}

// The choice takes a frame, as a decided menu does.
// The scripted front end leaves with texture bank 3 current, as the front
// end's music select does: the play screen draws its lanes, its HUD and
// (in beginner play) the mat's markers and glow from that bank.
int fe_step(s32* ctx) {
  if (tex_bank_load(3) != 1) return 0;
  return ++ctx[1] >= 2 ? 1 : 0;
}

void fe_term(s32*) {}

// The players and stage as the last song-end frame left them: in course
// play the next stage's load runs in the same step as the stage's end and
// clears the stage figures before they can be printed.
struct StageSnapshot {
  g_each_w player[2];
  s32 stage, failed;
};
StageSnapshot g_song_end;

void snapshot_song_end() {
  for (int p = 0; p < 2; p++) g_song_end.player[p] = g_game_w.player[p];
  g_song_end.stage = g_game_w.stage;
  g_song_end.failed = g_game_w.failed;
}

void print_stage(bool from_snapshot) {
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = from_snapshot ? g_song_end.player[p] : g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    const eval_w& e = pl.stage_evaluation;
    // The stage end reckons the stage's score and bonus from the running
    // ones; the snapshot was taken just before it.
    s32 score = from_snapshot ? static_cast<s32>(pl.real_score - pl.old_score) : e.score;
    s32 bonus = from_snapshot ? static_cast<s32>(pl.bonus - pl.old_bonus) : e.bonus;
    std::printf("%7lld stage %d player %d: score %d, bonus %d, grade %d, max combo %d, missed %d, gauge %d, %s\n",
                g_frame, (from_snapshot ? g_song_end.stage : g_game_w.stage) + 1, p + 1, score, bonus,
                e.dance_level, e.max_combo_ct, e.value_ct[5], pl.cur_point,
                (from_snapshot ? g_song_end.failed : g_game_w.failed) ? "failed" : "cleared");
  }
}

void print_summary() {
  const G_GAME_W_& g = g_game_w;
  std::printf("%7lld game over: stages granted %d, extra %d, used %d, lost %d, played %d\n", g_frame, g.start_chip,
              g.extra_chip, g.use_chip, g.lost_chip, g.total_stage);
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g.player[p];
    std::printf("player %d: total score %d, bonus %d, max score %u, max bonus %u, stages %u\n", p + 1,
                pl.total_evaluation.score, pl.total_evaluation.bonus, pl.max_score, pl.max_bonus, pl.play_stage);
  }
  std::vector<int> seen;
  for (int d : g_played) {
    bool again = false;
    for (int s : seen) again = again || s == d;
    if (again) continue;
    seen.push_back(d);
    int row = minfo_index_of_dance(d);
    if (row < 0 || row >= SAVE_SONG_ROWS) continue;
    const _tag_cKMB8Record1& r = SaveData.MRecord[row];
    std::printf("record song %d (row %d): played %u, link %u", d, row, r.nPlayed, r.LinkNum);
    for (int s = 0; s < SAVE_SLOTS; s++)
      if (r.Level[s] != 0 && r.Level[s] != SAVE_LEVEL_NO_CHART)
        std::printf(", slot %d score %u combo %u/%u grade %u", s, r.Score[s], r.Combo[s], r.ComboMax[s], r.Level[s]);
    std::printf(", popularity %d\n", popular_get(d, 4));
  }
  std::printf("songs played %u, played by kind %u %u %u, by difficulty %u %u %u %u %u\n", SaveData.nMusic,
              SaveData.nPlayerType[0], SaveData.nPlayerType[1], SaveData.nPlayerType[2], SaveData.nDifficulty[0],
              SaveData.nDifficulty[1], SaveData.nDifficulty[2], SaveData.nDifficulty[3], SaveData.nDifficulty[4]);
}

void start_game() {
  game_seams_install();
  if (g_opt.fe_state < 0) {
    PlaySeam s{};
    s.fe_flow_init = fe_init;
    s.fe_flow_step = fe_step;
    s.fe_flow_term = fe_term;
    play_seam_set(s);
  } else {
    fe_flow_set_first_state(g_opt.fe_state);
  }
  if (g_opt.stages > 0) SaveData.Option.MaxStage[1] = static_cast<u8>(g_opt.stages - 1);
  if (g_opt.kind == KIND_EVENT) g_game_w.event_mode = 1;
  g_game_w.mode_select_beginner = g_opt.kind == KIND_BEGINNER;
  if (g_opt.fe_state < 0) {
    g_game_w.player[0].select = 1;
    g_game_w.player[1].select = g_opt.style == 5 ? 1 : 0;
  }
  play_flow_init(g_ctx);
  if (g_opt.course > 0) {
    g_game_w.oni_nonstop_mode = g_opt.course <= 15 ? 1 : 2;
    g_game_w.oni_nonstop_course_id = static_cast<s8>(g_opt.course);
  }
  if (g_opt.fe_state >= 0) {
    // The real front end, its players entered in the chosen style.
    G_GAME_W_& g = g_game_w;
    g.style = static_cast<s8>(g_opt.style);
    g.player[0].mode.style = static_cast<u8>(g_opt.style);
    g.player[1].mode.style = static_cast<u8>(g_opt.style == 2 ? 7 : g_opt.style == 5 ? 5 : 0);
    g.player[0].select = static_cast<s8>(g_opt.style == 5 ? 1 : 2);
    g.player[1].select = static_cast<s8>(g_opt.style == 1 ? 0 : 1);
  }
  if (g_opt.kind == KIND_BEGINNER) g_game_w.beginner_mode = 1;
  g_started = true;
  print_state();
}

// --- the demonstration

enum { DEMO_TEXTURES, DEMO_RUN, DEMO_DONE };
int g_demo_state = DEMO_TEXTURES;

struct DemoTrace {
  s32 pause, step, gauge, caption;
  bool operator==(const DemoTrace&) const = default;
};
DemoTrace g_demo_last;

DemoTrace demo_trace_now() {
  const DemoPlayWork& w = g_demo_play;
  int p = demo_active_player();
  return {w.pause > 0 ? 1 : 0, w.step, g_game_w.player[p].cur_point, w.caption_on ? w.caption_kind : 0};
}

void demo_print(const DemoTrace& t) {
  std::printf("%7lld demo u %4d clock %4lld beat %6d pause %3d step %2d caption %d gauge %4d\n", g_frame,
              g_sys_w.u_counter, static_cast<long long>(g_demo_play.clock), g_game_w.player[demo_active_player()].play_work.beat_counter,
              g_demo_play.pause, t.step, t.caption, t.gauge);
}

// The attract's set-up: player 1 alone on the beginner chart with freeze
// arrows, the demonstration music, the scene code of the attract's state.
void demo_start() {
  game_seams_install();
  G_GAME_W_& g = g_game_w;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    pl.select = p == 0 ? 1 : 0;
    pl.mode.style = p == 0 ? 1 : 0;
    pl.play_disp_flag = pl.gauge_disp_flag = p == 0 ? 1 : 0;
    pl.mode.seq_kind = 7;
    pl.mode.edseq_id = -1;
    pl.mode.freeze = 1, pl.mode.speed = 2, pl.mode.vivid = 1;
  }
  g.meter_kind = 1;
  g.beginner_mode = 1;
  g.state = DEMO_SCENE_ATTRACT;
  SdRequest(0x056E0006);
  g_sys_w.u_counter = 0;
  demo_play_init();
  g_started = true;
  std::printf("%7lld demo start: scene %d\n", g_frame, g.state);
  g_demo_last = demo_trace_now();
}

bool demo_step() {
  switch (g_demo_state) {
  case DEMO_TEXTURES:
    if (tex_bank_load(3) != 1) return true;
    // The play and demonstration sets, and the black filler (0x800).
    spr_reset_load_set(0x8C0);
    demo_start();
    g_demo_state = DEMO_RUN;
    return true;
  case DEMO_RUN: {
    int done = demo_play_step();
    DemoTrace t = demo_trace_now();
    if (!(t == g_demo_last) || g_sys_w.u_counter % 90 == 0) demo_print(t);
    g_demo_last = t;
    if (!done) return true;
    demo_play_finish();
    std::printf("%7lld demo end: u %d, gauge %d\n", g_frame, g_sys_w.u_counter,
                g_game_w.player[demo_active_player()].cur_point);
    g_demo_state = DEMO_DONE;
    return false;
  }
  default: return false;
  }
}

// --- the challenge mode

struct ChalTrace {
  s32 step0, step, clear, abort, life, gauge, tempo, misses;
  bool operator==(const ChalTrace&) const = default;
};
ChalTrace g_chal_last{-1, -1, -1, -1, -1, -1, -1, -1};
bool g_chal_entered = false;

ChalTrace chal_trace_now() {
  const ChalWork* w = chal_get_work();
  const g_each_w& pl = g_game_w.player[0];
  return {step0,       w->step,        w->clear_flg[0], w->abort_flg[0], pl.cur_life, pl.cur_point,
          w->chng_mspd_id, static_cast<s32>(pl.stage_evaluation.value_ct[5])};
}

// What the select screen does with a decided subject: its song, options
// and stretch into the work and the game state.
void chal_take_subject(int n) {
  ChalWork* w = chal_get_work();
  w->cur_subject = n;
  w->start_pid = 0;
  w->before_state = CHAL_SCREEN_SELECT;
  w->music_num = static_cast<s16>(chal_data_get_music_num(n));
  chal_data_convert_play_mode(w, n);
  w->bar_start = chal_data_get_bar_start(n);
  w->bar_end = chal_data_get_bar_end(n) == 0 ? 0xFFFFFFFFu : chal_data_get_bar_end(n);
  chal_func_set_g_game_w();
  chal_set_subject_text(224, 106, 12);
  std::printf("%7lld challenge subject %d: song %d, bars %u to %d, special chart %u, lives %d\n", g_frame, n,
              g_game_w.music, w->bar_start / 4096, static_cast<s32>(w->bar_end) < 0 ? -1 : static_cast<s32>(w->bar_end / 4096),
              chal_data_get_seq_number(n), chal_data_get_start_life(n));
}

// What the versus set-up of the select screen does, on a fixed song (dance
// number 12) and stretch (bars 8 to 16; a race plays the whole song): the
// game's kind, its parameters and its task text, then the song's load.
constexpr int VS_SONG = 11;
void chal_take_versus(int kind) {
  ChalWork* w = chal_get_work();
  ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
  bool race = kind == 4 || kind == 5;
  w->vs_subj.level = 0;
  w->vs_subj.kind = kind;
  w->vs_subj.type = race ? 2 : 1;
  row->music_num = VS_SONG;
  row->seq_kind = static_cast<u8>(kind == 6 ? 2 : 1);
  row->difficulty = 1;
  row->seq_number = 0;
  row->mess = 0;
  row->start_life = static_cast<s8>(kind == 6 ? 0 : -1);
  row->play_mode = 0;
  row->bar_start = race ? 0 : 8 * 4096;
  row->bar_end = race ? 0 : 16 * 4096;
  chal_data_set_vs_para(&w->vs_subj, row, 0);
  if (race) w->rest_num[0] = w->rest_num[1] = static_cast<u8>(w->vs_subj.para[1]);
  chal_expand_escapes(chal_get_message_data_addr(CHAL_MSG_VS_TASK_FIRST + kind), w->vs_subj.para, w->mess_str,
                      sizeof w->mess_str);
  std::printf("%7lld challenge versus kind %d: parameters %d %d: %s\n", g_frame, kind, w->vs_subj.para[0],
              w->vs_subj.para[1], w->mess_str);
}

bool g_vs_loading = false;

bool chal_step() {
  G_GAME_W_& g = g_game_w;
  bool vs = g_opt.chal_versus >= 0;
  if (!g_started) {
    game_seams_install();
    for (int p = 0; p < 2; p++) {
      g.player[p].select = static_cast<s8>(p == 0 || vs ? 1 : 0);
      g.player[p].mode.style = static_cast<u8>(vs ? 5 : p == 0 ? 1 : 0);
    }
    g_sys_w.u_counter = 0;
    g.state = 56;
    usr_work[CHAL_USR_STATE] = 56;
    ChallengeInit();
    g_started = true;
    std::printf("%7lld challenge mode: scene %d\n", g_frame, g.state);
    return true;
  }
  if (step0 == CHAL_SCREEN_STYLE && !g_chal_entered) {
    if (vs && !g_vs_loading) {
      chal_take_versus(g_opt.chal_versus);
      chal_take_subject(CHAL_VS_ROW);
      g_vs_loading = true;
      chal_func_init_play_pre_load();
    }
    if (vs) {
      // The select screen loads a versus game's song before play.
      g_chal_entered = chal_func_play_pre_load() == 1;
      if (g_chal_entered) chal_set_step(CHAL_SCREEN_PLAY);
      return true;
    }
    g_chal_entered = true;
    chal_take_subject(g_opt.chal_subject);
    chal_set_step(CHAL_SCREEN_PLAY);
  }
  int done = ChallengeStep();
  ChalTrace t = chal_trace_now();
  if (!(t == g_chal_last)) {
    const ChalSpeedStep* prog = nullptr;
    if (const ChalJudgeItem* it = chal_is_assigned_subject(40); it != nullptr && it->parm1 >= 0 && it->parm1 < 3)
      prog = chal_data_get_change_music_speed(it->parm1);
    float rate = prog != nullptr && t.tempo > 0 ? prog[t.tempo - 1].rate : chal_get_work()->music_speed;
    std::printf("%7lld chal step0 %d step %d clear %d abort %d lives %d gauge %d tempo %d (%.2f) beat %d misses %d\n",
                g_frame, t.step0, t.step, t.clear, t.abort, t.life, t.gauge, t.tempo, static_cast<double>(rate),
                g.player[0].play_work.beat_counter, t.misses);
  }
  g_chal_last = t;
  if (g_chal_entered && step0 != CHAL_SCREEN_PLAY) {
    const ChalWork* w = chal_get_work();
    // A subject played to its end is decided by the results' final
    // judgement, made here as they make it.
    const char* end = w->clear_flg[0] ? "cleared" : w->abort_flg[0] ? "failed" : "played to its end";
    const char* decided = "";
    if (!w->clear_flg[0] && !w->abort_flg[0] && !vs)
      decided = g.player[0].play_work.dead == 0 && chal_judge(0, 1) != 0 ? ", passed the final judgement"
                                                                       : ", failed the final judgement";
    std::printf("%7lld challenge outcome: subject %d %s, gauge %d, lives %d, frames %d%s%s\n", g_frame,
                w->cur_subject, end, g.player[0].cur_point, g.player[0].cur_life, w->game_time,
                w->is_force_exit ? ", given up" : "", decided);
    ChallengeFinish();
    return false;
  }
  if (done) {
    std::printf("%7lld challenge mode left before play\n", g_frame);
    ChallengeFinish();
    return false;
  }
  return true;
}

bool harness_step(long long frame) {
  g_frame = frame;
  if (g_opt.demo) return demo_step();
  if (g_opt.chal_subject >= 0 || g_opt.chal_versus >= 0) return chal_step();
  if (g_opt.train) {
    bool first = !g_started;
    g_started = true;
    return gamesim_train_step(frame, first);
  }
  if (!g_started) {
    start_game();
    return true;
  }
  // The game mode counts each entered player's frames since the entry
  // (the result screens' pads wait for 21 of them).
  for (g_each_w& pl : g_game_w.player)
    if (pl.select) pl.play_time++;
  int before = g_ctx[0];
  if (before == PLAY_ST_SONG_END) snapshot_song_end();
  int scene = g_game_w.state;
  int done = play_flow_step(g_ctx);
  if (g_opt.fe_state >= 0 && g_game_w.state != scene) {
    const G_GAME_W_& g = g_game_w;
    std::printf("%7lld scene %d: chart kinds %d %d, kept kinds %d %d, course mode %d course %d\n", g_frame, g.state,
                g.player[0].mode.seq_kind, g.player[1].mode.seq_kind, g.temp_sqk[0], g.temp_sqk[1], g.oni_nonstop_mode,
                g.oni_nonstop_course_id);
  }
  if (g_ctx[0] != before) {
    if (before == PLAY_ST_SONG_END) print_stage(g_ctx[0] == PLAY_ST_LOAD);
    print_state();
  }
  if (!done) return true;
  play_flow_finish(g_ctx);
  print_summary();
  return false;
}

bool parse_songs(const std::string& text) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    long long n;
    if (!cli_whole(item, 1, MINFO_DANCE_MAX - 1, &n)) return false;
    g_songs.push_back(static_cast<int>(n));
  }
  return !g_songs.empty();
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{"Runs the play machine headless on the built disc: one whole game with a scripted song choice in "
               "place of the front end, printing the states it enters, every sound request and each stage's "
               "figures, and optionally writing the system save data after the game.",
               "gamesim"};
  cli_setup(app);
  app.add_option("--disc", g_opt.disc, "the disc folder (default: the disc the build made)")->type_name("DIR");
  app.add_option("--songs", g_opt.songs, "dance numbers (1-127) of the stages' songs, comma-separated (default 1)")
      ->type_name("LIST");
  cli_choice<int>(app, "--kind", g_opt.kind, "the game (default standard)",
                  {{"standard", KIND_STANDARD}, {"beginner", KIND_BEGINNER}, {"event", KIND_EVENT}});
  cli_choice<int>(app, "--difficulty", g_opt.seq_kind, "the chart (default basic)", k_play_chart_words);
  cli_choice<int>(app, "--style", g_opt.style, "how many play and on which pads (default single)",
                  k_play_style_words);
  cli_number(app, "--stages", g_opt.stages, "stages of a game, 1-5 (default: the option's)", 1, 5);
  auto* perfect = app.add_flag("--perfect", g_opt.perfect, "the perfect auto-player steps on every stage");
  cli_number(app, "--fail-at", g_opt.fail_at, "the perfect auto-player steps on no arrow of stage N", 1, 99)
      ->excludes(perfect);
  app.add_option("--save", g_opt.save, "write the system save data image after the game")->type_name("FILE");
  cli_number(app, "--frames", g_opt.frames, "stop after N fields", 0);
  cli_number(app, "--course", g_opt.course, "play course ID (1-36) instead of songs", 1, 36);
  auto* demo = app.add_flag("--demo", g_opt.demo, "run the demonstration play as the attract loop does, instead of a game");
  cli_number(app, "--fe-state", g_opt.fe_state, "run the real front end from its state N (2 the difficulty select)", 0, 11)
      ->excludes(demo);
  auto* chal = cli_number(app, "--chal-subject", g_opt.chal_subject,
                          "play challenge subject N (0-49) from the mode's set-up", 0, 49)
                   ->excludes(demo);
  cli_number(app, "--chal-versus", g_opt.chal_versus, "play challenge versus game KIND (0-6) for two players", 0, 6)
      ->excludes(demo)
      ->excludes(chal);
  app.add_flag("--train", g_opt.train, "run the training mode as the mode menu enters it, on the pad scripts")
      ->excludes(demo)
      ->excludes(chal);
  app.add_option("--pad1", g_opt.pads[0].script, "with --fe-state, --chal-subject or --train: the pad script of port 1")
      ->type_name("SCRIPT");
  app.add_option("--pad2", g_opt.pads[1].script, "with --fe-state: the pad script of port 2")->type_name("SCRIPT");
  cli_number(app, "--guests", g_opt.guests,
             "guest dancers (0-2) beside the players' when pictures are written (default: the option's)", 0, 2);
  play_harness_add_shots_option(app, &g_opt.shots_every, &g_opt.shots_dir);
  play_harness_add_gs_threads_option(app, &g_opt.gs_threads);
  play_harness_add_no_pictures_option(app, &g_opt.pictures);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (!parse_songs(g_opt.songs)) return cli_refuse(app, "--songs: dance numbers 1-127, comma-separated");
  if (g_opt.fail_at > 0) g_opt.perfect = true;
  PlayHarness h;
  h.disc = g_opt.disc.empty() ? VL_DEFAULT_DISC_DIR : g_opt.disc;
  std::error_code ec;
  if (!std::filesystem::is_directory(h.disc, ec)) return cli_refuse(app, "no disc folder at " + h.disc);
  h.auto_perfect = g_opt.fe_state < 0 && !g_opt.train && g_opt.pads[0].script.empty();
  h.pads[0] = g_opt.pads[0];
  h.pads[1] = g_opt.pads[1];
  h.both_ports = g_opt.style != 1 || g_opt.chal_versus >= 0 || (g_opt.train && !g_opt.pads[1].script.empty());
  h.frames = g_opt.frames;
  h.shots_every = g_opt.shots_every;
  h.gs_threads = g_opt.gs_threads;
  h.pictures = g_opt.pictures;
  h.shots_dir = g_opt.shots_dir;
  h.step = harness_step;
  bool chal_run = g_opt.chal_subject >= 0 || g_opt.chal_versus >= 0;
  play_auto_set_on(chal_run && g_opt.perfect);
  play_auto_decide_results(true);
  play_auto_decide_ready(chal_run);
  host_sd_set_request_trace(trace_sound, nullptr);
  int status = play_harness_run(h);
  host_sd_set_request_trace(nullptr, nullptr);
  if (status == 0 && !g_opt.save.empty() && !host_file_write(g_opt.save, &SaveData, SAVE_DATA_SIZE)) {
    std::fprintf(stderr, "gamesim: cannot write %s\n", g_opt.save.c_str());
    return 74;
  }
  return status;
}
