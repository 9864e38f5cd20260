// The sound bank's reader against damaged files: every count, offset and
// size is checked against the file before anything is trusted.
#include "platform/iop/sd_bank.h"

#include "platform/le.h" // le_put32

#include <gtest/gtest.h>

#include <functional> // the damage of each case

namespace {

// Builds a small valid bank in memory, one mono effect and one stereo music track, for the tests
// to parse. One test reads it back field by field; the other spoils a fresh copy in one way per
// case and expects a refusal with a reason. The sounds' data are filled with 0x11 and 0x22, so a
// wrong offset shows in the bytes found there.
std::vector<u8> good_bank() {
  SdBankSound a;
  a.kind = SD_KIND_EFFECT;
  a.id = 3;
  a.name = "decide";
  SdBankSound b;
  b.kind = SD_KIND_MUSIC;
  b.id = 0x15;
  b.channels = 2;
  b.rate = 32000;
  b.flags = SD_SOUND_LOOP;
  b.name = "style";
  return sd_bank_write({a, b}, {std::vector<u8>(64, 0x11), std::vector<u8>(96, 0x22)});
}

// Entries are 48 bytes apart, so the second starts at 80. The cases below patch the kind at +0,
// channels at +1, id at +2, rate at +4, data offset at +8, size at +12 and volume at +16.
constexpr size_t E0 = 32; // the first entry

} // namespace

TEST(SdBank, WrittenBankReadsBack) {
  std::vector<u8> f = good_bank();
  std::vector<SdBankSound> s;
  std::string error;
  ASSERT_TRUE(sd_bank_parse(f.data(), f.size(), &s, &error)) << error;
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].id, 3);
  EXPECT_EQ(s[0].bytes, 64u);
  EXPECT_EQ(s[0].name, "decide");
  EXPECT_EQ(s[1].channels, 2);
  // The size is per channel: 96 bytes of stereo data make 48 each, the second channel following
  // the first up to offset 95.
  EXPECT_EQ(s[1].bytes, 48u);
  EXPECT_EQ(f[s[1].offset], 0x22);
  EXPECT_EQ(f[s[1].offset + 95], 0x22);
}

TEST(SdBank, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::vector<u8>&)> damage;
  };
  // The wrapping offset needs a check without 32-bit overflow: 0xFFFFFFF0 + 64 gives 0x30, which
  // looks inside the file.
  const Case cases[] = {
      {"shorter than the header", [](std::vector<u8>& f) { f.resize(20); }},
      {"wrong tag", [](std::vector<u8>& f) { f[0] = 'X'; }},
      {"unknown version", [](std::vector<u8>& f) { le_put32(f.data() + 4, 2); }},
      {"no entries", [](std::vector<u8>& f) { le_put32(f.data() + 8, 0); }},
      {"more entries than the file holds", [](std::vector<u8>& f) { le_put32(f.data() + 8, 1000); }},
      {"entry table past the end", [](std::vector<u8>& f) { le_put32(f.data() + 12, 0xFFFFFFF0u); }},
      {"unknown kind", [](std::vector<u8>& f) { f[E0] = 9; }},
      {"three channels", [](std::vector<u8>& f) { f[E0 + 1] = 3; }},
      {"rate too low", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 4, 100); }},
      {"data offset past the end", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 8, static_cast<u32>(f.size()) - 16); }},
      {"data offset wraps", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 8, 0xFFFFFFF0u); }},
      {"size not whole blocks", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 12, 40); }},
      {"size zero", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 12, 0); }},
      {"second channel past the end", [](std::vector<u8>& f) { le_put32(f.data() + E0 + 48 + 12, 4096); }},
      {"volume above 127", [](std::vector<u8>& f) { f[E0 + 16] = 200; }},
      {"the same id twice", [](std::vector<u8>& f) {
         // The kind and both id bytes are copied, making the second entry effect 3 too.
         f[E0 + 48] = f[E0];
         f[E0 + 48 + 2] = f[E0 + 2];
         f[E0 + 48 + 3] = f[E0 + 3];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> f = good_bank();
    c.damage(f);
    std::vector<SdBankSound> s;
    std::string error;
    EXPECT_FALSE(sd_bank_parse(f.data(), f.size(), &s, &error));
    EXPECT_FALSE(error.empty());
  }
}
