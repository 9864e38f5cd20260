// Fuzz entry of the movie decoder: the bytes are a clip file lying in a
// clip slot of their own length. ipu_open checks it against that room and
// the configured work; a clip it takes is decoded frame by frame. Nothing
// may be written outside the picture buffer, and a refused clip never
// decodes.
#include "tests/support/fuzz.h"

#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "platform/ipu/ipu.h"
#include "src/AM/q840/disp/ipu_dec.h"
#include "tools/clip/clip_enc.h"

#include <cstring>

namespace {

constexpr u32 k_clip = 0x100000;
constexpr u32 k_work = 0x200000;
constexpr u32 k_max = 1u << 16;
constexpr u32 k_guard = 256;

bool run(const u8* data, size_t size) {
  static bool once = [] {
    host_ee_reset();
    return true;
  }();
  (void)once;
  sceDmaReset(1);
  sceIpuInit();
  ipu_set_config(k_max, 9, 1, 64, 48);
  u32 used = ipu_init_work(k_work);
  std::memset(ee_ptr(k_work + used, k_guard), 0xA5, k_guard);
  u32 room = static_cast<u32>(size < k_max ? size : k_max);
  if (room) std::memcpy(ee_ptr(k_clip, room), data, room);
  bool ok = ipu_open(k_clip, 0, 9728, room) == 0;
  if (ok) {
    ipu_make_dma_chain(0);
    ipu_make_upload_packet(0);
    for (int f = 0; f < ipu_get_frame_count(0); f++) {
      ipu_set_frame(0, f);
      ipu_decode(0);
    }
  } else if (ipu_decode(0) != -1) {
    fuzz_broken("ipu_clip", "a refused clip decoded");
  }
  const u8* g = ee_ptr(k_work + used, k_guard);
  for (u32 i = 0; i < k_guard; i++)
    if (g[i] != 0xA5) fuzz_broken("ipu_clip", "written past the work");
  return ok;
}

ClipPicture picture(int w, int h) {
  ClipPicture p;
  p.w = w;
  p.h = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.rgba.size(); i++) p.rgba[i] = static_cast<u8>(i * 7 + i / 97);
  return p;
}

std::vector<FuzzCase> corpus() {
  std::vector<std::vector<u8>> two = {clip_encode_frame(picture(32, 32), ClipCoding{}),
                                      clip_encode_frame(picture(32, 32), ClipCoding{0x34, 3, true})};
  ClipCoding mp1{0x80, 5, false};
  std::vector<u8> file = clip_file_build(32, 32, two);
  std::vector<u8> cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
  return {
      {"two frames", file, FUZZ_READ},
      {"MPEG-1 frame", clip_file_build(64, 48, {clip_encode_frame(picture(64, 48), mp1)}), FUZZ_READ},
      {"cut in half", cut, FUZZ_REFUSED},
      {"empty", {}, FUZZ_REFUSED},
  };
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"ipu_clip", run, corpus, 1 << 14, 1500}}; }
