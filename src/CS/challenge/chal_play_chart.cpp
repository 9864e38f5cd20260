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

#include <cstdio> // printf

namespace {

constexpr u32 STYLE_BYTE = 4;
constexpr u32 TO_SONG_END = 0xFFFFFFFFu;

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
