// edchart's script: each line one operation of the sequence editor and its
// area menu, with the values the editor's controls would set.
//
//   cursor ROW | side 0|1 | unit 0-2 | width 1-4 | twelfth on|off | sub 1-3
//   style single|versus|double       the player-type change
//   record off|overwrite|keep        recording input (keep refuses rows in use)
//   toggle PANEL                     an arrow at the cursor (left right up down or 0-3)
//   drag PANEL ROW                   a freeze drag from the cursor to ROW, released
//   freeze PANEL                     a freeze mark at the cursor (recording input)
//   advance                          the cursor advance
//   mark                             an area mark at the cursor
//   copy | paste | cut | undo | delete | mirror 0-2 | quantize 0-3
//   clear                            both arrays emptied
// '#' starts a comment; blank lines are skipped.
#include "tools/edchart/edchart_script.h"

#include "edit/edit.h"
#include "host/cli.h" // cli_whole

#include <cstdio>  // printf
#include <cstring> // memset
#include <sstream>

namespace {

struct Word {
  const char* word;
  int numbers; // how many follow
  long long lo, hi;
};

const Word k_words[] = {
    {"cursor", 1, 0, EDIT_ROWS - 1}, {"side", 1, 0, 1},    {"unit", 1, 0, 2},     {"width", 1, 1, 4},
    {"twelfth", 1, 0, 1},            {"sub", 1, 1, 3},     {"style", 1, 0, 2},    {"record", 1, 0, 2},
    {"toggle", 1, 0, 3},             {"drag", 2, 0, 3},    {"freeze", 1, 0, 3},   {"advance", 0, 0, 0},
    {"mark", 0, 0, 0},               {"copy", 0, 0, 0},    {"paste", 0, 0, 0},    {"cut", 0, 0, 0},
    {"undo", 0, 0, 0},               {"delete", 0, 0, 0},  {"mirror", 1, 0, 2},   {"quantize", 1, 0, 3},
    {"clear", 0, 0, 0},
};

// A number, or one of the words some operations take.
bool value(const std::string& op, const std::string& w, long long lo, long long hi, int* out) {
  static const char* const panels[] = {"left", "right", "up", "down"};
  static const char* const styles[] = {"single", "versus", "double"};
  static const char* const records[] = {"off", "overwrite", "keep"};
  const char* const* names = nullptr;
  if (op == "toggle" || op == "drag" || op == "freeze") names = panels;
  if (op == "style") names = styles;
  if (op == "record") names = records;
  if (names)
    for (int i = 0; i <= hi; i++)
      if (w == names[i]) return *out = i, true;
  if (op == "twelfth" && (w == "on" || w == "off")) return *out = w == "on", true;
  long long n = 0;
  if (!cli_whole(w, lo, hi, &n)) return false;
  *out = static_cast<int>(n);
  return true;
}

} // namespace

bool ed_script_read(const std::string& text, std::vector<EdOp>* ops, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    std::string body = line.substr(0, line.find('#'));
    std::istringstream ws(body);
    std::vector<std::string> w;
    for (std::string t; ws >> t;) w.push_back(t);
    if (w.empty()) continue;
    const Word* found = nullptr;
    for (const Word& k : k_words)
      if (w[0] == k.word) found = &k;
    auto fail = [&](const std::string& why) {
      *error = "script line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!found) return fail("no operation \"" + w[0] + "\"");
    if (static_cast<int>(w.size()) != 1 + found->numbers)
      return fail(w[0] + " takes " + std::to_string(found->numbers) + " value(s)");
    EdOp op;
    op.word = w[0];
    op.text = body.substr(0, body.find_last_not_of(" \t\r") + 1);
    if (found->numbers >= 1 && !value(op.word, w[1], found->lo, found->hi, &op.a))
      return fail("\"" + w[1] + "\" is no value of " + op.word);
    if (found->numbers == 2 && !value("", w[2], 0, EDIT_ROWS - 1, &op.b))
      return fail("\"" + w[2] + "\" is no row");
    ops->push_back(op);
  }
  return true;
}

void ed_script_run(const EdOp& op) {
  EditWork& w = *edit_get_work();
  const std::string& o = op.word;
  int result = -1;
  if (o == "cursor") w.cursor = static_cast<s16>(op.a);
  else if (o == "side") w.work_side = static_cast<u8>(op.a);
  else if (o == "unit") w.unit = static_cast<u8>(op.a);
  else if (o == "width") w.width = static_cast<u8>(op.a);
  else if (o == "twelfth") w.twelfth_mode = static_cast<u8>(op.a), w.twelfth_sub = 1;
  else if (o == "sub") w.twelfth_sub = static_cast<u8>(op.a);
  else if (o == "style") edit_style_change(op.a);
  else if (o == "record") w.recording = op.a != 0, w.rec_type = static_cast<u8>(op.a);
  else if (o == "toggle") result = edit_arrow_toggle(w.cursor, op.a);
  else if (o == "drag") {
    edit_freeze_drag_begin(op.a);
    w.drag_end = op.b;
    result = edit_freeze_drag_apply(w.cursor, op.a);
  } else if (o == "freeze") result = edit_freeze_mark(w.cursor, op.a);
  else if (o == "advance") edit_cursor_advance();
  else if (o == "mark") edit_area_mark();
  else if (o == "clear") {
    std::memset(edit_step_seq, 0, EDIT_ROWS);
    std::memset(edit_freeze_seq, 0, EDIT_ROWS);
  } else {
    static const char* const items[] = {"copy", "paste", "cut", "undo", "delete", "mirror", "quantize"};
    for (int i = 0; i < 7; i++)
      if (o == items[i]) result = edit_area_menu_run(i, op.a);
    // The quantize's animation runs its frames out.
    while (w.quant_delay > 0) edit_quantize_apply();
  }
  edit_freeze_normalize();
  edit_count_steps();
  edit_count_freezes();
  edit_cue_take();
  if (result >= 0) std::printf("> %s: %d\n", op.text.c_str(), result);
}
