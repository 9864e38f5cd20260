// Reading the primitive layer's packets back, and its texture double.
#include "tests/render/prim_probe.h"

#include "render/draw_buf.h" // g_draw_w
#include "render/gs_pkt.h"   // channels, layers
#include "render/gs_state.h" // gs_regs_reset
#include "render/prim.h"     // pools, z counters, overlay
#include "render/spr.h" // tex_bind, spr_get
#include "render/tex.h" // tex_use, tex_set_clut
#include "tests/render/tex_fake.h"

#include "platform/ee/ee.h" // ee_ptr
#include "platform/gs/gs.h" // register numbers, GIF tag fields

#include <cstring>

ProbeTex g_probe_tex;

namespace {

tex_bind g_entries[16];

// Walks a PACKED GIF stream tag by tag. A tag with PRE set opens a new primitive, and each XYZ2
// adds the current vertex to it. cur outlives the tag, since a colour or texture coordinate set
// once holds for later vertices.
std::vector<ProbeEvent> parse(const gs_qword* q, u32 n) {
  std::vector<ProbeEvent> out;
  ProbeVertex cur = {};
  u32 i = 0;
  while (i < n) {
    u64 tag = q[i].lo, regs = q[i].hi;
    i++;
    u32 nloop = gs_get(tag, GIFTAG_NLOOP);
    u32 nreg = gs_get(tag, GIFTAG_NREG);
    // An NREG field of 0 stands for 16 descriptors.
    if (nreg == 0) nreg = 16;
    if (gs_get(tag, GIFTAG_PRE)) out.push_back({false, 0, 0, static_cast<u32>(gs_get(tag, GIFTAG_PRIM)), {}});
    for (u32 l = 0; l < nloop; l++)
      for (u32 r = 0; r < nreg && i < n; r++, i++) {
        u32 reg = static_cast<u32>((regs >> (4 * r)) & 0xF);
        s32 w[4];
        std::memcpy(w, &q[i], 16);
        if (reg == GIF_REG_AD) {
          // An A+D quadword has its value in the low half and the register number in the low byte
          // of the high half.
          out.push_back({true, static_cast<u32>(q[i].hi & 0xFF), q[i].lo, 0, {}});
        } else if (reg == GS_RGBAQ) {
          cur.r = static_cast<u8>(w[0]), cur.g = static_cast<u8>(w[1]), cur.b = static_cast<u8>(w[2]);
          cur.a = static_cast<u8>(w[3]);
        } else if (reg == GS_ST) {
          std::memcpy(&cur.s, &w[0], 4);
          std::memcpy(&cur.t, &w[1], 4);
        } else if (reg == GS_UV) {
          cur.s = w[0] / 16.0f;
          cur.t = w[1] / 16.0f;
        } else if (reg == GS_XYZ2) {
          // Twelve integer and four fraction bits, with the screen centre at 2048: 27648 gives
          // 1728 - 2048 = -320, the left edge.
          cur.x = w[0] / 16.0f - 2048.0f;
          cur.y = w[1] / 16.0f - 2048.0f;
          cur.z = static_cast<u32>(w[2]);
          // A vertex that follows a register write with no new primitive in between has nothing to
          // join and is dropped.
          if (!out.empty() && !out.back().is_reg) out.back().v.push_back(cur);
        }
      }
  }
  return out;
}

// The smallest power of two not below v: 64 stays 64, 65 gives 128, and 0 gives 1.
float pow2_above(int v) {
  float r = 1.0f;
  while (r < static_cast<float>(v)) r *= 2.0f;
  return r;
}

} // namespace

std::vector<ProbeEvent> probe_channel(int c) {
  const gs_pkt_chan* ch = gs_pkt_chan_get(c);
  u32 n = ch->offset + ch->pending;
  return parse(reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16)), n);
}

std::vector<ProbeEvent> probe_layer(int l) {
  const gs_sort_layer* s = gs_layer_get(l);
  return parse(s->data, s->count);
}

std::vector<ProbeEvent> probe_prims(const std::vector<ProbeEvent>& ev) {
  std::vector<ProbeEvent> out;
  for (const ProbeEvent& e : ev)
    if (!e.is_reg) out.push_back(e);
  return out;
}

void probe_reset() {
  fake_tex_reset();
  for (FakeTexSlot& s : g_fake_tex.slots) s.pal256 = false;
  g_probe_tex = ProbeTex{};
  for (int i = 0; i < 16; i++) {
    g_probe_tex.w[i] = 64;
    g_probe_tex.h[i] = 64;
    g_entries[i] = tex_bind{};
    g_entries[i].id = static_cast<s16>(i);
    // A clut of 2 means no texel alignment in the sprite pool, so sprites keep the coordinates a
    // test gives them.
    g_entries[i].clut = 2;
  }
  g_probe_tex.clut_slot = -1;
}

void probe_frame_reset() {
  host_ee_reset();
  gs_pkt_bind();
  gs_regs_reset();
  gs_set_layer(0, 0);
  probe_reset();
  prim_z_reset();
  // Tests switch banks through this global, so it goes back to 0 here.
  g_draw_w.buffer_id = 0;
  pobj_init_all();
  prim_layer_init_all();
  debug_print_clear();
}

// The index wraps, 16 being entry 0, while spr_get returns null outside 0..15.
tex_bind* probe_entry(int n) { return &g_entries[n & 15]; }

int tex_use(tex_slot* dst, int slot) {
  // A width of 0 marks a slot as unregistered; dst is left untouched on failure.
  if (slot < 0 || slot >= 16 || g_probe_tex.w[slot] == 0) return -1;
  *dst = tex_slot{};
  dst->w = static_cast<u16>(g_probe_tex.w[slot]);
  dst->h = static_cast<u16>(g_probe_tex.h[slot]);
  dst->rw = pow2_above(dst->w);
  dst->rh = pow2_above(dst->h);
  g_fake_tex.cur = slot;
  return 0;
}

void tex_set_clut(u32 clut_block, int, int slot) {
  g_probe_tex.clut_calls.push_back(clut_block);
  g_probe_tex.clut_slot = slot;
}

tex_bind* spr_get(int n) { return n >= 0 && n < 16 ? &g_entries[n] : nullptr; }
