// PNG files through libpng's simplified reader and writer (8-bit RGBA; the
// canvas keeps its bytes in the same order).
#include "tools/pic/pic.h"

#include <png.h> // png_image

#include <cstring> // memset
#include <string>  // to_string

namespace {

// The rest of a read whose header `image` holds.
bool finish_read(png_image* image, const std::string& name, Pic* out, std::string* error) {
  // The limit is checked before any pixel memory is taken, and it also bounds the casts to int
  // below.
  if (image->width > PIC_PNG_MAX_SIDE || image->height > PIC_PNG_MAX_SIDE) {
    if (error)
      *error = name + ": " + std::to_string(image->width) + " by " + std::to_string(image->height) +
               " pixels is larger than a picture may be (" + std::to_string(PIC_PNG_MAX_SIDE) + " a side)";
    // A begun read holds libpng's own memory, so a refusal after the header must release it here.
    png_image_free(image);
    return false;
  }
  image->format = PNG_FORMAT_RGBA;
  Pic p = pic_new(static_cast<int>(image->width), static_cast<int>(image->height));
  // A row stride of 0 means tightly packed rows, which fits px holding one 4-byte pixel after
  // another. The pixels go into a local picture, so a damaged file leaves *out as it was.
  if (!png_image_finish_read(image, nullptr, p.px.data(), 0, nullptr)) {
    if (error) *error = name + ": " + image->message;
    png_image_free(image);
    return false;
  }
  *out = std::move(p);
  return true;
}

} // namespace

// Begins the read, which parses only the header, and leaves the size check and the pixels to
// finish_read. On failure *out is untouched, and error may be null.
bool pic_png_read(const std::string& path, Pic* out, std::string* error) {
  png_image image;
  // libpng expects the structure zeroed with its version set before a read begins; otherwise it
  // refuses the image.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  return finish_read(&image, path, out, error);
}

// Same path as pic_png_read, but from memory; name serves only to label error messages. libpng
// reads from data until finish_read is done, so the bytes must stay in place for the whole call.
bool pic_png_read_bytes(const u8* data, size_t size, const std::string& name, Pic* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    if (error) *error = name + ": " + image.message;
    return false;
  }
  return finish_read(&image, name, out, error);
}

bool pic_png_write(const std::string& path, const Pic& p, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.w);
  image.height = static_cast<png_uint_32>(p.h);
  image.format = PNG_FORMAT_RGBA;
  // The stride is counted in 8-bit components, hence four per pixel. The 0 before the pixels asks
  // for no conversion from 16-bit samples.
  if (!png_image_write_to_file(&image, path.c_str(), 0, p.px.data(), p.w * 4, nullptr)) {
    if (error) *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}
