// An edit made in the edit mode turned into a step chart: a step byte per
// sixteenth note from the chart's edit origin mark on, triplet marks that
// squeeze the next three steps into one beat, freeze bytes that become
// freeze markers, and for double play the steps and freezes moved onto the
// panel pairs one player can reach.
//
// The buffers come from the memory card: only the steps that the header
// names and both buffers hold (at most 2,080) are read, into copies, so the
// conversion never changes the edit.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/seq_int.h"

#include "core/hooks.h"       // watchdog_kick_nop
#include "core/chart/chart.h" // the event codes
#include "platform/le.h"      // le_get32, le_put32

#include <algorithm> // min
#include <cstring>   // memcpy, memset

const u8* edi_normal_seq;
u32 edi_normal_size;
const u8* edi_freeze_seq;
u32 edi_freeze_size;

namespace {

constexpr int EDIT_STEPS = 2080;
constexpr u32 EDIT_HEADER = 16;
constexpr s32 STEP_UNITS = 256;     // a sixteenth note
constexpr s32 FIRST_MEASURE = 4096; // steps of the first measure are never played
// The cross-pad pairs one player can step in double play, in search order.
constexpr u8 k_pairs[9] = {0x18, 0x14, 0x48, 0x12, 0x28, 0x90, 0x09, 0x06, 0x60};

u8 g_step[EDIT_STEPS];
u8 g_frz[EDIT_STEPS];

bool contains(u32 v, u32 pair) { return (v & pair) == pair; }

bool has_pair(u32 v) {
  for (u8 pair : k_pairs)
    if (contains(v, pair)) return true;
  return false;
}

u8 first_pair(u32 v) {
  for (u8 pair : k_pairs)
    if (contains(v, pair)) return pair;
  return 0x18;
}

// A nibble of three or four arrows becomes a pair a foot can hold.
u32 two_of(u32 nib) {
  if (bit_count(nib) < 3) return nib;
  return contains(nib, 0x9) ? 0x9 : contains(nib, 0x6) ? 0x6 : 0x9;
}

// The steps the header names and both buffers hold, copied.
int edit_copy() {
  std::memset(g_step, 0, sizeof g_step);
  std::memset(g_frz, 0, sizeof g_frz);
  if (edi_normal_seq == nullptr || edi_normal_size < EDIT_HEADER) return 0;
  u32 named = le_get32(edi_normal_seq);
  u32 n = named > EDIT_HEADER ? named - EDIT_HEADER : 0;
  n = std::min({n, edi_normal_size - EDIT_HEADER, static_cast<u32>(EDIT_STEPS)});
  std::memcpy(g_step, edi_normal_seq + EDIT_HEADER, n);
  if (edi_freeze_seq != nullptr) std::memcpy(g_frz, edi_freeze_seq, std::min(n, edi_freeze_size));
  return static_cast<int>(n);
}

// Double play: steps across both pads that no pair covers become the centre
// pair, and their freezes move with them; then each panel's freeze runs
// start with an arrow, hold none inside, and a run of one step is no freeze.
void double_fix(int m) {
  for (int s = 0; s < m; s++) {
    u32 v = g_step[s];
    if ((v & 0x0F) == 0 || (v & 0xF0) == 0 || has_pair(v)) continue;
    for (int b = 0; b < 8; b++) {
      if (!(v >> b & 1)) continue;
      for (int t = s; t < m && (g_frz[t] >> b & 1); t++)
        g_frz[t] = static_cast<u8>((g_frz[t] & ~(1u << b)) | (b < 4 ? 0x08 : 0x10));
    }
    g_step[s] = 0x18;
  }
  for (int b = 0; b < 8; b++) {
    u32 bit = 1u << b;
    for (int s = 0; s < EDIT_STEPS; s++) {
      bool on = g_frz[s] & bit;
      bool before = s > 0 && (g_frz[s - 1] & bit);
      bool after = s + 1 < EDIT_STEPS && (g_frz[s + 1] & bit);
      if (!on) continue;
      if (!before) {
        g_step[s] = static_cast<u8>(g_step[s] | bit);
        if (!after) g_frz[s] = static_cast<u8>(g_frz[s] & ~bit);
      } else {
        g_step[s] = static_cast<u8>(g_step[s] & ~bit);
      }
    }
  }
}

class Emit {
 public:
  Emit(StepChart* out, s32 b5, bool dbl, int m) : out_(out), b5_(b5), double_(dbl), m_(m) {
    out_->count = 0;
    out_->words = 0;
  }

  // One step's entries: one, or the running triplet nibble first and the
  // other nibble at its plain place.
  bool step(int s) {
    for (int& c : cnt_)
      if (c > 0) c--;
    u32 v = g_step[s];
    if (v == 0) return true;
    if (v == 0xFF) {
      cnt_[0] = cnt_[1] = 4;
      return true;
    }
    u32 nib[2] = {v & 0x0F, v >> 4};
    for (int i = 0; i < 2; i++)
      if (nib[i] == 0x0F) {
        cnt_[i] = 4;
        nib[i] = 0;
      }
    if (cnt_[0] == cnt_[1]) return entry(s, nib[0] | nib[1] << 4, cnt_[0]);
    int first = cnt_[0] > 0 ? 0 : 1;
    return entry(s, nib[first] << (4 * first), cnt_[first]) && entry(s, nib[1 - first] << (4 * (1 - first)), 0);
  }

 private:
  s32 place(int s, int k) const {
    if (k < 1 || k > 3) return b5_ + STEP_UNITS * s;
    return b5_ + STEP_UNITS * (s - 4 + k) + (((3 - k) * 1024 / 3) & ~31);
  }

  bool put(s32 beat, u8 e, u16 word) {
    if (out_->count >= SEQUENCE_MAX) return false;
    out_->beat[out_->count] = beat;
    out_->entry[out_->count++] = e;
    if (e == 0) out_->word[out_->words++] = word;
    if ((out_->count & 255) == 0) watchdog_kick_nop();
    return true;
  }

  bool entry(int s, u32 e, int k) {
    if (e == 0) return true;
    s32 beat = place(s, k);
    if (beat < b5_ + FIRST_MEASURE) return true;
    u32 lo = e & 0x0F, hi = e >> 4;
    if (!double_ || lo == 0 || hi == 0)
      e = two_of(lo) | two_of(hi) << 4;
    else
      e = first_pair(e);
    if (!put(beat, static_cast<u8>(e), 0)) return false;
    for (int b = 0; b < 8; b++) {
      if (!(e >> b & 1) || !(g_frz[s] >> b & 1)) continue;
      int last = s;
      while (last + 1 < m_ && (g_frz[last + 1] >> b & 1)) last++;
      s32 end = b5_ + STEP_UNITS * last;
      if (end >= b5_ + FIRST_MEASURE && !put(end, 0, static_cast<u16>(CHART_FREEZE_WORD | 1u << b))) return false;
    }
    return true;
  }

  StepChart* out_;
  s32 b5_;
  bool double_;
  int m_;
  int cnt_[2] = {0, 0};
};

// The beat of the first event of group 2 with `code`, and its index.
int event_find(const SeqEvents& ev, u8 code) {
  for (u32 i = 0; i < ev.count; i++)
    if (ev.group[i] == CHART_EV_GROUP && ev.code[i] == code) return static_cast<int>(i);
  return -1;
}

} // namespace

bool seq_edit_build(SeqEvents* ev, StepChart* out) {
  out->count = out->words = 0;
  if (g_game_w.player[0].mode.pccard_seq != 0 || edi_normal_seq == nullptr) return false;
  int m = edit_copy();
  bool dbl = any_double();
  if (dbl) double_fix(m);

  int origin = event_find(*ev, CHART_EV_ORIGIN), finish = event_find(*ev, CHART_EV_FINISH);
  int end = event_find(*ev, CHART_EV_END);
  s32 b5 = origin >= 0 ? ev->beat[origin] : 0;
  s32 b3 = finish >= 0 ? ev->beat[finish] : ev->beat[end];
  // Every place an edit step can take stays a beat the set-up takes.
  if (b5 > static_cast<s32>(SEQ_BEAT_MAX) - STEP_UNITS * (EDIT_STEPS + 1)) return false;
  int n = std::clamp(((b3 - b5) >> 8) + 1, 0, m);
  s32 last = b5 + STEP_UNITS * n;
  if (ev->beat[end] < last) {
    ev->beat[end] = last;
    le_put32(ev->beat_bytes + 4 * end, static_cast<u32>(last));
  }

  Emit emit(out, b5, dbl, m);
  for (int s = 0; s < n; s++)
    if (!emit.step(s)) return false;
  return true;
}
