// Calls into a loaded module image: a code address is resolved through the
// image's header and function table to a function of the compiled-in
// module the image names. Every word read from the image is checked before
// it is used: the image came from the disc.
#include "platform/modules/modules.h"

#include "platform/ee/ee.h" // ee_range_ok, ee_ptr

#include <cstring> // memcpy, strncmp, memchr

namespace {

const OvlModuleDef* const* g_table;
int g_count;

bool read_header(u32 link, OvlImageHeader* h) {
  if (!ee_range_ok(link, OVL_HEADER_SIZE)) return false;
  std::memcpy(h, ee_ptr(link, OVL_HEADER_SIZE), OVL_HEADER_SIZE);
  if (h->magic != OVL_MAGIC || h->link != link || h->size < OVL_HEADER_SIZE || !ee_range_ok(link, h->size))
    return false;
  if (h->funcs != link + OVL_HEADER_SIZE || h->func_count > (h->size - OVL_HEADER_SIZE) / OVL_FUNC_SIZE) return false;
  return std::memchr(h->name, 0, OVL_NAME_SIZE) != nullptr && h->name[0] != 0;
}

// The module and function number at `addr` of the image at `link`, or false.
bool resolve(u32 link, u32 addr, const OvlModuleDef** def, u32* index) {
  if (!ee_range_ok(addr, OVL_FUNC_SIZE)) return false;
  OvlFuncRecord rec;
  std::memcpy(&rec, ee_ptr(addr, OVL_FUNC_SIZE), OVL_FUNC_SIZE);
  if (rec.magic != OVL_FUNC_MAGIC || rec.link != link) return false;
  OvlImageHeader h;
  if (!read_header(rec.link, &h) || addr < h.funcs) return false;
  u32 off = addr - h.funcs;
  *index = off / OVL_FUNC_SIZE;
  if (off % OVL_FUNC_SIZE != 0 || *index >= h.func_count || rec.number != *index) return false;
  *def = host_ovl_find(h.name);
  return *def && *index < (*def)->func_count;
}

} // namespace

OvlFn ovl_fn_at(u32 link, u32 addr) {
  const OvlModuleDef* def;
  u32 index;
  return resolve(link, addr, &def, &index) ? def->funcs[index] : nullptr;
}

OvlFn ovl_init_fn_at(u32 link, u32 addr) {
  const OvlModuleDef* def;
  u32 index;
  return resolve(link, addr, &def, &index) && index >= def->first_init ? def->funcs[index] : nullptr;
}

u8* ovl_zero_area(u32 link, u32 bytes) {
  OvlImageHeader h;
  if (!read_header(link, &h) || h.size % OVL_ALIGN != 0 || h.zero_size < bytes) return nullptr;
  if (!ee_range_ok(link + h.size, h.zero_size)) return nullptr;
  return ee_ptr(link + h.size, bytes);
}

const char* ovl_image_name(u32 link) {
  OvlImageHeader h;
  if (!read_header(link, &h)) return nullptr;
  const OvlModuleDef* def = host_ovl_find(h.name);
  return def ? def->name : nullptr;
}

void host_ovl_set_modules(const OvlModuleDef* const* table, int count) {
  g_table = table;
  g_count = table ? count : 0;
}

const OvlModuleDef* host_ovl_find(const char* name) {
  for (int i = 0; i < g_count; i++)
    if (g_table[i] && std::strncmp(g_table[i]->name, name, OVL_NAME_SIZE) == 0) return g_table[i];
  return nullptr;
}
