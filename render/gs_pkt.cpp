// Packet channels and sorted layers: the DMA tag lists, the per-target
// quadword writers, layer selection, register writes, the flattening of the
// layers into channel 1 and the end-of-frame send.
//
// Needs: main memory (the records and data areas sit at fixed addresses so
// DMA can read them), DMA channel 2 for the send, the texture module's
// current slot and palette for the flattening, the register shadows.
// Leaves out: building primitives (gs_prim.cpp).
//
// A target that is full refuses further packets, with one line on stderr
// per target and run; nothing is ever written past an area.
#include "render/gs_pkt.h"

#include "render/gs_regs.h"   // blends, TEST fields
#include "render/gs_state.h"  // gs_reg_get
#include "render/render.h"    // texture and glyph-list services of the flattening
#include "render/render_mem.h" // fixed areas

#include "platform/dma/dma.h"     // sceDmaGetChan, sceDmaSend
#include "platform/ee/ee.h"       // ee_ptr, FlushCache
#include "platform/gs/gs.h"       // register numbers, GIF tag fields

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <cstring> // memcpy

namespace {

static_assert(sizeof(gs_pkt_chan) == GS_PKT_TAG_SLOTS * 16 + 16);
static_assert(sizeof(gs_sort_layer) == GS_LAYER_QWC * 16 + 16);
static_assert(GS_PKT_CHAN_ADDR + GS_PKT_CHANNELS * sizeof(gs_pkt_chan) <= GS_PKT_LAYER_ADDR);
static_assert(GS_PKT_LAYER_ADDR + GS_LAYERS * sizeof(gs_sort_layer) <= GS_PKT_DATA0_ADDR);
static_assert(GS_PKT_DATA0_ADDR + GS_PKT_DATA01_QWC * 16 <= GS_PKT_DATA2_ADDR);
static_assert(GS_PKT_DATA2_ADDR + GS_PKT_DATA23_QWC * 16 <= GS_PKT_DATA3_ADDR);
static_assert(GS_PKT_DATA3_ADDR + GS_PKT_DATA23_QWC * 16 <= GS_DIRECT_ADDR);

struct PktWork {
  gs_pkt_chan* chan;        // the four channel records in main memory
  gs_sort_layer* layer;     // the sixteen layers in main memory
  u32 limit[GS_PKT_CHANNELS]; // data quadwords each channel may hold
  int current;              // the layer target 4 writes to; kept across frames
  bool warned[GS_TARGET_COUNT + 1]; // one line per full target and run (last: tag lists)
};

PktWork g_pkt;
PktWork* g_pkt_w; // bound by gs_pkt_bind

void warn_full(int which, const char* what) {
  if (g_pkt_w->warned[which]) return;
  g_pkt_w->warned[which] = true;
  std::fprintf(stderr, "gs: %s is full; further drawing there is dropped this frame\n", what);
}

u8* ram(u32 addr, u32 size) { return ee_ptr(addr, size); }

gs_pkt_chan& chan(int c) { return g_pkt_w->chan[c]; }

// The next data quadword of channel c, counted as pending; null when full.
gs_qword* chan_take(int c) {
  gs_pkt_chan& ch = chan(c);
  u32 at = ch.offset + ch.pending;
  if (at >= g_pkt_w->limit[c]) {
    gs_pkt_reserve(c, 1); // reports the full channel
    return nullptr;
  }
  ch.pending++;
  return reinterpret_cast<gs_qword*>(ram(ch.base + at * 16, 16));
}

gs_qword* layer_take() {
  gs_sort_layer& l = g_pkt_w->layer[g_pkt_w->current];
  if (l.count >= GS_LAYER_QWC) {
    gs_pkt_reserve(GS_TARGET_LAYER, 1); // reports the full layer
    return nullptr;
  }
  return &l.data[l.count++];
}

// Appends one tag slot to channel c; false when the tag list is full.
bool tag_put(int c, u64 lo, u64 hi) {
  gs_pkt_chan& ch = chan(c);
  if (ch.count >= GS_PKT_TAG_SLOTS) {
    warn_full(GS_TARGET_COUNT, "a packet channel's tag list");
    return false;
  }
  ch.tags[ch.count++] = {lo, hi};
  return true;
}

template <int C> gs_qword* take_chan() { return chan_take(C); }
gs_qword* take_layer() { return layer_take(); }

typedef gs_qword* (*TakeFn)();

template <TakeFn Take> void put_qword(u64 lo, u64 hi) {
  if (gs_qword* q = Take()) *q = {lo, hi};
}
template <TakeFn Take> void put_ints(s32 a, s32 b, s32 c, s32 d) {
  if (gs_qword* q = Take()) {
    const s32 v[4] = {a, b, c, d};
    std::memcpy(q, v, 16);
  }
}
template <TakeFn Take> void put_floats(f32 a, f32 b, f32 c, f32 d) {
  if (gs_qword* q = Take()) {
    const f32 v[4] = {a, b, c, d};
    std::memcpy(q, v, 16);
  }
}

typedef void (*PutQwordFn)(u64, u64);
typedef void (*PutIntsFn)(s32, s32, s32, s32);
typedef void (*PutFloatsFn)(f32, f32, f32, f32);

const PutQwordFn k_put_qword[GS_TARGET_COUNT] = {
    put_qword<take_chan<0>>, put_qword<take_chan<1>>, put_qword<take_chan<2>>, put_qword<take_chan<3>>,
    put_qword<take_layer>};
const PutIntsFn k_put_ints[GS_TARGET_COUNT] = {
    put_ints<take_chan<0>>, put_ints<take_chan<1>>, put_ints<take_chan<2>>, put_ints<take_chan<3>>,
    put_ints<take_layer>};
const PutFloatsFn k_put_floats[GS_TARGET_COUNT] = {
    put_floats<take_chan<0>>, put_floats<take_chan<1>>, put_floats<take_chan<2>>, put_floats<take_chan<3>>,
    put_floats<take_layer>};

// Targets 5 to 15 do not exist; naming one is a program fault.
int checked_target(int target) {
  if (target < 0 || target >= GS_TARGET_COUNT) {
    std::fprintf(stderr, "gs: draw target %d does not exist\n", target);
    std::abort();
  }
  return target;
}

int checked_channel(int channel) {
  if (channel < 0 || channel >= static_cast<int>(GS_PKT_CHANNELS)) {
    std::fprintf(stderr, "gs: packet channel %d does not exist\n", channel);
    std::abort();
  }
  return channel;
}

void reset_counts() {
  for (u32 c = 0; c < GS_PKT_CHANNELS; c++) {
    g_pkt_w->chan[c].count = 0;
    g_pkt_w->chan[c].pending = 0;
    g_pkt_w->chan[c].offset = 0;
  }
  for (u32 l = 0; l < GS_LAYERS; l++) g_pkt_w->layer[l].count = 0;
  // Channel 1 gets its data area when the layers are flattened; until then
  // it has no room, so nothing can land where channel 0 is still growing.
  g_pkt_w->chan[1].base = GS_PKT_DATA0_ADDR + GS_PKT_DATA01_QWC * 16;
  g_pkt_w->limit[1] = 0;
}

void send_chain(int c) {
  gs_pkt_chan& ch = chan(c);
  if (ch.count == 0) return;
  // The last tag becomes refe (ID 0): the chain ends after its data.
  ch.tags[ch.count - 1].lo &= ~(u64{7} << 28);
  FlushCache(0);
  sceDmaSend(sceDmaGetChan(SCE_DMA_GIF), ee_addr(&ch.tags[0]));
}

u32 gif_nloop(u64 tag) { return gs_get(tag, GIFTAG_NLOOP); }
u32 gif_nreg(u64 tag) {
  u32 n = gs_get(tag, GIFTAG_NREG);
  return n ? n : 16;
}

// The flattening's run of packets of one layer, sent by reference.
struct Run {
  u32 layer_addr;
  u32 start;
  u32 len;
};

void run_close(Run* r) {
  gs_pkt_close(1);
  if (r->len) gs_pkt_ref(r->layer_addr + r->start * 16, r->len, 1);
  r->start += r->len;
  r->len = 0;
}

void flatten_layer(int index, int* cur_slot, int* cur_pal) {
  gs_sort_layer& l = g_pkt_w->layer[index];
  Run run = {ee_addr(&l.data[0]), 0, 0};
  u32 i = 0;
  while (i < l.count) {
    u64 tag = l.data[i].lo;
    u32 len = 1 + gif_nloop(tag) * gif_nreg(tag);
    if (len > l.count - i) len = l.count - i;
    int slot1 = static_cast<int>(gs_get(tag, GIFMARK_SLOT));
    int pal = static_cast<int>(gs_get(tag, GIFMARK_PALETTE));
    if (gs_get(tag, GIFMARK_GLYPHS)) {
      // The first glyph of a string: its glyphs are uploaded by a call of
      // the string's upload list, which leaves no texture current.
      run_close(&run);
      tag_put(1, dma_tag(DMA_TAG_CALL, 0, font_kanji_list(static_cast<int>(gs_get(tag, GIFMARK_STRING)))), 0);
      tex_select_on(-2, 1);
      *cur_slot = -2;
      *cur_pal = -1;
    } else if (slot1) {
      int slot = slot1 - 1;
      if (!tex_resident(slot)) {
        run_close(&run);
        tex_reupload(slot, 1);
        tex_select_on(slot, 1);
        tex_select_palette(slot, 1, pal);
        gs_pkt_close(1);
      } else if (slot != *cur_slot) {
        run_close(&run);
        tex_select_on(slot, 1);
        tex_select_palette(slot, 1, pal);
        gs_pkt_close(1);
      } else if (pal != *cur_pal) {
        run_close(&run);
        if (tex_select_palette(slot, 1, pal)) gs_pkt_close(1);
      }
      *cur_slot = slot;
      *cur_pal = pal;
    }
    run.len += len;
    i += len;
  }
  run_close(&run);
}

} // namespace

void gs_pkt_bind() {
  g_pkt_w = &g_pkt;
  g_pkt_w->chan = reinterpret_cast<gs_pkt_chan*>(ram(GS_PKT_CHAN_ADDR, GS_PKT_CHANNELS * sizeof(gs_pkt_chan)));
  g_pkt_w->layer = reinterpret_cast<gs_sort_layer*>(ram(GS_PKT_LAYER_ADDR, GS_LAYERS * sizeof(gs_sort_layer)));
  g_pkt_w->chan[0].base = GS_PKT_DATA0_ADDR;
  g_pkt_w->chan[2].base = GS_PKT_DATA2_ADDR;
  g_pkt_w->chan[3].base = GS_PKT_DATA3_ADDR;
  g_pkt_w->limit[0] = GS_PKT_DATA01_QWC;
  g_pkt_w->limit[2] = GS_PKT_DATA23_QWC;
  g_pkt_w->limit[3] = GS_PKT_DATA23_QWC;
  for (bool& w : g_pkt_w->warned) w = false;
  reset_counts();
}

void gs_pkt_reset() { reset_counts(); }

gs_pkt_chan* gs_pkt_chan_get(int channel) { return &g_pkt_w->chan[checked_channel(channel)]; }
gs_sort_layer* gs_layer_get(int layer) { return &g_pkt_w->layer[static_cast<u32>(layer) % GS_LAYERS]; }
int gs_layer_current() { return g_pkt_w->current; }

gs_qword* gs_pkt_ptr(int channel) {
  gs_pkt_chan& ch = chan(checked_channel(channel));
  u32 at = ch.offset + ch.pending;
  u32 room = at < g_pkt_w->limit[channel] ? g_pkt_w->limit[channel] - at : 0;
  return reinterpret_cast<gs_qword*>(ram(ch.base + at * 16, room * 16));
}

void gs_pkt_advance(int channel, u32 n) {
  gs_pkt_chan& ch = chan(checked_channel(channel));
  u32 room = gs_pkt_room(channel);
  if (n > room) {
    warn_full(channel, "a packet channel written in place");
    n = room;
  }
  ch.pending += n;
}

u32 gs_pkt_room(int target) {
  if (checked_target(target) == GS_TARGET_LAYER) return GS_LAYER_QWC - g_pkt_w->layer[g_pkt_w->current].count;
  const gs_pkt_chan& ch = chan(target);
  u32 used = ch.offset + ch.pending;
  return used < g_pkt_w->limit[target] ? g_pkt_w->limit[target] - used : 0;
}

void gs_pkt_close(int channel) {
  gs_pkt_chan& ch = chan(checked_channel(channel));
  if (ch.pending == 0) return;
  // With no tag slot left the data stays unsent; it is still counted as
  // covered so the next packets keep their places.
  tag_put(channel, dma_tag(DMA_TAG_REF, ch.pending, ch.base + ch.offset * 16), 0);
  ch.offset += ch.pending;
  ch.pending = 0;
}

void gs_pkt_ref(u32 addr, u32 qwc, int channel) {
  tag_put(checked_channel(channel), dma_tag(DMA_TAG_REF, qwc, addr), 0);
}

void gs_pkt_ref_image(u32 addr, u32 qwc, int channel) {
  gs_pkt_chan& ch = chan(checked_channel(channel));
  if (ch.count + 3 > GS_PKT_TAG_SLOTS) {
    warn_full(GS_TARGET_COUNT, "a packet channel's tag list");
    return;
  }
  tag_put(channel, dma_tag(DMA_TAG_CNT, 1, 0), 0);
  tag_put(channel, gs_gif_tag(qwc, 1, 0, 0, GIF_FLG_IMAGE, 1), 0);
  tag_put(channel, dma_tag(DMA_TAG_REF, qwc, addr), 0);
}

void gs_pkt_send_clut256(u32 block, u32 addr, int channel) {
  gs_set_reg(gs_val(BITBLTBUF_DBP, block) | gs_val(BITBLTBUF_DBW, 1) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32),
             GS_BITBLTBUF, channel);
  gs_set_reg(0, GS_TRXPOS, channel);
  gs_set_reg(gs_val(TRXREG_RRW, 16) | gs_val(TRXREG_RRH, 16), GS_TRXREG, channel);
  gs_set_reg(0, GS_TRXDIR, channel);
  gs_pkt_close(channel);
  gs_pkt_ref_image(addr, 64, channel);
}

void gs_layers_flatten() {
  gs_pkt_chan& ch1 = chan(1);
  ch1.base = chan(0).base + chan(0).offset * 16;
  g_pkt_w->limit[1] = GS_PKT_DATA01_QWC - chan(0).offset;
  // Nothing is current at the start: channel 1 reaches the GS after the
  // whole of channel 0, whose last texture need not be the one the call
  // order left current.
  int cur_slot = -1;
  int cur_pal = -1;
  tex_select_on(-1, 1);
  for (u32 l = 0; l < GS_LAYERS; l++)
    if (g_pkt_w->layer[l].count) flatten_layer(static_cast<int>(l), &cur_slot, &cur_pal);
}

void gs_pkt_flush() {
  for (u32 c = 0; c < GS_PKT_CHANNELS; c++) {
    if (c == 1) gs_layers_flatten();
    gs_pkt_close(static_cast<int>(c));
    send_chain(static_cast<int>(c));
  }
}

void gs_pkt_send_raw() {
  for (u32 c = 0; c < GS_PKT_CHANNELS; c++) send_chain(static_cast<int>(c));
}

void gs_set_layer(u32 priority, u32 n) {
  u32 l = (priority & 0xFFFF) >> 12;
  while (l < GS_LAYERS - 1 && g_pkt_w->layer[l].count + n >= GS_LAYER_QWC) l++;
  g_pkt_w->current = static_cast<int>(l);
}

void gs_put_qword(int target, u64 lo, u64 hi) { k_put_qword[checked_target(target)](lo, hi); }
void gs_put_ints(int target, s32 a, s32 b, s32 c, s32 d) { k_put_ints[checked_target(target)](a, b, c, d); }
void gs_put_floats(int target, f32 a, f32 b, f32 c, f32 d) {
  k_put_floats[checked_target(target)](a, b, c, d);
}

bool gs_pkt_reserve(int target, u32 n) {
  if (gs_pkt_room(target) >= n) return true;
  static const char* const names[GS_TARGET_COUNT] = {"packet channel 0", "packet channel 1", "packet channel 2",
                                                     "packet channel 3", "the current sorted layer"};
  warn_full(target, names[target]);
  return false;
}

gs_qword* gs_pkt_take(int target, u32 n) {
  if (!gs_pkt_reserve(target, n)) return nullptr;
  if (target == GS_TARGET_LAYER) {
    gs_sort_layer& l = g_pkt_w->layer[g_pkt_w->current];
    gs_qword* q = &l.data[l.count];
    l.count += n;
    return q;
  }
  gs_pkt_chan& ch = chan(target);
  u32 at = ch.offset + ch.pending;
  ch.pending += n;
  return reinterpret_cast<gs_qword*>(ram(ch.base + at * 16, n * 16));
}

void gs_set_reg(u64 value, int reg, int target) {
  if (!gs_pkt_reserve(target, 2)) return;
  gs_put_qword(target, gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), GIF_REG_AD);
  gs_put_qword(target, value, static_cast<u64>(reg));
}

void gs_layer_blend(int mode) {
  static const u64 k_alpha[4] = {GS_ALPHA_HALF, GS_ALPHA_ADD, GS_ALPHA_SUB, GS_ALPHA_SOURCE};
  if (mode < 0 || mode > 3) return;
  gs_set_reg(k_alpha[mode], GS_ALPHA_1, GS_TARGET_LAYER);
}

void gs_layer_blend_reset() { gs_set_reg(gs_reg_get(GS_ALPHA_1), GS_ALPHA_1, GS_TARGET_LAYER); }

// The depth test is switched off and its method replaced; the callers pass
// ALWAYS, so every pixel passes whichever of the two the GS goes by.
void gs_ztest_set(int method) {
  u64 v = gs_set(gs_set(gs_reg_get(GS_TEST_1), TEST_ZTE, 0), TEST_ZTST, static_cast<u64>(method));
  gs_set_reg(v, GS_TEST_1, GS_TARGET_CH0);
}

void gs_ztest_reset() { gs_set_reg(gs_reg_get(GS_TEST_1), GS_TEST_1, GS_TARGET_CH0); }

