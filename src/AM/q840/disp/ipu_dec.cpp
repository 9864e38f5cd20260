// The movie decoder's channels: configuration and work layout, opening a
// clip (every count and offset of the file checked against the room it was
// given), the DMA chain and the GIF upload packet, and the decode itself on
// the IPU and DMA registers.
#include "src/AM/q840/disp/ipu_dec.h"

#include "platform/dma/dma.h"     // dma_reg_write, dma_tag
#include "platform/ee/ee.h"       // ee_ptr, ee_range_ok, FlushCache
#include "platform/graph/graph.h" // sceGsSyncPath
#include "platform/gs/gs.h"       // GIF tag and transfer register fields
#include "platform/ipu/ipu.h"     // ipu_reg_write
#include "platform/ipu/ipu_clip.h"
#include "platform/le.h"

#include <cstdio>  // printf
#include <cstring> // memset

namespace {

// A DMA tag counts quadwords in 16 bits, which makes the limit 1048560 bytes.
constexpr u32 k_piece = 0xFFFF * 16; // bytes one DMA tag moves at most
// Bounds the wait for the picture's DMA in ipu_decode, so a picture that never completes ends in
// an error return.
constexpr int k_poll_limit = 65537;

struct IpuConfig {
  u32 max_data, max_frames, channels, max_width, max_height;
};

// laid_out says the addresses are valid and is set by ipu_init_work; usable says a checked clip is
// open and is decided by each ipu_open.
struct IpuChannel {
  u32 ctx, table, chain, packet, picture; // arena addresses in the work block
  bool laid_out, usable;
};

struct IpuWork {
  IpuConfig cfg;
  IpuChannel ch[IPU_CHANNELS];
};
IpuWork g_ipu_w;

u32 round64(u32 v) { return (v + 63) & ~63u; }
// The smallest k with 2 to the k at least v: 320 gives 9, and 0 and 1 both give 0. The limit of 31
// keeps the shift within 32 bits.
u32 log2_up(u32 v) {
  u32 k = 0;
  while ((1u << k) < v && k < 31) k++;
  return k;
}

struct Sizes {
  u32 table, chain, packet, picture;
};
// The one source of the piece sizes, shared by ipu_work_size and ipu_init_work so that plan and
// layout agree. For 320 by 224 there are 280 macroblocks, and the packet takes (280 * 6 + 4) * 16
// = 26944 bytes.
Sizes sizes_of(const IpuConfig& c) {
  u32 mbs = (c.max_width / 16) * (c.max_height / 16);
  return {round64(c.max_frames * 8), round64((c.max_data / k_piece + 1) * 16), round64((mbs * 6 + 4) * 16),
          mbs * CLIP_MB_BYTES};
}

// The gate for all channel access: null for a number out of range or a channel without memory.
// Callers that need a clip must test usable as well.
IpuChannel* chan(int ch) {
  if (ch < 0 || ch >= static_cast<int>(g_ipu_w.cfg.channels) || !g_ipu_w.ch[ch].laid_out) return nullptr;
  return &g_ipu_w.ch[ch];
}
ipu_ctx* ctx_of(const IpuChannel& c) { return reinterpret_cast<ipu_ctx*>(ee_ptr(c.ctx, sizeof(ipu_ctx))); }

void wait_ipu() {
  while (ipu_reg_read(IPU_CTRL) & IPU_CTRL_BUSY) {
  }
}

// The low half goes first. DMA tags and GIF tags both sit there, and for register writes the high
// half names the register.
void put_qw(u8* p, u64 lo, u64 hi) {
  le_put64(p, lo);
  le_put64(p + 8, hi);
}

// Checks the clip against its room and the configuration; false with the
// header fields read into `x` so far.
bool check_clip(u32 clip, u32 max_size, ipu_ctx* x) {
  const IpuConfig& c = g_ipu_w.cfg;
  // The room may not exceed max_data, because the DMA chain's space was sized from it.
  if (max_size > c.max_data || max_size < CLIP_FRAME_TABLE || !ee_range_ok(clip, max_size)) return false;
  const u8* f = ee_ptr(clip, max_size);
  u32 so = le_get32(f + CLIP_STREAM_OFFSET);
  // The offset is compared with max_size before it is subtracted, so the unsigned difference
  // cannot wrap.
  if (so % CLIP_ALIGN || so < CLIP_FRAME_TABLE || so > max_size || max_size - so < IPU_STREAM_HEADER) return false;
  const u8* s = f + so;
  x->data = clip + so;
  x->width = le_get16(s + IPU_STREAM_WIDTH);
  x->height = le_get16(s + IPU_STREAM_HEIGHT);
  x->frames = le_get32(s + IPU_STREAM_FRAMES);
  bool ok = true;
  if (x->width > CLIP_MAX_WIDTH) std::printf("too big width\n"), ok = false;
  if (x->height > CLIP_MAX_HEIGHT) std::printf("too big HEIGHT\n"), ok = false;
  // The decoder and the upload work in whole 16 by 16 macroblocks, and the configured maximum is
  // what the picture and packet space was sized for.
  if (!ok || x->width == 0 || x->height == 0 || x->width % 16 || x->height % 16 || x->width > c.max_width ||
      x->height > c.max_height)
    return false;
  // Being below max_frames also means that the + 1 on the next line cannot overflow.
  if (x->frames == 0 || x->frames >= c.max_frames) return false; // frame count + 1 entries must fit
  u32 entries = x->frames + 1;
  if ((so - CLIP_FRAME_TABLE) / CLIP_FRAME_ENTRY < entries) return false; // the table lies before the stream
  u32 room = max_size - so;                                              // stream bytes the room holds
  u32 prev = 0;
  // The walk includes the closing entry after the last frame, since its offset marks where that
  // frame ends.
  for (u32 i = 0; i < entries; i++) {
    const u8* e = f + CLIP_FRAME_TABLE + i * CLIP_FRAME_ENTRY;
    u32 off = le_get32(e), cmd = le_get32(e + 4);
    // ipu_decode writes this word straight into the IPU command register, so no command but BCLR
    // is accepted.
    if (cmd >> IPU_CMD_CODE_SHIFT != IPU_CMD_BCLR || off % CLIP_ALIGN) return false;
    // Strictly rising offsets guarantee that the length ipu_decode takes from two neighbouring
    // entries is positive.
    if (i == 0 ? off < IPU_STREAM_HEADER : off <= prev) return false;
    // Each frame is fed with some bytes beyond its end, and those must lie inside the room too.
    if (off > room || room - off < CLIP_FEED_PAST) return false;
    prev = off;
  }
  return true;
}

} // namespace

u32 ipu_work_size(u32 max_data, u32 max_frames, u32 channels, u32 max_width, u32 max_height) {
  Sizes s = sizes_of({max_data, max_frames, channels, max_width, max_height});
  u32 n = channels > IPU_CHANNELS ? IPU_CHANNELS : channels;
  return n * (static_cast<u32>(sizeof(ipu_ctx)) + s.table + s.chain + s.packet + s.picture);
}

// Drops all channels along with their clips; ipu_init_work has to run again before any channel can
// be used.
void ipu_set_config(u32 max_data, u32 max_frames, u32 channels, u32 max_width, u32 max_height) {
  g_ipu_w = IpuWork{};
  g_ipu_w.cfg = {max_data, max_frames, channels > IPU_CHANNELS ? IPU_CHANNELS : channels, max_width, max_height};
}

// The block must hold ipu_work_size bytes for the same configuration. It should be aligned to 16
// bytes, which the DMA addresses need and the 48-byte context preserves.
u32 ipu_init_work(u32 block) {
  const IpuConfig& c = g_ipu_w.cfg;
  Sizes s = sizes_of(c);
  u32 at = block;
  for (u32 i = 0; i < c.channels; i++) {
    IpuChannel& ch = g_ipu_w.ch[i];
    ch.ctx = at;
    at += sizeof(ipu_ctx);
    ch.table = at;
    at += s.table;
    ch.chain = at;
    at += s.chain;
    ch.packet = at;
    at += s.packet;
    ch.picture = at;
    at += s.picture;
    // A zeroed context lets the frame getters answer 0 before a clip is opened.
    std::memset(ee_ptr(ch.ctx, sizeof(ipu_ctx)), 0, sizeof(ipu_ctx));
    ch.laid_out = true;
    ch.usable = false;
  }
  return at - block;
}

// Reopening replaces the channel's clip and restarts at frame 0. The upload packet depends on the
// clip's size and VRAM address, so ipu_make_upload_packet must run again before ipu_send_image.
int ipu_open(u32 clip, int ch, u32 vram_base, u32 max_size) {
  IpuChannel* c = chan(ch);
  if (!c) return -1;
  ipu_ctx* x = ctx_of(*c);
  *x = ipu_ctx{};
  // A refused clip may leave some header fields in the context, so usable, not the context, tells
  // whether they count.
  c->usable = check_clip(clip, max_size, x);
  if (!c->usable) return -1;
  x->size = max_size;
  x->cur = 0;
  x->cols = x->width / 16;
  x->rows = x->height / 16;
  x->vram = vram_base;
  x->tbw = (x->width + 63) / 64;
  x->lw = log2_up(x->width);
  x->lh = log2_up(x->height);
  u32 n = (x->frames + 1) * CLIP_FRAME_ENTRY;
  // Decoding reads this copy, closing entry included, so it works from the offsets that were
  // checked.
  std::memcpy(ee_ptr(c->table, n), ee_ptr(clip + CLIP_FRAME_TABLE, n), n);
  return 0;
}

void ipu_make_dma_chain(int ch) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return;
  const ipu_ctx* x = ctx_of(*c);
  u32 from = x->data + IPU_STREAM_HEADER;
  u32 left = x->size;
  for (u32 t = 0;; t++) {
    u32 n = left < k_piece ? left : k_piece;
    // An exact multiple of the piece size ends on its last full piece, so no empty tag follows.
    bool last = left <= k_piece;
    put_qw(ee_ptr(c->chain + t * 16, 16), dma_tag(last ? DMA_TAG_REFE : DMA_TAG_REF, n / 16, from), 0);
    if (last) break;
    from += n;
    left -= n;
  }
}

// Builds four quadwords of setup, then six per macroblock. The packet points at the picture buffer
// and does not copy it, so one packet serves every frame decoded on the channel.
void ipu_make_upload_packet(int ch) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return;
  const ipu_ctx* x = ctx_of(*c);
  u32 mbs = x->cols * x->rows;
  u8* p = ee_ptr(c->packet, (mbs * 6 + 4) * 16);
  // The end-of-packet bit is left clear here; only the last macroblock's image tag sets it.
  u64 ad = gs_val(GIFTAG_FLG, GIF_FLG_PACKED) | gs_val(GIFTAG_NREG, 1) | gs_val(GIFTAG_NLOOP, 2);
  put_qw(p, dma_tag(DMA_TAG_CNT, 3, 0), 0);
  put_qw(p + 16, ad, GIF_REG_AD);
  put_qw(p + 32, gs_val(BITBLTBUF_DBP, x->vram) | gs_val(BITBLTBUF_DBW, x->tbw) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32),
         GS_BITBLTBUF);
  // Every transfer is 16 by 16, so the size is set once; position and direction are repeated
  // because writing TRXDIR starts a transfer.
  put_qw(p + 48, gs_val(TRXREG_RRW, 16) | gs_val(TRXREG_RRH, 16), GS_TRXREG);
  p += 64;
  for (u32 i = 0; i < mbs; i++) {
    // Macroblocks are taken row by row: with 20 columns, number 21 lands at row 1, column 1, which
    // is pixel (16, 16).
    u32 r = i / x->cols, col = i % x->cols;
    bool last = i + 1 == mbs;
    put_qw(p, dma_tag(DMA_TAG_CNT, 4, 0), 0);
    put_qw(p + 16, ad, GIF_REG_AD);
    put_qw(p + 32, gs_val(TRXPOS_DSAX, 16 * col) | gs_val(TRXPOS_DSAY, 16 * r), GS_TRXPOS);
    put_qw(p + 48, gs_val(TRXDIR_XDIR, 0), GS_TRXDIR);
    // 64 quadwords are 1024 bytes, exactly 16 by 16 pixels of 4 bytes.
    put_qw(p + 64, gs_val(GIFTAG_FLG, GIF_FLG_IMAGE) | gs_val(GIFTAG_NLOOP, 64) | gs_val(GIFTAG_EOP, last ? 1 : 0), 0);
    put_qw(p + 80, dma_tag(last ? DMA_TAG_REFE : DMA_TAG_REF, 64, c->picture + i * CLIP_MB_BYTES), 0);
    p += 96;
  }
}

void ipu_set_frame(int ch, int frame) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return;
  ipu_ctx* x = ctx_of(*c);
  if (frame >= 0 && static_cast<u32>(frame) < x->frames) x->cur = static_cast<u32>(frame);
}

int ipu_get_frame(int ch) {
  IpuChannel* c = chan(ch);
  return c ? static_cast<int>(ctx_of(*c)->cur) : 0;
}

int ipu_get_frame_count(int ch) {
  IpuChannel* c = chan(ch);
  return c ? static_cast<int>(ctx_of(*c)->frames) : 0;
}

void ipu_next_frame(int ch) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return;
  ipu_ctx* x = ctx_of(*c);
  x->cur = x->cur + 1 >= x->frames ? 0 : x->cur + 1;
}

const ipu_ctx* ipu_get_ctx(int ch) {
  IpuChannel* c = chan(ch);
  return c ? ctx_of(*c) : nullptr;
}

int ipu_usable(int ch) {
  IpuChannel* c = chan(ch);
  return c && c->usable ? 1 : 0;
}

int ipu_decode(int ch) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return -1;
  const ipu_ctx* x = ctx_of(*c);
  // cur stays below the frame count, so the following entry exists even for the last frame, where
  // it is the closing one.
  const u8* e = ee_ptr(c->table + x->cur * CLIP_FRAME_ENTRY, 2 * CLIP_FRAME_ENTRY);
  u32 off = le_get32(e), cmd = le_get32(e + 4), next = le_get32(e + CLIP_FRAME_ENTRY);
  // Input from an earlier decode may still be running, as each frame is fed past its end, so it is
  // stopped before the IPU is reset.
  if (dma_reg_read(SCE_DMA_toIPU, DMA_CHCR) & DMA_CHCR_STR)
    dma_reg_write(SCE_DMA_toIPU, DMA_CHCR, dma_reg_read(SCE_DMA_toIPU, DMA_CHCR) & ~DMA_CHCR_STR);
  ipu_reg_write(IPU_CTRL, IPU_CTRL_RST);
  wait_ipu();
  ipu_reg_write(IPU_CMD, cmd);
  wait_ipu();
  // The frame and the 32 bytes after it, as one end tag in place of the
  // chain's first.
  put_qw(ee_ptr(c->chain, 16), dma_tag(DMA_TAG_REFE, (next - off + CLIP_FEED_PAST) / 16, x->data + off), 0);
  // With QWC at 0 the channel begins by reading the tag just written, which supplies address and
  // length.
  dma_reg_write(SCE_DMA_toIPU, DMA_TADR, c->chain);
  dma_reg_write(SCE_DMA_toIPU, DMA_QWC, 0);
  dma_reg_write(SCE_DMA_toIPU, DMA_CHCR, 0x105);
  // The output channel is started before the decode command, so the picture has somewhere to drain
  // to as it is produced.
  dma_reg_write(SCE_DMA_fromIPU, DMA_MADR, c->picture);
  dma_reg_write(SCE_DMA_fromIPU, DMA_QWC, x->cols * x->rows * (CLIP_MB_BYTES / 16));
  dma_reg_write(SCE_DMA_fromIPU, DMA_CHCR, 0x100);
  // Skipping 0 bits just exposes the next bits of the stream; the top eight are the frame's flags,
  // and the second FDEC steps past them.
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 0));
  wait_ipu();
  u32 flag = ipu_reg_read(IPU_CMD) >> 24;
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 8));
  wait_ipu();
  // The DTD flag belongs in the IDEC command, so it is masked out of the control register and
  // passed on below.
  ipu_reg_write(IPU_CTRL, (flag & ~static_cast<u32>(CLIP_FLAG_DTD)) << 16);
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_IDEC, 1u << IPU_CMD_QSC_SHIFT | (flag & CLIP_FLAG_DTD ? IPU_CMD_DTD : 0)));
  FlushCache(0);
  sceGsSyncPath(0, 0);
  wait_ipu();
  // The IPU can be idle while its last output is still on the way to memory, so the DMA channel is
  // polled as well.
  int n = 0;
  while ((dma_reg_read(SCE_DMA_fromIPU, DMA_CHCR) & DMA_CHCR_STR) && n < k_poll_limit) n++;
  if (dma_reg_read(SCE_DMA_fromIPU, DMA_CHCR) & DMA_CHCR_STR) {
    std::printf("ipu error\n");
    return -1;
  }
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 32));
  wait_ipu();
  sceGsSyncPath(0, 0);
  return 1;
}

// Only starts the transfer and returns. The picture is read in place, so it must not be decoded
// over until the transfer has ended.
void ipu_send_image(int ch) {
  IpuChannel* c = chan(ch);
  if (!c || !c->usable) return;
  dma_reg_write(SCE_DMA_GIF, DMA_TADR, c->packet);
  dma_reg_write(SCE_DMA_GIF, DMA_QWC, 0);
  dma_reg_write(SCE_DMA_GIF, DMA_CHCR, 0x105);
}
