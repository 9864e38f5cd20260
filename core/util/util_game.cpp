// Helpers over the draw state and the game records: the full-screen tint,
// the draw cancel, the record-flag sign, the save data's song records, the
// picture-record binding and the dancer model names.
#include "core/util.h"

#include "data/minfo.h"              // minfo_index_of_dance
#include "data/savedata.h"           // SaveData
#include "render/render.h"           // layers, rectangles, g_draw_w
#include "src/AM/q840/play/game_w.h" // g_game_w.eyetoy_flag
#include "src/CS/game_flow.h"        // usr_work

namespace {

constexpr int BLEND_ADD = 1;      // ALPHA_1 0x8000000068: destination + source
constexpr int BLEND_SUBTRACT = 2; // ALPHA_1 0x80000000A1: destination - source
constexpr u32 TOP_PRIORITY = 0xFFFF;
constexpr int DRAW_LAYER = 4;
constexpr int DRAW_BLEND = 0x100;

constexpr int EYETOY_SOLO = 0x08;
constexpr int SONG_RECORDS = 80;
constexpr int CHART_SLOTS = 10;

// Slot of a style (1 single, 2 double) and a difficulty code (1..5, with 6
// and 7 for the challenge and beginner charts); -1 when there is none.
int chart_slot(int style, int difficulty) {
  int d = difficulty == 6 ? 3 : difficulty == 7 ? 4 : difficulty - 1;
  int slot = (style - 1) * 5 + d;
  return slot >= 0 && slot < CHART_SLOTS ? slot : -1;
}

const _tag_cKMB8Record1* song_record(int song) {
  int index = minfo_index_of_dance(song);
  if (index < 0 || index >= SONG_RECORDS) return nullptr;
  return (g_game_w.eyetoy_flag & EYETOY_SOLO) ? &SaveData.mg_solo_MRecord[index] : &SaveData.MRecord[index];
}

const char* const k_model_names[15] = {
    "doll00", "doll01", "doll02", "doll03", "doll04", "doll05", "doll06", "doll07",
    "doll08", "doll09", "doll10", "doll11", "doll12", "doll13", "doll_std",
};

} // namespace

void screen_tint_rect(int r, int g, int b, int add) {
  gs_set_layer(TOP_PRIORITY, 2);
  gs_layer_blend(add ? BLEND_ADD : BLEND_SUBTRACT);
  gs_rect_rec rect = {};
  rect.x0.fd = -320.0f;
  rect.y0.fd = -224.0f;
  rect.z0 = TOP_PRIORITY;
  rect.w = 640.0f;
  rect.h = 448.0f;
  rect.r0 = static_cast<u8>(r);
  rect.g0 = static_cast<u8>(g);
  rect.b0 = static_cast<u8>(b);
  rect.a0 = 128;
  rect.flg = DRAW_LAYER | DRAW_BLEND;
  gs_rect(&rect);
  gs_set_layer(TOP_PRIORITY, 2);
  gs_layer_blend_reset();
}

int usr_flag_sign(int n) { return (usr_work[2] >> n) & 1 ? 1 : -1; }

s32 save_chart_score_get(int song, int style, int difficulty) {
  const _tag_cKMB8Record1* rec = song_record(song);
  int slot = chart_slot(style, difficulty);
  return rec && slot >= 0 ? static_cast<s32>(rec->Score[slot]) : -1;
}

s32 save_chart_byte_get(int song, int style, int difficulty) {
  const _tag_cKMB8Record1* rec = song_record(song);
  int slot = chart_slot(style, difficulty);
  return rec && slot >= 0 ? rec->Level[slot] : -1;
}

void draw_cancel() {
  g_draw_w.cancel_flag = 1;
  gs_pkt_reset();
}

// Words 4 and 7 of a parsed picture record are its CLUT and image data.
void bind_work_buf(int, u32* record) {
  record[4] = LOAD_AREA_ADDR;
  record[7] = LOAD_AREA_ADDR;
}

const char* dancer_model_name(int i) { return k_model_names[i >= 0 && i <= 13 ? i : 14]; }
