// The mini-game select screen's flow: one frame by step (load, camera,
// fade in, mode select, game select, leave, hand-over, game, card save,
// camera warning), the mode select and the game select with its carousel
// turns, and the run of the chosen dispatcher row.
//
// Needs the dispatcher's rows, the camera system, the fade, the pads, the
// sound requests and the card-save scene. The load (mg_sel_load.cpp)
// checks the select data file before anything is drawn from it.
#include "src/CS/minigame/mg_select.h"
#include "src/CS/minigame/mg_main.h"
#include "src/CS/minigame/mg_sel_load.h"
#include "src/CS/minigame/mg_sel_obj.h"

#include "core/file.h"                 // load_req_clear
#include "core/pad.h"                  // pad_trigger, pad_held, PAD_*
#include "core/sound.h"                // SdRequest
#include "core/sys_w.h"                // g_sys_w.v_counter: the console's trace
#include "data/autosave.h"             // autosave_snapshot, autosave_check, RequestAutoSave
#include "render/gs_state.h"           // gs_fade_start_far, gs_fade_start, gs_fade_step
#include "src/AM/q840/play/game_w.h"   // g_game_w.state: the console's trace
#include "src/eyetoy/eye_system.h"     // EyeRegGetSystemStatus, EyeSystemInit, EYETOYW
#include "src/music_all/mcsave_scene.h" // mcsave_scene_init, _step, _end

#include <cstdio>  // printf: the console's trace
#include <cstring> // memset

namespace {

_MG_SELECT_W g_mg_sel;
// Kept outside the work area and compared in MgSelectMain, so a line is printed only when the step
// changes.
int g_traced_step; // the step the console last heard of
s32 mg_sel_step(_MG_SELECT_W* w);

constexpr u32 SD_DECIDE = 3, SD_MOVE = 98, SD_CANCEL = 99, SD_BACK = 94, SD_ZOOM = 104, SD_TURN = 215,
              SD_RULE = 216, SD_REFUSED = 225;
constexpr u32 SD_MUSIC_OFF = 0xF100, SD_GAME_CUE = 0xF105;
constexpr u32 SD_MG_MUSIC = 0x056E000C; // music track 12
// Length of one carousel turn in frames, also used as the wait before the fade when a game is
// chosen from the carousel.
constexpr int TURN_FRAMES = 16;
constexpr s32 EYE_NONE = 1, EYE_RUNNING = 6;
constexpr u32 EYE_CODE_START = 1, EYE_CODE_DESTROY = 5;
constexpr u32 EYE_DI_HIDDEN = 0x20; // the picture is not shown on this screen
enum { FADE_TRANSPARENT = 1, FADE_OPAQUE = 2 };

s32 eye_status_default() { return EyeRegGetSystemStatus(); }

void eye_request(int code) {
  // EYETOYW can be null, in which case the request is dropped.
  if (EYETOYW) EYETOYW->code = code;
}

// The camera asked to start: from closed or unsteady it is started; a
// port state or a running camera is destroyed first so it restarts
// cleanly. 1 once the start was requested.
int eye_start(s32 s, bool hide) {
  // States 0 and 3 start the camera. The code is set on both sides of EyeSystemInit, so the start
  // request stands whatever the init leaves there.
  if (s == 0 || s == 3) {
    eye_request(EYE_CODE_START);
    EyeSystemInit();
    eye_request(EYE_CODE_START);
    if (hide && EYETOYW) EYETOYW->di_flg |= EYE_DI_HIDDEN;
    return 1;
  }
  // These states get a destroy request and a new init, while 4 and 6 below get the request alone.
  // Either way the result is 0 and the caller tries again next frame until state 0 or 3 comes up.
  if (s == 1 || s == 2) {
    eye_request(EYE_CODE_DESTROY);
    EyeSystemInit();
  } else if (s == 4 || s == 6) {
    eye_request(EYE_CODE_DESTROY);
  }
  return 0;
}

void fade_in() { gs_fade_start_far(0, 0, 0); }
void fade_out() { gs_fade_start_far(1, 0, 0); }

bool camera_running() { return mg_sel_eye_status() == EYE_RUNNING; }

// The carousel is back with the front game's title.
void game_select_show(s32 title_iw) {
  MgSel_GameSelectSet();
  mg_sel_obj_set(MSOBJ_TITLE, MSOBJ_APPEAR, title_iw);
}

void warn_show(_MG_SELECT_W* w) {
  // mg_sel_obj_exec takes the warning from appearing to shown in its next run, because its appear
  // function finishes at once.
  mg_sel_obj_set(MSOBJ_WARN, MSOBJ_APPEAR);
  w->flag |= MGSEL_F_WARN;
  w->step = MGSEL_WARN;
  w->step_s = 0;
  SdRequest(SD_MUSIC_OFF);
}

void step_camera(_MG_SELECT_W* w) {
  s32 s = mg_sel_eye_status();
  if (w->step_s == 0) {
    // Called each frame until the start goes out. The status is then read again below, since the
    // start may have changed it.
    if (!eye_start(s, true)) return;
    w->step_s = 1;
    s = mg_sel_eye_status();
  }
  // Waits for a settled answer, either no camera or a running one. Any other state keeps the
  // screen in this step.
  if (s != EYE_NONE && s != EYE_RUNNING) return;
  w->step_s = 0;
  // from tells where the screen resumes: 0 opens the mode select, 1 goes back to the carousel
  // after a game.
  if (w->from == 0) {
    MgSel_MesIdSet(0, 0); // the chosen mode's message
    mg_sel_obj_set(MSOBJ_MES, MSOBJ_SHOWN);
    mg_sel_obj_set(MSOBJ_BUTTON, MSOBJ_SHOWN);
    mg_sel_obj_set(MSOBJ_LABEL, MSOBJ_APPEAR);
    mg_sel_obj_set(MSOBJ_MICON, MSOBJ_APPEAR);
  } else if (w->mode && s == EYE_NONE) {
    // Back from a camera game with no camera: the warning replaces the carousel, and step_warn
    // leads on to the mode select.
    warn_show(w);
    return;
  } else {
    mg_sel_obj_set(MSOBJ_MES, MSOBJ_SHOWN);
    mg_sel_obj_set(MSOBJ_BUTTON, MSOBJ_SHOWN);
    mg_sel_obj_set(MSOBJ_LABEL, MSOBJ_APPEAR);
    game_select_show(1);
  }
  w->step = MGSEL_FADE_IN;
  fade_in();
  SdRequest(SD_MG_MUSIC);
}

// The mode select: 1 a mode was confirmed, -1 the player leaves, 2 the
// camera option screen was asked for, else 0.
int MgSel_ModeSelect(_MG_SELECT_W* w) {
  switch (w->step_s) {
    case 0:
      // Bit 1 is set by MSObj_MIconApper once both icons have landed. Waiting for the warning to
      // be off keeps the pads unread until it has left.
      if (w->micon.flag & 1 && mg_sel_obj(MSOBJ_WARN)->step == MSOBJ_OFF) w->step_s = 1;
      return 0;
    case 1:
      if (MgSel_PadTrg(PAD_LEFT | PAD_RIGHT)) {
        // With both directions pressed in one frame, right wins.
        u8 mode = MgSel_PadTrg(PAD_RIGHT) ? 1 : 0;
        if (mode != w->mode) {
          w->mode = mode;
          SdRequest(SD_MOVE);
          MgSel_MesIdSet(0, 0);
        }
      }
      if (MgSel_PadTrg(PAD_CIRCLE)) {
        // Camera mode is refused without a running camera; the step stays, so the player can
        // choose again.
        if (w->mode && !camera_running()) {
          SdRequest(SD_REFUSED);
          return 0;
        }
        // Bit 2 starts the chosen icon's bounce in MSObj_MIconExec. The phase must start from 0,
        // as the bounce ends when it reaches MGS_PI, after about 20 frames of 0.1570796.
        w->micon.flag |= 2;
        w->micon.phase = 0;
        w->micon.bri = 128;
        w->step_s = 2;
        SdRequest(SD_DECIDE);
        w->with = 0; // the carousel opens on the first camera game
        return 0;
      }
      if (MgSel_PadTrg(PAD_CROSS)) {
        SdRequest(SD_MUSIC_OFF);
        SdRequest(SD_CANCEL);
        return -1;
      }
      if (MgSel_PadTrg(PAD_SQUARE)) {
        SdRequest(SD_DECIDE);
        return 2;
      }
      return 0;
    case 2:
      // Bit 4 marks the end of the bounce, and only then is the choice reported.
      return w->micon.flag & 4 ? 1 : 0;
    default:
      return 0;
  }
}

// dir is 1 for right and 0 for left, matching rot_dir, which step 2 reads to see whether the same
// direction is still held.
void turn_start(_MG_SELECT_W* w, int dir) {
  gsel_icon_rot_set(dir);
  w->timer = 0;
  w->gicon.drot = 0;
  w->step_s = 2;
  MgSel_ArrowStepSet(dir, 2);
  SdRequest(SD_TURN);
}

// The game select: 1 a game was chosen, -1 back to the mode select.
int MgSel_GameSelect(_MG_SELECT_W* w) {
  // An empty ring would divide by zero, so the count is replaced by 1 and the first icon is taken.
  MgSelGIconOne& front = w->gicon.one[w->tmp_no % (w->gicon.g_icon_suu ? w->gicon.g_icon_suu : 1)];
  switch (w->step_s) {
    case 0:
      if (w->gicon.flag & 1) {
        w->step_s = 1;
        mg_sel_obj_set(MSOBJ_ARROW, MSOBJ_APPEAR);
      }
      break;
    case 1:
      // Bits 2 and 4 belong to the zoom. While either is set no button is read, which also covers
      // the time after step 4 has returned here.
      if (w->gicon.flag & 6) break;
      if (MgSel_PadTrg(PAD_CIRCLE) && !mg_sel_camera_blocked()) {
        MgSel_SetStartPid(PAD_CIRCLE);
        SdRequest(SD_DECIDE);
        w->title.step = 1;
        mg_sel_obj(MSOBJ_ARROW)->iw = 1;
        // step_leave counts this down before it steps the fade, so the fade first moves on the
        // 16th call and the chosen title has time to show.
        w->timer = TURN_FRAMES;
        return 1;
      }
      if (MgSel_PadTrg(PAD_CROSS)) {
        mg_sel_obj_set(MSOBJ_ARROW, MSOBJ_DISAPPEAR);
        SdRequest(SD_BACK);
        return -1;
      }
      // The zoom needs the camera mode and a running camera; otherwise the button does nothing.
      if (MgSel_PadTrg(PAD_START) && w->mode && camera_running()) {
        w->step_s = 4;
        front.stat = 7;
        front.timer = 0;
        front.step = 1;
        w->gicon.flag |= 4;
        mg_sel_obj_set(MSOBJ_ARROW, MSOBJ_DISAPPEAR);
        mg_sel_obj_set(MSOBJ_TITLE, MSOBJ_DISAPPEAR);
        // Set after mg_sel_obj_set, which changes iw only for an appearing object.
        mg_sel_obj(MSOBJ_TITLE)->iw = 2;
        SdRequest(SD_ZOOM);
        break;
      }
      if (MgSel_PadTrg(PAD_DOWN)) {
        w->step_s = 3;
        mg_sel_obj_set(MSOBJ_RULE, MSOBJ_APPEAR);
        SdRequest(SD_RULE);
        break;
      }
      // Held buttons are read here, not fresh presses, so the carousel keeps turning while a
      // direction is down.
      if (MgSel_PadPush(PAD_RIGHT))
        turn_start(w, 1);
      else if (MgSel_PadPush(PAD_LEFT))
        turn_start(w, 0);
      break;
    case 2:
      w->timer += 1;
      if (w->timer >= TURN_FRAMES) {
        // A direction still held at the end of a turn chains the next one without going back to
        // step 1. The finished turn is closed with gsel_icon_rot_end before the new one is set.
        if (MgSel_PadPush(w->gicon.rot_dir ? PAD_RIGHT : PAD_LEFT)) {
          int dir = w->gicon.rot_dir;
          gsel_icon_rot_end();
          gsel_icon_rot_set(dir);
          // Takes off one turn's length, so 16 becomes 0 and the new turn starts from the
          // beginning.
          w->timer -= TURN_FRAMES;
          SdRequest(SD_TURN);
        } else {
          gsel_icon_rot_end();
          w->timer = 0;
          w->step_s = 1;
          MgSel_ArrowStepSet(0, 3);
        }
      }
      // Goes from 0 toward 0.5 over the turn: timer 8 gives 0.25 and 15 gives 0.46875. It is
      // worked out after the wrap above, so a chained or ended turn sets it back to 0.
      w->gicon.drot = 0.5f * w->timer / TURN_FRAMES;
      break;
    case 3:
      if (MgSel_PadTrg(PAD_CROSS)) {
        w->step_s = 1;
        mg_sel_obj_set(MSOBJ_RULE, MSOBJ_DISAPPEAR);
        SdRequest(SD_BACK);
      }
      break;
    case 4:
      // No button is taken until bit 2 is set; step 1 set only bit 4 when it started the zoom.
      if (!(w->gicon.flag & 2)) break;
      if (MgSel_PadTrg(PAD_CROSS)) {
        front.step = 3;
        w->flag &= static_cast<u16>(~MGSEL_F_ZOOM);
        mg_sel_obj_set(MSOBJ_ZOOMBUTTON, MSOBJ_DISAPPEAR);
        w->step_s = 1;
        SdRequest(SD_BACK);
        mg_sel_obj_set(MSOBJ_TITLE, MSOBJ_APPEAR, 2);
      } else if (MgSel_PadTrg(PAD_CIRCLE) && camera_running()) {
        MgSel_SetStartPid(PAD_CIRCLE);
        SdRequest(SD_DECIDE);
        w->timer = 0;
        return 1;
      }
      break;
  }
  return 0;
}

// Leaves w->timer alone, so each path that comes here must set it for step_leave's countdown.
void leave_start(_MG_SELECT_W* w) {
  fade_out();
  w->step = MGSEL_LEAVE;
  w->step_s = 0;
}

void step_mode(_MG_SELECT_W* w) {
  int r = MgSel_ModeSelect(w);
  if (r == 1) {
    // MSObj_MIconApper reads this flag: when the icons next appear, they fly in from the other
    // sides and with a delay.
    w->flag |= MGSEL_F_MODE;
    mg_sel_obj_set(MSOBJ_MICON, MSOBJ_DISAPPEAR);
    MgSel_MesIdSet(0, 1);
    w->step = MGSEL_GAME;
    w->step_s = 0;
    game_select_show(0);
  } else if (r == -1) {
    w->flag &= static_cast<u16>(~MGSEL_F_MODE);
    mg_sel_obj_set(MSOBJ_MICON, MSOBJ_DISAPPEAR);
    mg_sel_obj_set(MSOBJ_LABEL, MSOBJ_DISAPPEAR);
    leave_start(w);
    w->timer = 0;
    w->flag |= MGSEL_F_LEAVING;
    if (w->mode && !camera_running()) w->flag |= MGSEL_F_NO_CAMERA;
    eye_request(EYE_CODE_DESTROY);
    // With from at 0 and eye_flag clear, step_leave ends the mode once the fade is opaque instead
    // of handing over to a game.
    w->from = 0;
  } else if (r == 2) {
    // The camera option screen runs as a game and comes back here.
    w->eye_flag = 1;
    // eye_flag has been set, so step_leave goes on to the hand-over although from may be 0, and
    // mg_sel_row picks the option row.
    mg_sel_obj_set(MSOBJ_MICON, MSOBJ_DISAPPEAR);
    mg_sel_obj_set(MSOBJ_LABEL, MSOBJ_DISAPPEAR);
    leave_start(w);
    w->timer = 0;
  }
}

void step_game(_MG_SELECT_W* w) {
  // Tested every frame, so losing the camera anywhere in the camera carousel, zoom and rules
  // included, brings up the warning.
  if (w->mode && !camera_running()) {
    warn_show(w);
    return;
  }
  int r = MgSel_GameSelect(w);
  if (r == 1) {
    // Makes the screen reopen at the carousel after the game.
    w->from = 1;
    SdRequest(SD_GAME_CUE);
    leave_start(w);
  } else if (r == -1) {
    w->flag |= MGSEL_F_MODE;
    mg_sel_obj_set(MSOBJ_GICON, MSOBJ_DISAPPEAR);
    mg_sel_obj_set(MSOBJ_TITLE, MSOBJ_DISAPPEAR);
    mg_sel_obj(MSOBJ_TITLE)->iw = 0;
    mg_sel_obj_set(MSOBJ_MICON, MSOBJ_APPEAR);
    MgSel_MesIdSet(0, 2);
    w->step = MGSEL_MODE;
    w->step_s = 0;
    // Drops the old landed and bounce bits, since the mode select takes bit 1 as icons in place
    // and bit 4 as a finished bounce.
    w->micon.flag = 0;
  }
}

// 1 when the mode ends.
int step_leave(_MG_SELECT_W* w) {
  // The camera was lost while fading out toward a camera game. The warning takes over and a new
  // fade is started in the direction fade_in uses; step_warn goes on stepping it.
  if (w->from == 1 && w->mode && !w->eye_flag && !camera_running()) {
    warn_show(w);
    gs_fade_start(0, 0, 0);
    return 0;
  }
  w->timer -= 1;
  // The order matters: gs_fade_step is not called while the timer is still above zero.
  if (w->timer > 0 || gs_fade_step() != FADE_OPAQUE) return 0;
  if (w->from == 0 && !w->eye_flag) return 1;
  // Everything goes off before the game runs, so no object is left in a half-finished step when
  // the screen comes back.
  mg_sel_obj_all_off();
  eye_request(EYE_CODE_DESTROY);
  w->step = MGSEL_HAND_OVER;
  return 0;
}

void step_hand_over(_MG_SELECT_W* w) {
  // Covers the whole 640 x 448 screen in black each frame, as nothing else of the select screen is
  // drawn during this step.
  mgs_rect(-320, -224, 640, 448, 65535, 0, 0, 0, 128);
  s32 s = mg_sel_eye_status();
  // The game starts only once the camera is down, in state 0 or 3. The branches below keep asking
  // for the destroy until then.
  if (s == 0 || s == 3) {
    eye_request(EYE_CODE_START);
    // Taken before the game can change anything; step_play calls autosave_check when the game has
    // ended.
    autosave_snapshot();
    RequestAutoSave = 0;
    w->step = MGSEL_PLAY;
    w->step_s = 0;
    SdRequest(SD_MUSIC_OFF);
  } else if (s == 1 || s == 2) {
    eye_request(EYE_CODE_DESTROY);
    EyeSystemInit();
  } else if (s == 4 || s == 6) {
    eye_request(EYE_CODE_DESTROY);
  }
}

void step_card_save(_MG_SELECT_W* w) {
  switch (w->step_s) {
    case 0:
      mcsave_scene_init();
      w->step_s = 1;
      // The save scene gets its first step in the frame that sets it up.
      [[fallthrough]];
    case 1:
      if (!mcsave_scene_step()) return;
      mcsave_scene_end();
      // Goes right back to the load, so the textures and the font are set up anew after the game.
      w->step = MGSEL_LOAD;
      w->step_s = 0;
      break;
  }
}

void step_play(_MG_SELECT_W* w) {
  if (!mg_sel_minigame(w)) return;
  // A request still marked done would let mg_sel_tex_init skip its read and use whatever now lies
  // in the data area.
  load_req_clear();
  w->flag &= static_cast<u16>(~(MGSEL_F_ZOOM | MGSEL_F_MODE));
  w->step = MGSEL_CARD_SAVE;
  w->step_s = 0;
  if (w->eye_flag) {
    // Back from the camera option screen: at the mode select.
    w->eye_flag = 0;
    w->from = 0;
  }
  autosave_check();
  step_card_save(w);
}

void step_warn(_MG_SELECT_W* w) {
  gs_fade_step();
  // The warning ends by itself when the camera starts running, or on the circle button without
  // one.
  if (!camera_running() && !MgSel_PadTrg(PAD_CIRCLE)) return;
  mg_sel_obj_set(MSOBJ_WARN, MSOBJ_DISAPPEAR);
  w->flag &= static_cast<u16>(~(MGSEL_F_ZOOM | MGSEL_F_WARN));
  w->rule_alpha = 0;
  mg_sel_obj_set(MSOBJ_BUTTON, MSOBJ_SHOWN);
  mg_sel_obj_set(MSOBJ_LABEL, MSOBJ_SHOWN);
  // Places the icons at rest with bit 1 already set, so they can go straight to shown without a
  // flight and the mode select does not wait for one.
  MgSel_msel_icon_init();
  mg_sel_obj_set(MSOBJ_MICON, MSOBJ_SHOWN);
  w->from = 0;
  mg_sel_obj_set(MSOBJ_MES, MSOBJ_SHOWN);
  // The message window speaks of the mode again, not of the game the
  // warning came over.
  w->mes_w.step = 0;
  MgSel_MesIdSet(0, 0);
  // The warning may have come over the carousel, the zoom or the rules, so their objects are cut
  // off at once without leaving animations.
  for (int k : {MSOBJ_GICON, MSOBJ_ARROW, MSOBJ_TITLE, MSOBJ_ZOOMBUTTON, MSOBJ_RULE}) mg_sel_obj_set(k, MSOBJ_OFF);
  w->step = MGSEL_MODE;
  w->step_s = 0;
  SdRequest(SD_MG_MUSIC);
}

} // namespace

_MG_SELECT_W* mg_sel_wp = &g_mg_sel;
// The camera state is read through this pointer, so a replacement changes what every step here
// sees.
s32 (*mg_sel_eye_status)() = eye_status_default;

// Indexed by tmp_no, as is with_str_id; both must keep the same order, or a game would show
// another's rules. The without tables pair up in the same way.
const s32 with_mg_no[MG_WITH_GAMES] = {MGM_BEHIND, MGM_SOLO, MGM_FROST, MGM_COCO, MGM_BLOCK};
const s32 without_mg_no[MG_WITHOUT_GAMES] = {MGM_RUN1, MGM_RUN2, MGM_EAT, MGM_EAT2};
const u8 mode_str_id[2] = {0, 1};
const u8 without_str_id[MG_WITHOUT_GAMES] = {2, 3, 4, 5};
const u8 with_str_id[MG_WITH_GAMES] = {6, 7, 8, 9, 10};

void MgSelectInit() {
  std::memset(mg_sel_wp, 0, sizeof *mg_sel_wp);
  // The screen opens with the camera mode chosen; everything else starts from zero.
  mg_sel_wp->mode = 1;
  g_traced_step = 0;
  mg_sel_load_reset();
  MgSel_GselMatSet();
}

void MgSelectEnd() {}

s32 MgSelectMain() {
  _MG_SELECT_W* w = mg_sel_wp;
  s32 r = mg_sel_step(w);
  if (w->step != g_traced_step) {
    std::printf("SCENE mgsel %d>%d code %d at %u\n", g_traced_step, w->step, g_game_w.state, g_sys_w.v_counter);
    g_traced_step = w->step;
  }
  return r;
}

namespace {

s32 mg_sel_step(_MG_SELECT_W* w) {
  switch (w->step) {
    case MGSEL_LOAD: {
      int r = mg_sel_tex_init(w);
      // The failure comes back as 1, the same value as a normal end of the mode.
      if (r < 0) return 1; // a bad file ends the mode
      break;
    }
    case MGSEL_CAMERA: step_camera(w); break;
    case MGSEL_FADE_IN:
      if (gs_fade_step() == FADE_TRANSPARENT) {
        w->step = w->from ? MGSEL_GAME : MGSEL_MODE;
        w->step_s = 0;
      }
      break;
    case MGSEL_MODE: step_mode(w); break;
    case MGSEL_GAME: step_game(w); break;
    case MGSEL_LEAVE:
      if (step_leave(w)) return 1;
      // Once the step has become the hand-over the frame ends undrawn. A change to the warning
      // goes on below, so the warning object runs and is drawn in this same frame.
      if (w->step != MGSEL_LEAVE && w->step != MGSEL_WARN) return 0;
      break;
    case MGSEL_HAND_OVER: step_hand_over(w); return 0;
    case MGSEL_PLAY: step_play(w); return 0;
    case MGSEL_CARD_SAVE: step_card_save(w); return 0;
    case MGSEL_WARN: step_warn(w); break;
  }
  // Objects run after the step's logic, so one switched on above starts in the same frame and is
  // drawn already set up.
  mg_sel_obj_exec();
  // Nothing is drawn during the load and the camera start, when the pictures may not be in place
  // yet.
  if (w->step >= MGSEL_FADE_IN && w->step != MGSEL_HAND_OVER) {
    mg_sel_bg_disp();
    mg_sel_obj_disp();
  }
  return 0;
}

} // namespace

s32 mg_sel_row(const _MG_SELECT_W* w) {
  // Comes first, so the option screen is run whatever mode and game are selected.
  if (w->eye_flag) return MGM_EYE_OPTION;
  if (w->mode) return w->tmp_no < MG_WITH_GAMES ? with_mg_no[w->tmp_no] : -1;
  return w->tmp_no < MG_WITHOUT_GAMES ? without_mg_no[w->tmp_no] : -1;
}

s32 mg_sel_minigame(_MG_SELECT_W* w) { return mg_sel_minigame_rows(w, mgm_func); }

s32 mg_sel_minigame_rows(_MG_SELECT_W* w, const MgmFunc* rows) {
  s32 row = mg_sel_row(w);
  // An unusable row counts as finished, so step_play moves on instead of waiting for a game that
  // never runs.
  if (row < 0 || row >= MGM_ROWS) return 1;
  const MgmFunc& f = rows[row];
  // One stage a call: init, main until it returns nonzero, end, and only the call after that
  // reports 1. The caller must have set step_s to 0, as step_hand_over does.
  switch (w->step_s) {
    case 0:
      std::printf("mgsel: row %d, started on port %d\n", static_cast<int>(row), static_cast<int>(pMgMainWork->start_pid));
      f.init(row);
      w->step_s = 1;
      return 0;
    case 1:
      if (f.main(row)) w->step_s = 2;
      return 0;
    case 2:
      f.end(row);
      w->step_s = 3;
      return 0;
    default:
      return 1;
  }
}

s32 MgSel_IsEyeToyOk() { return camera_running() ? 1 : 0; }
s32 MgSel_PadTrg(u32 mask) { return ((pad_trigger(0) | pad_trigger(1)) & mask) ? 1 : 0; }
s32 MgSel_PadPush(u32 mask) { return ((pad_held(0) | pad_held(1)) & mask) ? 1 : 0; }

void MgSel_SetStartPid(u32 mask) {
  // Port 0 is tested last, so it wins when both pads press in the same frame. If neither does,
  // start_pid keeps its value.
  if (pad_trigger(1) & mask) pMgMainWork->start_pid = 1;
  if (pad_trigger(0) & mask) pMgMainWork->start_pid = 0;
}

f32 MgSel_AngleNormal(f32 a) {
  // Takes off a single turn: 4.0 becomes -2.283184. An angle more than a full turn outside the
  // range is still outside afterwards.
  if (a > MGS_PI) return a - 6.283184f;
  if (a < -MGS_PI) return a + 6.283184f;
  return a;
}

bool mg_sel_camera_blocked() {
  // The no-camera flag blocks a start even when the camera is running now.
  return mg_sel_wp->mode && (!camera_running() || mg_sel_wp->flag & MGSEL_F_NO_CAMERA);
}

int mg_sel_rule_id() {
  const _MG_SELECT_W* w = mg_sel_wp;
  if (w->mode) return w->tmp_no < MG_WITH_GAMES ? with_str_id[w->tmp_no] : -1;
  return w->tmp_no < MG_WITHOUT_GAMES ? without_str_id[w->tmp_no] : -1;
}

void SetPreRead_MgSel() { mg_sel_pre_read(); }
