// The dancer's motion on small hand-made motion sets: the segment table and
// the bar-by-bar choice with its fade weights, the channel decode, the two
// formats agreeing, the blend's short-way twist and zero direction, the
// check of damaged sets, and a missing motion keeping the pose.
#include "src/AM/q840/doll/doll_motion.h"
#include "tests/src/AM/q840/doll/mset_maker.h"

#include <gtest/gtest.h>

#include <cstdlib> // abs
#include <cstring> // strcmp

namespace {

TEST(DollSegments, TableFollowsTheDanceChains) {
  dancer_motion_setup(1, 3); // thouse2, thouse3, hopping1, capoera1
  const dance_set* s = dancer_segments(1);
  const s32* top = dancer_chain_tops(1);
  EXPECT_STREQ(s[0].motion_name[0], "normal_00");
  EXPECT_EQ(s[0].kind, SEG_OPENING);
  EXPECT_STREQ(s[1].motion_name[0], "normal_f2"); // slots 1 and 2 take the f set
  // thouse2 abcdef: a-b first, b-c to d-e inside, e-f last; then fgh.
  struct Case {
    int seg, kind;
    const char *from, *to;
  };
  static const Case k_cases[] = {
      {5, SEG_CHAIN_FIRST, "thouse2a", "thouse2b"}, {6, SEG_CHAIN, "thouse2b", "thouse2c"},
      {9, SEG_CHAIN_LAST, "thouse2e", "thouse2f"},  {10, SEG_CHAIN_FIRST, "thouse2f", "thouse2g"},
      {11, SEG_CHAIN_LAST, "thouse2g", "thouse2h"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.seg);
    EXPECT_EQ(s[c.seg].kind, c.kind);
    EXPECT_STREQ(s[c.seg].motion_name[0], c.from);
    EXPECT_STREQ(s[c.seg].motion_name[1], c.to);
  }
  EXPECT_EQ(top[0], 5);
  EXPECT_EQ(top[1], 10);
  EXPECT_EQ(top[16], 11); // 3 + 2 + 3 + 3 chains
  dancer_motion_setup(0, 0);
  EXPECT_STREQ(dancer_segments(0)[1].motion_name[0], "normal_m1");
  // n31's "ef" is a single segment of kind 3 that runs into the next tail.
  dancer_motion_setup(2, 5); // jazz2, jazz1, soul2, n31
  const dance_set* n = dancer_segments(2);
  bool found = false;
  for (int i = 5; i < DOLL_SEGMENTS; i++)
    if (std::strcmp(n[i].motion_name[0], "n31e") == 0 && std::strcmp(n[i].motion_name[1], "n31f") == 0) {
      EXPECT_EQ(n[i].kind, SEG_CHAIN_FIRST);
      EXPECT_STREQ(n[i + 1].motion_name[0], "n31f");
      found = true;
    }
  EXPECT_TRUE(found);
}

// A set with every motion of set 3's opening and of thouse2, each at rest.
class DollMotion : public testing::Test {
protected:
  void SetUp() override {
    MkDance normal{0, {}}, th2{12, {}};
    for (const char* n : {"normal_00", "normal_f2", "normal_f3", "normal_f4", "normal_f5"})
      normal.motions.push_back(mk_rest(n, 60));
    for (char c = 'a'; c <= 'h'; c++) th2.motions.push_back(mk_rest(std::string("thouse2") + c, 30));
    file_ = mk_mset({normal, th2});
    buf_ = mk_buffer(file_);
    dancer_motion_bind(1, buf_.data(), static_cast<u32>(file_.size()));
    set_dance_motion_pack_tab(1);
    dancer_motion_setup(1, 3);
    dancer_motion_set_rand(1, 0);
  }
  void TearDown() override { dancer_motion_bind(1, nullptr, 0); }
  void step(s32 counter) {
    dancer_motion_w* w = dancer_motion_get(1);
    w->last_p_counter = w->cur_p_counter;
    w->cur_p_counter = counter;
    set_dance_motion(1);
  }
  std::vector<u8> file_;
  std::vector<u32> buf_;
};

TEST_F(DollMotion, BarsChangeSegmentsInOrderAndFade) {
  dancer_motion_w* w = dancer_motion_get(1);
  EXPECT_EQ(buf_[0], static_cast<u32>(MSET_CHECKED));
  struct Case {
    const char* name;
    s32 counter, rand;
    s32 seg, last, w0, w1;
  };
  static const Case k_cases[] = {
      {"first bar change keeps the opening", 8192, 0, 0, 0, 4096, 0},
      {"inside a bar nothing moves", 9000, 1, 0, 0, 4096, 0},
      {"backwards nothing moves", 8500, 1, 0, 0, 4096, 0},
      {"second bar change: opening to 1 + rand % 2", 12288, 1, 2, 0, 0, 4096},
      {"old motion alone for the first quarter", 12288 + 1024, 1, 2, 0, 0, 4096},
      {"half faded at 1,536", 12288 + 1536, 1, 2, 0, 2048, 2048},
      {"new motion alone from 2,048", 12288 + 2048, 1, 2, 0, 4096, 0},
      {"a normal segment goes to a chain start", 16384, 1, 10, 2, 0, 4096},
      {"a chain moves on without a fade", 20480 + 1536, 0, 11, 10, 4096, 0},
      {"a chain's last goes to a chain start", 24576 + 1536, 0, 5, 11, 2048, 2048},
      {"the bar's last unit changes nothing", 28671, 0, 5, 11, 4096, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    dancer_motion_set_rand(1, c.rand);
    step(c.counter);
    EXPECT_EQ(w->cur_dance_id, c.seg);
    EXPECT_EQ(w->last_dance_id, c.last);
    EXPECT_EQ(w->motion[0].weight, c.w0);
    EXPECT_EQ(w->motion[1].weight, c.w1);
    EXPECT_GE(w->motion[0].m_id, 0);
  }
  step(28672); // 4,095 to 4,096 of the bar
  EXPECT_EQ(w->cur_dance_id, 6);
}

TEST(DollDecode, ChannelsInterpolateBetweenKeys) {
  MkWave w{0, 2, {{0, 400}, {10, 400}, {20, 0}, {300, -1200}, {600, 40}}};
  MkMotion m{"normal_00", 600, {{0, {w, mk_const(0, 0, 600), mk_const(0, 0, 600)}}}};
  std::vector<u8> f = mk_mset({{0, {m}}});
  MsetView v{f.data(), static_cast<u32>(f.size())};
  ASSERT_TRUE(mset_check(v, nullptr, 0));
  u32 wave = mset_wave(v, mset_part(v, mset_dir_motion(v, mset_dance(v, 0), 0), 0), 0);
  struct Case {
    s32 frame;
    s16 want, step;
  };
  static const Case k_cases[] = {
      {0, 100, 100},  {5, 100, 100}, // equal neighbours: no division
      {10, 100, 100}, {15, 50, 100}, {20, 0, 100}, // the step keeps the key before
      {17, 30, 100},  // (0 - 400 >> 2) x 7 / 10 + 100 = 30
      {160, -150, 0}, // -300 x 140 / 280, toward zero
      {299, -298, 0}, {300, -300, 0}, {450, -145, -300}, {600, 10, -300},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(decodeBody(v, wave, 600, c.frame), c.want);
    EXPECT_EQ(decodeStep(v, wave, 600, c.frame), c.step);
  }
}

// Rows of a node's rotation as 4.12 values.
void expect_close(const PsMatrix& a, const PsMatrix& b, int tol) {
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) EXPECT_NEAR(a.m[i][k], b.m[i][k], tol) << i << "," << k;
}

TEST(DollDecode, TheTwoFormatsAgree) {
  struct Case {
    s16 x, y, z;
  };
  static const Case k_cases[] = {{0, 0, 0}, {300, 0, 0}, {0, 700, 0}, {0, 0, -500}, {200, -900, 350}, {-1000, 1500, 900}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    PsMatrix r{}, vec{};
    PsSVector rot{c.x, c.y, c.z, 0};
    decodeRotateFormat(&r, nullptr, &rot);
    PsSVector dir{ps_sat16(-ps1rsin(c.z)), ps_sat16((ps1rcos(c.z) * ps1rcos(c.x)) >> 12),
                  ps_sat16((ps1rcos(c.z) * ps1rsin(c.x)) >> 12), 0};
    decodeVectorFormat(&vec, nullptr, &dir, c.y);
    expect_close(r, vec, 24);
  }
}

TEST(DollDecode, BlendTurnsTheTwistTheShortWay) {
  _GsCOORDINATE2 s1{}, s2{}, dst{};
  GsInitCoordinate2(nullptr, &s1);
  GsInitCoordinate2(nullptr, &s2);
  GsInitCoordinate2(nullptr, &dst);
  mimeAnimation_local(&dst, &s1, &s2, 0, 100, 4000, 2048, 2048);
  PsMatrix want{}, wrong{};
  PsSVector up{0, 4096, 0, 0};
  decodeVectorFormat(&want, nullptr, &up, 4098);
  decodeVectorFormat(&wrong, nullptr, &up, 2050);
  expect_close(dst.coord, want, 2);
  EXPECT_GT(std::abs(dst.coord.m[0][0] - wrong.m[0][0]), 4000);
  // Opposite directions blended half and half keep the first direction.
  s1.coord.m[0][1] = 4096, s1.coord.m[1][1] = 0, s1.coord.m[2][1] = 0;
  s2.coord.m[0][1] = -4096, s2.coord.m[1][1] = 0, s2.coord.m[2][1] = 0;
  mimeAnimation_local(&dst, &s1, &s2, 0, 0, 0, 2048, 2048);
  PsSVector x{4096, 0, 0, 0};
  decodeVectorFormat(&want, nullptr, &x, 0);
  expect_close(dst.coord, want, 2);
}

TEST(DollDecode, HeadReportsItsModelChangePlusOne) {
  MkMotion m = mk_rest("normal_00", 30);
  m.parts[16].waves.push_back(mk_const(10, 0, 30));
  m.parts[13].waves.push_back({10, 0, {{0, 2}, {15, 3}, {30, 3}}});
  std::vector<u8> f = mk_mset({{0, {m}}});
  MsetView v{f.data(), static_cast<u32>(f.size())};
  ASSERT_TRUE(mset_check(v, nullptr, 0));
  u32 md = mset_dir_motion(v, mset_dance(v, 0), 0);
  _GsCOORDINATE2 n{};
  GsInitCoordinate2(nullptr, &n);
  EXPECT_EQ(decodeAnimation(v, md, &n, 15, 10), 1);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 14), 2);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 15), 2);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 16), 3);
  EXPECT_EQ(decodeAnimation(v, md, &n, 0, 10), 0);
}

TEST(DollMset, DamagedSetsAreRefused) {
  MkMotion good = mk_rest("normal_00", 300);
  std::vector<u8> base = mk_mset({{0, {good}}});
  ASSERT_TRUE(mset_check({base.data(), static_cast<u32>(base.size())}, nullptr, 0));
  // Offsets into the one motion of the set.
  MsetView bv{base.data(), static_cast<u32>(base.size())};
  u32 dir = mset_dance(bv, 0), md = mset_dir_motion(bv, dir, 0), part = mset_part(bv, md, 0);
  u32 wave = mset_wave(bv, part, 0);
  u32 keys = wave + 4 + (2 + 2 * 2 + 3) / 4 * 4; // two table entries, aligned
  struct Case {
    const char* name;
    void (*damage)(std::vector<u8>&, u32 dir, u32 md, u32 part, u32 keys);
    u32 cut; // bytes cut from the end (0: none)
  };
  static const Case k_cases[] = {
      {"cut short", nullptr, 40},
      {"directory past the end", [](std::vector<u8>& f, u32, u32, u32, u32) { f[1] = 0x7F; }, 0},
      {"negative motion count", [](std::vector<u8>& f, u32 d, u32, u32, u32) { f[d + 3] = 0x80; }, 0},
      {"motion count past the file", [](std::vector<u8>& f, u32 d, u32, u32, u32) { f[d + 3] = 0x10; }, 0},
      {"name without its end", [](std::vector<u8>& f, u32 d, u32, u32, u32) {
         u32 n = f[d + 8] | f[d + 9] << 8;
         for (u32 i = 0; i < 16; i++) f[d + n + i] = 'x';
       }, 0},
      {"part count past the file", [](std::vector<u8>& f, u32, u32 m, u32, u32) { f[m + 5] = 0x40; }, 0},
      {"too many waves", [](std::vector<u8>& f, u32, u32, u32 p, u32) { f[p + 4] = 9; }, 0},
      {"rotation lacking a wave", [](std::vector<u8>& f, u32, u32, u32 p, u32) {
         f[p + 4] = 2;
         f[p + 12 + 8] = f[p + 12 + 9] = 0;
       }, 0},
      {"keys out of order", [](std::vector<u8>& f, u32, u32, u32, u32 k) { f[k] = 0x50, f[k + 1] = 0x01; }, 0},
      {"keys not ending on the last frame", [](std::vector<u8>& f, u32, u32, u32, u32 k) { f[k + 4] = 0x20; }, 0},
      {"search table past the keys", [](std::vector<u8>& f, u32, u32, u32, u32 k) { f[k - 4] = 0xF0; }, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> f = base;
    if (c.damage) c.damage(f, dir, md, part, keys);
    if (c.cut) f.resize(f.size() - c.cut);
    char why[96] = "";
    EXPECT_FALSE(mset_check({f.data(), static_cast<u32>(f.size())}, why, sizeof why));
    EXPECT_NE(why[0], 0);
  }
}

TEST(DollMset, RefusedSetOrMissingMotionKeepsThePose) {
  MkMotion m = mk_rest("normal_00", 30);
  m.parts[2] = mk_rotate(512, 0, 0, 30);
  std::vector<u8> f = mk_mset({{0, {m}}});
  struct Case {
    const char* name;
    bool damage;
    bool rename; // the opening motion missing from its directory
    bool moves;
  };
  static const Case k_cases[] = {
      {"whole set decodes", false, false, true},
      {"refused set", true, false, false},
      {"missing motion", false, true, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> g = f;
    if (c.damage) g[2] = 0x7F;
    if (c.rename) {
      MsetView v{g.data(), static_cast<u32>(g.size())};
      g[mset_dir_name(v, mset_dance(v, 0), 0) - reinterpret_cast<const char*>(g.data()) + 7] = '9';
    }
    std::vector<u32> buf = mk_buffer(g);
    testing::internal::CaptureStderr();
    dancer_motion_bind(0, buf.data(), static_cast<u32>(g.size()));
    set_dance_motion_pack_tab(0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(!err.empty(), c.damage);
    EXPECT_EQ(buf[0], static_cast<u32>(c.damage ? MSET_REFUSED : MSET_CHECKED));
    dancer_motion_setup(0, 0);
    dancer_motion_w* w = dancer_motion_get(0);
    set_dance_motion(0);
    dancer_motion_decode(0);
    // Part 1 (the left thigh) turns about x in the whole set only.
    EXPECT_EQ(w->coord2[3].coord.m[1][1] != 4096, c.moves);
    EXPECT_EQ(w->coord2[3].coord.t[1], 128);
    dancer_motion_bind(0, nullptr, 0);
  }
}

} // namespace
