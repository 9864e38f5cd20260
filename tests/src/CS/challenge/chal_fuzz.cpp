// Fuzz entries of the challenge data file's readers. chal_file: the input
// is a whole data file where the set-up reads it; every item is decoded
// into a destination of exactly its room, and every message looked up in
// the decoded block, copied to exactly its length. chal_messages: the input
// is a decoded message block, every id looked up. A text handed back must
// end inside its block.
#include "tests/support/fuzz.h"

#include "core/mem_map.h"       // LOAD_AREA_ADDR
#include "platform/ee/ee.h"     // ee_ptr
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_file.h"
#include "tools/lz/pack_write.h" // the seeds' packs

#include <cstring> // memcpy, strlen
#include <memory>
#include <string>

namespace {

constexpr u32 ROOM = 4096;

void check_text(const char* entry, const char* t, const u8* block, u32 len) {
  if (t[0] == 0 && !(reinterpret_cast<const u8*>(t) >= block && reinterpret_cast<const u8*>(t) < block + len)) return;
  const u8* p = reinterpret_cast<const u8*>(t);
  if (p < block || p + std::strlen(t) >= block + len) fuzz_broken(entry, "a text outside its block");
}

bool run_file(const u8* data, size_t size) {
  if (size > CHAL_FILE_AREA) return false;
  ChalWork* w = chal_get_work();
  std::memset(w, 0, sizeof *w);
  u32 len = static_cast<u32>(size);
  if (len) std::memcpy(ee_ptr(LOAD_AREA_ADDR, len), data, len);
  chal_func_set_bin(LOAD_AREA_ADDR, len);
  bool any = false;
  for (int i = -1; i <= CHAL_ITEMS; i++) {
    std::unique_ptr<u8[]> dst(new u8[ROOM]);
    u32 n = chal_func_decode_bin(i, dst.get(), ROOM);
    if (n > ROOM) fuzz_broken("chal_file", "more bytes than the room");
    if (i != CHAL_ITEM_MESSAGES || n == 0) {
      any |= n > 0;
      continue;
    }
    // The decoded block at exactly its length.
    std::unique_ptr<u8[]> block(new u8[n]);
    std::memcpy(block.get(), dst.get(), n);
    w->mess_data_addr = block.get();
    w->mess_data_len = n;
    for (int id = -1; id <= CHAL_MESSAGES + 1; id++)
      check_text("chal_file", chal_get_message_data_addr(id), block.get(), n);
    w->mess_data_addr = nullptr;
    any = true;
  }
  return any;
}

bool run_messages(const u8* data, size_t size) {
  std::unique_ptr<u8[]> block(new u8[size ? size : 1]);
  if (size) std::memcpy(block.get(), data, size);
  bool any = false;
  for (int id = -1; id <= CHAL_MESSAGES + 1; id++) {
    const char* t = nullptr;
    u32 n = 0;
    if (!chal_message_find(block.get(), static_cast<u32>(size), id, &t, &n)) continue;
    const u8* p = reinterpret_cast<const u8*>(t);
    if (p < block.get() || p + n >= block.get() + size || p[n] != 0) fuzz_broken("chal_messages", "a text outside its block");
    any = true;
  }
  return any;
}

FuzzBytes block_of(const std::vector<std::string>& texts) {
  FuzzBytes b(4 * texts.size(), 0);
  for (size_t i = 0; i < texts.size(); i++) {
    fuzz_put32(&b, 4 * i, static_cast<u32>(b.size()));
    b.insert(b.end(), texts[i].begin(), texts[i].end());
    b.push_back(0);
  }
  return b;
}

FuzzBytes file_of(const FuzzBytes& block) {
  PackItems streams;
  streams.push_back(lzb_encode(block));
  for (int i = 1; i < CHAL_ITEMS; i++) streams.push_back(lzb_encode(FuzzBytes(64 + i, static_cast<u8>(i))));
  return ofs_pack_build(streams);
}

std::vector<FuzzCase> file_corpus() {
  FuzzBytes ok = file_of(block_of({"", "PERFECT", "GREAT", "GOOD", "ALMOST", "MISS"}));
  FuzzBytes cut = ok;
  cut.resize(cut.size() / 2);
  FuzzBytes wild = ok;
  fuzz_put32(&wild, 8, 0xFFFFFFF0u);
  return {{"nothing", {}, FUZZ_REFUSED},
          {"a small file", ok, FUZZ_READ},
          {"cut in half", cut, FUZZ_READ},
          {"an item far past the end", wild, FUZZ_READ},
          {"a table past the end", FuzzBytes{0xF0, 0xFF, 0xFF, 0x7F}, FUZZ_REFUSED}};
}

std::vector<FuzzCase> message_corpus() {
  FuzzBytes ok = block_of({"A", "CHALLENGE", "", "LAST ONE"});
  FuzzBytes open = ok;
  open.pop_back(); // the last text without its end
  FuzzBytes past = ok;
  fuzz_put32(&past, 4, 0x10000);
  return {{"nothing", {}, FUZZ_REFUSED},
          {"four texts", ok, FUZZ_READ},
          {"the last text open", open, FUZZ_READ},
          {"an offset past the block", past, FUZZ_READ},
          {"a table without an end", FuzzBytes{0x00, 0x10, 0, 0}, FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"chal_file", run_file, file_corpus, 1 << 14, 400}, {"chal_messages", run_messages, message_corpus, 2048, 3000}};
}
