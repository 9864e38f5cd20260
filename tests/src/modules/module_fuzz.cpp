// Fuzz entries of a mode module's files from the disc.
//   mod_data: the bytes are a module's data file where its row reads it.
//     The module's base opens it (registering the title card); then every
//     text is looked up in every language and printed in each system font,
//     and every picture is registered, uploaded and carried to the GS.
//   module_image: the bytes are a module image in the shared load area,
//     started as the loader starts it (zero area, initialiser list), then
//     its init, main and term functions and its work area looked up. The
//     image names a module of a table of counting stand-ins, so only the
//     checks of the image run, never a mode.
#include "tests/render/render_fuzz.h"

#include "render/font.h"                 // FONT_SYS_COUNT
#include "src/modules/common/mod_data.h" // mod_data_write: seeds
#include "src/modules/common/mod_screen.h" // mod_base_init_at, mod_text_at, mod_pict_register
#include "src/olmain/overlay.h"          // ovl_start, the load area

#include "platform/ee/ee.h"           // ee_ptr
#include "platform/modules/modules.h" // ovl_fn_at, ovl_image_write

#include <cstring> // memcpy, memset, strnlen
#include <string>

namespace {

constexpr u32 DATA_ADDR = 0x1874000; // the data area of most rows
constexpr u32 MAX_DATA = 1u << 20;

bool open_data(const u8* data, size_t size) {
  if (size > MAX_DATA) return false;
  render_fuzz_reset();
  u32 len = static_cast<u32>(size);
  if (len) std::memcpy(ee_ptr(DATA_ADDR, len), data, len);
  ModBase b = {};
  mod_base_init_at(&b, DATA_ADDR, len, true, "fuzz");
  if (!b.data_ok) {
    if (b.card_slot >= 0) fuzz_broken("mod_data", "a title card from a refused file");
    return false;
  }
  u64 file_end = static_cast<u64>(DATA_ADDR) + b.data.size;
  for (int lang = 0; lang < static_cast<int>(MOD_DATA_LANGS); lang++)
    for (int id = 0; id <= static_cast<int>(b.data.count); id++) {
      const char* text = mod_data_text(&b.data, id, lang);
      if (id == static_cast<int>(b.data.count)) {
        if (*text) fuzz_broken("mod_data", "a text past the count");
        continue;
      }
      u32 at = ee_addr(text);
      if (at < DATA_ADDR || at >= file_end || strnlen(text, file_end - at) == file_end - at)
        fuzz_broken("mod_data", "a text that does not end inside the file");
      for (int font = 0; font < FONT_SYS_COUNT; font++) mod_text_at(20, 20, font, {200, 200, 200}, id & 1, text);
    }
  for (u32 n = 0; n < b.data.picts; n++) {
    int slot = mod_pict_register(&b, static_cast<int>(n));
    if (slot < 0) continue;
    render_fuzz_check_slot("mod_data", slot, DATA_ADDR, b.data.size);
    tex_use_now(slot);
  }
  gs_pkt_flush();
  mod_base_term(&b);
  return true;
}

// The stand-in module: each function counts its calls.
int g_calls[8];
template <int N>
void count_call() {
  g_calls[N]++;
}
s32 main_call(s32) {
  g_calls[1]++;
  return 1;
}
const OvlFn k_funcs[] = {count_call<0>, reinterpret_cast<OvlFn>(main_call), count_call<2>, count_call<3>,
                         count_call<4>, count_call<5>};
const OvlModuleDef k_module = {"FUZZMOD", k_funcs, 6, 4};
const OvlModuleDef* const k_table[] = {&k_module};

bool start_image(const u8* data, size_t size) {
  constexpr u32 AREA = OVL_LOAD_END - OVL_LOAD_ADDR;
  if (size > AREA) return false;
  host_ovl_set_modules(k_table, 1);
  u8* area = ee_ptr(OVL_LOAD_ADDR, AREA);
  std::memset(area, 0xEE, AREA);
  std::memcpy(area, data, size);
  for (int& c : g_calls) c = 0;
  if (!ovl_start(OVL_LOAD_ADDR, static_cast<u32>(size))) {
    if (g_calls[0] + g_calls[1] + g_calls[2] + g_calls[3] + g_calls[4] + g_calls[5])
      fuzz_broken("module_image", "a refused image was called into");
    return false;
  }
  if (g_calls[0] + g_calls[1] + g_calls[2] + g_calls[3]) fuzz_broken("module_image", "a call that is no initialiser");
  // What follows the image up to the end of the area is the zero area or
  // left as it was.
  u32 zero = 0;
  std::memcpy(&zero, area + 20, 4);
  for (u32 i = static_cast<u32>(size); i < AREA; i++)
    if (area[i] != (i - size < zero ? 0 : 0xEE)) fuzz_broken("module_image", "the zero area is not what the header says");
  for (u32 addr : {OVL_INIT_ADDR, OVL_MAIN_ADDR, OVL_TERM_ADDR, ovl_code_addr(5), ovl_code_addr(6)}) {
    OvlFn fn = ovl_fn_at(OVL_LOAD_ADDR, addr);
    if (addr == OVL_MAIN_ADDR && fn)
      reinterpret_cast<s32 (*)(s32)>(fn)(0);
    else if (fn)
      fn();
  }
  ovl_image_name(OVL_LOAD_ADDR);
  for (u32 bytes : {0u, 16u, zero, zero + 1})
    if (u8* work = ovl_zero_area(OVL_LOAD_ADDR, bytes)) {
      u32 at = ee_addr(work);
      if (at < OVL_LOAD_ADDR + size || static_cast<u64>(at) + bytes > OVL_LOAD_END)
        fuzz_broken("module_image", "a work area outside the zero area");
    }
  return true;
}

std::vector<FuzzCase> data_corpus() {
  ModDataDesc one;
  one.rows = {{"TITLE", "a line", ""}};
  one.picts = {render_fuzz_picture(TCB_T4, 12, 4, 16), render_fuzz_picture(TCB_CT32, 3, 2, 0)};
  ModDataDesc six;
  for (int lang = 0; lang < 6; lang++) six.rows.push_back({"L" + std::to_string(lang), "\x82\xa0\x82\xa2 x"});
  std::vector<FuzzCase> out;
  for (const ModDataDesc* d : {&one, &six}) {
    FuzzBytes f;
    std::string error;
    mod_data_write(*d, &f, &error);
    out.push_back({d == &one ? "one row, two pictures" : "six rows", f, FUZZ_READ});
  }
  FuzzBytes cut = out[0].bytes;
  cut.erase(cut.end() - 8, cut.end());
  out.push_back({"cut short", cut, FUZZ_REFUSED});
  return out;
}

FuzzBytes image(u32 funcs, std::vector<u32> inits, u32 zero) {
  FuzzBytes out;
  std::string error;
  ovl_image_write({"FUZZMOD", OVL_LOAD_ADDR, funcs, inits, zero}, &out, &error);
  return out;
}

std::vector<FuzzCase> image_corpus() {
  FuzzBytes other = image(3, {}, 16);
  std::memcpy(other.data() + 32, "NOSUCH", 7);
  return {{"three initialisers", image(6, {4, 5, 4}, 256), FUZZ_READ},
          {"no initialiser", image(3, {}, 0), FUZZ_READ},
          {"another module's name", other, FUZZ_READ},
          {"a zero area past the load area", image(3, {}, OVL_LOAD_END - OVL_LOAD_ADDR), FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"mod_data", open_data, data_corpus, 8192, 500}, {"module_image", start_image, image_corpus, 4096, 2000}};
}
