// The music select's scene: the entry, the per-frame update with its
// timeline, the wheel motion, the select timer, the sort change, the wheel
// input with its hold repeat, the preview music and the decision, the
// commit, and the leave.
#include "select/msel.h"

#include "core/ovl_entry.h"             // MgSoloMusicSelectInit
#include "core/pad.h"                   // pad_trigger, PAD_*
#include "core/sound.h"                 // snd_request, bgm_*
#include "core/sys_w.h"                 // g_sys_w
#include "core/util.h"                  // isin
#include "data/minfo.h"                 // the song table
#include "data/popular.h"               // popular_add
#include "data/savedata.h"              // SaveData.HideNewFlag
#include "render/font.h"                // font_bank_release
#include "render/prim.h"                // object 0
#include "render/draw_buf.h"            // g_draw_w
#include "select/banner.h"              // the banner cache
#include "select/msel_fe.h"             // the front end's helpers
#include "select/msel_course.h"         // the course list
#include "select/msel_edit.h"           // msel_edit_lookup
#include "select/msel_int.h"            // sounds, codes
#include "src/AM/q840/play/game_w.h"    // g_game_w
#include "src/AM/q840/play/play_seam.h" // sound_error_clear
#include "src/CS/game_flow.h"           // usr_work

#include <cstring> // memset

namespace {

// The primitive count's step of the scene services: one past the last.
int add_one(int n) { return n + 1; }

// Marks decide_time and settle_time as not set. While decide_time holds it, the difference from
// the scene counter wraps to counter + 1, so a time since the decision means something only once
// decided() is true.
constexpr u32 NO_TIME = 0xFFFFFFFF;
constexpr int OBJ = 0;
constexpr int OBJ_LAYER = 10;
constexpr int WHEEL_MOVE_FRAMES = 16;
constexpr int HOLD_FIRST = 30;
constexpr int HOLD_REPEAT = 6;
// The entry slide in timeline() is complete at t = 68 (step 48 of 48), so the first frame that
// takes input is the one after it.
constexpr int INPUT_FROM = 69;
constexpr u8 EYETOY_CAMERA = 0x01, EYETOY_FROST = 0x02, EYETOY_INPUT_OFF = 0x04, EYETOY_SOLO = 0x08;
constexpr u32 BAR_ROULETTE_RUN = 0x2, BAR_ROULETTE_STOP = 0x4, BAR_SHORTCUT = 0x8;
constexpr int GUIDE_SONGS = 2;

bool decided(const msel_work* w) { return w->decide_time != NO_TIME; }
bool settled(const msel_work* w) { return w->wheel_pos == w->wheel_target; }
// The cursor indexes the list unchecked, so it has to be placed again whenever the list is
// rebuilt. An empty list gives 0xFFFF.
u16 entry_under(const msel_work* w) { return w->list_count ? w->list[w->cursor] : 0xFFFF; }

// Keeps music and mip in step with the cursor. An empty wheel clears mip but leaves music at its
// last value, so code that runs afterwards must test mip, not music.
void follow_cursor(msel_work* w) {
  if (w->list_count == 0) {
    g_game_w.mip = nullptr;
    return;
  }
  g_game_w.music = static_cast<s16>(entry_under(w));
  g_game_w.mip = minfo_get_by_dance(g_game_w.music);
}

// The preview code of a list entry: the song's, the roulette's, the edit
// entries', -1 for folders.
s32 preview_code(int e) {
  if (e == MSEL_ROULETTE) return static_cast<s32>(MSEL_BGM_ROULETTE);
  if (e >= MSEL_BANK_5 && e <= MSEL_EDIT_DATA) return static_cast<s32>(MSEL_BGM_EDIT);
  // 196 and 197 have to be tested before the general case from 190 up, which would give them -1.
  if (e == 196) return static_cast<s32>(MSEL_BGM_SHORTCUT_196);
  if (e == 197) return static_cast<s32>(MSEL_BGM_SHORTCUT_197);
  if (e >= 190) return -1;
  const music_info* p = minfo_get_by_dance(e);
  return p ? static_cast<s32>(p->select_track) : -1;
}

// Called once a frame with the wanted code. Each call takes one off bgm_delay, and the call that
// finds it at 0 plays: from the 10 set at the entry, ten calls count down and the eleventh starts
// the music.
void start_preview_when_due(msel_work* w, s32 code) {
  if (code <= 0 || code == bgm_current()) return; // 0: the song has no preview
  if (w->bgm_delay <= 0) {
    bgm_play(static_cast<u32>(code));
    w->bgm_code = code;
    // Spaces out repeated requests: if bgm_current() does not report the code yet, the same one is
    // asked for again only after 24 more calls have counted down.
    w->bgm_delay = 24;
  } else {
    w->bgm_delay--;
  }
}

void preview_music(msel_work* w) {
  bool spin = w->roulette_state >= MSEL_RL_SPIN && w->roulette_state <= MSEL_RL_STOPPING;
  // During a held scroll the preview is left alone, so passing songs are not started one after
  // another. The roulette's spin is let through because it plays one stored code throughout.
  if (w->fast_scroll != 0 && !spin) return;
  if (w->list_count == 0) return;
  int e = entry_under(w);
  // A folder has no music of its own. With no stored code, one is taken from the entry the wheel
  // came from: the roulette's fast music, that song's preview, or as a last resort the random
  // song, which also moves the cursor.
  if (e >= MSEL_FOLDER && w->bgm_code == -1) {
    int from = msel_entry_at(w, w->wheel_from);
    if (from == MSEL_ROULETTE) {
      w->bgm_code = static_cast<s32>(MSEL_BGM_FAST);
    } else if (from < MSEL_SONGS && minfo_get_by_dance(from)) {
      w->bgm_code = static_cast<s32>(minfo_get_by_dance(from)->select_track);
    } else if (const music_info* p = minfo_get_by_dance(MSEL_RANDOM_SONG)) {
      g_game_w.music = MSEL_RANDOM_SONG;
      msel_place_cursor(w);
      w->bgm_code = static_cast<s32>(p->select_track);
    }
  }
  // A song entry plays its own code. Folders and a spinning roulette play the stored bgm_code, so
  // the music carries on across them.
  if (e < MSEL_FOLDER && !spin) {
    start_preview_when_due(w, preview_code(e));
  } else if (w->bgm_code != -1) {
    start_preview_when_due(w, w->bgm_code);
  }
}

// Runs when the decision is fixed, well before commit() writes the kinds at the end of the leave
// animation. The copy therefore holds each player's mode as it stood at the decision.
void backup_players() {
  _backup_w& b = g_game_w.backup;
  for (int p = 0; p < 2; p++) {
    const g_each_w& e = g_game_w.player[p];
    b.player[p].play_stage = e.play_stage;
    b.player[p].mode = e.mode;
    b.player[p].stage_evaluation = e.stage_evaluation;
    b.player[p].total_evaluation = e.total_evaluation;
    for (int k = 0; k < 7; k++) b.player[p].his[k] = e.his[k];
  }
}

void commit(msel_work* w) {
  for (int p = 0; p < 2; p++) {
    if (!msel_player_active(p)) continue;
    // The edit kind is not written to seq_kind; it asks for the option select instead, and the
    // player's old seq_kind stays.
    if (w->shown_kind[p] == MSEL_KIND_EDIT) g_game_w.to_opt_select = 1;
    else g_game_w.player[p].mode.seq_kind = w->shown_kind[p];
  }
  if (w->edit_play && g_game_w.music > 0 && g_game_w.music < MSEL_SONGS) {
    msel_edit_commit(w);
  } else {
    // Without a committed edit, the edit fields of both players are cleared so that a choice from
    // an earlier stage does not carry over.
    for (int p = 0; p < 2; p++) {
      play_mode& m = g_game_w.player[p].mode;
      m.mcard_seq = 0;
      m.pccard_seq = 0;
      m.edseq_id = -1;
    }
  }
  // Comes last because the other side takes a whole copy of the main player's mode, which must
  // already hold the final kind and edit fields. Only the style differs afterwards.
  int main = msel_main_player();
  if (msel_player_double(main)) {
    g_game_w.player[1 - main].mode = g_game_w.player[main].mode;
    g_game_w.player[1 - main].mode.style = 7;
  }
}

// Acts on the entry under the cursor, and the order of the tests matters: the card list takes over
// completely, then come folders, the edit entries and the roulette. Just a real song, or a stopped
// roulette resting on one, reaches the end and sets decide_time.
void decide(msel_work* w, bool by_select) {
  if (w->list_count == 0) return; // nothing to decide on an empty wheel
  int e = entry_under(w);
  if (w->card_list) {
    msel_edit_bank_decide(w, e);
    return;
  }
  if (e >= MSEL_FOLDER) {
    msel_wheel_wrap(w);
    // The entry after the folder tells whether it is showing its songs: the folder is closed only
    // if it is the recorded open one and a song follows it. Otherwise a different open folder is
    // closed first and this one is opened.
    int n = w->list[(w->cursor + 1) % w->list_count];
    if (n < MSEL_FOLDER && n != MSEL_ROULETTE && w->open_folder == e) {
      msel_folder_close(w, e);
      w->open_folder = -1;
    } else {
      if (w->open_folder != -1) {
        int closed = w->open_folder;
        msel_folder_close(w, closed);
        w->open_folder = -1;
        msel_folder_shift(w, closed, e);
      }
      msel_folder_open(w, e);
      w->open_folder = e;
    }
    // Opening or closing a folder changes the list, so the old index may point at another entry;
    // the cursor is worked out again from the wheel's target.
    w->cursor = msel_cursor_of(w, w->wheel_target);
    return;
  }
  if (e == MSEL_EDIT_DATA) {
    msel_edit_enter(w);
    return;
  }
  if (e >= MSEL_BANK_5 && e <= MSEL_BANK_1) {
    msel_edit_bank_decide(w, e);
    return;
  }
  if (e > MSEL_EDIT_DATA && e < MSEL_ROULETTE) return; // the course shortcuts are not offered
  if (e == MSEL_ROULETTE && w->roulette_state == MSEL_RL_IDLE) {
    msel_roulette_start(w);
    return;
  }
  // The first decision during a spin only begins the slowdown. Decisions while slowing or stopping
  // are dropped, and once stopped the song goes through the normal path below.
  if (w->roulette_state == MSEL_RL_SPIN) {
    w->roulette_state = MSEL_RL_SLOW;
    snd_request(MSEL_SE_DECIDE);
    return;
  }
  if (w->roulette_state == MSEL_RL_SLOW || w->roulette_state == MSEL_RL_STOPPING) return;
  const music_info* p = minfo_get_by_dance(e);
  if (!p) return;
  // Entries with special bit 0x2 are not counted, since msel_finish() can replace them with a
  // drawn song.
  if (!(p->special & 0x2)) popular_add(e, 1);
  // SELECT on an edit goes on to the option select.
  if (w->edit_play && by_select) g_game_w.to_opt_select = 1;
  msel_edit_lookup(w);
  // The counter and decide_time go together: the closing test of msel_update() needs both to back
  // up the players and return MSEL_FIXED, and decide_time starts the leave animation.
  g_sys_w.u_counter = MSEL_TIME_UP;
  w->decide_time = g_sys_w.s_counter;
  if (w->course_mode) msel_course_decided(w);
}

// LEFT and RIGHT with their hold repeat, CIRCLE, the roulette's own steps.
void wheel_input(msel_work* w, u32 t) {
  w->fast_scroll = 0;
  // Counts held directions over both players. With two or more the block below is skipped: no
  // step, no decision, and the hold counters keep their values until one is released.
  int held = 0;
  for (int p = 0; p < 2; p++) held += fe_left_on(p) + fe_right_on(p);
  int step = 0;
  bool want_decide = false, by_select = false;
  if (held < 2 && w->order_hold == 0) {
    for (int p = 0; p < 2; p++) {
      w->hold_left[p] = fe_left_on(p) ? static_cast<s16>(w->hold_left[p] + 1) : 0;
      w->hold_right[p] = fe_right_on(p) ? static_cast<s16>(w->hold_right[p] + 1) : 0;
      if (fe_left_trg(p)) step++;
      if (fe_right_trg(p)) step--;
      // The counter is 1 on the frame of the press, so the press and the first repeat at 30 never
      // add two steps in one frame.
      if (msel_hold_repeats(w->hold_left[p])) {
        step++;
        w->fast_scroll |= 1;
      }
      if (msel_hold_repeats(w->hold_right[p])) {
        step--;
        w->fast_scroll |= 2;
      }
      if (msel_player_active(p) && (pad_trigger(p) & PAD_CIRCLE)) want_decide = true;
      if (w->edit_play && msel_player_active(p) && (pad_trigger(p) & PAD_SELECT) && !want_decide)
        want_decide = by_select = true;
    }
    // A decision wins over a step in the same frame, so the wheel does not leave the entry being
    // decided.
    if (want_decide) step = 0;
  }
  if (w->edit_play) w->fast_scroll = 0;
  // In the extra stage and after the roulette has stopped, the wheel is locked. A fresh press gets
  // the refusal sound and the shake; the repeats of a hold are dropped silently.
  if (step != 0 && !w->edit_play && (g_game_w.extra_stage || w->roulette_state == MSEL_RL_STOPPED)) {
    if (w->fast_scroll == 0) {
      snd_request(MSEL_SE_REFUSED);
      w->shake = 60;
    }
    w->fast_scroll = 0;
    step = 0;
  }
  if (w->roulette_state >= MSEL_RL_SPIN && w->roulette_state <= MSEL_RL_STOPPING) {
    if (w->roulette_state != MSEL_RL_SPIN) want_decide = false; // slowing and stopping drop decisions
    // The roulette's own step replaces the players' steps while it spins, slows or stops.
    step = msel_roulette_spin(w);
  } else {
    w->roulette_count = 0;
  }
  if (step == 0) {
    int e = entry_under(w);
    bool song = w->list_count && e < 190;
    if (song && (settled(w) || w->banner_req != -1)) w->banner_req = banner_request(w->banner_req, e, 0);
  } else {
    // Reduced to one row whatever the sum, because msel_wheel_step() checks and wraps for a single
    // row.
    msel_wheel_step(w, step > 0 ? 1 : -1);
  }
  // A hold that reaches a folder stops repeating; the song it came from is previewed.
  if (w->fast_scroll && w->list_count && entry_under(w) >= MSEL_FOLDER) {
    // Clearing the flag here, before preview_music(), lets the preview start in this same frame
    // instead of being held back as a fast scroll.
    w->fast_scroll = 0;
    int from = msel_entry_at(w, w->wheel_from);
    if (from < MSEL_FOLDER) w->bgm_code = from == MSEL_ROULETTE ? static_cast<s32>(MSEL_BGM_FAST) : preview_code(from);
  }
  preview_music(w);
  // The entry under the cursor counts as chosen only when the wheel is at rest. A spinning
  // roulette is the exception, as its decision merely starts the slowdown.
  bool may_decide = (settled(w) || w->roulette_state == MSEL_RL_SPIN) && t >= INPUT_FROM;
  if (want_decide && may_decide && !decided(w) && (!w->course_mode || msel_course_decide_ok(w))) decide(w, by_select);
  bool left = false, right = false;
  for (int p = 0; p < 2; p++) left |= w->hold_left[p] != 0, right |= w->hold_right[p] != 0;
  w->scroll_held = left ? 1 : right ? 2 : 0;
  if (settled(w)) w->scroll_held = 0;
}

// The sort change: START leaves the wheel, the list is rebuilt in the next
// order while it is away, and the wheel comes back. True while it runs.
bool sort_change(msel_work* w) {
  // sort_anim rests at 16. START sets 17 and the same call moves it to 18; it climbs to 32, where
  // the list is rebuilt and the value becomes 0, then climbs back to 16. The join_timer test keeps
  // the START that joined a player from also changing the sort in that frame.
  if (w->join_timer == -1 && w->sort_anim == 16 && !w->edit_play && !(g_game_w.eyetoy_flag & EYETOY_CAMERA) &&
      settled(w) && !decided(w)) {
    bool start = false;
    for (int p = 0; p < 2; p++) start |= msel_player_active(p) && (pad_trigger(p) & PAD_START);
    if (start) {
      if (!g_game_w.extra_stage && w->roulette_state <= 0) {
        w->sweep_collapse = 1;
        w->sweep_count = 0;
        w->sweep_len = 32;
        w->sort_anim = 17;
      } else {
        snd_request(MSEL_SE_REFUSED);
      }
    }
  }
  if (w->sort_anim == 16) return false;
  if (w->sort_anim != 32) {
    w->sort_anim = (w->sort_anim + 1) % 33;
    return true;
  }
  msel_banner_id = -1;
  minfo_make_select_table();
  bgm_stop();
  // A mode outside the cycle goes to 2. In the cycle the index wraps: mode 4 is at index 3, so the
  // next is index 0, mode 1.
  int mode = g_game_w.music_select_mode, next = 2;
  for (int i = 0; i < 4; i++)
    if (MSEL_SORT_CYCLE[i] == mode) next = MSEL_SORT_CYCLE[(i + 1) % 4];
  g_game_w.music_select_mode = static_cast<s8>(next);
  w->open_folder = -1;
  w->bgm_code = -1;
  msel_build_list(w);
  const music_info* cur = minfo_get_by_dance(g_game_w.music);
  // The cursor needs an ordinary song to be placed on. A folder or other non-song entry, or one
  // with special bit 0x2, is replaced by the first song of the full list, with mip and the shown
  // kinds updated to match.
  if ((g_game_w.music >= MSEL_SONGS || !cur || (cur->special & 0x2)) && w->full_count > 0) {
    g_game_w.music = static_cast<s16>(w->full_list[0]);
    g_game_w.mip = minfo_get_by_dance(g_game_w.music);
    msel_refresh_shown_kinds(w);
  }
  msel_place_cursor(w);
  snd_request(MSEL_SE_SORT);
  w->sort_anim = 0;
  return true;
}

// The screen's elements for the phase of the timeline.
int timeline(msel_work* w, u32 t, u32 d, int prim) {
  // Before the decision, t = 1 to 20 is the wipe over the background, t = 21 to 68 slides the
  // elements in as steps 1 to 48, and from 69 they stand still.
  if (!decided(w)) {
    if (t < 21) {
      fe_wipe_draw(0, 2, 0, static_cast<int>(t), 20);
      return fe_back_disp(OBJ, prim);
    }
    prim = fe_back_disp(OBJ, prim);
    if (t <= 68) {
      prim = msel_disp(w, OBJ, prim, static_cast<int>(t) - 20, 48);
      return fe_bar_disp(OBJ, prim, GUIDE_SONGS, static_cast<int>(t) - 20, 48);
    }
    prim = msel_disp(w, OBJ, prim, 48, 48);
    return fe_bar_disp(OBJ, prim, GUIDE_SONGS, 48, 48);
  }
  prim = fe_back_disp(OBJ, prim);
  if (d < 3) {
    prim = msel_disp(w, OBJ, prim, 1, 1);
    return fe_bar_disp(OBJ, prim, GUIDE_SONGS, 1, 1);
  }
  // The slide out continues the same scale past its rest position: d = 3 gives step 49 and d = 50
  // gives 96. The final wipe then runs from 1 at d = 51 to 20 at d = 70.
  if (d <= 50) {
    prim = msel_disp(w, OBJ, prim, static_cast<int>(d) + 46, 48);
    return fe_bar_disp(OBJ, prim, GUIDE_SONGS, static_cast<int>(d) + 46, 48);
  }
  fe_wipe_draw(1, 2, 0, static_cast<int>(d) - 50, 20);
  return msel_disp(w, OBJ, prim, 2, 1);
}

} // namespace

const u8 MSEL_SORT_CYCLE[4] = {1, 2, 3, 4};

// True at 30, 36, 42 and so on; 29 and 31 to 35 give no repeat.
int msel_hold_repeats(int count) { return count >= HOLD_FIRST && (count - HOLD_FIRST) % HOLD_REPEAT == 0; }

void msel_boot_init() { banner_init(); }

// A positive s lowers the target and a negative one raises it. The step starts from where the
// wheel is now, even in mid-move, so quick presses run together without a jump.
void msel_wheel_step(msel_work* w, int s) {
  s32 n = static_cast<s32>(w->list_count) * MSEL_ROW;
  if (n == 0) return; // an empty wheel does not turn
  s32 target = w->wheel_target, pos = w->wheel_pos;
  // Moving target and position by one whole turn leaves the same entries in view and keeps the
  // values from growing without end. Both must move together, or the wheel would travel a full
  // extra turn.
  if (s < 0 && w->wheel_from > n) target -= n, pos -= n;
  if (s > 0 && w->wheel_from < 0) target += n, pos += n;
  // The empty places of the card list take no cursor.
  if ((w->edit_play || w->card_list) && msel_entry_at(w, target - s * MSEL_ROW) == MSEL_NO_ENTRY) return;
  w->wheel_target = target - s * MSEL_ROW;
  w->wheel_pos = pos;
  w->wheel_from = pos;
  w->move_t = 0;
  w->cursor = msel_cursor_of(w, w->wheel_target);
  // Has to run before the kinds are applied and refreshed, as it sets the mip they work from.
  follow_cursor(w);
  if (w->edit_play) msel_edit_follow(w);
  msel_apply_temp_kinds(w, g_game_w.mip);
  msel_refresh_shown_kinds(w);
  // Landing on a song stops the old music at once, while on a folder it plays on. The zero delay
  // then lets the new preview start without a wait.
  if (entry_under(w) < MSEL_FOLDER && w->roulette_state == MSEL_RL_IDLE) bgm_stop();
  w->bgm_delay = 0;
  snd_request(MSEL_SE_WHEEL);
  if (!w->edit_play) w->banner_req = 0;
}

void msel_init(void* work) {
  msel_work* w = static_cast<msel_work*>(work);
  fe_lines_init(1);
  msel_make_alphabet_order();
  // Clears the whole work area, so anything that must start at another value, such as -1 or
  // NO_TIME, has to be set after it.
  std::memset(w, 0, sizeof *w);
  if (g_game_w.oni_order_step == 0) bgm_stop();
  for (int p = 0; p < 2; p++) w->chosen_kind[p] = g_game_w.player[p].mode.seq_kind;
  // In double play the side without a player takes the kind of the side that has one.
  if (msel_any_double()) {
    if (!msel_player_active(1)) w->chosen_kind[1] = w->chosen_kind[0];
    else if (!msel_player_active(0)) w->chosen_kind[0] = w->chosen_kind[1];
  }
  w->course_mode = 0;
  banner_sub_ids_clear();
  g_game_w.to_opt_select = 0;
  w->roulette_state = MSEL_RL_IDLE;
  // Set before the select table and the list are built, so that both are made for this mode.
  if (g_game_w.extra_stage) g_game_w.music_select_mode = 1;
  minfo_make_select_table();
  msel_build_list(w);
  w->open_folder = -1;
  w->bgm_code = -1;
  msel_place_cursor(w);
  w->bgm_delay = 10;
  w->edit_play = 0;
  w->enter_time = g_sys_w.s_counter;
  w->decide_time = w->settle_time = NO_TIME;
  w->sort_anim = 16;
  w->sort_label_on = 10;
  w->sweep_collapse = w->sweep_count = 0;
  w->sweep_len = 44;
  int a0 = msel_player_active(0), a1 = msel_player_active(1);
  // The side still free to join: with one player, not in double, it is the other side; in other
  // cases it is -1.
  w->join_side = (a0 + a1 == 1 && !msel_any_double()) ? (a0 ? 1 : 0) : -1;
  w->join_timer = -1;
  follow_cursor(w);
  g_game_w.select_randaom_flag = 0;
  g_game_w.bar_state = 0;
  msel_refresh_shown_kinds(w);
  for (int p = 0; p < 2; p++) {
    w->hold_left[p] = w->hold_right[p] = 0;
    bool known = false;
    for (u8 k : MSEL_KIND_ORDER) known |= w->shown_kind[p] == k;
    // A shown kind outside the known order falls back to LIGHT, so the kind steps have a place to
    // start from.
    if (!known) w->shown_kind[p] = MSEL_KIND_LIGHT;
  }
  w->fast_scroll = w->scroll_held = 0;
  w->order_hold = 0;
  if (!g_game_w.extra_stage) msel_apply_temp_kinds(w, g_game_w.mip);
  msel_cache_records(w);
  static const int k_radar_items[5] = {1, 0, 2, 4, 3};
  for (int i = 0; i < 5; i++) {
    w->radar_max[i] = minfo_radar_max(k_radar_items[i]);
    w->radar_min[i] = minfo_radar_min(k_radar_items[i]);
  }
  banner_slots_reset();
  banner_state_set(0);
  w->roulette_kind = msel_roulette_kind(w->enter_time, g_game_w.stage);
  fe_bar_blink_reset();
  msel_banner_id = -1;
  msel_banner_pair_reset();
  w->font_ready = 0;
  g_game_w.is_course_exit = 0;
  // Comes after course_mode was zeroed and the list was built, so what it sets is not overwritten.
  if (g_game_w.oni_nonstop_mode != 0) msel_course_init(w);
  // The solo camera game readies its hands for the list.
  if (g_game_w.eyetoy_flag & 0x08) MgSoloMusicSelectInit();
}

// Draws first and reads input afterwards, so a press shows on the next frame. Early returns cut
// the frame short during the intro, after time is up and while the sort changes, and the code
// below them does not run then.
int msel_update(void* work) {
  msel_work* w = static_cast<msel_work*>(work);
  banner_load_reset();
  w->prim_count = 0;
  if (w->wheel_pos != w->wheel_target) banner_state_set(banner_state_get() | BANNER_ONE_STEP);
  pobj_set_kind(OBJ, POBJ_KIND_RAW);
  pobj_set_blend(OBJ, -1);
  pobj_set_layer(OBJ, OBJ_LAYER);

  u32 s = g_sys_w.s_counter;
  u32 t = s - w->enter_time;
  u32 d = s - w->decide_time;
  if (t == 20) snd_request(MSEL_SE_CHIME);
  if (decided(w) && d == 1) snd_request(MSEL_SE_SCREEN_IN);

  // These three bits are worked out anew each frame; the other bits of bar_state are left as they
  // are.
  g_game_w.bar_state &= ~(BAR_SHORTCUT | BAR_ROULETTE_RUN | BAR_ROULETTE_STOP);
  if (g_game_w.music >= MSEL_EDIT_DATA && g_game_w.music <= 197 && !w->edit_play) g_game_w.bar_state |= BAR_SHORTCUT;
  if (w->roulette_state == MSEL_RL_STOPPED) g_game_w.bar_state |= BAR_ROULETTE_STOP;
  if (w->roulette_state != MSEL_RL_IDLE) g_game_w.bar_state |= BAR_ROULETTE_RUN;

  // Waits for the last frame of the closing wipe, d = 70, before the choice is committed and the
  // scene ends.
  if (decided(w) && d > 70) {
    commit(w);
    return MSEL_DECIDED;
  }
  int prim = timeline(w, t, d, 0);
  // The object draws one record past the count: it is made empty.
  if (prim >= 0 && prim < POBJ_RECORDS) pobj_get(g_draw_w.buffer_id, OBJ)->prims[prim].code = PRIM_NONE;
  // prim is the first free record, emptied just above, and it is counted in: with 5 records drawn,
  // record 5 is empty and the count is 6. The limit keeps the count within the object.
  w->prim_count = static_cast<u32>(add_one(prim));
  if (w->prim_count > static_cast<u32>(POBJ_RECORDS)) w->prim_count = POBJ_RECORDS;
  pobj_set_count(OBJ, static_cast<int>(w->prim_count));
  pobj_set_blend(OBJ, 0);
  pobj_disp(OBJ);

  if (g_game_w.eyetoy_flag & EYETOY_INPUT_OFF) return MSEL_BROWSE;
  // The card prompt takes this frame's buttons, also on the frame it closes.
  bool prompt = w->card_state != 0;
  msel_card_update(w);
  prompt |= w->card_state != 0;
  usr_work[0] = prompt ? 0 : 1; // outside a prompt the players may quit the mode by holding CROSS
  if (w->shake > 0) w->shake--;
  if (w->kind_shake > 0) w->kind_shake--;
  if (g_sys_w.u_counter < 10 || t < INPUT_FROM) return MSEL_INTRO;

  if (w->move_t < WHEEL_MOVE_FRAMES && ++w->move_t == WHEEL_MOVE_FRAMES && !w->edit_play) w->settle_time = s;
  // The product with the sine is taken in 64 bits because a long wheel distance times 4096 could
  // overflow 32.
  s64 span = static_cast<s64>(w->wheel_target) - w->wheel_from;
  // Worked out from wheel_from each time, so rounding does not add up. At move_t 16 the argument
  // is 1024, and settled() relies on that giving the full 4096 so that the position equals the
  // target exactly.
  w->wheel_pos = w->wheel_from + static_cast<s32>(span * isin(64 * w->move_t) / 4096);
  if (w->wheel_pos == w->wheel_target) msel_wheel_wrap(w);
  w->cursor = msel_cursor_of(w, w->wheel_target);
  // After a decision, music and mip must no longer follow the wheel, since the commit and the
  // leave use them.
  if (!decided(w) && !w->edit_play) {
    follow_cursor(w);
    msel_refresh_shown_kinds(w);
  }

  if (g_sys_w.u_counter == MSEL_TIME_UP + 1) {
    // Time ran out while the wheel was moving: the counter is put back, so the check comes round
    // again until the wheel rests on one entry.
    if (!settled(w)) {
      g_sys_w.u_counter = MSEL_TIME_UP;
      return MSEL_STAY;
    }
    if (!decided(w) && w->list_count > 0) {
      g_sys_w.u_counter = MSEL_TIME_UP;
      w->decide_time = s;
      // A folder or the roulette entry under the cursor is no song to play:
      // the random entry takes its place and draws one at the leave.
      if (!g_game_w.mip && minfo_get_by_dance(MSEL_RANDOM_SONG)) {
        g_game_w.music = MSEL_RANDOM_SONG;
        g_game_w.mip = minfo_get_by_dance(MSEL_RANDOM_SONG);
      }
    }
  }
  // Also holds the scene here when time is up on an empty wheel, where nothing could be decided.
  if (g_sys_w.u_counter > MSEL_TIME_UP) return MSEL_STAY;
  msel_edit_frame(w);

  if (w->join_timer >= 0) {
    if (w->join_timer == 0) {
      snd_request(MSEL_SE_JOIN);
      if (g_game_w.eyetoy_flag & EYETOY_CAMERA) snd_request(MSEL_SE_JOIN);
    }
    // Runs from 0 to 68 and then goes to -1, which allows another join or a sort change.
    if (++w->join_timer > 68) w->join_timer = -1;
  }
  if (w->join_timer == -1 && !decided(w) && !w->edit_play && g_game_w.oni_nonstop_mode == 0 &&
      (w->roulette_state == MSEL_RL_IDLE || w->roulette_state == MSEL_RL_STOPPED) &&
      !(g_game_w.eyetoy_flag & (EYETOY_FROST | EYETOY_SOLO))) {
    for (int p = 0; p < 2; p++)
      if (!msel_player_active(p) && (pad_trigger(p) & PAD_START)) {
        w->join_timer = 0;
        msel_late_join(w);
        break;
      }
  }
  if (sort_change(w)) return MSEL_BROWSE;
  if (!decided(w) && w->course_mode) {
    // Kept from before the wheel input so that the order update can tell whether the wheel was
    // turned in this frame.
    s32 before = w->wheel_target;
    int step = g_game_w.oni_order_step;
    if (step == 0 || (step == 4 && g_game_w.oni_order_selopt == 0)) wheel_input(w, t);
    msel_course_order_update(w, before);
    msel_course_update(w);
  } else if (!decided(w) && !prompt) {
    // Edit play has its own input, which can take the whole frame; the wheel then gets none of it.
    if (!w->edit_play) msel_kind_step(w);
    else if (msel_edit_input(w)) return MSEL_BROWSE;
    wheel_input(w, t);
  }
  if (g_sys_w.u_counter == MSEL_TIME_UP && decided(w)) {
    backup_players();
    return MSEL_FIXED;
  }
  return MSEL_BROWSE;
}

void msel_finish(void* work) {
  msel_work* w = static_cast<msel_work*>(work);
  if (play_seam().sound_error_clear) play_seam().sound_error_clear();
  const music_info* p = g_game_w.mip;
  if (p) {
    // In a course, an entry with special bit 0x2 is not resolved here and takes the same path as a
    // normal song.
    if (!(p->special & 0x2) || g_game_w.oni_nonstop_mode != 0) {
      // hide counts from 1, and 0 means no flag. A hide of 40 gives bit 39, which is bit 7 of word
      // 1; the three words hold 96 flags, and higher numbers are ignored.
      u64 bit = p->hide - 1;
      if (p->hide != 0 && bit < 96) SaveData.HideNewFlag[bit / 32] &= ~(1u << (bit % 32));
    } else {
      msel_random_resolve();
    }
  }
  banner_sub_ids_clear();
  if (w->course_mode) msel_course_finish(w);
  // Any roulette state above 0 at the leave marks the stage as picked by roulette and adds one to
  // the total.
  g_game_w.roulette_stage = w->roulette_state > 0 ? 1 : 0;
  if (g_game_w.roulette_stage) g_game_w.roulette_total++;
  font_bank_release(0);
}
