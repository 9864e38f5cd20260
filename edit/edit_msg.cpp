// Edit messages: record lookup, the built-in block of the card messages,
// and the drawing of a message, of the yes/no widget and of the quit/retry
// choice.
//
// A block may come from the disc: a record is read only within its 448
// bytes and a message of 15 or more lines is not drawn.
#include "edit/edit_msg.h"

#include "edit/edit_lib.h"       // edit_lib_get_work (panel slide)
#include "edit/edit_msg_text.h"  // the built-in texts
#include "edit/edit_work.h"      // edit_get_work
#include "render/font.h"         // font_put_kanji
#include "render/gs_state.h"     // font_set_z, font_set_grey
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstring> // memcpy, memset, strlen

const u8 edit_msg_group_count[EDIT_MSG_GROUPS] = {13, 8, 22, 3, 6, 2, 7, 2, 6, 8, 5, 8, 17, 54, 7, 10, 1};

namespace {

constexpr int MAX_LINES = 15;
constexpr s16 SCENE_TRAINING = 48;
constexpr u8 SEQ_QUICK_SAVE = 12; // the sequence editor's quick-save sub-state

u8 g_builtin[EDIT_MSG_BLOCK];
bool g_builtin_made = false;
u32 g_yesno_frames = 0;
u32 g_retry_calls = 0;

void put_record(u8* block, int group, int index, const char* text) {
  int r = edit_msg_index(index, group);
  size_t n = std::strlen(text);
  if (r < 0 || n >= static_cast<size_t>(EDIT_MSG_RECORD)) return;
  std::memcpy(block + r * EDIT_MSG_RECORD, text, n);
}

// One line of a record as a terminated string.
void line_text(const u8* record, int start, int length, char* out) {
  std::memcpy(out, record + start, static_cast<size_t>(length));
  out[length] = 0;
}

} // namespace

int edit_msg_index(int index, int group) {
  if (group < 0 || group >= EDIT_MSG_GROUPS || index < 0 || index >= edit_msg_group_count[group]) return -1;
  int r = 0;
  for (int g = 0; g < group; g++) r += edit_msg_group_count[g];
  return r + index;
}

const u8* edit_msg_addr(int record, const u8* block) { return block + record * EDIT_MSG_RECORD; }

void edit_msg_block_build(u8* out) {
  std::memset(out, 0, EDIT_MSG_BLOCK);
  for (int i = 0; i < 3; i++) put_record(out, EDIT_MSG_PULLED, i, edit_msg_pulled_text[i]);
  for (int i = 0; i < 54; i++) put_record(out, EDIT_MSG_CARD, i, edit_msg_card_text[i]);
  put_record(out, EDIT_MSG_YESNO, 0, edit_msg_yesno_text[0]);
}

const u8* edit_msg_builtin() {
  if (!g_builtin_made) {
    edit_msg_block_build(g_builtin);
    g_builtin_made = true;
  }
  return g_builtin;
}

int edit_msg_lines(const u8* record, int* starts, int* lengths) {
  int lines = 0, start = 0;
  for (int i = 0; i < EDIT_MSG_RECORD && lines < MAX_LINES; i++) {
    if (record[i] != '#') continue;
    if (lines < MAX_LINES - 1) {
      starts[lines] = start;
      lengths[lines] = i - start;
    }
    lines++;
    start = i + 1;
  }
  return lines >= MAX_LINES ? 0 : lines;
}

int edit_msg_place(int group, int lines, s32* z) {
  const EditWork& w = *edit_get_work();
  int base;
  if (group == 12) {
    base = 165, *z = 4105;
  } else if (w.seq_state == SEQ_QUICK_SAVE || group == 14 || group == 15) {
    base = 60, *z = 4176;
  } else if (g_game_w.state == SCENE_TRAINING) {
    base = 141, *z = 4113;
  } else {
    // The library screens' slide lifts the text with their panel; the
    // halving truncates toward zero.
    base = 143 - (40 - edit_lib_get_work()->panel_slide) / 2, *z = 4113;
  }
  return base - 12 - (lines - 1) * 12;
}

void edit_msg_draw(int index, int group, const u8* block) {
  int r = edit_msg_index(index, group);
  if (r < 0) return;
  if (block == nullptr) block = edit_msg_builtin();
  u8 record[EDIT_MSG_RECORD];
  std::memcpy(record, edit_msg_addr(r, block), sizeof record);
  int starts[MAX_LINES], lengths[MAX_LINES];
  int lines = edit_msg_lines(record, starts, lengths);
  s32 z = 0;
  int base = edit_msg_place(group, lines, &z);
  font_set_z(z);
  if (lines == 0) return;
  char text[EDIT_MSG_RECORD + 1];
  for (int i = 0; i < lines; i++) {
    line_text(record, starts[i], lengths[i], text);
    font_put_kanji(text, 0x600, 0, static_cast<f32>(base + 22 * i));
  }
}

void edit_card_msg_draw(int index, const u8* block) {
  if (edit_get_work()->msel_check == 1) return;
  edit_msg_draw(index, EDIT_MSG_CARD, block);
}

void edit_yesno_draw(const u8* block, f32 x, f32 y, s32 z, int choice) {
  if (block == nullptr) block = edit_msg_builtin();
  const u8* rec = edit_msg_addr(edit_msg_index(0, EDIT_MSG_YESNO), block);
  int starts[MAX_LINES], lengths[MAX_LINES];
  if (edit_msg_lines(rec, starts, lengths) < 2) return;
  g_yesno_frames++;
  bool blink = (g_yesno_frames & 4) != 0;
  font_set_z(z);
  for (int word = 0; word < 2; word++) {
    int len = lengths[word] > 10 ? 10 : lengths[word];
    char text[11];
    line_text(rec, starts[word], len, text);
    bool lit = (word == 0) == (choice == 1);
    font_set_grey(lit ? 128 : 85);
    font_put_kanji(text, 0x300 + (lit && blink ? 1 : 0), word == 0 ? x - 88 : x + 44, y);
  }
}

void edit_lib_quit_retry_draw(f32 x, f32 y, s32 z, int highlighted) {
  // 終了, リトライ
  static const char* const k_quit = "\x8F\x49\x97\xB9";
  static const char* const k_retry = "\x83\x8A\x83g\x83\x89\x83" "C";
  g_retry_calls++;
  int target = (g_retry_calls / 4) & 1 ? 0 : 1;
  font_set_z(z);
  for (int c = 0; c < 2; c++) {
    bool lit = c == highlighted;
    font_set_grey(lit ? 128 : 85);
    font_put_kanji(c == 0 ? k_quit : k_retry, 0x700 | (lit ? target : 0), c == 0 ? x + 88 : x - 88, y);
  }
}
