// The play background manager: each frame the song's picture, the camera
// picture or the movie clips that the song's background events choose, in
// their order, direction, speed and frame position; the spectrum song's
// analysis step; the clips' stop at the song's end; and the picture drawn
// alone or over the clips.
//
// Clip numbers come from the disc's event entries: each is checked before
// it picks a slot, and the walk back to a run's head never passes entry 0.
#include "src/AM/q840/disp/bk.h"

#include "src/AM/q840/disp/clip_player.h"
#include "src/AM/q840/disp/movie_play.h"

#include "core/song.h"    // SdFFTDecodeStep
#include "core/sys_w.h"   // g_sys_w.s_counter
#include "data/minfo.h"   // music_info
#include "data/savedata.h" // Option.BgEffect, BgBright
#include "platform/gs/gs.h"  // GS_ALPHA_1, GS_TEX1_1
#include "platform/le.h"     // le_get32
#include "render/gs_pkt.h"   // gs_set_reg
#include "render/gs_prim.h"  // gs_quad_ft
#include "render/spr.h"      // spr_use
#include "render/tex.h"      // tex_use, tex_select
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_seam.h" // play_seam_set
#include "src/eyetoy/eye_ref.h"    // EyeRefSetOneWindow, EyeRefSetPositionZ
#include "src/eyetoy/eye_system.h" // EYETOYW, EyeRegGetSystemStatus

// Picks and draws one background per display frame, entered through play_bk_disp. While the song's
// events apply, bk_track_events turns the beat position into a current event, steers the clip
// player from it and has bk_select_clip start the chosen movie. The manager then draws the clip,
// the picture, or both during a short crossfade. bk_event_state carries the place within an event
// from frame to frame, so tracking runs before the draw and clip_step after it.
bk_event_state_t bk_event_state;
u32 bk_first_event_frame;

namespace {

constexpr u16 SPECTRUM_SONG = 0x7012;
// Must match the count clip_init sets: new_event hands it to clip_set_frames, and the clamps take
// 0 to 79 as the valid frames.
constexpr int FRAMES = 80;

int command(const u8* e) { return e[0] >> 4; }

int step_of(const u8* e) {
  static const int k_step[4] = {0, 1, -1, 1};
  return k_step[(e[0] >> 2) & 3];
}

int mode_of(const u8* e) {
  static const int k_mode[4] = {1, 1, 2, 3};
  return k_mode[e[0] & 3];
}

int clamp_frame(int f) { return f < 0 ? 0 : f > FRAMES - 1 ? FRAMES - 1 : f; }

bool camera_on() { return (g_game_w.eyetoy_flag & 1) != 0; }

s32 level_of(s32 mc) { return mc < 0 ? 0 : mc > 128 ? 128 : mc; }

// The current event's head and its sub-entries.
struct Run {
  const bk_events* list;
  u32 head;
  // Sub-entry k in forward order, or in reverse order.
  const u8* sub(int k, bool reverse) const {
    bk_event_state_t& st = bk_event_state;
    // Sub-entry 0 is the head and run_length the last one, so with run_length 2 the reverse order
    // maps k = 0 to entry 2. The clamps below keep a stale index inside the run.
    int at = reverse ? st.run_length - k : k;
    if (at < 0) at = 0;
    if (at > st.run_length) at = st.run_length;
    return list->entries + 4 * (head + static_cast<u32>(at));
  }
};

s32 beat_of(const bk_events* l, u32 i) { return static_cast<s32>(le_get32(l->beats + 4 * i)); }

// The position in the current pass, beat units.
s64 pass_pos(const u8* head) {
  const bk_event_state_t& st = bk_event_state;
  s64 d = static_cast<s64>(head[2]) * 1024;
  // The pass starts at the event's beat plus the passes already done. With 4 beats per pass and
  // run_length 1, repeat 1 and index 1 put it 3 x 4096 units after the event.
  return static_cast<s64>(st.tm.now) -
         (st.tm.event_beat + static_cast<s64>(st.repeat) * (st.run_length + 1) * d + static_cast<s64>(st.index) * d);
}

// The frame of a beat-locked pass.
int locked_frame(u8* head) {
  // A zero length would divide by zero below. The default is written into the event data, so
  // pass_pos and later frames use the same length.
  if (head[2] == 0) head[2] = 4;
  s64 d = static_cast<s64>(head[2]) * 1024;
  // With 4 beats per pass, 1024 units into it give 1024 x 80 / 4096 = frame 20, or 59 when running
  // backward. A negative position leaves a negative remainder, hence the correction.
  s64 f = pass_pos(head) * FRAMES / d % FRAMES;
  if (f < 0) f += FRAMES;
  return bk_event_state.step < 0 ? FRAMES - 1 - static_cast<int>(f) : static_cast<int>(f);
}

void set_clip(const Run& r, int index) {
  bk_event_state_t& st = bk_event_state;
  st.clip = static_cast<u16>(bk_clip_number(r.sub(index, st.step < 0)));
}

void new_event(Run& r) {
  bk_event_state_t& st = bk_event_state;
  u8* head = r.list->entries + 4 * r.head;
  int cmd = command(head);
  // Command 8 lets the clip, frame, direction and speed of the event before carry on.
  if (cmd == 8) return;
  // Command 7 turns the running clip round, so the direction comes from the player and not from
  // the entry.
  st.step = static_cast<s16>(cmd == 7 ? -clip_get(8) : step_of(head));
  st.clip = static_cast<u16>(bk_clip_number(st.step >= 0 ? r.sub(0, false) : r.sub(st.run_length, false)));
  clip_set_frames(0, FRAMES);
  st.mode = static_cast<s16>(mode_of(head));
  int start = 0;
  // Without a start frame a backward clip begins at 79; at 0 clip_step would flag its end at once.
  int from_byte = head[2] == 0 && st.step < 0 ? FRAMES - 1 : head[2];
  switch (cmd) {
    case 1: st.interval = 2, start = from_byte; break;
    case 2: st.interval = 3, start = from_byte; break;
    case 3: st.interval = 4, start = from_byte; break;
    case 4:
      st.interval = 2;
      start = locked_frame(head);
      set_clip(r, st.index);
      break;
    case 6: st.interval = 0, start = head[2]; break;
    case 7: {
      int cur = clip_get(1);
      // A clip running forward with frame 40 due continues at 39. The interval stays as the
      // previous event left it.
      start = st.step > 0 ? cur + 1 : st.step < 0 ? cur - 1 : cur;
      break;
    }
    case 10: st.interval = 1, start = from_byte; break;
    default: st.interval = 0, start = 0; break;
  }
  clip_clear_flags();
  clip_set_play(st.step, st.interval, st.mode);
  clip_set_frame(clamp_frame(start));
}

void locked_pass(Run& r) {
  bk_event_state_t& st = bk_event_state;
  u8* head = r.list->entries + 4 * r.head;
  if (head[2] == 0) head[2] = 4;
  // Closes at most one pass per frame. Both branches move the pass start on by exactly one pass:
  // index goes up by one, or it returns to 0 while repeat adds a whole run.
  if (pass_pos(head) >= static_cast<s64>(head[2]) * 1024) {
    bool grew = true;
    if (st.run_known && st.index < st.run_length) {
      st.index++;
      grew = false;
    } else {
      if (st.run_known) st.index = 0;
      st.repeat++;
    }
    // Ping-pong turns only after the whole run has played; set_clip then takes the clips in
    // mirrored order.
    if (grew && st.mode == 2) {
      st.step = static_cast<s16>(-clip_get(8));
      clip_set_play(st.step, st.interval, st.mode);
    }
  }
  int frame = locked_frame(head);
  clip_clear_flags();
  // Replaces the advance clip_step made on the last frame, so the clip follows the beats and not
  // the display rate.
  clip_set_frame(clamp_frame(frame));
  set_clip(r, st.index);
}

void clip_end(Run& r) {
  bk_event_state_t& st = bk_event_state;
  if (clip_get(5) == 0) return;
  int start;
  if (st.mode == 2) {
    if (st.run_known && st.index < st.run_length) {
      st.index++;
      start = r.sub(st.index, false)[2];
      if (st.step < 0 && start <= 0) start = FRAMES - 1;
    } else {
      if (st.run_known) st.index = 0;
      st.step = static_cast<s16>(-clip_get(8));
      clip_set_play(st.step, st.interval, st.mode);
      // After its last forward frame the player stands at 80, so two back gives 78 and frame 79 is
      // not repeated.
      start = clip_get(1) + (st.step >= 0 ? 2 : -2);
    }
  } else {
    // The other modes cycle through the run, and each sub-entry brings its own direction and start
    // frame.
    if (st.run_known) st.index = static_cast<s16>(st.index < st.run_length ? st.index + 1 : 0);
    const u8* e = r.sub(st.index, false);
    st.step = static_cast<s16>(step_of(e));
    clip_set_play(st.step, st.interval, st.mode);
    start = e[2];
    if (st.step < 0 && start <= 0) start = FRAMES - 1;
  }
  clip_clear_flags();
  clip_set_frame(clamp_frame(start));
  set_clip(r, st.index);
}

int g_head_command; // the current event's head command, -1 before the first

} // namespace

int bk_bright_percent() {
  int b = SaveData.Option.BgBright;
  if (b > 15) b = 15;
  return 25 + 5 * b;
}

int bk_track_events(s32 now) {
  const bk_events* l = bk_list();
  bk_event_state_t& st = bk_event_state;
  if (!l || l->n == 0) return g_head_command = 9;
  u32 i = 0;
  // Needs ascending beats. Entry 0 is taken untested because the caller has checked its beat, and
  // of entries sharing a beat the last one wins.
  for (u32 k = 1; k < l->n && beat_of(l, k) <= now; k++) i = k;
  bool fresh = st.tm.event_frame == -1 || st.tm.event_beat != beat_of(l, i);
  if (fresh) {
    st.run_known = 0;
    st.index = 0;
    st.repeat = 0;
    st.tm.event_frame = static_cast<s32>(g_sys_w.s_counter / 2);
    st.tm.event_beat = beat_of(l, i);
  }
  st.tm.now = now;

  Run r{l, i};
  if (command(l->entries + 4 * i) == 5) {
    if (st.run_known) {
      r.head = st.run_length <= static_cast<s32>(i) ? i - static_cast<u32>(st.run_length) : 0;
    } else {
      // Command 5 continues the entry before it, so this walks back to the first other command.
      // For commands 1, 5, 5 and i = 2, t stops at 1, the head is 0 and run_length is 2.
      u32 t = 0;
      while (t < 21 && t < i && command(l->entries + 4 * (i - t - 1)) == 5) t++;
      if (t == 21 || t == i) {
        // Still inside the run at the limit (or at the list's start): that
        // entry becomes the head of a run of its own.
        r.head = i - t;
        bool head_is_run = command(l->entries + 4 * r.head) == 5;
        st.run_length = static_cast<s16>(head_is_run ? 0 : t);
        st.run_known = !head_is_run && t > 0;
      } else {
        r.head = i - t - 1;
        st.run_length = static_cast<s16>(t + 1);
        st.run_known = 1;
      }
    }
  } else {
    st.run_length = 0;
  }
  st.cursor = l->entries + 4 * r.head;
  int cmd = command(st.cursor);
  g_head_command = cmd;
  // The returned 9 makes play_bk_disp draw the picture, so no clip is selected.
  if (cmd == 9) {
    clip_clear_flags();
    return cmd;
  }
  if (fresh)
    new_event(r);
  else if (cmd == 4)
    locked_pass(r);
  else
    clip_end(r);
  bk_select_clip();
  return cmd;
}

void bk_select_clip() {
  bk_event_state_t& st = bk_event_state;
  const bk_clip_table_t& tb = bk_clip_table;
  // Song or common numbers past the filled slots fall back to slot 0, while numbers outside every
  // range leave the running clip alone. Entry bytes 5 (low) and 1 (high) give 5 + 155 = 160, extra
  // slot 60.
  int c = st.clip;
  const bk_clip_slot* s = nullptr;
  if (c < 18) {
    if (c >= tb.song_count) st.clip = 0, c = 0;
    s = &tb.song[c];
  } else if (c >= 20 && c < 30) {
    int k = c - 20;
    if (k >= tb.common_count) k = 0;
    s = &tb.common[k];
  } else if (c == 40) {
    s = &tb.special;
  } else if (c >= 100 && c - 100 < tb.extra_count) {
    s = &tb.extra[c - 100];
  }
  // A slot whose name has no code keeps the running clip.
  if (s && s->label != BK_NO_CLIP) movie_play(s->label);
}

void play_bk_overlay(int level, int mode) {
  tex_bind* t = spr_use(BK_PICTURE_SPRITE);
  if (!t || t->state != 1) return; // no picture registered
  tex_slot ts;
  if (tex_use(&ts, t->id) < 0) return;
  int f = bk_bright_percent();
  int c, a;
  // Over a clip, level becomes the alpha and the option sets the brightness. Alone, the picture is
  // opaque and level fades it up from black: level 64 at 70 percent gives 44.
  if (mode >= 0) {
    c = f * 128 / 100;
    a = level;
  } else {
    a = 128;
    c = g_game_w.state == 37 ? level : level * f / 100;
  }
  c = c < 0 ? 0 : c > 255 ? 255 : c;
  a = a < 0 ? 0 : a > 128 ? 128 : a;
  float w = ts.w, h = ts.h;
  float tw = ts.rw > 0 ? ts.rw : 1, th = ts.rh > 0 ? ts.rh : 1;
  tex_select(t->id);
  gs_set_reg(0x20, GS_TEX1_1, GS_TARGET_CH0);
  gs_quad_ft_rec q{};
  q.x0.fd = -w, q.y0.fd = -h, q.x1.fd = w, q.y1.fd = -h;
  q.x2.fd = -w, q.y2.fd = h, q.x3.fd = w, q.y3.fd = h;
  // One more than the depth clip_quad uses, which puts the picture in front of the clip.
  q.z0 = q.z1 = q.z2 = q.z3 = 257;
  float s0 = 0.01f / tw, s1 = w / tw, t0 = 0, t1 = h / th;
  q.s0 = s0, q.t0 = t0, q.s1 = s1, q.t1 = t0, q.s2 = s0, q.t2 = t1, q.s3 = s1, q.t3 = t1;
  q.q0 = q.q1 = q.q2 = q.q3 = 1.0f;
  q.r0 = q.g0 = q.b0 = static_cast<u8>(c);
  q.a0 = static_cast<u8>(a);
  q.flg = GS_TARGET_CH0 | (mode >= 0 ? GS_FLG_SEMI : 0);
  gs_quad_ft(&q);
  gs_set_reg(0, GS_TEX1_1, GS_TARGET_CH0);
}

void play_bk_disp() {
  G_GAME_W_& g = g_game_w;
  const _tag_cKMB8Option& o = SaveData.Option;
  const play_w& pw = g.player[0].play_work;
  s32 mc = pw.music_counter;
  s32 level = level_of(mc);
  bool camera = camera_on();
  if (o.BgEffect == 0 && g.mip && g.mip->verm_num == SPECTRUM_SONG && !camera) SdFFTDecodeStep();

  const bk_events* l = bk_list();
  // With the camera on, a true result here means that nothing is drawn.
  bool picture = !l || l->param != 0 || (!camera && o.BgEffect == 1) || g.state == 5 ||
                 (movie_error() && !camera && o.BgEffect != 3);
  if (picture) {
    if (!camera) play_bk_overlay(level, -1);
    return;
  }
  if (camera) {
    if (EyeRegGetSystemStatus() == 4) {
      EyeRefSetOneWindow(0, 0, 0, 0);
      EyeRefSetPositionZ(320);
      if (g.state != 37) EYETOYW->di_flg |= 0x80;
      EYETOYW->code = 1;
    }
    play_bk_overlay(level_of(g.state == 37 ? mc - 20 : mc), -1);
    return;
  }

  movie_load_step();
  // A beat is 1024 units, so events are taken a quarter beat early.
  s32 now = pw.beat_counter + 256;
  if (l->n == 0 || now < static_cast<s32>(le_get32(l->beats))) {
    play_bk_overlay(level, -1);
    clip_step();
    return;
  }
  int head = bk_track_events(now);
  // Zero stands for not yet set; the crossfade counts its 32 frames from this value.
  if (bk_first_event_frame == 0) bk_first_event_frame = g_sys_w.s_counter;
  u32 d = g_sys_w.s_counter - bk_first_event_frame;
  bool drawable = clip_get(1) >= 0 && head != 9;
  if (d < 32) {
    if (drawable) {
      clip_draw(128);
      // Drawn after the clip so that it blends over it, with alpha 128 at d = 0 down to 4 at d =
      // 31. While the music counter is at 128 or below, alpha follows the fade-in instead.
      play_bk_overlay(mc <= 128 ? level : 128 - 4 * static_cast<int>(d), 1);
    } else {
      play_bk_overlay(level, -1);
    }
  } else if (drawable) {
    clip_draw(128);
  } else {
    play_bk_overlay(level, -1);
  }
  // Raises the end flags that bk_track_events reads on the next frame.
  clip_step();
}

void play_bk_stop() {
  const bk_events* l = bk_list();
  if (l && l->param == 0) clip_stop();
}

void play_bk_seam_install() {
  PlaySeam s{};
  s.play_bk_stop = play_bk_stop;
  s.stage_bk_setup = stage_bk_setup;
  s.sysSetMusicBk = sysSetMusicBk;
  s.sysWaitMusicBk = sysWaitMusicBk;
  play_seam_set(s);
}
