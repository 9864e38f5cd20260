// The image library's memory: a pointer that moves down as blocks are
// taken, a table of the blocks taken, and a bottom below which nothing is
// given out.
#include "platform/image/image.h"

#include "platform/ee/ee.h" // ee_ptr

#include <cstring> // memset

namespace {

// Hands out zeroed blocks from a range of emulated memory, and turns a picture's data address into
// a host pointer once its header has been checked. image_mem_bind has to come first: until then
// top and bottom are both 0 and image_block_alloc returns 0. Blocks are not freed singly;
// image_block_free_all clears them together and puts the pointer back at the top.
struct Mem {
  u32 top = 0, bottom = 0, pointer = 0;
  u32 block[IMAGE_BLOCKS];
  u32 bytes[IMAGE_BLOCKS];
  int count = 0;
} g_mem;

} // namespace

u32 image_bytes(const sceImage& img) {
  u32 per = img.type == IMAGE_TYPE_16 ? 2 : img.type == IMAGE_TYPE_32 ? 4 : 0;
  return img.pixels * per;
}

namespace {
u8* pixels(const sceImage& img, int type) {
  // Both sides are held to 1024 before they are multiplied, so the product stays within 1,048,576
  // and cannot overflow an int.
  if (img.type != type || !img.data || img.width <= 0 || img.height <= 0 || img.width > 1024 || img.height > 1024 ||
      img.pixels != static_cast<u32>(img.width * img.height) || !ee_range_ok(img.data, image_bytes(img)))
    return nullptr;
  return ee_ptr(img.data, image_bytes(img));
}
} // namespace

u16* image_pixels16(const sceImage& img) { return reinterpret_cast<u16*>(pixels(img, IMAGE_TYPE_16)); }
u32* image_pixels32(const sceImage& img) { return reinterpret_cast<u32*>(pixels(img, IMAGE_TYPE_32)); }

void image_mem_bind(u32 top, u32 bottom) {
  g_mem.top = top;
  // A bottom above the top is lowered to it, which leaves no room rather than a negative range.
  g_mem.bottom = bottom <= top ? bottom : top;
  g_mem.pointer = top;
}

u32 image_mem_pointer() { return g_mem.pointer; }

u32 image_block_alloc(u32 bytes) {
  // Rounds up to a multiple of 64: 100 gives 163 & ~63 = 128. A request close to the u32 limit
  // wraps to 0, which size < bytes then catches.
  u32 size = (bytes + 63) & ~63u;
  if (bytes == 0 || size < bytes || g_mem.count >= IMAGE_BLOCKS || g_mem.pointer - g_mem.bottom < size ||
      g_mem.pointer < g_mem.bottom)
    return 0;
  g_mem.pointer -= size;
  std::memset(ee_ptr(g_mem.pointer, size), 0, size);
  g_mem.block[g_mem.count] = g_mem.pointer;
  g_mem.bytes[g_mem.count] = size;
  g_mem.count++;
  return g_mem.pointer;
}

int image_block_count() { return g_mem.count; }

void image_block_free_all() {
  for (int i = 0; i < g_mem.count; i++) std::memset(ee_ptr(g_mem.block[i], g_mem.bytes[i]), 0, g_mem.bytes[i]);
  g_mem.count = 0;
  g_mem.pointer = g_mem.top;
}
