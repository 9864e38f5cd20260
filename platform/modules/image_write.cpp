// The module image writer: the header, the function table and the
// initialiser list of an image, in the layout the loader reads.
#include "platform/modules/modules.h"

#include <cstring> // memcpy

namespace {

void put32(std::vector<u8>* out, u32 at, u32 v) {
  for (int i = 0; i < 4; i++) (*out)[at + i] = static_cast<u8>(v >> (8 * i));
}

} // namespace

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
  u32 size = (end + OVL_ALIGN - 1) / OVL_ALIGN * OVL_ALIGN;
  out->assign(size, 0);
  put32(out, 0, OVL_MAGIC);
  put32(out, 4, desc.link);
  put32(out, 8, size);
  put32(out, 12, desc.link + OVL_HEADER_SIZE);
  put32(out, 16, desc.func_count);
  put32(out, 20, desc.zero_size);
  put32(out, 24, desc.link + list);
  put32(out, 28, desc.link + end);
  std::memcpy(out->data() + 32, desc.name.data(), desc.name.size());
  for (u32 n = 0; n < desc.func_count; n++) {
    u32 at = OVL_HEADER_SIZE + n * OVL_FUNC_SIZE;
    put32(out, at, OVL_FUNC_MAGIC);
    put32(out, at + 4, n);
    put32(out, at + 8, desc.link);
  }
  for (size_t i = 0; i < desc.inits.size(); i++)
    put32(out, list + 4 * static_cast<u32>(i), ovl_func_addr(desc.link, desc.inits[i]));
  return true;
}
