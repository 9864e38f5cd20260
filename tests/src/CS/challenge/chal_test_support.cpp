// The challenge tests' fixture (chal_test_support.h).
#include "tests/src/CS/challenge/chal_test_support.h"

#include "core/sound.h"    // SdRequest, captured here
#include "data/savedata.h" // SaveData

#include <cstring> // memset

std::vector<u32> g_chal_sounds;

void SdRequest(u32 code) { g_chal_sounds.push_back(code); }

// The row's own list is read once, on the first call, and put back on each later one. That first
// call must come before chal_fixture_subject, or the test's list would be kept as the original.
void chal_fixture_reset() {
  static const ChalJudgeItem* const vs_list = chal_data_get_phed(CHAL_VS_ROW)->data;
  chal_data_get_phed(CHAL_VS_ROW)->data = vs_list;
  std::memset(&g_game_w, 0, sizeof g_game_w);
  std::memset(&SaveData, 0, sizeof SaveData);
  chal_work_clear();
  g_chal_sounds.clear();
  g_game_w.challenge_flag = 1;
  g_game_w.player[0].mode.style = 1;
  chal_fixture_chart(0, {});
  chal_fixture_chart(1, {});
}

void chal_fixture_chart(int player, const std::vector<ChalStep>& steps) {
  sequence* seq = g_game_w.player[player].sequence_buff;
  int i = 0;
  for (const ChalStep& s : steps) {
    // Both players' charts number their notes from 0 in this one table, so writing steps for a
    // second player replaces the first one's panels.
    note_status& n = g_game_w.note_status_table[i];
    for (int k = 0; k < 8; k++) n.state[k] = (s.panels >> k & 1) ? 1 : 0;
    sequence& r = seq[i];
    r = sequence{};
    r.beat_count = s.beat;
    r.kind = static_cast<s16>(i);
    r.music_count = 1000;
    // The two markers are tested first because 1000 + 100000 would not fit an s16; an error of -3
    // gives 997.
    r.judge_count = s.error == CHAL_MISS       ? SEQ_MISSED
                    : s.error == CHAL_UNJUDGED ? SEQ_NOT_JUDGED
                                               : static_cast<s16>(1000 + s.error);
    i++;
  }
  seq[i] = sequence{};
  seq[i].kind = SEQ_KIND_END;
}

void chal_fixture_subject(const ChalJudgeItem* list) {
  chal_data_get_phed(CHAL_VS_ROW)->data = list;
  chal_get_work()->cur_subject = CHAL_VS_ROW;
}
