// The label table of the training screens: the menu items and option
// names, every value word, the digits and the pop-up words, as lists
// {strings, count}; and where each word's cell lies in the pack's label
// atlas (picture 15). The game and the training pack's builder read this
// one table.
//
// The atlas holds one 120 x 20 cell per distinct word, in the order the
// words first appear in the lists: 22 cells down the column at u 180, then
// 22 at u 300, then 16 at u 0; the digits are 16 x 20 cells in two columns
// of five at u 0 and 16 from v 320.
#pragma once

#include <cstring> // strcmp

constexpr int TRAIN_LABEL_LISTS = 16;
constexpr int TRAIN_LABEL_DIGITS = 12; // the list of the digits "0"-"9"
constexpr int TRAIN_ATLAS_W = 420, TRAIN_ATLAS_H = 440;
constexpr int TRAIN_ATLAS_CELL_W = 120, TRAIN_ATLAS_CELL_H = 20, TRAIN_ATLAS_DIGIT_W = 16;
constexpr int TRAIN_ATLAS_DIGIT_V = 320;

struct TrainLabelList {
  const char* const* s;
  int count;
};

namespace train_labels_detail {
inline constexpr const char* k_items[] = {"Song",      "Player",  "Step",  "Assist", "Select Option", "Bar Start",
                                          "Bar End",   "Start",   "Edit",  "Exit",   "NUM"};
inline constexpr const char* k_options[] = {"Speed", "Boost", "Appearance", "Turn", "Others", "Scroll", "Freeze Arrow"};
inline constexpr const char* k_players[] = {"SINGLE", "COUPLE", "VERSUS", "DOUBLE"};
inline constexpr const char* k_steps[] = {"BEGINNER", "LIGHT", "STANDARD", "HEAVY", "CHALLENGE", "EDIT"};
inline constexpr const char* k_assist[] = {"OFF", "1", "2", "3", "4", "5", "6"};
inline constexpr const char* k_numbers[] = {"1", "2", "3", "4", "5"};
inline constexpr const char* k_speeds[] = {"x1", "x1.5", "x2", "x3", "x5", "x8"};
inline constexpr const char* k_off_on[] = {"OFF", "ON"};
inline constexpr const char* k_appear[] = {"VISIBLE", "HIDDEN", "SUDDEN", "STEALTH"};
inline constexpr const char* k_turns[] = {"OFF", "LEFT", "MIRROR", "RIGHT", "SHUFFLE"};
inline constexpr const char* k_others[] = {"OFF", "LITTLE", "FLAT", "SOLO", "DARK"};
inline constexpr const char* k_scroll[] = {"STANDARD", "REVERSE"};
inline constexpr const char* k_digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
inline constexpr const char* k_result[] = {"AGAIN", "CHECK", "MENU", "CANCEL"};
inline constexpr const char* k_check[] = {"MENU", "BACK", "CANCEL"};
inline constexpr const char* k_no_data[] = {"NO DATA"};
template <int N> constexpr TrainLabelList list(const char* const (&a)[N]) { return {a, N}; }
} // namespace train_labels_detail

inline constexpr TrainLabelList k_train_labels[TRAIN_LABEL_LISTS] = {
    train_labels_detail::list(train_labels_detail::k_items),   train_labels_detail::list(train_labels_detail::k_options),
    train_labels_detail::list(train_labels_detail::k_players), train_labels_detail::list(train_labels_detail::k_steps),
    train_labels_detail::list(train_labels_detail::k_assist),  train_labels_detail::list(train_labels_detail::k_numbers),
    train_labels_detail::list(train_labels_detail::k_speeds),  train_labels_detail::list(train_labels_detail::k_off_on),
    train_labels_detail::list(train_labels_detail::k_appear),  train_labels_detail::list(train_labels_detail::k_turns),
    train_labels_detail::list(train_labels_detail::k_others),  train_labels_detail::list(train_labels_detail::k_scroll),
    train_labels_detail::list(train_labels_detail::k_digits),  train_labels_detail::list(train_labels_detail::k_result),
    train_labels_detail::list(train_labels_detail::k_check),   train_labels_detail::list(train_labels_detail::k_no_data),
};

// The atlas cell of word `index` of `list`: its top-left (u, v) and width;
// false for a word outside the table or "NO DATA" (printed as text).
inline bool train_atlas_place(int list, int index, int* u, int* v, int* w) {
  if (list < 0 || list >= TRAIN_LABEL_LISTS - 1 || index < 0 || index >= k_train_labels[list].count) return false;
  if (list == TRAIN_LABEL_DIGITS) {
    *u = TRAIN_ATLAS_DIGIT_W * (index / 5);
    *v = TRAIN_ATLAS_DIGIT_V + TRAIN_ATLAS_CELL_H * (index % 5);
    *w = TRAIN_ATLAS_DIGIT_W;
    return true;
  }
  const char* word = k_train_labels[list].s[index];
  int cell = 0;
  for (int l = 0; l < TRAIN_LABEL_LISTS - 1; l++) {
    if (l == TRAIN_LABEL_DIGITS) continue;
    for (int i = 0; i < k_train_labels[l].count; i++) {
      const char* s = k_train_labels[l].s[i];
      bool seen = false;
      for (int l2 = 0; l2 <= l && !seen; l2++) {
        if (l2 == TRAIN_LABEL_DIGITS) continue;
        int end = l2 == l ? i : k_train_labels[l2].count;
        for (int i2 = 0; i2 < end && !seen; i2++) seen = std::strcmp(k_train_labels[l2].s[i2], s) == 0;
      }
      if (seen) continue;
      if (std::strcmp(s, word) == 0) {
        static constexpr int k_cols[3] = {180, 300, 0};
        *u = k_cols[cell / 22 < 3 ? cell / 22 : 2];
        *v = TRAIN_ATLAS_CELL_H * (cell % 22);
        *w = TRAIN_ATLAS_CELL_W;
        return true;
      }
      cell++;
    }
  }
  return false;
}
