// The canvas as the system's picture file and back, through the one layout
// of render/tcb.
#include "tools/pic/pic.h"

#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "platform/le.h"               // le_get32
#include "render/tcb/tcb.h"            // tcb_write, tcb_read

namespace {

// Alpha 0..255 as the GS's 0..128, and back.
u32 to_gs(u32 c) { return (c & 0x00FFFFFF) | ((pic_a(c) * 128 + 127) / 255) << 24; }
// 128 becomes 255 and larger values are held there. Halves round down, so 64 comes back as 127.
u32 from_gs(u32 c) {
  u32 a = pic_a(c) * 255 / 128;
  return (c & 0x00FFFFFF) | (a > 255 ? 255 : a) << 24;
}

// Sizes the buffer for the whole file, then cuts it to the length tcb_write reports. A length of 0
// gives an empty vector, which callers can test as failure.
std::vector<u8> write(u32 type, int w, int h, const std::vector<u8>& pixels, const std::vector<u32>& colours) {
  std::vector<u8> out(tcb_file_bytes(type, static_cast<u32>(w), static_cast<u32>(h), static_cast<u32>(colours.size())));
  u32 n = tcb_write(out.data(), static_cast<u32>(out.size()), type, static_cast<u32>(w), static_cast<u32>(h),
                    pixels.data(), colours.data(), static_cast<u32>(colours.size()));
  out.resize(n);
  return out;
}

} // namespace

std::vector<u8> pic_tcb_direct(const Pic& p, u32 type) {
  std::vector<u8> pixels;
  for (u32 c : p.px) {
    u32 g = to_gs(c);
    switch (type) {
    case TCB_CT16: {
      // Built from the 0..255 colour, not the GS one: five bits per channel with red lowest, and
      // alpha reduced to the top bit, set from 128 up.
      u32 v = pic_r(c) >> 3 | (pic_g(c) >> 3) << 5 | (pic_b(c) >> 3) << 10 | (pic_a(c) >= 128 ? 0x8000 : 0);
      pixels.push_back(static_cast<u8>(v));
      pixels.push_back(static_cast<u8>(v >> 8));
      break;
    }
    case TCB_CT24:
      for (int k = 0; k < 3; k++) pixels.push_back(static_cast<u8>(g >> (8 * k)));
      break;
    default:
      for (int k = 0; k < 4; k++) pixels.push_back(static_cast<u8>(g >> (8 * k)));
      break;
    }
  }
  return write(type, p.w, p.h, pixels, {});
}

std::vector<u8> pic_tcb_indexed(const PicIndexed& p, u32 type) {
  std::vector<u32> colours;
  // The colour table has either 16 or 256 entries; a 4-bit picture with a palette over 16 gets the
  // large one. Unused entries are filled with 0.
  size_t n = type == TCB_T4 && p.palette.size() <= 16 ? 16 : 256;
  for (size_t i = 0; i < n; i++) colours.push_back(i < p.palette.size() ? to_gs(p.palette[i]) : 0);
  std::vector<u8> pixels;
  if (type == TCB_T4) {
    pixels.assign((p.index.size() + 1) / 2, 0);
    // Two pixels share a byte, the even one in the low half: indices 3 and 10 make 0xA3. An odd
    // count leaves the last high half 0.
    for (size_t i = 0; i < p.index.size(); i++) pixels[i / 2] |= static_cast<u8>((p.index[i] & 15) << (4 * (i & 1)));
  } else {
    pixels = p.index;
  }
  return write(type, p.w, p.h, pixels, colours);
}

std::vector<u8> pic_tcb_from(const Pic& p, u32 type) {
  if (type == TCB_T4) return pic_tcb_indexed(pic_quantise(p, 16), type);
  if (type == TCB_T8) return pic_tcb_indexed(pic_quantise(p, 256), type);
  return pic_tcb_direct(p, type);
}

// Decodes into a local picture, so *out changes only on success. palette matters only for 4-bit
// pictures with 256 colours.
bool pic_tcb_decode(const u8* data, u32 len, int palette, Pic* out, std::string* error) {
  TcbInfo info;
  TcbStatus st = tcb_read(data, len, &info);
  if (st != TCB_OK) {
    if (error) *error = tcb_status_name(st);
    return false;
  }
  // The pixels follow the header and a tag. image_bytes counts that tag too, so the colour table's
  // tag starts right after header plus image_bytes.
  const u8* px = data + TCB_HEADER_BYTES + TCB_TAG_BYTES;
  const u8* clut = data + TCB_HEADER_BYTES + info.image_bytes + TCB_TAG_BYTES;
  // tcb_clut_place turns a colour's index into its stored position, so entries must not be read
  // straight by index.
  auto colour = [&](u32 i) { return from_gs(le_get32(clut + 4 * tcb_clut_place(i, info.colors))); };
  Pic p = pic_new(static_cast<int>(info.w), static_cast<int>(info.h));
  for (size_t i = 0; i < p.px.size(); i++) {
    u32 c = 0;
    switch (info.type) {
    case TCB_CT16: {
      u32 v = px[2 * i] | px[2 * i + 1] << 8;
      // Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7
      // = 255, and 16 becomes 132.
      auto x5 = [](u32 f) { return (f << 3) | (f >> 2); };
      c = pic_rgba(x5(v & 31), x5((v >> 5) & 31), x5((v >> 10) & 31), (v & 0x8000) ? 255 : 0);
      break;
    }
    case TCB_CT24: c = pic_rgba(px[3 * i], px[3 * i + 1], px[3 * i + 2]); break;
    case TCB_CT32: c = from_gs(le_get32(px + 4 * i)); break;
    case TCB_T4: {
      u32 idx = (px[i / 2] >> (4 * (i & 1))) & 15;
      // The 256 colours act as 16 palettes of 16: palette 3 with pixel value 5 reads entry 53. The
      // mask wraps palette numbers above 15.
      u32 base = info.colors == 256 ? static_cast<u32>(palette & 15) * 16 : 0;
      c = colour(base + idx);
      break;
    }
    default: c = colour(px[i]); break;
    }
    p.px[i] = c;
  }
  *out = std::move(p);
  return true;
}

bool pic_file_read(const std::string& path, std::vector<u8>* out) { return host_file_read(path, out); }

bool pic_file_write(const std::string& path, const std::vector<u8>& data) { return host_file_write(path, data); }
