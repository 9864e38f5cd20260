// The module image writer: the header, the function table and the
// initialiser list of an image, in the layout the loader reads.
#include "platform/modules/modules.h"

#include "platform/le.h" // le_put32

#include <cstring> // memcpy

// Checks the description first, then lays out header, function records and initialiser list in one
// zero-filled buffer, so padding and unused fields need no writing. On a refusal the output is
// left untouched.
bool ovl_image_write(const OvlImageDesc& desc, std::vector<u8>* out, std::string* error) {
  if (desc.name.empty() || desc.name.size() >= OVL_NAME_SIZE) {
    *error = "a module name is 1 to 15 characters, not \"" + desc.name + "\"";
    return false;
  }
  if (desc.func_count < OVL_FN_FIRST_EXTRA || desc.func_count > 4096) {
    *error = "a module has 3 to 4096 functions, not " + std::to_string(desc.func_count);
    return false;
  }
  for (u32 n : desc.inits)
    if (n >= desc.func_count) {
      *error = "initialiser " + std::to_string(n) + " is not one of the module's functions";
      return false;
    }
  if (desc.link % OVL_ALIGN != 0) {
    *error = "the link address is not a multiple of 16";
    return false;
  }
  u32 list = OVL_HEADER_SIZE + desc.func_count * OVL_FUNC_SIZE;
  u32 end = list + 4 * static_cast<u32>(desc.inits.size());
  // With 4 functions and 2 initialisers the list starts at 48 + 64 = 112 and ends at 120, and the
  // image is padded to 128.
  u32 size = (end + OVL_ALIGN - 1) / OVL_ALIGN * OVL_ALIGN;
  out->assign(size, 0);
  le_put32(out->data(), OVL_MAGIC);
  le_put32(out->data() + 4, desc.link);
  le_put32(out->data() + 8, size);
  le_put32(out->data() + 12, desc.link + OVL_HEADER_SIZE);
  le_put32(out->data() + 16, desc.func_count);
  le_put32(out->data() + 20, desc.zero_size);
  le_put32(out->data() + 24, desc.link + list);
  // The list's end is given before padding, so the filler is not taken for initialisers.
  le_put32(out->data() + 28, desc.link + end);
  // The length check leaves at least one zero byte after the name, the terminator read_header
  // looks for.
  std::memcpy(out->data() + 32, desc.name.data(), desc.name.size());
  for (u32 n = 0; n < desc.func_count; n++) {
    u32 at = OVL_HEADER_SIZE + n * OVL_FUNC_SIZE;
    le_put32(out->data() + at, OVL_FUNC_MAGIC);
    le_put32(out->data() + at + 4, n);
    // Each record repeats the link address; resolve compares it with the image being called.
    le_put32(out->data() + at + 8, desc.link);
  }
  for (size_t i = 0; i < desc.inits.size(); i++)
    le_put32(out->data() + list + 4 * static_cast<u32>(i), ovl_func_addr(desc.link, desc.inits[i]));
  return true;
}
