// What challenge play takes from the subject before the song starts: the
// special chart that replaces the song's own, and the stretch's window.
//
// A special chart comes from the data file on the disc: its freeze offset
// must lie past the header, and its steps and as many freeze bytes must fit
// both the decoded chart and the buffer, with at most CHAL_SP_ROWS rows;
// else the song's own chart plays.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_file.h" // CHAL_ITEM_CHART_FIRST, CHAL_CHART_HEADER

#include "platform/le.h"              // le_get32
#include "src/AM/q840/play/play.h"    // edi_normal_seq, edi_freeze_seq

#include <algorithm> // clamp, max
#include <cstdio>    // printf

namespace {

constexpr u32 STYLE_BYTE = 4;
constexpr u32 TO_SONG_END = 0xFFFFFFFFu;

constexpr s32 KIND_START_GAUGE = 37, KIND_STRICTNESS = 41, KIND_LEAD_IN = 42;
constexpr s32 GAUGE_DEFAULT = 500, GAUGE_RACE = 250, GAUGE_MAX = 1000;
constexpr s32 STRICTNESS_DEFAULT = 20;
constexpr s32 LEAD_IN_VERSUS = 4096;
constexpr s32 PRE_ROLL = 8192; // two bars before the window
constexpr u8 STYLE_VERSUS = 5;
constexpr s32 VS_RACE = 2;

alignas(16) u8 g_sp_chart[CHAL_SP_CHART_BYTES];

// Why a decoded chart of `len` bytes cannot play, or null when it can.
const char* chart_fault(const u8* chart, u32 len) {
  if (len < CHAL_CHART_HEADER) return "shorter than its header";
  u32 freeze = le_get32(chart);
  if (freeze < CHAL_CHART_HEADER) return "its freeze offset lies inside the header";
  u32 rows = freeze - CHAL_CHART_HEADER;
  if (rows > CHAL_SP_ROWS) return "more rows than a chart holds";
  if (freeze > len || rows > len - freeze) return "its steps or freezes run past the chart";
  return nullptr;
}

} // namespace

const u8* chal_sp_chart_buffer() { return g_sp_chart; }

int chal_func_load_special_chart(int n) {
  u32 len = chal_func_decode_bin(CHAL_ITEM_CHART_FIRST - 1 + n, g_sp_chart, sizeof g_sp_chart);
  const char* fault = len == 0 ? "it does not decode into the buffer" : chart_fault(g_sp_chart, len);
  if (fault != nullptr) {
    std::printf("chal: special chart %d cannot play (%s); the song's own chart plays\n", n, fault);
    return 0;
  }
  u32 freeze = le_get32(g_sp_chart);
  g_sp_chart[STYLE_BYTE] = 0;
  edi_normal_seq = g_sp_chart;
  edi_normal_size = freeze;
  edi_freeze_seq = g_sp_chart + freeze;
  edi_freeze_size = freeze - CHAL_CHART_HEADER;
  return 1;
}

void chal_bar_window(u32 bar_start, u32 bar_end, u32 adjust_bc, s32* lo, s32* hi) {
  *lo = static_cast<s32>(bar_start + adjust_bc);
  *hi = bar_end == TO_SONG_END ? -1 : static_cast<s32>(bar_end + adjust_bc);
}

ChalPlaySettings chal_play_settings(const ChalWork* w) {
  bool versus = g_game_w.player[0].mode.style == STYLE_VERSUS && w->vs_subj.type != 0;
  ChalPlaySettings s{};
  const ChalJudgeItem* it = chal_is_assigned_subject(KIND_START_GAUGE);
  s.gauge = it != nullptr                         ? std::clamp(it->parm1, 0, GAUGE_MAX)
            : versus && w->vs_subj.type == VS_RACE ? GAUGE_RACE
                                                   : GAUGE_DEFAULT;
  it = chal_is_assigned_subject(KIND_STRICTNESS);
  s.strictness = it != nullptr ? it->parm1 : STRICTNESS_DEFAULT;
  s32 life = chal_data_get_start_life(w->cur_subject);
  s.life_mode = life < 0 ? 0 : 1;
  s.lives = life < 0 ? 0 : life;
  it = chal_is_assigned_subject(KIND_LEAD_IN);
  s.lead_in = it != nullptr ? it->parm1 : versus ? LEAD_IN_VERSUS : 0;
  return s;
}

s32 chal_play_start_beat(s32 window_start, s32 begin_beat, s32 lead_in) {
  return std::max(window_start - PRE_ROLL - lead_in, begin_beat);
}

s32 chal_play_start_count(s32 m) { return 5 * ((m - 4) / 5); }
