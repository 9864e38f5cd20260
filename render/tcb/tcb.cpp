// The picture file's reader and writer (layout in tcb.h).
#include "render/tcb/tcb.h"

#include "platform/gs/gs.h" // pixel formats, GIF tag fields
#include "platform/le.h"    // le_get, le_put

#include <cstring> // memcpy, memset

namespace {

// Rows follow the order of TcbType, since tcb_format indexes with the type minus 1; a new type
// needs its row at the matching place.
const TcbFormat k_formats[5] = {
    {GS_PSMCT16, 16, 2, 64},
    {GS_PSMCT24, 24, 1, 32},
    {GS_PSMCT32, 32, 1, 32},
    {GS_PSMT4, 4, 8, 128},
    {GS_PSMT8, 8, 4, 64},
};

// An IMAGE tag of exactly n quadwords that ends its packet.
bool image_tag_ok(const u8* p, u32 n) {
  u64 tag = le_get64(p);
  // FLG 3 is a disabled mode that the GIF handles like IMAGE, hence the >= test.
  return gs_get(tag, GIFTAG_FLG) >= GIF_FLG_IMAGE && gs_get(tag, GIFTAG_NLOOP) == n && gs_get(tag, GIFTAG_EOP) == 1;
}

bool size_ok(u32 type, u32 w, u32 h) {
  // The side limits alone are not enough: 1024 by 1024 at 4 bits is 32768 quadwords, one more than
  // a tag can carry.
  return w >= 1 && h >= 1 && w <= TCB_MAX_SIDE && h <= TCB_MAX_SIDE &&
         tcb_pixel_qwords(type, w, h) <= TCB_MAX_PIXEL_QWORDS;
}

} // namespace

bool tcb_format(u32 type, TcbFormat* format) {
  // Type 0 has to stop here, or the index below would wrap.
  if (type < TCB_CT16 || type > TCB_T8) return false;
  *format = k_formats[type - 1];
  return true;
}

bool tcb_indexed(u32 type) { return type == TCB_T4 || type == TCB_T8; }

u32 tcb_pixel_qwords(u32 type, u32 w, u32 h) {
  TcbFormat f;
  if (!tcb_format(type, &f)) return 0;
  // Only the whole image is rounded up, not each row: 10 by 3 at 24 bits is 720 bits, which gives
  // 6 quadwords.
  u64 bits = static_cast<u64>(w) * h * f.bits;
  return static_cast<u32>((bits + 127) / 128);
}

u32 tcb_file_bytes(u32 type, u32 w, u32 h, u32 colors) {
  u32 clut = tcb_indexed(type) ? TCB_TAG_BYTES + colors * 4 : 0;
  return TCB_HEADER_BYTES + TCB_TAG_BYTES + tcb_pixel_qwords(type, w, h) * 16 + clut;
}

u32 tcb_clut_place(u32 i, u32 colors) {
  if (colors != 256) return i;
  // 0xE7 clears bits 3 and 4 before they are put back swapped: 8 becomes 16, 16 becomes 8, and 24
  // stays. The swap is its own inverse.
  return (i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);
}

u64 tcb_image_tag(u32 qwords) {
  return gs_val(GIFTAG_NLOOP, qwords) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_FLG, GIF_FLG_IMAGE);
}

TcbStatus tcb_read(const u8* p, u32 len, TcbInfo* info) {
  if (len < TCB_HEADER_BYTES) return TCB_ERR_SHORT;
  // Filled locally, so the caller's info stays untouched on every error.
  TcbInfo in = {};
  in.type = le_get16(p + TCB_OFS_TYPE);
  in.w = le_get16(p + TCB_OFS_W);
  in.h = le_get16(p + TCB_OFS_H);
  in.image_bytes = le_get32(p + TCB_OFS_IMAGE_BYTES);
  u32 clut_bytes = le_get32(p + TCB_OFS_CLUT_BYTES);
  u32 colors = le_get16(p + TCB_OFS_COLORS);
  if (in.type < TCB_CT16 || in.type > TCB_T8) return TCB_ERR_TYPE;
  if (!size_ok(in.type, in.w, in.h)) return TCB_ERR_SIZE;
  u32 qwords = tcb_pixel_qwords(in.type, in.w, in.h);
  if (in.image_bytes != TCB_TAG_BYTES + qwords * 16) return TCB_ERR_IMAGE;
  u32 room = len - TCB_HEADER_BYTES;
  // Must come before the tag check, which reads at the start of the image.
  if (in.image_bytes > room) return TCB_ERR_SHORT;
  if (!image_tag_ok(p + TCB_HEADER_BYTES, qwords)) return TCB_ERR_IMAGE;
  if (tcb_indexed(in.type)) {
    // A 4-bit picture may carry 256 colours, which tex_select_palette uses as 16 palettes of 16.
    bool count_ok = colors == 256 || (colors == 16 && in.type == TCB_T4);
    if (!count_ok || clut_bytes != TCB_TAG_BYTES + colors * 4) return TCB_ERR_CLUT;
    // The subtraction cannot wrap, because image_bytes was already found to fit in room.
    if (clut_bytes > room - in.image_bytes) return TCB_ERR_SHORT;
    if (!image_tag_ok(p + TCB_HEADER_BYTES + in.image_bytes, colors * 4 / 16)) return TCB_ERR_CLUT;
    in.colors = colors;
    in.clut_bytes = clut_bytes;
  }
  *info = in;
  return TCB_OK;
}

const char* tcb_status_name(TcbStatus status) {
  switch (status) {
  case TCB_OK: return "ok";
  case TCB_ERR_SHORT: return "runs past its data";
  case TCB_ERR_TYPE: return "unknown pixel type";
  case TCB_ERR_SIZE: return "size out of range";
  case TCB_ERR_IMAGE: return "image tag does not match the picture";
  case TCB_ERR_CLUT: return "CLUT does not match the picture";
  }
  return "?";
}

u32 tcb_write(u8* out, u32 cap, u32 type, u32 w, u32 h, const u8* pixels, const u32* colors, u32 ncolors) {
  TcbFormat f;
  if (!tcb_format(type, &f) || !size_ok(type, w, h)) return 0;
  bool indexed = tcb_indexed(type);
  if (indexed && !(ncolors == 256 || (ncolors == 16 && type == TCB_T4))) return 0;
  // Direct-colour pictures get no CLUT, whatever count the caller passed.
  if (!indexed) ncolors = 0;
  u32 total = tcb_file_bytes(type, w, h, ncolors);
  if (total > cap) return 0;
  u32 qwords = tcb_pixel_qwords(type, w, h);
  u32 image_bytes = TCB_TAG_BYTES + qwords * 16;
  u32 clut_bytes = indexed ? TCB_TAG_BYTES + ncolors * 4 : 0;
  // Also zeroes the upper half of both tags and the padding after the last pixel.
  std::memset(out, 0, total);
  std::memcpy(out, "TCB", 3);
  // Counts everything after the first 16 bytes of the file.
  le_put32(out + TCB_OFS_TOTAL, TCB_HEAD_SIZE + clut_bytes + image_bytes);
  le_put32(out + TCB_OFS_CLUT_BYTES, clut_bytes);
  le_put32(out + TCB_OFS_IMAGE_BYTES, image_bytes);
  le_put16(out + TCB_OFS_HEAD_SIZE, TCB_HEAD_SIZE);
  le_put16(out + TCB_OFS_COLORS, ncolors);
  le_put16(out + TCB_OFS_TYPE, type);
  le_put16(out + TCB_OFS_W, w);
  le_put16(out + TCB_OFS_H, h);
  u8* image = out + TCB_HEADER_BYTES;
  le_put64(image, tcb_image_tag(qwords));
  // Rounded to bytes, not quadwords, so no more is read from the caller than the pixels fill: 3 by
  // 3 at 4 bits copies 5 bytes and leaves 11 zero.
  u64 pixel_bytes = (static_cast<u64>(w) * h * f.bits + 7) / 8;
  std::memcpy(image + TCB_TAG_BYTES, pixels, pixel_bytes);
  if (indexed) {
    u8* clut = image + image_bytes;
    le_put64(clut, tcb_image_tag(ncolors * 4 / 16));
    for (u32 i = 0; i < ncolors; i++) le_put32(clut + TCB_TAG_BYTES + 4 * tcb_clut_place(i, ncolors), colors[i]);
  }
  return total;
}
