// What the fuzz entries that register pictures share: the renderer's state
// at power-on, and the promise a registered slot keeps.
#pragma once

#include "tests/support/fuzz.h"

#include "render/gs_pkt.h"  // gs_pkt_bind
#include "render/tcb/tcb.h" // TCB_MAX_SIDE
#include "render/tex.h"     // the texture slots

#include "platform/ee/ee.h" // host_ee_reset
#include "platform/gs/gs.h" // host_gs_reset

// Main memory and the GS cleared once with the system textures in their
// slots, then the packet channels, the slots and VRAM as at a scene's start.
inline void render_fuzz_reset() {
  static bool powered = false;
  if (!powered) {
    host_ee_reset();
    host_gs_reset();
    tex_sys_init();
    powered = true;
  }
  gs_pkt_bind();
  tex_clear_all();
  vram_reset();
}

// What a registered slot uploads lies inside [from, from + len).
inline void render_fuzz_check_slot(const char* entry, int slot, u32 from, u32 len) {
  const tex_slot* t = tex_slot_get(slot);
  u64 end = static_cast<u64>(from) + len;
  if (t->pict_addr < from || t->pict_addr + static_cast<u64>(t->pict_size) * 16 > end)
    fuzz_broken(entry, "the image uploaded lies outside the picture");
  if ((t->flg & TEX_FLG_CLUT) && (t->clut_addr < from || t->clut_addr + static_cast<u64>(t->clut_size) * 16 > end))
    fuzz_broken(entry, "the CLUT uploaded lies outside the picture");
  if (t->w < 1 || t->h < 1 || t->w > TCB_MAX_SIDE || t->h > TCB_MAX_SIDE) fuzz_broken(entry, "a slot of no size");
}

// A picture of `type` whose pixels and colours are simple ramps.
inline FuzzBytes render_fuzz_picture(u32 type, u32 w, u32 h, u32 colors) {
  TcbFormat f;
  tcb_format(type, &f);
  FuzzBytes px((static_cast<size_t>(w) * h * f.bits + 7) / 8);
  for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<u8>(i * 7 + 3);
  std::vector<u32> clut(colors);
  for (u32 n = 0; n < colors; n++) clut[n] = 0x80000000u | n * 0x010101u;
  FuzzBytes out(tcb_file_bytes(type, w, h, colors));
  tcb_write(out.data(), static_cast<u32>(out.size()), type, w, h, px.data(), clut.data(), colors);
  return out;
}
