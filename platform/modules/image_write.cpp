// The module image writer: the header, the function table and the
// initialiser list of an image, in the layout the loader reads.
#include "platform/modules/modules.h"

#include <cstring> // memcpy

namespace {

void put32(std::vector<u8>* out, u32 at, u32 v) {
  for (int i = 0; i < 4; i++) (*out)[at + i] = static_cast<u8>(v >> (8 * i));
}

} // namespace

bool ovl_image_write(const OvlImageSpec& spec, std::vector<u8>* out, std::string* error) {
  if (spec.name.empty() || spec.name.size() >= OVL_NAME_SIZE) {
    *error = "a module name is 1 to 15 characters, not \"" + spec.name + "\"";
    return false;
  }
  if (spec.func_count < OVL_FN_FIRST_EXTRA || spec.func_count > 4096) {
    *error = "a module has 3 to 4096 functions, not " + std::to_string(spec.func_count);
    return false;
  }
  for (u32 n : spec.inits)
    if (n >= spec.func_count) {
      *error = "initialiser " + std::to_string(n) + " is not one of the module's functions";
      return false;
    }
  if (spec.link % OVL_ALIGN != 0) {
    *error = "the link address is not a multiple of 16";
    return false;
  }
  u32 list = OVL_HEADER_SIZE + spec.func_count * OVL_FUNC_SIZE;
  u32 end = list + 4 * static_cast<u32>(spec.inits.size());
  u32 size = (end + OVL_ALIGN - 1) / OVL_ALIGN * OVL_ALIGN;
  out->assign(size, 0);
  put32(out, 0, OVL_MAGIC);
  put32(out, 4, spec.link);
  put32(out, 8, size);
  put32(out, 12, spec.link + OVL_HEADER_SIZE);
  put32(out, 16, spec.func_count);
  put32(out, 20, spec.zero_size);
  put32(out, 24, spec.link + list);
  put32(out, 28, spec.link + end);
  std::memcpy(out->data() + 32, spec.name.data(), spec.name.size());
  for (u32 n = 0; n < spec.func_count; n++) {
    u32 at = OVL_HEADER_SIZE + n * OVL_FUNC_SIZE;
    put32(out, at, OVL_FUNC_MAGIC);
    put32(out, at + 4, n);
    put32(out, at + 8, spec.link);
  }
  for (size_t i = 0; i < spec.inits.size(); i++)
    put32(out, list + 4 * static_cast<u32>(i), ovl_func_addr(spec.link, spec.inits[i]));
  return true;
}
