// Course mode over the game's own course table and song table: the table's
// shape, the course load with its random, order and step set-ups, the
// queries, the edits of order courses and the clamps of rows from the card.
#include "core/mem_map.h"
#include "core/sys_w.h"
#include "core/util.h"
#include "data/minfo.h"
#include "data/savedata.h"
#include "platform/ee/ee.h"
#include "platform/le.h"
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"
#include "tests/src/AM/q840/play/chart_maker.h"
#include "tools/lz/pack_write.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

class OnimodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_rows_, course_list, sizeof saved_rows_);
    std::memset(&g_game_w, 0, sizeof g_game_w);
    std::memset(&SaveData, 0, sizeof SaveData);
    SaveData.Option = OptionDefault;
    minfo_init();
    rand_reset();
    g_sys_w.s_counter = 1000;
    for (g_each_w& pl : g_game_w.player) {
      pl.mode.seq_kind = 2, pl.mode.seq_transfer = 1, pl.mode.speed = 2, pl.mode.freeze = 1, pl.mode.vivid = 1;
      pl.mode.edseq_id = -1;
    }
    g_game_w.player[0].mode.style = 1;
    g_game_w.player[0].select = 2;
    g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
    onimode_boot();
  }
  void TearDown() override { std::memcpy(course_list, saved_rows_, sizeof saved_rows_); }

  static void play_double() {
    g_game_w.player[0].mode.style = 2;
    g_game_w.player[1].mode.style = 7;
  }
  oni_course saved_rows_[ONI_COURSE_MAX];
};

const music_info* song_of(const oni_mode& m) { return minfo_get_by_verm(static_cast<u16>(m.link_num & 0xFFFF)); }

bool has_kind_chart(const music_info* p, int style, int kind) {
  int col = kind == 6 ? 3 : kind == 7 ? 4 : kind - 1;
  return minfo_has_chart(p, style, col) != 0;
}

// The rows as the course services expect them: kinds and counts by id,
// real songs with the charts their kinds name, no song twice in a course,
// locked songs only in courses that are unlocked first.
TEST_F(OnimodeTest, CourseTableRowsHaveTheirShape) {
  struct Case {
    int first, last, min_stages, max_stages;
    s16 flag;
    int unlock_first; // rule of the first locked id, 0 none
    int locked_from;
  };
  static const Case k_cases[] = {
      {1, 12, 3, 10, 0, 55, 4}, {13, 15, 20, 20, ONI_FLAG_ORDER, 0, 99}, {16, 24, 4, 4, 0, 46, 19},
      {28, 30, 4, 4, ONI_FLAG_ORDER, 0, 99}, {31, 31, 7, 7, 0, 0, 99},  {32, 32, 20, 20, ONI_FLAG_ORDER, 0, 99},
  };
  for (const Case& c : k_cases) {
    for (int id = c.first; id <= c.last; id++) {
      SCOPED_TRACE(id);
      const oni_course* row = onimode_get_course_list(id);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(oni_work.course[id], row);
      EXPECT_GE(static_cast<int>(row->course_allnum), c.min_stages);
      EXPECT_LE(static_cast<int>(row->course_allnum), c.max_stages);
      EXPECT_EQ(row->flag, c.flag);
      EXPECT_EQ(row->avairable_level, id >= c.locked_from ? c.unlock_first + id - c.locked_from : 0);
      std::set<u32> songs;
      for (u32 k = 0; k < row->course_allnum; k++) {
        const oni_mode& m = row->mode[k];
        if (m.link_num == 0) continue;
        const music_info* p = song_of(m);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(songs.insert(m.link_num).second) << "song twice at stage " << k;
        EXPECT_TRUE(has_kind_chart(p, 0, m.seq_kind & 0xF) && has_kind_chart(p, 0, m.seq_kind >> 4));
        if (p->hide != 0) { EXPECT_NE(row->avairable_level, 0); }
      }
    }
  }
  // Nonstop rows filled from song lists, random rows and empty rows.
  EXPECT_EQ(onimode_get_course_list(25)->flag, 7);
  EXPECT_EQ(onimode_get_course_list(26)->flag, 12);
  EXPECT_EQ(onimode_get_course_list(27)->flag, 4);
  EXPECT_EQ(onimode_get_course_list(6)->mode[0].link_num, 0u);
  EXPECT_EQ(onimode_get_course_list(31)->single_steps, 999);
  for (int id = 33; id <= 36; id++) EXPECT_EQ(onimode_get_order(id), -1);
  for (int k = 0; k < 20; k++) EXPECT_EQ(oni_work.seqkind_tab[k], 0x33);
}

TEST_F(OnimodeTest, QueriesOfBadIdsAndStages) {
  EXPECT_EQ(onimode_get_course_list(0), nullptr);
  EXPECT_EQ(onimode_get_course_list(37), nullptr);
  EXPECT_EQ(onimode_get_order(0), -1);
  EXPECT_EQ(onimode_get_stage_num(37), 0);
  EXPECT_EQ(onimode_course_avairable(-3), 0);
  EXPECT_EQ(onimode_get_irid(5, 1), 11);
  EXPECT_EQ(onimode_get_irid(5, 2), 0);
  EXPECT_EQ(onimode_get_irid(40, 0), 0);
  EXPECT_EQ(onimode_get_disp_mip(1, 20), nullptr);
  EXPECT_EQ(onimode_get_disp_mip(6, 0), nullptr); // a random course shows no song
  EXPECT_NE(onimode_get_disp_mip(1, 0), nullptr);
  EXPECT_EQ(onimode_get_seqkind(20, 0), 0);
  EXPECT_EQ(onimode_get_steps(0, 2), 0);
  EXPECT_TRUE(onimode_is_course_cs_random(27));
  EXPECT_FALSE(onimode_is_course_cs_random(7));
  EXPECT_TRUE(onimode_is_course_order(13));
  EXPECT_FALSE(onimode_is_course_order(12));
}

// Availability reads bit (avairable_level - 1) of HideFlag; a rule outside
// the 96 flag bits never makes a course available.
TEST_F(OnimodeTest, AvailabilityByUnlockBit) {
  struct Case {
    s16 level;
    int set_bit; // -1 none
    int want;
  };
  static const Case k_cases[] = {{0, -1, 1}, {55, -1, 0}, {55, 54, 1}, {55, 55, 0}, {96, 95, 1},
                                 {97, 95, 0}, {-4, 95, 0}, {32, 31, 1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.level);
    std::memset(SaveData.HideFlag, 0, sizeof SaveData.HideFlag);
    if (c.set_bit >= 0) SaveData.HideFlag[c.set_bit / 32] |= 1u << (c.set_bit % 32);
    course_list[3].avairable_level = c.level;
    EXPECT_EQ(onimode_course_avairable(4), c.want);
  }
}

// Random courses, seeded: no song twice, none hidden or kept out of the
// random lists, the tempo limit of earlier stages, the dancers' rule and
// the easy patch of course 6.
TEST_F(OnimodeTest, RandomCoursesFollowTheirRules) {
  struct Case {
    int id;
    bool dbl, dancers;
  };
  static const Case k_cases[] = {{10, false, false}, {10, true, false}, {10, false, true}, {6, false, false}};
  for (const Case& c : k_cases) {
    for (int seed = 0; seed < 12; seed++) {
      SCOPED_TRACE(testing::Message() << "course " << c.id << " double " << c.dbl << " dancers " << c.dancers
                                      << " seed " << seed);
      SetUp();
      for (int i = 0; i < seed * 7; i++) rand_next();
      if (c.dbl) play_double();
      SaveData.Option.DollDisp = c.dancers ? 1 : 0;
      SaveData.HideFlag[0] = SaveData.HideFlag[1] = 0;
      g_game_w.oni_nonstop_mode = 1;
      onimode_course_load(c.id);
      const oni_course& pc = playing_course_work;
      std::set<u32> used;
      u32 n = pc.course_allnum;
      for (u32 k = 0; k < n; k++) {
        const oni_mode& m = pc.mode[k];
        const music_info* p = song_of(m);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(used.insert(m.link_num).second);
        EXPECT_EQ(minfo_is_hidden(p), 0);
        EXPECT_EQ(p->special & 0x2u, 0u);
        int kind = m.seq_kind & 0xF;
        EXPECT_EQ(m.seq_kind >> 4, kind);
        EXPECT_EQ(oni_work.seqkind_tab[k], m.seq_kind);
        EXPECT_TRUE(has_kind_chart(p, c.dbl ? 1 : 0, kind));
        if (c.dbl) { EXPECT_TRUE(m.seq_transfer == 1 || m.seq_transfer == 3); }
        if (c.id == 6) {
          EXPECT_TRUE(kind == 3 || kind == 6);
          EXPECT_EQ(m.speed, 2u);
          EXPECT_EQ(m.seq_transfer, 1);
          EXPECT_EQ(m.hidden | m.boost | m.dark | m.anime | m.scroll, 0u);
          continue;
        }
        if (m.hidden == 3) { EXPECT_EQ(m.speed, 2u); }
        if (c.dancers) {
          EXPECT_GE(m.speed, 2u);
          EXPECT_LE(m.boost, 1u);
        }
        if (k + 1 < n && p->bpm_max != 999 && m.speed > 2) {
          EXPECT_LE(static_cast<long>(m.speed) * p->bpm_max, 2L * (200 + 100 * (static_cast<long>(k) + 1)));
        }
      }
    }
  }
}

// A course loaded in double play turns its beginner stages into light
// ones, and every stage after the first adds 3 lives.
TEST_F(OnimodeTest, LoadInDoubleAndLivesAdded) {
  play_double();
  g_game_w.oni_nonstop_mode = 2;
  g_game_w.diet_flg = 1;
  onimode_course_load(32);
  for (u32 k = 0; k < 20; k++) EXPECT_EQ(oni_work.seqkind_tab[k], 0x11) << k;
  EXPECT_EQ(playing_course_work.mode[0].add_life, 0);
  for (u32 k = 1; k < 20; k++) EXPECT_EQ(playing_course_work.mode[k].add_life, 3) << k;
  // The stages to play were filled with songs that have a light double chart.
  for (u32 k = 0; k < playing_course_work.stage; k++) {
    const music_info* p = song_of(playing_course_work.mode[k]);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(minfo_has_chart(p, 1, 0));
  }
  EXPECT_EQ(onimode_get_mip(static_cast<int>(playing_course_work.stage)), nullptr);
}

// The kind of a stage without a song link is the low nibble whatever the
// difficulty; the fallback of a missing chart looks at the first four
// stages only.
TEST_F(OnimodeTest, SeqkindNibblesAndChartFallback) {
  oni_course& row = course_list[32]; // course 33, empty in the table
  row = course_list[15];
  row.course_allnum = 6;
  for (int k = 0; k < 6; k++) row.mode[k] = course_list[15].mode[k % 4];
  const music_info* song = song_of(row.mode[0]);
  ASSERT_NE(song, nullptr);
  music_info* edit = minfo_get_by_verm(song->verm_num);
  u32 saved = edit->difficulty[0];
  edit->difficulty[0] &= ~(0xFu << 4); // no standard single chart
  for (int k = 0; k < 6; k++) row.mode[k].link_num = k == 1 ? 0 : song->verm_num;
  row.mode[4].link_num = song->verm_num;
  onimode_set_course_difficulty(33, 1);
  EXPECT_EQ(oni_work.seqkind_tab[0], 0x11) << "standard of difficulty 1 falls back to light";
  EXPECT_EQ(oni_work.seqkind_tab[4], 0x21) << "stage 5 keeps its kinds";
  EXPECT_EQ(onimode_get_seqkind(1, 1), 1) << "no link: the low nibble";
  EXPECT_EQ(onimode_get_seqkind(0, 1), 1);
  edit->difficulty[0] = saved;
}

// An order course from the card with counts, kinds, turns and songs out of
// range plays within 20 stages, known kinds and turns and real songs.
TEST_F(OnimodeTest, OrderCourseFromTheCardIsClamped) {
  oni_course& row = course_list[12]; // course 13
  row.course_allnum = 200;
  row.stage = 99;
  for (oni_mode& m : row.mode) m.seq_kind = 0xFF, m.seq_transfer = 99, m.link_num = 0xFFFE;
  g_game_w.oni_nonstop_mode = 1;
  onimode_course_load(13);
  const oni_course& pc = playing_course_work;
  EXPECT_EQ(pc.course_allnum, 20u);
  EXPECT_EQ(onimode_get_real_stage_num(13), 20);
  std::set<u32> used;
  for (int k = 0; k < 20; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pc.mode[k].seq_transfer, 1);
    int kind = onimode_get_seqkind(k, 0);
    EXPECT_TRUE(kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 7);
    ASSERT_NE(onimode_get_mip(k), nullptr);
    EXPECT_TRUE(used.insert(pc.mode[k].link_num).second);
  }
  EXPECT_EQ(onimode_get_mip(20), nullptr);
  EXPECT_EQ(onimode_get_add_life(25), 0);
}

// Edits of order courses reach their saved orders (course 32 has none);
// other courses' rows change alone.
TEST_F(OnimodeTest, OrderEditsReachTheSavedOrder) {
  for (int kind = 0; kind < 3; kind++) {
    oni_course* block = kind == 0 ? SaveData.oni_order : kind == 1 ? SaveData.nonstop_order : SaveData.dietprogram_order;
    for (int i = 0; i < 3; i++) block[i] = *onimode_get_course_list((kind == 0 ? 13 : kind == 1 ? 28 : 34) + i);
  }
  const music_info* song = minfo_get_by_dance(5);
  ASSERT_NE(song, nullptr);
  onimode_set_linknum(14, 2, song);
  onimode_set_seqkind(29, 1, 6 | 32);
  onimode_set_order_stage(13, 25);
  EXPECT_EQ(course_list[13].mode[2].link_num, song->verm_num);
  EXPECT_EQ(SaveData.oni_order[1].mode[2].link_num, song->verm_num);
  EXPECT_EQ(SaveData.nonstop_order[1].mode[1].seq_kind, 0x66);
  EXPECT_EQ(course_list[12].stage, 20u);
  EXPECT_EQ(SaveData.oni_order[0].stage, 20u);
  g_game_w.player[0].mode.seq_kind = 3;
  g_game_w.player[0].mode.scroll = 1;
  g_game_w.player[0].mode.seq_transfer = 3;
  onimode_set_order_mode(32, 0);
  EXPECT_EQ(course_list[31].mode[0].seq_kind, 0x33);
  EXPECT_EQ(course_list[31].mode[0].scroll, 1u);
  g_game_w.player[0].mode.scroll = 0;
  onimode_get_order_mode(32, 0);
  EXPECT_EQ(g_game_w.player[0].mode.scroll, 1u);
  EXPECT_EQ(g_game_w.player[0].mode.seq_transfer, 3);
  onimode_set_linknum(1, 0, nullptr);
  EXPECT_EQ(course_list[0].mode[0].link_num, 0u);
}

// The stage's kinds and options reach both players, unless a player chose
// his own options; shuffle draws its turn from the frame counter.
TEST_F(OnimodeTest, PlaymodeOfAStage) {
  oni_course& row = course_list[6]; // course 7 presets its twists
  g_game_w.oni_nonstop_mode = 1;
  onimode_course_load(7);
  playing_course_work.mode[0].seq_transfer = 6;
  ASSERT_EQ(onimode_set_playmode(0, 0), 1);
  EXPECT_EQ(g_game_w.player[0].mode.seq_kind, row.mode[0].seq_kind & 0xF);
  EXPECT_EQ(g_game_w.player[0].mode.seq_transfer, 6 + (g_sys_w.s_counter & 7));
  int reverse = -1;
  for (u32 k = 0; k < row.course_allnum; k++)
    if (row.mode[k].scroll == 1) reverse = static_cast<int>(k);
  ASSERT_GE(reverse, 0);
  onimode_set_playmode(reverse, 0);
  EXPECT_EQ(g_game_w.player[1].mode.scroll, 1u);
  g_game_w.player[1].mode.scroll = 0;
  g_game_w.nonstop_selopt_flag = 1;
  onimode_set_playmode(reverse, 0);
  EXPECT_EQ(g_game_w.player[1].mode.scroll, 0u);
  EXPECT_EQ(onimode_set_playmode(20, 0), 0);
}

TEST_F(OnimodeTest, NonstopOptionCheck) {
  g_game_w.oni_nonstop_mode = 2;
  g_game_w.oni_nonstop_course_id = 16;
  onimode_nonstop_option_check();
  EXPECT_EQ(g_game_w.nonstop_selopt_flag, 0);
  g_game_w.player[0].mode.boost = 1;
  onimode_nonstop_option_check();
  EXPECT_EQ(g_game_w.nonstop_selopt_flag, 1);
  // An order course: with the flag clear the options go back to plain.
  g_game_w.oni_nonstop_course_id = 28;
  g_game_w.nonstop_selopt_flag = 0;
  onimode_nonstop_option_check();
  EXPECT_EQ(g_game_w.player[0].mode.boost, 0u);
}

// The nonstop courses filled from song lists take their songs; the fixed
// rows keep theirs.
TEST_F(OnimodeTest, NonstopListFill) {
  u32 fixed = course_list[15].mode[0].link_num;
  onimode_setup_nonstop_course();
  EXPECT_EQ(course_list[15].mode[0].link_num, fixed);
  for (int id : {25, 26, 27}) {
    std::set<u32> songs;
    for (int k = 0; k < 4; k++) {
      const music_info* p = song_of(course_list[id - 1].mode[k]);
      ASSERT_NE(p, nullptr) << id;
      songs.insert(p->verm_num);
    }
    EXPECT_EQ(songs.size(), 4u) << id;
  }
}

// The step count of a course with lives: each stage's chart is read at the
// same bump address, and the total is the notes of all stages.
TEST_F(OnimodeTest, StepCountReadsEachChartInPlace) {
  ChartMaker m = ChartMaker::plain();
  m.steps().arrow(16 * BEAT, 0x1).arrow(20 * BEAT, 0x2).arrow(24 * BEAT, 0x4);
  std::vector<std::vector<u8>> items(66, m.bytes());
  std::vector<u8> pack = ofs_pack_write(items);
  ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  oni_course& row = course_list[32];
  row = course_list[0];
  for (u32 k = 0; k < row.course_allnum; k++) row.mode[k].seq_kind = 0x11;
  u8* bump = g_game_w.last_data_addr;
  g_game_w.oni_nonstop_mode = 1;
  onimode_course_load(33);
  EXPECT_EQ(g_game_w.last_data_addr, bump);
  EXPECT_EQ(playing_course_work.single_steps, 3 * static_cast<int>(row.course_allnum));
  EXPECT_EQ(playing_course_work.double_steps, playing_course_work.single_steps);
  g_game_w.oni_nonstop_mode = 2;
  onimode_course_load(33);
  EXPECT_EQ(playing_course_work.single_steps, 0);
}

// Entries of a course picture file are read only inside the file.
TEST_F(OnimodeTest, PictureFileEntriesStayInsideTheFile) {
  u8* file = ee_ptr(ONI_TEX_ADDR, 8192);
  std::memset(file, 0, 8192);
  le_put32(file + 0, 100), le_put32(file + 4, 4096);         // plate 0 fine
  le_put32(file + 8, 100), le_put32(file + 12, 8150);        // runs past the end
  le_put32(file + 16, 0xFFFFFFF0), le_put32(file + 20, 64);  // size wraps
  le_put32(file + 2048, 200), le_put32(file + 2052, 1000);   // banner 0: from the second table
  onimode_tex_set_loaded(8192);
  u32 size = 0;
  EXPECT_EQ(onimode_tex_entry(0, 0, &size), ONI_TEX_ADDR + 4096);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(onimode_tex_entry(0, 1, &size), 0u);
  EXPECT_EQ(onimode_tex_entry(0, 2, &size), 0u);
  EXPECT_EQ(onimode_tex_entry(0, 256, &size), 0u) << "the plate table ends at the banner table";
  EXPECT_EQ(onimode_tex_entry(0, -1, &size), 0u);
  EXPECT_EQ(onimode_tex_entry(ONI_TEX_BANNER_TABLE, 0, &size), ONI_TEX_ADDR + 2048 + 1000);
  onimode_tex_set_loaded(0);
  EXPECT_EQ(onimode_tex_entry(0, 0, &size), 0u);
  onimode_tex_set_loaded(ONI_TEX_BYTES + 1);
  EXPECT_EQ(onimode_tex_entry(0, 0, &size), 0u);
}

} // namespace
