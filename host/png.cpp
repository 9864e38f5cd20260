// PNG files through libpng's simplified writer.
#include "host/png.h"

#include <png.h> // png_image_write_to_file

#include <cstring> // memset

// Describes the pixels in a libpng image header and lets libpng encode and write the whole file in
// one call.
bool host_png_write(const char* path, const u8* rgba, int w, int h, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // The row stride is w * 4 bytes, so rows must follow each other without padding.
  if (!png_image_write_to_file(&image, path, 0, rgba, w * 4, nullptr)) {
    if (error) *error = std::string(path) + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}
