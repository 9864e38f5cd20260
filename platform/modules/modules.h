// The mode-module images: their byte layout, the calls into a loaded image,
// and the modules compiled into the program that the images name.
//
// An image is linked to run at one address (its link address) and is read
// there whole. It begins with a header; the loader of the game reads words
// 5 to 7 (the zero area that follows the image and the initialiser list),
// the platform the rest. Its functions are 16-byte records in a table at a
// fixed offset, so a function's address is the same for every image linked
// at the same address:
//
//   offset  0  u32 magic        OVL_MAGIC
//           4  u32 link         the link address
//           8  u32 size         bytes of the image (the file)
//          12  u32 funcs        address of the function table
//          16  u32 func_count
//          20  u32 zero_size    bytes cleared after the image        (word 5)
//          24  u32 init_start   address of the initialiser list      (word 6)
//          28  u32 init_end     its end address                      (word 7)
//          32  char name[16]    the module compiled into the program
//          48  function table: func_count records {u32 OVL_FUNC_MAGIC,
//              u32 number, u32 link, u32 0}
//          then the initialiser list: u32 function addresses
//
// A function's number picks the compiled-in function: 0 init, 1 main, 2
// term, then what the module offers beyond them (its entry points and its
// initialisers), in the order its definition lists them.
#pragma once

#include "platform/types.h"

#include <string> // the image writer's error text
#include <vector> // the image writer's bytes

constexpr u32 OVL_MAGIC = 0x4C564F56;      // "VOVL"
constexpr u32 OVL_FUNC_MAGIC = 0x434E5546; // "FUNC"
constexpr u32 OVL_HEADER_SIZE = 48;
constexpr u32 OVL_FUNC_SIZE = 16;
constexpr u32 OVL_NAME_SIZE = 16;
constexpr u32 OVL_ALIGN = 16; // the image size and the zero area's start

struct OvlImageHeader {
  u32 magic;
  u32 link;
  u32 size;
  u32 funcs;
  u32 func_count;
  u32 zero_size;
  u32 init_start;
  u32 init_end;
  char name[OVL_NAME_SIZE];
};
static_assert(sizeof(OvlImageHeader) == OVL_HEADER_SIZE);

struct OvlFuncRecord {
  u32 magic;
  u32 number;
  u32 link;
  u32 zero;
};
static_assert(sizeof(OvlFuncRecord) == OVL_FUNC_SIZE);

enum {
  OVL_FN_INIT = 0, // void ()
  OVL_FN_MAIN = 1, // s32 (s32): 1 when the module is done
  OVL_FN_TERM = 2, // void ()
  OVL_FN_FIRST_EXTRA = 3,
};

// The address of function `number` in an image linked at `link`.
constexpr u32 ovl_func_addr(u32 link, u32 number) { return link + OVL_HEADER_SIZE + number * OVL_FUNC_SIZE; }

// A compiled-in function, kept in one pointer type; the caller casts it
// back to the type its number stands for.
typedef void (*OvlFn)();

struct OvlModuleDef {
  const char* name;   // at most 15 characters
  const OvlFn* funcs; // by number; null entries are functions the module lacks
  u32 func_count;
  u32 first_init;     // functions from this number on are initialisers, void ()
};

// The function at code address `addr` of the image linked at `link`,
// checked against that image's header, its function table and the
// compiled-in module it names; null when there is no such function
// (nothing is printed: the caller says what it was after).
OvlFn ovl_fn_at(u32 link, u32 addr);
// The same for an initialiser-list entry: only the module's initialisers.
OvlFn ovl_init_fn_at(u32 link, u32 addr);
// The zero area of the valid image at `link`, when it holds at least
// `bytes`; null otherwise. Modules keep their work there.
u8* ovl_zero_area(u32 link, u32 bytes);
// The name the valid image at `link` gives, or null.
const char* ovl_image_name(u32 link);

// Host: the modules compiled into the program. The table stays the
// caller's; it is read whenever an image is called into.
void host_ovl_set_modules(const OvlModuleDef* const* table, int count);
const OvlModuleDef* host_ovl_find(const char* name);

// The image writer shared by the content compiler and the tests: an image
// of module `name` linked at `link` with `func_count` functions, the
// initialiser list `inits` (function numbers) and `zero_size` bytes of zero
// area; the image is padded to OVL_ALIGN. False and a reason when the
// arguments cannot make an image.
struct OvlImageDesc {
  std::string name;
  u32 link;
  u32 func_count;
  std::vector<u32> inits;
  u32 zero_size;
};
bool ovl_image_write(const OvlImageDesc& desc, std::vector<u8>* out, std::string* error);
