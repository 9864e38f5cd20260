// The controller manager's service of a ready port: one step per frame
// through the controller's set-up (main mode, actuator layout, pressure
// mode, each followed by a wait for libpad's request), then every frame the
// input step and the motor output.
//
// Needs libpad. Steps 1, 3 and 5 return 1 (go on to the request wait), 0
// (nothing was asked: skip the wait) or -1 (try again next frame).
#include "core/pad_ctrl.h"

#include "platform/pad/pad.h" // libpad

#include <algorithm> // min
#include <cstring>   // memcmp, memcpy, memset

namespace {

// A word of the last read: the two active-low button bytes.
u16 read_buttons(const PadRecord* r) {
  // The bytes are active-low, so subtracting from 0xFFFF makes a pressed button a set bit: bytes
  // 0xFF and 0xBF give 0x0040. Byte 2 fills the high half.
  return static_cast<u16>(0xFFFF - ((r->read_buf[2] << 8) | r->read_buf[3]));
}

// Compares the controller's kind and four mode answers with those of the last set-up. If all
// match, the stored actuator table and both actuator flags stay as they are; otherwise the table
// is read again and step 3 is asked to lay it out.
void step_start(PadRecord* r, bool act_allowed) {
  r->mode_retry = 0;
  r->errors = 0;
  r->flags |= PAD_F_DROP_TRIG;
  u8 info[4] = {
      static_cast<u8>(scePadInfoMode(r->port, r->slot, PAD_MODECURID, 0)),
      static_cast<u8>(scePadInfoMode(r->port, r->slot, PAD_MODECUREXID, 0)),
      static_cast<u8>(scePadInfoMode(r->port, r->slot, PAD_MODECUROFFS, 0)),
      static_cast<u8>(scePadInfoMode(r->port, r->slot, PAD_MODETABLE, -1)),
  };
  int kind = (r->id >> 4) & 0x0F;
  bool changed = kind != r->kind || std::memcmp(info, r->mode_info, sizeof info) != 0;
  r->kind = kind;
  std::memcpy(r->mode_info, info, sizeof info);
  if (!changed) return;
  // The clamp keeps the loops inside the six rows of act_info; a negative answer becomes 0 and
  // leaves the cleared table.
  int n = std::clamp(scePadInfoAct(r->port, r->slot, -1, 0), 0, 6);
  std::memset(r->act_info, 0, sizeof r->act_info);
  for (int a = 0; a < n; a++)
    for (int t = 0; t < 4; t++) r->act_info[a][t] = static_cast<u8>(scePadInfoAct(r->port, r->slot, a, t));
  // A controller found without extended commands has no usable actuators,
  // even when the one plugged in before it had.
  r->flags |= PAD_F_ACT_LAYOUT;
  if (act_allowed)
    r->flags |= PAD_F_ACT_USABLE;
  else
    r->flags &= ~PAD_F_ACT_USABLE;
}

int step_main_mode(PadRecord* r) {
  if (!(r->flags & PAD_F_MAIN_MODE)) return 0;
  int w = r->want_mode;
  int lock = r->want_lock;
  int current = scePadInfoMode(r->port, r->slot, PAD_MODECURID, 0);
  // With a lock, mode 0 stands for the current mode, which is then set again so that the lock
  // takes effect. Without one, a mode that is already current needs no request.
  if (lock != 0) {
    if (w == 0) w = current;
  } else if (w == current) {
    w = 0;
  }
  int result = 0;
  if (w >= 1) {
    int n = scePadInfoMode(r->port, r->slot, PAD_MODETABLE, -1);
    int index = -1;
    for (int i = 0; i < n && index < 0; i++)
      if (scePadInfoMode(r->port, r->slot, PAD_MODETABLE, i) == w) index = i;
    // The library takes the position in the controller's mode table, not the mode id: with a table
    // of 4, 7 a wanted 7 is sent as index 1.
    if (index >= 0 && scePadSetMainMode(r->port, r->slot, index, lock) == 1) {
      result = 1;
    } else if (r->mode_retry < 6) {
      result = -1;
      // Six failed tries return -1 and the seventh gives up with 0. Lock 3 doesn't count its
      // tries, so it keeps asking.
      if (lock != 3) r->mode_retry++;
    } else {
      r->mode_retry = 0;
    }
  }
  if (lock == 3 && result == 0) result = -1; // a locked mode is required
  if (result >= 0) r->flags &= ~PAD_F_MAIN_MODE;
  if (result == 1) r->flags |= PAD_F_ACT_LAYOUT;
  return result;
}

// Function and sub-function of each motor id's actuator.
bool motor_matches(int motor, const u8* info) {
  if (motor == PAD_MOTOR_LARGE) return info[0] == 1 && info[1] == 2;
  if (motor == PAD_MOTOR_SMALL) return info[0] == 1 && info[1] == 1;
  return false;
}

// Packs the motors into the six output bytes in the order of r->act. With sizes 0 and 1 the first
// two motors found get offsets 0 and 1, and the other align bytes stay 0xFF, unassigned.
int step_act_layout(PadRecord* r) {
  if (!(r->flags & PAD_F_ACT_LAYOUT)) return 0;
  u8 align[6];
  std::memset(align, 0xFF, sizeof align);
  std::memset(r->act_map, 0xFF, sizeof r->act_map);
  for (PadAct& a : r->act) a.frames = 0;
  int next = 0;
  for (int e = 0; e < 6; e++) {
    int found = -1;
    for (int a = 0; a < 6 && found < 0; a++)
      if (motor_matches(r->act[e].motor, r->act_info[a])) found = a;
    if (found < 0) continue;
    // A size of 0 marks an on/off motor, which still takes up one byte.
    int size = std::max<int>(r->act_info[found][PAD_ACTSIZE], 1);
    if (next + size > 6) break;
    r->act_map[e] = {static_cast<u8>(found), static_cast<u8>(next)};
    for (int k = 0; k < size; k++) align[next + k] = static_cast<u8>(found);
    next += size;
  }
  int result = 0;
  if (r->flags & PAD_F_ACT_USABLE) {
    if (scePadSetActAlign(r->port, r->slot, align) == 1) {
      static const u8 zeros[6] = {};
      scePadSetActDirect(r->port, r->slot, zeros);
      // Matches the zeros just sent, so that sysPadActOutput compares its next bytes with what was
      // last sent.
      std::memset(r->act_sent, 0, sizeof r->act_sent);
      result = 1;
    } else {
      result = -1;
    }
  }
  if (result != -1) r->flags &= ~PAD_F_ACT_LAYOUT;
  return result;
}

// Wanted values 1 and 2 both ask for pressure mode. They differ when it isn't available: 1 goes on
// without it, 2 returns -1 and holds the set-up at this step.
int step_pressure(PadRecord* r) {
  if (!(r->flags & PAD_F_PRESSURE)) return 0;
  bool available = scePadInfoPressMode(r->port, r->slot) == 1;
  if (available)
    r->flags |= PAD_F_PRESSURE_OK;
  else
    r->flags &= ~PAD_F_PRESSURE_OK;
  bool wanted = r->want_pressure == 1 || r->want_pressure == 2;
  bool current = r->id == 0x79;
  int result = 0;
  if (wanted != current) {
    if (available) {
      int started = wanted ? scePadEnterPressMode(r->port, r->slot) : scePadExitPressMode(r->port, r->slot);
      result = started == 1 ? 1 : -1;
    } else if (r->want_pressure == 2) {
      result = -1;
    }
  }
  if (result >= 0) r->flags &= ~PAD_F_PRESSURE;
  return result;
}

void clear_input(PadRecord* r) {
  r->held = r->trig = r->rep = 0;
  r->analog = r->analog_raw = 0;
}

// Needs this frame's trig and held. The high nibble of delays, taken in place, is the first wait
// and the low nibble the later ones: 0x23 loads 32 on the press, repeats on the 33rd frame after
// it, then every 4th frame.
void update_repeat(PadRecord* r) {
  r->rep = 0;
  for (PadRepeat& g : r->repeat) {
    if (!(g.mask & r->held)) continue;
    if (r->trig & g.mask) {
      r->rep |= r->trig & g.mask;
      g.counter = (g.delays & 0xF0) ? (g.delays & 0xF0) : (g.delays & 0x0F);
    } else if (g.counter == 0) {
      r->rep |= r->held & g.mask;
      g.counter = g.delays & 0x0F;
    } else {
      g.counter--;
    }
  }
}

} // namespace

u8 sysPadScaleAxis(const PadAxis* a, u8 v) {
  switch (a->mode) {
    case 2: {
      if (v < a->dead) return 0;
      int span = a->range - a->dead;
      if (span <= 0) return 255;
      // With dead 16 and range 240, 128 gives 112 * 256 / 224 = 128; 240 would give 256 and is
      // held to 255.
      return static_cast<u8>(std::min((v - a->dead) * 256 / span, 255));
    }
    case 1: {
      int c = a->centre;
      int limit = c < 128 ? c : 256 - c;
      int r = std::min<int>(a->range, limit - 1);
      // Both sides count from 0 next to the centre: with centre 128, 127 and 128 are both distance
      // 0, and 0 and 255 both 127.
      int d = (v < c ? c - 1 - v : v - c) - a->dead;
      if (d < 0) return 0;
      int span = r - a->dead;
      int x = span > 0 ? std::min(d * 128 / span, 127) : 127;
      return static_cast<u8>(v < c ? -x : x);
    }
    default: return v;
  }
}

int sysPadInputStep(PadRecord* r) {
  if (r->read_len == 0 || r->read_buf[0] != 0) {
    r->errors++;
    // The clear below empties held, so buttons still down would look newly pressed on the next
    // good read; this flag removes them from trig there.
    r->flags |= PAD_F_DROP_TRIG;
    clear_input(r);
    std::memset(r->pressure, 0, sizeof r->pressure);
    return 0;
  }
  int kind = r->read_buf[1] >> 4;
  if (!(r->type_mask & (1 << kind))) {
    clear_input(r);
    return 0;
  }
  u16 held = read_buttons(r);
  // Must come before held is replaced: a bit is set only if it is down now and was up at the last
  // step.
  r->trig = held & (held ^ r->held);
  r->held = held;
  update_repeat(r);
  r->analog = r->analog_raw = 0;
  if ((r->flags & PAD_F_SCALE) && kind != 4) {
    for (int i = 0; i < 4; i++) {
      u8 v = r->read_buf[7 - i];
      int shift = 24 - 8 * i;
      r->analog |= static_cast<u32>(sysPadScaleAxis(&r->axis[i], v)) << shift;
      r->analog_raw |= static_cast<u32>(v) << shift;
    }
  }
  if (r->read_buf[1] == 0x79)
    std::memcpy(r->pressure, r->read_buf + 8, sizeof r->pressure);
  else
    std::memset(r->pressure, 0, sizeof r->pressure);
  if (r->flags & PAD_F_DROP_TRIG) {
    r->trig = 0;
    r->flags &= ~PAD_F_DROP_TRIG;
  }
  r->errors = 0;
  return 1;
}

void sysPadActOutput(PadRecord* r, int good_read) {
  u8 out[6] = {};
  for (int e = 0; e < 6; e++) {
    const PadActMap& m = r->act_map[e];
    // Entries that the layout step left at 0xFF have no actuator.
    if (m.index >= 6) continue;
    PadAct& a = r->act[e];
    // Clears the remaining frames, so a vibration cut off here doesn't resume later.
    if (!(r->flags & PAD_F_VIBRATE) || !good_read) a.frames = 0;
    int value = 0;
    if (a.frames > 0) {
      a.frames--;
      value = a.level;
    }
    int size = r->act_info[m.index][PAD_ACTSIZE];
    if (m.offset + std::max(size, 1) > 6) continue;
    // An on/off motor takes 1; a wider one the level in its first
    // (most significant) byte.
    if (size == 0)
      out[m.offset] = value ? 1 : 0;
    else
      out[m.offset] = static_cast<u8>(value);
  }
  if (std::memcmp(out, r->act_sent, 6) != 0 && (r->flags & PAD_F_ACT_USABLE)) {
    scePadSetActDirect(r->port, r->slot, out);
    std::memcpy(r->act_sent, out, 6);
  }
}

void sysPadService(PadRecord* r, bool act_allowed) {
  u8 buf[PAD_READ_BYTES];
  int len = std::clamp(scePadRead(r->port, r->slot, buf), 0, PAD_READ_BYTES);
  // Bytes that weren't read become 0xFF, which read_buttons takes as released.
  std::memset(buf + len, 0xFF, PAD_READ_BYTES - len);
  std::memcpy(r->read_buf, buf, sizeof r->read_buf);
  r->read_len = len;
  if (len > 0) {
    if ((buf[1] >> 4) != ((r->id >> 4) & 0x0F)) r->svc_step = 0;
    r->id = buf[1];
  }
  switch (r->svc_step) {
    case 0:
      step_start(r, act_allowed);
      r->svc_step = 1;
      break;
    case 1:
    case 3:
    case 5: {
      int result = r->svc_step == 1 ? step_main_mode(r) : r->svc_step == 3 ? step_act_layout(r) : step_pressure(r);
      // A request goes on to its wait step, while 0 jumps over it: from step 5, 1 leads to 6 and 0
      // to 7, the running state.
      if (result >= 0) r->svc_step += result == 1 ? 1 : 2;
      break;
    }
    case 2:
    case 4:
    case 6: {
      int req = scePadGetReqState(r->port, r->slot);
      if (req == PAD_RSTAT_COMPLETE) {
        r->svc_step++;
        r->req_busy = 0;
      } else if (req == PAD_RSTAT_FAILED) {
        r->svc_step--;
        r->req_busy = 0;
      } else {
        r->req_busy++;
      }
      break;
    }
    default: {
      int good = sysPadInputStep(r);
      sysPadActOutput(r, good);
      // Any request flag raised while running sends the record to sysPadRestart, after this
      // frame's input and output are done.
      if (!(r->flags & (PAD_F_ACT_LAYOUT | PAD_F_MAIN_MODE | PAD_F_PRESSURE)))
        r->flags |= PAD_F_READY;
      else
        sysPadRestart(r);
      break;
    }
  }
}
