// Frames and pictures: the CRC-32 of the frame layout, the packer, and the
// converter that fits any 4:2:0 picture (a webcam's, a clip's) to the
// camera's 320 x 240: centre-cropped to 4:3, scaled, and mirrored on
// request, so that the player sees the picture as a mirror shows them.
#include "platform/eyetoy/eyetoy.h"

#include "platform/le.h" // le_get32, le_put16, le_put32

#include <algorithm> // clamp
#include <cstring>   // memcpy

namespace {

// The reflected CRC-32 (polynomial 0xEDB88320), eight bytes a step: table
// k gives the CRC of a byte followed by k zero bytes.
struct CrcTable {
  u32 t[8][256];
  CrcTable() {
    for (u32 i = 0; i < 256; i++) {
      u32 c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (u32 i = 0; i < 256; i++)
      for (int k = 1; k < 8; k++) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};
const CrcTable k_crc;

constexpr int MAX_SIDE = 8192;

// Samples one plane: the crop window (x0, y0, cw x ch) of a plane `stride`
// wide, scaled to ow x oh by picking the source pixel under each output
// pixel's centre.
void scale_plane(const u8* src, int stride, int x0, int y0, int cw, int ch, bool mirror, u8* dst, int ow, int oh) {
  int xs[EYETOY_W];
  for (int x = 0; x < ow; x++) {
    int ox = mirror ? ow - 1 - x : x;
    xs[x] = x0 + static_cast<int>((static_cast<s64>(2 * ox + 1) * cw) / (2 * ow));
  }
  for (int y = 0; y < oh; y++) {
    const u8* row = src + static_cast<size_t>(y0 + static_cast<int>((static_cast<s64>(2 * y + 1) * ch) / (2 * oh))) *
                              stride;
    for (int x = 0; x < ow; x++) dst[y * ow + x] = row[xs[x]];
  }
}

} // namespace

u32 eyetoy_crc32(const u8* data, size_t n) {
  u32 c = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    u32 a = c ^ le_get32(data + i), b = le_get32(data + i + 4);
    c = k_crc.t[7][a & 0xFF] ^ k_crc.t[6][(a >> 8) & 0xFF] ^ k_crc.t[5][(a >> 16) & 0xFF] ^ k_crc.t[4][a >> 24] ^
        k_crc.t[3][b & 0xFF] ^ k_crc.t[2][(b >> 8) & 0xFF] ^ k_crc.t[1][(b >> 16) & 0xFF] ^ k_crc.t[0][b >> 24];
  }
  for (; i < n; i++) c = k_crc.t[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

u32 eyetoy_frame_pack(const HostCamPicture& pic, u32 sequence, u8* dst, u32 cap) {
  if (!dst || cap < EYETOY_FRAME_BYTES) return 0;
  u8* p = dst + EYETOY_FRAME_HEAD;
  std::memcpy(p, pic.y, sizeof pic.y);
  std::memcpy(p + sizeof pic.y, pic.cb, sizeof pic.cb);
  std::memcpy(p + sizeof pic.y + sizeof pic.cb, pic.cr, sizeof pic.cr);
  le_put32(dst, EYETOY_FRAME_MAGIC);
  le_put16(dst + 4, EYETOY_W);
  le_put16(dst + 6, EYETOY_H);
  le_put32(dst + 8, sequence);
  le_put32(dst + 12, EYETOY_FRAME_PLANES);
  le_put32(dst + 16, eyetoy_crc32(p, EYETOY_FRAME_PLANES));
  le_put32(dst + 20, 0);
  return EYETOY_FRAME_BYTES;
}

bool host_cam_convert_i420(const u8* src, size_t src_bytes, int w, int h, bool mirror, HostCamPicture* out) {
  if (!src || !out || w < 2 || h < 2 || w > MAX_SIDE || h > MAX_SIDE || (w & 1) || (h & 1)) return false;
  size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
  if (src_bytes < luma + 2 * chroma) return false;
  // The largest 4:3 window in the middle, on even pixels so the chroma
  // planes crop the same window.
  int cw = w, ch = h;
  if (static_cast<s64>(w) * 3 > static_cast<s64>(h) * 4)
    cw = h * 4 / 3;
  else
    ch = w * 3 / 4;
  cw &= ~1;
  ch &= ~1;
  if (cw < 2 || ch < 2) return false;
  int x0 = ((w - cw) / 2) & ~1, y0 = ((h - ch) / 2) & ~1;
  scale_plane(src, w, x0, y0, cw, ch, mirror, out->y, EYETOY_W, EYETOY_H);
  scale_plane(src + luma, w / 2, x0 / 2, y0 / 2, cw / 2, ch / 2, mirror, out->cb, EYETOY_CW, EYETOY_CH);
  scale_plane(src + luma + chroma, w / 2, x0 / 2, y0 / 2, cw / 2, ch / 2, mirror, out->cr, EYETOY_CW, EYETOY_CH);
  return true;
}

void host_cam_apply_gain(HostCamPicture* pic, int gain) {
  if (gain == 128) return;
  gain = std::clamp(gain, 0, 512);
  for (u8& v : pic->y) v = static_cast<u8>(std::clamp((v * gain) / 128, 0, 255));
}
