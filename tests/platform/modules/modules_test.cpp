// Calls into a module image placed in main memory: the functions a valid
// image resolves to, and the damaged images and addresses that resolve to
// nothing.
#include "platform/modules/modules.h"

#include "platform/ee/ee.h" // ee_ptr, host_ee_reset

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Builds a module image with ovl_image_write, copies it to LINK in emulated memory and asks the
// lookups what they find there. The fixture registers one module, probe, with four functions, so a
// valid image resolves to the entries of k_funcs. The damage cases change one thing in a fresh
// image before it is placed. The last test calls only the writer and needs no memory.
constexpr u32 LINK = 0x700000;

// offset counts bytes. memcpy lets the value go into a byte buffer without regard to alignment.
void poke(std::vector<u8>* img, u32 offset, u32 v) { std::memcpy(img->data() + offset, &v, 4); }

int g_called;
void f_init() { g_called = 1; }
s32 f_main(s32) { return 1; }
void f_term() { g_called = 3; }
void f_bind() { g_called = 4; }

// main has another signature and is cast to fit the table. The tests only compare these pointers
// and never call through them.
const OvlFn k_funcs[] = {f_init, reinterpret_cast<OvlFn>(f_main), f_term, f_bind};
const OvlModuleDef k_mod = {"probe", k_funcs, 4, 3};
const OvlModuleDef* const k_table[] = {&k_mod};

class Modules : public testing::Test {
 protected:
  void SetUp() override {
    host_ee_reset();
    host_ovl_set_modules(k_table, 1);
    std::string error;
    // Four functions, number 3 listed as an initialiser, and a zero area of 256 bytes.
    ASSERT_TRUE(ovl_image_write({"probe", LINK, 4, {3}, 256}, &img_, &error)) << error;
  }
  void TearDown() override { host_ovl_set_modules(nullptr, 0); }

  // Copies img_ as it is now, so any damage has to be done before this.
  void place() { std::memcpy(ee_ptr(LINK, static_cast<u32>(img_.size())), img_.data(), img_.size()); }

  std::vector<u8> img_;
};

TEST_F(Modules, AValidImageResolvesItsFunctionsAndZeroArea) {
  place();
  EXPECT_EQ(ovl_fn_at(LINK, ovl_func_addr(LINK, 0)), k_funcs[0]);
  EXPECT_EQ(ovl_fn_at(LINK, ovl_func_addr(LINK, 1)), k_funcs[1]);
  EXPECT_EQ(ovl_init_fn_at(LINK, ovl_func_addr(LINK, 3)), k_funcs[3]);
  EXPECT_EQ(ovl_init_fn_at(LINK, ovl_func_addr(LINK, 1)), nullptr) << "main is not an initialiser";
  EXPECT_STREQ(ovl_image_name(LINK), "probe");
  // The zero area begins right after the image's last byte. 256 is exactly the size given in
  // SetUp, and 257 is one too many.
  EXPECT_EQ(ovl_zero_area(LINK, 256), ee_ptr(LINK + static_cast<u32>(img_.size()), 256));
  EXPECT_EQ(ovl_zero_area(LINK, 257), nullptr) << "more work than the zero area holds";
}

TEST_F(Modules, DamagedImagesAndAddressesResolveToNothing) {
  struct Case {
    const char* name;
    // The offsets follow the layout: a 48-byte header with its tag at 0, link at 4, function count
    // at 16 and name at 32 to 47, then records of 16 bytes with tag, number and link. Record 1 is
    // thus at 48 + 16 = 64.
    std::function<void(std::vector<u8>*)> damage;
    u32 addr;
  };
  const u32 f1 = ovl_func_addr(LINK, 1);
  const Case k_cases[] = {
      {"an address between records", nullptr, f1 + 4},
      {"a number past the table", nullptr, ovl_func_addr(LINK, 4)},
      {"a record without its tag", [](std::vector<u8>* m) { poke(m, 48 + 16, 0); }, f1},
      {"a record of another number", [](std::vector<u8>* m) { poke(m, 48 + 16 + 4, 2); }, f1},
      {"a record of another link", [](std::vector<u8>* m) { poke(m, 48 + 16 + 8, LINK - 16); }, f1},
      {"a header without its tag", [](std::vector<u8>* m) { poke(m, 0, 0); }, f1},
      {"a header of another link", [](std::vector<u8>* m) { poke(m, 4, LINK + 16); }, f1},
      {"a table longer than the image", [](std::vector<u8>* m) { poke(m, 16, 1000); }, f1},
      {"a name without its end", [](std::vector<u8>* m) { std::memset(m->data() + 32, 'x', 16); }, f1},
      {"a module not in the program", [](std::vector<u8>* m) { (*m)[32] = 'q'; }, f1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Writes a new image for each case; otherwise the damage would add up and a later case could
    // pass because of an earlier one.
    SetUp();
    // An empty function means a sound image with only the address wrong.
    if (c.damage) c.damage(&img_);
    place();
    EXPECT_EQ(ovl_fn_at(LINK, c.addr), nullptr);
  }
  // So near the top of the range that adding a 16-byte record wraps a u32 round to 8, which a
  // plain end check would accept.
  EXPECT_EQ(ovl_fn_at(LINK, 0xFFFFFFF8), nullptr) << "an address outside memory";
}

TEST(ModuleImageWriter, RefusesWhatCannotBeAnImage) {
  struct Case {
    const char* name;
    OvlImageDesc desc;
  };
  // Each row breaks one rule. Sixteen characters fill the name field and leave no room for its
  // end, and with 3 functions the numbers run from 0 to 2, so initialiser 3 does not exist.
  const Case k_cases[] = {
      {"an empty name", {"", LINK, 3, {}, 0}},
      {"a name of 16 characters", {"sixteen-letters!", LINK, 3, {}, 0}},
      {"fewer than init, main and term", {"m", LINK, 2, {}, 0}},
      {"an initialiser that is no function", {"m", LINK, 3, {3}, 0}},
      {"a link address off 16 bytes", {"m", LINK + 4, 3, {}, 0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> out;
    std::string error;
    EXPECT_FALSE(ovl_image_write(c.desc, &out, &error));
    EXPECT_FALSE(error.empty());
  }
}

} // namespace
