// gs_replay: a sprite recorded as register writes and the same writes as
// one GIF packet draw the same memory (and not the empty recording's), and
// a damaged file is refused with one line and status 1, before anything
// is drawn from it.
#include "bench/gsreplay/gsr_format.h"
#include "platform/gs/gs.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Recordings are built byte by byte in memory, saved to the test directory and given to the replay
// program, whose exit status and output are then checked. A recording begins with GSR_MARK,
// followed by heads that may carry data. The first test compares the memory text printed for
// different recordings. The other two check refusals, of damaged recordings and of bad options,
// and that good options are accepted.
struct Writer {
  std::vector<u8> bytes{GSR_MARK, GSR_MARK + sizeof GSR_MARK};
  // The old size is taken before resize, and data() is asked for only after it, since growing the
  // vector may move its bytes.
  void put(const void* p, size_t n) {
    size_t at = bytes.size();
    bytes.resize(at + n);
    std::memcpy(bytes.data() + at, p, n);
  }
  // What a and b hold depends on the kind: a register and its value for GSR_REG, a quadword count
  // and 0 for GSR_GIF.
  void head(uint32_t kind, uint32_t a, uint64_t b) {
    GsrHead h{kind, a, b};
    put(&h, sizeof h);
  }
  // Writes no length of its own. The GSR_GIF head before it must already count these words in
  // quadwords, two words to one.
  void data(const std::vector<u64>& words) { put(words.data(), words.size() * 8); }
  std::string save(const char* name) const {
    std::string path = test_dir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open or a short write marks the test failed but still returns the path; an ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    if (f) std::fclose(f);
    return path;
  }
};

// A grey sprite over the top left of a 640-wide frame at page 0.
const std::vector<std::pair<u32, u64>> k_sprite = {
    {GS_FRAME_1, gs_val(FRAME_FBW, 10)},
    {GS_SCISSOR_1, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447)},
    {GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS)},
    {GS_ZBUF_1, gs_val(ZBUF_ZMSK, 1)},
    {GS_PRIM, GS_PRIM_SPRITE},
    {GS_RGBAQ, 0x80406080u},
    {GS_XYZ2, 0},
    {GS_XYZ2, gs_val(XYZ_X, 100 * 16) | gs_val(XYZ_Y, 50 * 16)},
};

// Returns everything printed after "memory ", or an empty string when that word is missing. Two
// failed runs would therefore compare equal, so the caller must check that one result is not
// empty.
std::string memory_of(const std::string& path) {
  TestRun r = test_run_apart(std::string(GS_REPLAY_BIN) + " --rounds 1 " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  size_t at = r.out.find("memory ");
  return at == std::string::npos ? "" : r.out.substr(at + 7);
}

TEST(GsReplay, RegisterWritesAndGifPacketsDrawAlike) {
  Writer regs, gif, empty;
  for (auto [reg, value] : k_sprite) regs.head(GSR_REG, reg, value);
  // One PACKED tag of A+D quadwords, then the writes.
  gif.head(GSR_GIF, 1 + static_cast<uint32_t>(k_sprite.size()), 0);
  // With eight writes the head counts 9 quadwords, 144 bytes: this tag and NLOOP = 8 loops of one
  // register. A+D takes the value in the low word and the register number in the high word, hence
  // the order of the pairs below.
  gif.data({gs_val(GIFTAG_NLOOP, k_sprite.size()) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_NREG, 1), GIF_REG_AD});
  for (auto [reg, value] : k_sprite) gif.data({value, reg});
  // The field comes last in all three, so the empty recording differs from the others only in
  // having no writes before it.
  for (Writer* w : {&regs, &gif, &empty}) w->head(GSR_FIELD, 1, 0);
  std::string drawn = memory_of(regs.save("regs.gsr"));
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(memory_of(gif.save("gif.gsr")), drawn);
  EXPECT_NE(memory_of(empty.save("empty.gsr")), drawn);
}

TEST(GsReplay, RefusesDamagedRecordings) {
  struct Case {
    const char* name;
    void (*make)(Writer&);
    const char* says;
  };
  static const Case k_cases[] = {
      {"not a recording", [](Writer& w) { w.bytes[0] = 'X'; }, "not a recording"},
      {"a head cut short", [](Writer& w) { w.bytes.resize(w.bytes.size() - 3); }, "cut short"},
      {"GIF data past the end",
       [](Writer& w) {
         // 0x40000000 quadwords of 16 bytes make 2^34 bytes, which is 0 in 32 bits, so a size
         // check done in 32 bits would let this through.
         w.head(GSR_GIF, 0x40000000u, 0); // a count whose bytes overflow 32 bits
         w.data({0, 0});
       },
       "past the end"},
      {"an unknown kind", [](Writer& w) { w.head(9, 0, 0); }, "unknown kind"},
      {"a general register out of range", [](Writer& w) { w.head(GSR_REG, GS_REG_COUNT, 0); }, "out of range"},
      {"a privileged offset out of range", [](Writer& w) { w.head(GSR_PRIV, 0x2000, 0); }, "out of range"},
      {"no field", [](Writer& w) { w.bytes.resize(sizeof GSR_MARK); }, "no whole field"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    Writer w;
    // The recording is whole before make damages it, so the refusal comes from that one change.
    // Heads added by make land after a complete field.
    w.head(GSR_REG, GS_PRIM, GS_PRIM_SPRITE);
    w.head(GSR_FIELD, 1, 0);
    c.make(w);
    TestRun r = test_run_apart(std::string(GS_REPLAY_BIN) + " " + w.save("bad.gsr"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Empty stdout shows that the damage was found before any result was printed, even where a
    // good field precedes it.
    EXPECT_EQ(r.out, "");
  }
}

TEST(GsReplay, ReadsItsOptionsInBothSpellings) {
  struct Case {
    const char* args; // FILE stands for a good recording
    int status;
    const char* says; // in the one line on stderr
  };
  static const Case k_cases[] = {
      {"--rounds=2 --fields 1 FILE", 0, nullptr},
      {"--rounds 2 --fields=1 FILE", 0, nullptr},
      {"--rounds=0 FILE", 2, "--rounds"},
      {"--fields many FILE", 2, "--fields"},
      {"FILE --rounds", 2, "--rounds"},
      {"FILE FILE", 2, "one recording"},
      {"", 2, "required"},
  };
  Writer w;
  w.head(GSR_REG, GS_PRIM, GS_PRIM_SPRITE);
  w.head(GSR_FIELD, 1, 0);
  std::string file = w.save("one.gsr");
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    std::string args = c.args;
    // The search restarts at the front after each replacement, so the path put in must not itself
    // contain FILE or the loop would not end.
    for (size_t at; (at = args.find("FILE")) != std::string::npos;) args.replace(at, 4, file);
    TestRun r = test_run_apart(std::string(GS_REPLAY_BIN) + " " + args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Rows that succeed have no text to look for, and their stderr is left unchecked.
    if (!c.says) continue;
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

} // namespace
