// The step-calorie model: the two feet followed over the four panels, the
// presses of up to three frames grouped into one movement, the movement
// classified (a tap, a step across, a jump to opposite panels, a jump in
// place ...) and priced from the tempo and the player's body weight.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

namespace {

// Panel codes.
enum { CODE_CENTRE = 1, CODE_UP = 2, CODE_DOWN = 3, CODE_LEFT = 4, CODE_RIGHT = 5 };

// The price of each movement kind: weight part and tempo part.
constexpr s32 k_weight_part[8] = {31, 26, 19, 23, 120, 116, 124, 112};
// Indexed by the kinds that kind_one and kind_two return. Kind 6, a jump landing on the same two
// panels, has no tempo part and is priced by weight alone.
constexpr s32 k_tempo_part[8] = {1, 1, 4, 3, 2, 4, 0, 6};
// The pad buttons of codes 2-5.
constexpr u32 k_code_button[6] = {0, 0, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};
// The test is "greater than", so a foot goes back to the centre on its 31st frame in a row off the
// panel.
constexpr s32 OFF_PANEL_FRAMES = 30;
constexpr s32 GROUP_FRAMES = 2;

// A foot holds the code of its last panel, or the centre when it is on none. lifted marks a foot
// that has left its panel since the last movement but has not yet been sent back to the centre.
struct step_cal_work {
  s32 body_weight;
  u8 foot[2];
  u8 lifted[2];
  u8 off_ct[2];
  u8 press[2];
  u8 press_n;
  u8 delay;
  u8 player_no;
  u8 move_kind;
};

step_cal_work g_work[2];

int opposite(int code) {
  switch (code) {
    case CODE_UP: return CODE_DOWN;
    case CODE_DOWN: return CODE_UP;
    case CODE_LEFT: return CODE_RIGHT;
    case CODE_RIGHT: return CODE_LEFT;
    default: return 0;
  }
}

bool side(int code) { return code == CODE_LEFT || code == CODE_RIGHT; }
bool vertical(int code) { return code == CODE_UP || code == CODE_DOWN; }

// A double player's two pads fold into the same four codes, so left on either pad is the same
// panel to the model.
int panel_trig(int code, int p) {
  if (code < CODE_UP || code > CODE_RIGHT) return 0;
  u32 button = k_code_button[code];
  if (g_game_w.player[p].mode.style == 2) return pad_map_trig(0, button, 3) || pad_map_trig(1, button, 3);
  return pad_map_trig(p, button, pad_mode(p)) != 0;
}

// Judges one press against where the feet were before it, so step_cal_frame must call it before
// moving them.
int kind_one(const step_cal_work& w, int pp) {
  int f1 = w.foot[0], f2 = w.foot[1];
  if (!(w.lifted[0] && w.lifted[1])) {
    if (f1 == CODE_CENTRE && f2 == CODE_CENTRE) return 0;
    if (f1 == pp || f2 == pp) return 1;
    if (f1 == opposite(pp) || f2 == opposite(w.press[1])) return 2;
    return 3;
  }
  // Both feet had left their panels, so this is a jump landing on one: 4 from left and right in
  // either order, 5 from any other pair.
  return (side(f1) && f2 == opposite(f1)) ? 4 : 5;
}

int kind_two(const step_cal_work& w, int p1, int p2) {
  int f1 = w.foot[0], f2 = w.foot[1];
  if (f1 == CODE_CENTRE || f2 == CODE_CENTRE) {
    if (side(p1) && p2 == opposite(p1)) return 4;
    if (vertical(f1) || vertical(f2)) return (vertical(p1) && p2 == opposite(p1)) ? 4 : 5;
    return 5;
  }
  // The feet have no fixed order, so both pairings count as landing in place: feet on left and up,
  // pressed as up and left, give 6.
  return ((p1 == f1 && p2 == f2) || (p1 == f2 && p2 == f1)) ? 6 : 7;
}

} // namespace

// Needed before the first step_cal_frame, which expects feet at the centre. The weight is read
// only here, so a later change waits for the next call.
void step_cal_init() {
  for (int p = 0; p < 2; p++) {
    step_cal_work& w = g_work[p];
    w = step_cal_work{};
    w.foot[0] = w.foot[1] = CODE_CENTRE;
    w.press[0] = w.press[1] = CODE_CENTRE;
    w.player_no = static_cast<u8>(p);
    w.body_weight = play_get_workout_value(0, p);
  }
}

int step_cal_panel_held(int code, int p) {
  if (code < CODE_UP || code > CODE_RIGHT) return 0;
  u32 button = k_code_button[code];
  if (g_game_w.player[p].mode.style == 2) return pad_map_held(0, button, 3) || pad_map_held(1, button, 3);
  return pad_map_held(p, button, pad_mode(p)) != 0;
}

// Call it once a frame for each player, as its counters count calls. It returns 0 except on the
// frame that closes a movement.
u32 step_cal_frame(int p) {
  step_cal_work& w = g_work[p];
  for (int f = 0; f < 2; f++) {
    if (w.foot[f] > CODE_CENTRE && !step_cal_panel_held(w.foot[f], p)) {
      w.lifted[f] = 1;
      if (++w.off_ct[f] > OFF_PANEL_FRAMES) {
        w.foot[f] = CODE_CENTRE;
        w.lifted[f] = 0;
      }
    } else {
      // Coming back clears the count but not lifted, which must last until the movement closes to
      // show which foot moved.
      w.off_ct[f] = 0;
    }
  }
  for (int code = CODE_UP; code <= CODE_RIGHT; code++)
    if (w.press_n < 2 && panel_trig(code, p)) w.press[w.press_n++] = static_cast<u8>(code);
  if (w.press_n == 2 && w.press[0] == w.press[1]) {
    w.press[1] = CODE_CENTRE;
    w.press_n = 1;
  }
  if (w.press_n == 0) return 0;
  // A press on frame n is priced on frame n + 2, leaving time for a second foot to join it as a
  // jump.
  if (w.delay < GROUP_FRAMES) {
    w.delay++;
    return 0;
  }
  int kind;
  if (w.press_n == 1) {
    int pp = w.press[0];
    kind = kind_one(w, pp);
    // With no foot seen leaving, a foot at the centre is taken as the one that stepped, otherwise
    // foot 0. This follows kind_one, which would read the changed mark.
    if (!w.lifted[0] && !w.lifted[1]) {
      int f = w.foot[0] == CODE_CENTRE ? 0 : w.foot[1] == CODE_CENTRE ? 1 : 0;
      w.lifted[f] = 1;
    }
    if (w.lifted[0] && w.lifted[1]) {
      w.foot[1] = static_cast<u8>(pp);
      w.foot[0] = CODE_CENTRE;
    } else {
      w.foot[w.lifted[0] ? 0 : 1] = static_cast<u8>(pp);
    }
  } else {
    kind = kind_two(w, w.press[0], w.press[1]);
    w.foot[0] = w.press[0];
    w.foot[1] = w.press[1];
  }
  w.move_kind = static_cast<u8>(kind);
  w.press_n = 0;
  w.delay = 0;
  w.lifted[0] = w.lifted[1] = 0;
  w.off_ct[0] = w.off_ct[1] = 0;
  // Multiplying before dividing keeps the small parts: for kind 2, a tempo of 150 gives 150 * 4 /
  // 20 = 30, and a body_weight of 7680 gives 19 * 7680 / 15360 = 9, the half dropped.
  return static_cast<u32>(play_get_now_bpm() * k_tempo_part[kind] / 20 + k_weight_part[kind] * w.body_weight / 15360);
}
