// The playable-edit table: the charts of one library folder converted into
// the play core's bit order, the lists of a song's edits for the music
// select, and the choice of the chart play takes.
//
// The folder comes from the card: a damaged entry stays zero (it is never
// listed), and an entry holds at most the step bytes its table entry has
// room for.
#include "edit/edit_lib.h"

#include "src/AM/q840/play/play.h" // edi_normal_seq, edi_freeze_seq

#include <algorithm> // min
#include <cstring>   // memset, memcpy, strncmp

namespace {

EditPlayTable g_table;

// A library byte in play order; a single chart's arrows go to both pads.
u8 to_play(u8 v, bool single) {
  if (v == 0) return 0;
  u8 p = edit_play_remap(v);
  return single ? static_cast<u8>(p | p << 4) : p;
}

bool matches(const EditPlayEntry& e, int verm_num, int style) {
  if (e.header.size == 0) return false; // a free or damaged slot
  if (static_cast<s16>(e.header.verm_num) != static_cast<s16>(verm_num)) return false;
  u8 s = edit_entry_style(e.header);
  return style == 2 ? s == 2 : s == 0 || s == 1;
}

} // namespace

EditPlayTable* edit_play_get_table() { return &g_table; }

void edit_play_clear() { std::memset(&g_table, 0, sizeof g_table); }

void edit_play_fill(const EditLibBank& bank) {
  edit_play_clear();
  for (int j = 0; j < EDIT_LIB_ENTRIES; j++) {
    if (!bank.used[j]) continue;
    const EditLibEntry& src = bank.entries[j];
    EditEntryChart c;
    if (!edit_entry_chart(src.header, src.data, &c)) continue;
    EditPlayEntry& e = g_table.entries[j];
    std::memcpy(e.name, src.name, EDIT_NAME_LEN);
    e.header = src.header;
    bool single = src.header.style == 0;
    // Play reads fewer rows than a 150-measure chart holds: the rest of a
    // longer chart is left out rather than written past the entry.
    u32 n = std::min(c.steps, EDIT_PLAY_STEPS);
    for (u32 i = 0; i < n; i++) e.steps[i] = to_play(src.data[c.block + i], single);
    if (c.freezes)
      for (u32 i = 0; i < n; i++) e.freezes[i] = to_play(src.data[c.block + c.steps + i], single);
  }
}

int edit_play_list(int verm_num, int style, char* out) {
  int n = 0;
  for (const EditPlayEntry& e : g_table.entries)
    if (matches(e, verm_num, style)) {
      if (out != nullptr) std::memcpy(out + EDIT_PLAY_NAME_SLOT * n, e.name, EDIT_PLAY_NAME_SLOT);
      n++;
    }
  return n;
}

int edit_play_count(int verm_num, int style) { return edit_play_list(verm_num, style, nullptr); }

int edit_play_select(const char* name) {
  for (const EditPlayEntry& e : g_table.entries) {
    if (e.header.size == 0 || std::strncmp(e.name, name, EDIT_NAME_LEN) != 0) continue;
    edi_normal_seq = reinterpret_cast<const u8*>(&e.header);
    edi_normal_size = static_cast<u32>(sizeof e.header + sizeof e.steps);
    edi_freeze_seq = e.freezes;
    edi_freeze_size = static_cast<u32>(sizeof e.freezes);
    return 1;
  }
  return 0;
}
