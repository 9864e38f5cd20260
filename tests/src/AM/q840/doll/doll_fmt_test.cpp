// The checks of the dancers' files: the built files pass, and each kind of
// damage to a doll pack, a motion set or a model is refused with a reason.
#include "src/AM/q840/doll/fmt/doll_fmt.h"

#include "platform/le.h" // le_get32, le_put32
#include "tests/src/AM/q840/doll/doll_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the checkers of the doll pack, the motion sets and the character models on the built files,
// which must pass, and then on damaged copies, which must be refused. The small offset functions
// follow the tables inside the file, so that a damage hits the field it is meant for. Each table
// of damages goes with its good file and its checker to expect_refused, which makes the copies and
// judges the answers.
Bytes read(const std::string& name) { return doll_file(name); }
Bytes model_of(const Bytes& pack) { return doll_pack_item_of(pack, 1); }

// The first motion of the first directory of a set: its offset.
u32 first_motion(const Bytes& f) {
  u32 dir = le_get32(f.data());
  // A directory entry begins with two words, the name's offset and the motion's, both counted from
  // the start of the directory, so dir is added back.
  return dir + le_get32(f.data() + dir + MOT_DIR_HEADER + 4);
}
u32 first_part(const Bytes& f) {
  u32 m = first_motion(f);
  // Part offsets count from the motion, and wave offsets in turn from their part, so each level
  // adds its own start to the word it reads.
  return m + le_get32(f.data() + m + MOT_MOTION_HEADER);
}
u32 first_wave(const Bytes& f) {
  u32 p = first_part(f);
  return p + le_get32(f.data() + p + MOT_PART_HEADER);
}

TEST(DollFiles, TheBuiltFilesPassEveryCheck) {
  const char* why = nullptr;
  Bytes pack = read("dollpack.bin");
  EXPECT_TRUE(doll_pack_check(pack.data(), static_cast<u32>(pack.size()), DOLL_CHARA_PACK_SECTORS * 2048, &why)) << why;
  for (int s = 0; s < DOLL_MOTSETS; s++) {
    Bytes m = read("motion" + std::to_string(s) + ".bin");
    EXPECT_LE(m.size(), DOLL_MOT_SECTORS * 2048u);
    EXPECT_TRUE(motset_check(m.data(), static_cast<u32>(m.size()), &why)) << s << ": " << why;
  }
  for (int c = 0; c < DOLL_CHARAS; c++) {
    Bytes model = model_of(read(doll_chara_file(c)));
    EXPECT_TRUE(nmd_check(model.data(), static_cast<u32>(model.size()), 1, &why)) << c << ": " << why;
    EXPECT_FALSE(nmd_check(model.data(), static_cast<u32>(model.size()), 0, &why)) << "list 0 has 20 objects";
  }
  // Item 0 of the doll pack is motion set 0 byte for byte (the items are
  // padded to 16 bytes).
  DollPackItem it = doll_pack_item(pack.data(), 0);
  Bytes set0 = read("motion0.bin");
  // The pack's item may include padding, so the sizes are compared in units of 16 bytes: a file of
  // 100 bytes and an item of 112 both give 7. A mismatch ends the test before the bytes are
  // compared.
  ASSERT_EQ((it.size + 15) / 16, (set0.size() + 15) / 16);
  EXPECT_TRUE(std::equal(set0.begin(), set0.end(), pack.begin() + it.offset));
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
};

// Each damage to a copy of `good` is refused by `check` with a reason.
template <size_t N>
void expect_refused(const Damage (&cases)[N], const Bytes& good,
                    const std::function<bool(const Bytes&, const char**)>& check) {
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes d = good;
    c.apply(d);
    // Cleared for every case, so that a reason left by the case before cannot pass for this one's.
    const char* why = nullptr;
    EXPECT_FALSE(check(d, &why));
    EXPECT_NE(why, nullptr);
  }
}

TEST(DollFiles, ADamagedDollPackIsRefused) {
  // The table holds one offset more than there are items: item i runs from word i to word i + 1,
  // and the word at 4 * DOLL_PACK_ITEMS ends the last one. The last case also lengthens the file
  // by 60000 bytes, so the moved end stays inside it and the size limit is what refuses it.
  static const Damage k_cases[] = {
      {"shorter than its table", [](Bytes& d) { d.resize(DOLL_PACK_TABLE - 4); }},
      {"offsets descend", [](Bytes& d) { le_put32(&d[8], le_get32(&d[4]) - 16); }},
      {"first item inside the table", [](Bytes& d) { le_put32(&d[0], 8); }},
      {"last item past the end", [](Bytes& d) { le_put32(&d[4 * DOLL_PACK_ITEMS], static_cast<u32>(d.size()) + 1); }},
      {"motion set past a motion buffer", [](Bytes& d) { le_put32(&d[0], le_get32(&d[4]) - DOLL_MOT_FILE_MAX - 1); }},
      {"character pack past the read buffer",
       [](Bytes& d) { le_put32(&d[4 * DOLL_PACK_ITEMS], le_get32(&d[4 * (DOLL_PACK_ITEMS - 1)]) + 60000); d.resize(d.size() + 60000); }},
  };
  expect_refused(k_cases, read("dollpack.bin"), [](const Bytes& d, const char** why) {
    return doll_pack_check(d.data(), static_cast<u32>(d.size()), DOLL_CHARA_PACK_SECTORS * 2048, why);
  });
}

TEST(DollFiles, ADamagedMotionSetIsRefused) {
  static const Damage k_cases[] = {
      {"shorter than its dance table", [](Bytes& d) { d.resize(40); }},
      {"larger than a motion buffer", [](Bytes& d) { d.resize(DOLL_MOT_FILE_MAX + 4); }},
      {"directory past the end", [](Bytes& d) { le_put32(&d[0], static_cast<u32>(d.size())); }},
      {"directory entry past the end",
       [](Bytes& d) { le_put32(&d[le_get32(d.data()) + MOT_DIR_HEADER + 4], static_cast<u32>(d.size())); }},
      {"name not ended", [](Bytes& d) {
         u32 dir = le_get32(d.data());
         u32 name = dir + le_get32(&d[dir + MOT_DIR_HEADER]);
         for (u32 i = 0; i < 16; i++) d[name + i] = 'x';
       }},
      {"motion reached twice", [](Bytes& d) {
         u32 dir = le_get32(d.data());
         le_put32(&d[dir + MOT_DIR_HEADER + MOT_DIR_ENTRY + 4], le_get32(&d[dir + MOT_DIR_HEADER + 4]));
       }},
      {"too many parts", [](Bytes& d) { le_put16(&d[first_motion(d) + 4], MOT_MAX_PARTS + 1); }},
      {"part table past the end", [](Bytes& d) { le_put32(&d[first_motion(d) + MOT_MOTION_HEADER], 0x7FFFFFF0); }},
      {"no end word after the waves", [](Bytes& d) {
         u32 p = first_part(d);
         // The word at p + 4 is the number of waves. With 3 waves their offsets fill words 0 to 2
         // after the part header, and word 3 is the end word overwritten here.
         le_put32(&d[p + MOT_PART_HEADER + 4 * le_get32(&d[p + 4])], 4);
       }},
      {"waves out of order", [](Bytes& d) { d[first_wave(d)] = MOT_TRANS; }},
      {"keys out of time order", [](Bytes& d) {
         u32 keys = first_wave(d) + MOT_WAVE_HEADER + 4;
         // Keys are four bytes apart and start with their time. The first is at frame 0, so a
         // second one at 0 shows that equal times are refused too, not just descending ones.
         le_put16(&d[keys + 4], 0);
       }},
      {"shift past 15", [](Bytes& d) { le_put16(&d[first_wave(d) + MOT_WAVE_HEADER], 16); }},
      {"first key after frame 0", [](Bytes& d) { le_put16(&d[first_wave(d) + MOT_WAVE_HEADER + 4], 1); }},
      {"block index past its keys", [](Bytes& d) { le_put16(&d[first_wave(d) + MOT_WAVE_HEADER + 2], 0xFFF0); }},
      {"no last frame", [](Bytes& d) { le_put16(&d[first_motion(d) + 6], 0); }},
  };
  expect_refused(k_cases, read("motion0.bin"), [](const Bytes& d, const char** why) {
    return motset_check(d.data(), static_cast<u32>(d.size()), why);
  });
}

// The region table of object o, and its region r.
u32 table_of(const Bytes& m, u32 o) { return NMD_HEADER + le_get32(&m[NMD_HEADER + NMD_OBJECT * o]); }
// The table's offset counts from the end of the file header, but the vertex and face offsets
// inside a region count from the table, so the cases below add table_of to them and not the
// region's own address.
u32 region(const Bytes& m, u32 o, u32 r) { return table_of(m, o) + NMD_REGION * r; }

TEST(DollFiles, ADamagedModelIsRefused) {
  static const Damage k_cases[] = {
      {"shorter than its header", [](Bytes& d) { d.resize(20); }},
      {"already mapped", [](Bytes& d) { le_put32(&d[4], 1); }},
      {"objects not as the list", [](Bytes& d) { le_put32(&d[8], 20); }},
      {"region table past the end", [](Bytes& d) { le_put32(&d[NMD_HEADER], 0xFFFFFFF0); }},
      {"more than 96 vertices", [](Bytes& d) { le_put32(&d[region(d, 0, 0) + 8], 97); }},
      {"vertex list past the end", [](Bytes& d) { le_put32(&d[region(d, 0, 0) + 4], static_cast<u32>(d.size())); }},
      {"a face past its vertices", [](Bytes& d) {
         u32 reg = region(d, 0, 0);
         u32 faces = table_of(d, 0) + le_get32(&d[reg + 36]);
         // Vertex numbers start at 0, so the count itself is the first bad one: with 30 vertices,
         // 29 is the last allowed and 30 is written.
         le_put16(&d[faces + 2], static_cast<u16>(le_get32(&d[reg + 8])));
       }},
      {"a shared entry used before it is published", [](Bytes& d) {
         // Object 1 (the left thigh) copies the waist's hip ring: point a copy
         // past everything published before it.
         u32 reg = region(d, 1, 0);
         u32 verts = table_of(d, 1) + le_get32(&d[reg + 4]);
         u32 last = le_get32(&d[reg + 8]) - 1;
         le_put16(&d[verts + NMD_VERTEX * last + 6], 90);
       }},
      {"a part's hands publish unequally", [](Bytes& d) {
         u32 reg = region(d, 14, 0); // the left hand's second shape
         // The word at 12 keeps a value above 0 and otherwise becomes 1; together with the 1
         // written at 16 this makes the second shape publish differently from the first.
         le_put32(&d[reg + 12], le_get32(&d[reg + 12]) > 0 ? le_get32(&d[reg + 12]) : 1);
         le_put32(&d[reg + 16], 1);
       }},
      {"an unknown region kind", [](Bytes& d) { le_put32(&d[region(d, 3, 0)], 0x33); }},
  };
  // The intact model passes with list 1, so a refusal here comes from the damage and not from the
  // choice of list.
  expect_refused(k_cases, model_of(read("chara00.bin")), [](const Bytes& d, const char** why) {
    return nmd_check(d.data(), static_cast<u32>(d.size()), 1, why);
  });
}

} // namespace
