// The fake services of font_env.h.
#include "tests/render/font_env.h"

#include "core/lzq.h"        // lzq_push, lzq_done
#include "render/font.h"     // font_init
#include "render/gs_state.h" // gs_reg_send_now, gs_dma_handle

#include "platform/dma/dma.h" // sceDmaGetChan
#include "platform/ee/ee.h"   // host_ee_reset, ee_ptr
#include "platform/gs/gs.h"   // gs_reg_write, fields

#include <cstring> // memcpy

// Stands in for the texture, register and decompression services that the font code calls, and
// records some of the calls in g_font_env for tests to inspect. font_env_reset comes first: it
// resets the platform, starts the font code and fills the six system slots. font_env_packets and
// font_env_glyphs then cut the GIF data that was built into packets, whose values the qw_ helpers
// read.
FontEnv g_font_env;

namespace {

// The sizes of the four built-in sheets, then the 20-dot picture and the
// symbols; every slot a 4-bit picture with a 256-colour CLUT.
const u16 k_sizes[6][2] = {{64, 128}, {64, 256}, {128, 256}, {128, 256}, {180, 280}, {64, 22}};

// The smallest power of two that is not below v: 180 gives 256 and 280 gives 512.
f32 pow2(u16 v) {
  f32 p = 1.0f;
  while (p < v) p *= 2.0f;
  return p;
}

} // namespace

void font_env_reset() {
  host_ee_reset();
  host_gs_reset();
  gs_pkt_bind();
  gs_pkt_reset();
  gs_set_layer(0, 0);
  font_state_reset();
  font_init();
  // Cleared after font_init, so that register sends made while it runs are not counted.
  g_font_env = FontEnv{};
  for (int n = 0; n < 6; n++) {
    tex_slot& t = g_font_env.sys[n];
    t.flg = 3;
    t.w = k_sizes[n][0], t.h = k_sizes[n][1];
    t.rw = pow2(t.w), t.rh = pow2(t.h);
    t.psm = GS_PSMT4, t.colors = 256;
    t.regTex0 = gs_val(TEX0_TBP0, 9728 + 64 * n) | gs_val(TEX0_PSM, GS_PSMT4) | gs_val(TEX0_CBP, 9472 + 4 * n) |
                gs_val(TEX0_TCC, 1) | gs_val(TEX0_CLD, 1);
  }
  g_font_env.used_slot = -1;
}

void tex_get_sys(tex_slot* dst, int n) { *dst = g_font_env.sys[n]; }
int tex_use(tex_slot* dst, int slot) {
  g_font_env.used_slot = slot;
  *dst = tex_slot{};
  return 0;
}
int tex_cur_slot() { return -1; }
int tex_cur_palette() { return -1; }
int tex_resident(int) { return 1; }
int tex_reupload(int, int) { return 0; }
void tex_select_on(int, int) {}
int tex_select_palette(int, int, int) { return 0; }

void gs_reg_send_now(u64 value, int reg) {
  g_font_env.sends++;
  if (reg == GS_BITBLTBUF && gs_get(value, BITBLTBUF_DBP) == FONT_KANJI_CBP) g_font_env.clut_sends++;
  gs_reg_write(static_cast<u32>(reg), value);
}
sceDmaChan* gs_dma_handle(int n) { return sceDmaGetChan(n); }

// Unpacks nothing: dst keeps its contents, yet lzq_done reports the job finished at once.
s32 lzq_push(const u8* src, u32, u8* dst, u32 dst_cap) {
  g_font_env.lz_src = src, g_font_env.lz_dst = dst, g_font_env.lz_cap = dst_cap;
  return 1;
}
s32 lzq_done(s32) { return 1; }

std::vector<FontPacket> font_env_packets(int target) {
  const gs_qword* q;
  u32 n;
  if (target == GS_TARGET_LAYER) {
    const gs_sort_layer* l = gs_layer_get(gs_layer_current());
    q = l->data, n = l->count;
  } else {
    const gs_pkt_chan* ch = gs_pkt_chan_get(target);
    n = ch->offset + ch->pending;
    q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16));
  }
  std::vector<FontPacket> out;
  for (u32 i = 0; i < n;) {
    FontPacket p = {q[i].lo, q[i].hi, {}};
    // An NREG of 0 stands for 16 registers. A tag with NLOOP 2 and NREG 3 is followed by 6
    // quadwords of data, so the next tag is 7 further on.
    u32 nreg = gs_get(p.tag, GIFTAG_NREG), len = gs_get(p.tag, GIFTAG_NLOOP) * (nreg ? nreg : 16);
    p.data.assign(q + i + 1, q + i + 1 + len);
    out.push_back(p);
    i += 1 + len;
  }
  return out;
}

std::vector<FontPacket> font_env_glyphs(int target) {
  std::vector<FontPacket> out;
  for (const FontPacket& p : font_env_packets(target))
    if (gs_get(p.tag, GIFTAG_PRE)) out.push_back(p);
  return out;
}

// Lanes 0 and 1 are the low and high halves of lo, 2 and 3 those of hi.
s32 qw_int(const gs_qword& q, int i) { return static_cast<s32>(((i < 2 ? q.lo : q.hi) >> (32 * (i & 1))) & 0xFFFFFFFF); }
f32 qw_float(const gs_qword& q, int i) {
  u32 bits = static_cast<u32>(qw_int(q, i));
  f32 f;
  std::memcpy(&f, &bits, 4);
  return f;
}
// GS coordinates have 4 fraction bits and an offset of 2048: 33568 / 16 - 2048 = 50.
f32 gs_to_screen_x(s32 gs_x) { return static_cast<f32>(gs_x) / 16.0f - 2048.0f; }
f32 gs_to_screen_y(s32 gs_y) { return static_cast<f32>(gs_y) / 16.0f - 2048.0f; }
