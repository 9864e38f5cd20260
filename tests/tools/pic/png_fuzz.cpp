// Fuzz entry of the tools' PNG reader: the bytes are a PNG file. A picture
// that reads has the size its header gives and no more than the reader
// takes.
#include "tests/support/fuzz.h"

#include "tools/pic/pic.h" // pic_png_read_bytes

#include <png.h>  // seeds: png_image_write_to_memory
#include <zlib.h> // crc32: the header of a picture too large

#include <cstring> // memset
#include <string>

namespace {

bool read_png(const u8* data, size_t size) {
  Pic p;
  std::string err;
  if (!pic_png_read_bytes(data, size, "fuzz.png", &p, &err)) {
    if (err.empty()) fuzz_broken("png", "refused without a message");
    return false;
  }
  if (p.w < 1 || p.h < 1 || p.w > PIC_PNG_MAX_SIDE || p.h > PIC_PNG_MAX_SIDE ||
      p.px.size() != static_cast<size_t>(p.w) * p.h)
    fuzz_broken("png", "a picture of another size than its pixels");
  return true;
}

// A PNG of w by h pixels in `format`, through libpng's own writer.
FuzzBytes png(int w, int h, png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  std::vector<u8> px(PNG_IMAGE_SIZE(image));
  for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<u8>(i * 37 + i / 7);
  png_alloc_size_t bytes = 0;
  png_image_write_to_memory(&image, nullptr, &bytes, 0, px.data(), 0, nullptr);
  FuzzBytes out(bytes);
  png_image_write_to_memory(&image, out.data(), &bytes, 0, px.data(), 0, nullptr);
  out.resize(bytes);
  return out;
}

// The picture with its header's size changed (and the header's check sum
// made again, so the reader believes it).
FuzzBytes resized(FuzzBytes file, u32 w, u32 h) {
  // The signature (8 bytes), then IHDR: length, type, width, height, ...
  for (int i = 0; i < 4; i++) {
    file[16 + i] = static_cast<u8>(w >> (24 - 8 * i));
    file[20 + i] = static_cast<u8>(h >> (24 - 8 * i));
  }
  uLong crc = crc32(0, file.data() + 12, 17);
  for (int i = 0; i < 4; i++) file[29 + i] = static_cast<u8>(crc >> (24 - 8 * i));
  return file;
}

std::vector<FuzzCase> corpus() {
  return {{"RGBA", png(7, 5, PNG_FORMAT_RGBA), FUZZ_READ},
          {"grey", png(9, 2, PNG_FORMAT_GRAY), FUZZ_READ},
          {"RGB", png(3, 3, PNG_FORMAT_RGB), FUZZ_READ},
          {"a header of 100000 by 100000 pixels", resized(png(4, 4, PNG_FORMAT_RGBA), 100000, 100000), FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"png", read_png, corpus, 16384, 2000}}; }
