// Fuzz entry of the mini-game select data file's reader: the input is a
// whole select data file as the screen loads it; when its check lets it
// through, every entry's message, pictures and texts are read back, and
// every string handed back must end inside the file.
#include "tests/support/fuzz.h"

#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_str.h"
#include "tools/mkmgsel/mgsel_text.h"

#include <cstring> // memcpy, strlen
#include <memory>

namespace {

void check_line(const char* s, const u8* file, u32 len) {
  const u8* p = reinterpret_cast<const u8*>(s);
  if (p < file || p >= file + len || p + std::strlen(s) >= file + len)
    fuzz_broken("mgsel_file", "a string outside the file");
}

void check_text(const MgSelText& t, const u8* file, u32 len) {
  if (t.lines > MGSEL_MAX_LINES) fuzz_broken("mgsel_file", "more lines than the screen takes");
  for (u32 i = 0; i < t.lines; i++) check_line(t.line[i], file, len);
}

bool run_file(const u8* data, size_t size) {
  u32 len = static_cast<u32>(size);
  std::unique_ptr<u8[]> file(new u8[size ? size : 1]);
  if (size) std::memcpy(file.get(), data, size);
  const u8* blk = nullptr;
  u32 blk_len = 0;
  if (!mg_sel_file_check(file.get(), len, &blk, &blk_len)) return false;
  for (int id = -1; id <= MGSEL_ENTRIES; id++) {
    MgSelText t;
    if (mg_sel_str_message(blk, id, &t)) check_text(t, file.get(), len);
    for (u32 i = 0; i < mg_sel_str_pictures(blk, id); i++)
      if (mg_sel_str_picture(blk, id, i).no >= MGSEL_RULE_PICS) fuzz_broken("mgsel_file", "a picture number");
    for (u32 i = 0; i < mg_sel_str_texts(blk, id); i++)
      if (mg_sel_str_text(blk, id, i, &t)) check_text(t, file.get(), len);
  }
  return true;
}

std::vector<FuzzCase> file_corpus() {
  std::vector<MgSelEntrySrc> e(MGSEL_ENTRIES);
  for (int i = 0; i < MGSEL_ENTRIES; i++) {
    e[i].message.lines = {"A message", "and its second line"};
    e[i].w = 200, e[i].h = 100;
    e[i].pics = {{static_cast<u8>(i), 4, 8}};
    MgSelTextSrc t;
    t.lines = {"rule"};
    e[i].texts = {t};
  }
  std::vector<std::vector<u8>> pics(MGSEL_PICTURES, std::vector<u8>(16, 7));
  FuzzBytes ok = mgsel_file_build(pics, mgsel_text_build(e));
  FuzzBytes cut = ok;
  cut.resize(cut.size() - 24);
  FuzzBytes wild = ok;
  fuzz_put32(&wild, MGSEL_STR_WORD, 0xFFFFFFF0u);
  return {{"nothing", {}, FUZZ_REFUSED},
          {"a small file", ok, FUZZ_READ},
          {"its end cut off", cut, FUZZ_REFUSED},
          {"the text block's word far past the end", wild, FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"mgsel_file", run_file, file_corpus, 1 << 16, 400}}; }
