// The challenge subjects: the fifty task rows and the versus slot, their
// condition lists, the music-speed programs, the accessors, the turn of a
// subject's option word into play options, and the random parameters of a
// versus game.
//
// Every table is constant except row 50, which the versus set-up fills
// before each versus game.
#include "src/CS/challenge/chal.h"

#include <cstdlib> // rand

namespace {

// Each subject is a row that the accessors read by index, with a pointer to a condition list that
// runs up to END. The row's option word stays packed until chal_data_convert_play_mode spreads it
// over the work's play options and a few separate flags. For a versus game, chal_data_set_vs_para
// draws the game's parameters and may also change the row it is given. It therefore has to run on
// a freshly filled row and before that row's option word is converted, or the drawn options are
// lost.
constexpr ChalJudgeItem END = {CHAL_KIND_END, 0, 0, 0};

// The condition lists, {kind, parm1, parm2, parm3} (kinds in chal_judge.cpp).
const ChalJudgeItem Dnon[] = {END};
const ChalJudgeItem Doni[] = {{2, 0, 0, 0}, {30, 0, 0, 0}, END};
const ChalJudgeItem Dful[] = {{2, 0, 0, 0}, END};
const ChalJudgeItem Dgoo[] = {{10, 3, 7, 0}, END};
const ChalJudgeItem Dfng[] = {{33, 0, 0, 0}, END};
const ChalJudgeItem Dsc0[] = {{13, 5000000, -1, 0}, END};
const ChalJudgeItem Dsc1[] = {{13, 6500000, -1, 0}, END};
const ChalJudgeItem Dsc2[] = {{13, 4000000, 4100000, 0}, END};
const ChalJudgeItem Dsc4[] = {{32, 0, 0, 0}, {13, 5000000, -1, 0}, END};
const ChalJudgeItem Ddi0[] = {{16, 0, 0, 0}, END};
const ChalJudgeItem Ddi1[] = {{21, 2, 11, 2}, END};
const ChalJudgeItem Ddi2[] = {{17, 0, 0, 0}, {14, 2, 7, 0}, END};
const ChalJudgeItem Ddi3[] = {{21, 1, 11, 2}, END};
const ChalJudgeItem Dev0[] = {{10, 2, 7, 0}, {9, 2, 2, 29}, END};
const ChalJudgeItem Dev1[] = {{5, 2, 7, 90}, END};
const ChalJudgeItem Dev2[] = {{3, 1, 180, -1}, END};
// A kind may stand more than once in a list. Here kind 3 appears three times with parm1 1, 2 and
// 3, so a reader has to treat each item on its own.
const ChalJudgeItem Dev3[] = {{32, 0, 0, 0}, {3, 1, 43, -1}, {3, 2, 43, -1}, {3, 3, 43, -1}, END};
const ChalJudgeItem Ddl0[] = {{12, 3, -1, 0}, END};
const ChalJudgeItem Ddl1[] = {{12, 5, 5, 0}, END};
const ChalJudgeItem Dbe0[] = {{19, 0, 0, 0}, END};
const ChalJudgeItem Dga0[] = {{11, 1000, 1000, 1}, END};
const ChalJudgeItem Dga1[] = {{11, 0, 100, 1}, END};
// Conditions and settings may be mixed in any order. Kind 37 is a setting and stands between
// conditions 11 and 0, so a scan must run on to END and not stop at the first setting.
const ChalJudgeItem Dga2[] = {{11, 0, 300, 0}, {37, 150, 0, 0}, {0, 53, -1, 0}, END};
const ChalJudgeItem Dga3[] = {{5, 2, 7, 110}, {37, 100, 0, 0}, END};
const ChalJudgeItem Dga4[] = {{41, 50, 0, 0}, END};
const ChalJudgeItem Dcs0[] = {{38, 21, 0, 0}, {2, 0, 0, 0}, {30, 0, 0, 0}, END};
const ChalJudgeItem Dcs1[] = {{38, 10, 0, 0}, {2, 0, 0, 0}, {30, 0, 0, 0}, END};
const ChalJudgeItem Dco0[] = {{32, 0, 0, 0}, {1, 3, 0, 0}, END};
const ChalJudgeItem Dte0[] = {{40, 0, 0, 0}, {3, 1, 90, -1}, {0, 60, -1, 0}, END};
const ChalJudgeItem Dte1[] = {{40, 1, 0, 0}, {13, 5700000, -1, 0}, END};
const ChalJudgeItem Dte2[] = {{40, 2, 0, 0}, {13, 5500000, -1, 0}, END};
const ChalJudgeItem Dc01[] = {{42, 16384, 0, 0}, {10, 1, 7, 0}, {32, 0, 0, 0}, END};
const ChalJudgeItem Dc01a[] = {{42, 16384, 0, 0}, {2, 0, 0, 0}, {30, 0, 0, 0}, END};
const ChalJudgeItem Dc02[] = {{10, 7, 3, 0}, {33, 0, 0, 0}, {36, 0, 0, 0}, END};
const ChalJudgeItem Dc03[] = {{13, 5300000, 5600000, 0}, {0, 10, 10, 0}, END};
const ChalJudgeItem Dbu0[] = {{28, 190, 0, 0}, {10, 5, 5, 0}, END};
const ChalJudgeItem Dbu1[] = {{28, 160, 0, 0}, {10, 5, 5, 0}, END};

// A position in bars as beat units.
constexpr u32 bar(double b) { return static_cast<u32>(b * 4096); }

// {music_num, seq_number, seq_kind, data, mess, bar_start, bar_end,
//  start_life, difficulty, perfect_type, play_mode}
ChalSubjectData subject_data[CHAL_SUBJECT_ROWS] = {
    {9, 0, 2, Dev1, 1, bar(31), bar(0), -1, 1, 1, 0x1000}, // 0
    {14, 0, 2, Ddl0, 3, bar(34), bar(0), -1, 1, 1, 0x0}, // 1
    {15, 0, 2, Dgoo, 2, bar(31), bar(0), 0, 1, 1, 0x0}, // 2
    {13, 0, 2, Dga0, 4, bar(30), bar(0), -1, 1, 1, 0x100}, // 3
    {62, 0, 2, Dsc0, 7, bar(24.25), bar(41.5), -1, 1, 1, 0x40}, // 4
    {23, 0, 3, Ddi2, 9, bar(0), bar(40), 3, 1, 2, 0x6}, // 5
    {58, 0, 2, Dga1, 6, bar(44), bar(0), -1, 1, 0, 0x0}, // 6
    {12, 0, 3, Dful, 16, bar(5), bar(51), 3, 1, 1, 0x400000}, // 7
    {2, 0, 2, Ddl1, 8, bar(12), bar(42.25), -1, 1, 0, 0x0}, // 8
    {60, 2, 0, Dsc4, 17, bar(16), bar(38.5), -1, 1, 1, 0x0}, // 9
    {16, 0, 3, Ddi1, 5, bar(10), bar(25.5), 2, 2, 2, 0x0}, // 10
    {1, 0, 1, Dful, 20, bar(3), bar(27), 1, 2, 1, 0x40008}, // 11
    {39, 0, 3, Dfng, 10, bar(30), bar(48), -1, 2, 3, 0x840}, // 12
    {32, 0, 3, Dsc2, 21, bar(34), bar(0), -1, 2, 0, 0x0}, // 13
    {65, 0, 2, Dful, 15, bar(5), bar(21), 1, 2, 1, 0x88002}, // 14
    {44, 0, 1, Dte0, 25, bar(2), bar(0), -1, 2, 1, 0x0}, // 15
    {17, 4, 3, Dev0, 12, bar(6.75), bar(39), -1, 2, 1, 0x0}, // 16
    {51, 0, 2, Dgoo, 11, bar(16), bar(40), 2, 2, 1, 0x20}, // 17
    {55, 0, 1, Dc01, 19, bar(17), bar(49), 0, 2, 1, 0x0}, // 18
    {22, 0, 3, Dful, 14, bar(30), bar(0), 2, 3, 1, 0x201000}, // 19
    {34, 8, 3, Dful, 31, bar(55), bar(0), 0, 2, 1, 0x40008}, // 20
    {36, 0, 2, Dbu0, 23, bar(16), bar(32), 0, 3, 0, 0x0}, // 21
    {26, 5, 3, Dful, 22, bar(38), bar(47.25), 1, 3, 1, 0x0}, // 22
    {31, 6, 0, Doni, 29, bar(0), bar(0), 3, 3, 1, 0x0}, // 23
    {0, 0, 1, Dful, 24, bar(7), bar(48), 1, 3, 1, 0x800000}, // 24
    {3, 0, 2, Dte1, 40, bar(9), bar(33), -1, 3, 1, 0x0}, // 25
    {49, 0, 3, Dful, 41, bar(34), bar(0), 1, 3, 1, 0x2000}, // 26
    {12, 0, 2, Dcs1, 26, bar(43), bar(0), 3, 3, 1, 0x0}, // 27
    {30, 0, 2, Dful, 18, bar(21), bar(41), 2, 3, 1, 0x400}, // 28
    {18, 0, 3, Dbe0, 13, bar(22), bar(0), 2, 3, 2, 0x80000}, // 29
    {8, 0, 3, Dful, 36, bar(29), bar(48), 1, 4, 1, 0x88800}, // 30
    {59, 0, 3, Ddi0, 27, bar(0), bar(26), -1, 3, 0, 0x0}, // 31
    {63, 0, 3, Dga3, 33, bar(21), bar(45.25), -1, 4, 1, 0x80600}, // 32
    {54, 0, 3, Dc03, 30, bar(4), bar(33), -1, 4, 0, 0x0}, // 33
    {37, 3, 0, Dev2, 35, bar(7), bar(23.25), -1, 4, 1, 0x0}, // 34
    {25, 0, 2, Dev3, 45, bar(4), bar(36), -1, 4, 0, 0x0}, // 35
    {11, 1, 0, Dga4, 44, bar(0), bar(0), -1, 4, 1, 0x0}, // 36
    {4, 0, 3, Ddi2, 32, bar(5), bar(29.25), 1, 4, 2, 0x2800}, // 37
    {61, 0, 2, Dcs0, 38, bar(28), bar(0), 2, 4, 1, 0x0}, // 38
    {56, 0, 3, Dgoo, 28, bar(14), bar(32), 2, 5, 1, 0x220005}, // 39
    {26, 0, 2, Dful, 42, bar(8), bar(47.25), 1, 5, 1, 0x20}, // 40
    {21, 0, 3, Dte2, 46, bar(35), bar(62), -1, 4, 1, 0x0}, // 41
    {27, 0, 2, Dful, 34, bar(4), bar(39.75), 1, 4, 1, 0x80}, // 42
    {53, 0, 3, Dga2, 47, bar(13), bar(37), -1, 5, 0, 0x0}, // 43
    {55, 0, 1, Dc01a, 39, bar(17), bar(49), 0, 5, 1, 0x60}, // 44
    {5, 0, 2, Dco0, 37, bar(6), bar(0), -1, 5, 0, 0x0}, // 45
    {7, 0, 3, Ddi3, 43, bar(0), bar(18), 1, 5, 2, 0x201000}, // 46
    {50, 0, 1, Dc02, 49, bar(26), bar(42), -1, 5, 0, 0x0}, // 47
    {19, 0, 3, Dbu1, 48, bar(9), bar(33), 0, 5, 0, 0x0}, // 48
    {46, 7, 0, Dsc1, 50, bar(0), bar(0), -1, 5, 1, 0x0}, // 49
    {0, 0, 0, Dnon, 0, bar(0), bar(0), -1, 0, 0, 0x0}, // 50
};

// Positions are bars times 4096, so this one step lies at 8192. Because count 0 ends a program, a
// step cannot be placed at the bar origin itself.
constexpr ChalSpeedStep cspd00[] = {{bar(2), 80, 1.75f}, {0, 0, 0.0f}};
// The rate climbs from 1.15 at bar 13 to 1.85 at bar 29, with a step every four bars. The last
// step returns it to 1.0 with a shorter ramp of 50 frames.
constexpr ChalSpeedStep cspd01[] = {{bar(13), 120, 1.15f}, {bar(17), 120, 1.3f}, {bar(21), 120, 1.45f},
                                    {bar(25), 120, 1.65f}, {bar(29), 120, 1.85f}, {bar(33), 50, 1.0f},
                                    {0, 0, 0.0f}};
constexpr ChalSpeedStep cspd02[] = {{bar(36), 60, 1.2f},  {bar(38), 90, 1.4f},  {bar(41), 90, 1.0f},
                                    {bar(44), 60, 0.8f},  {bar(46), 60, 0.6f},  {bar(48), 90, 0.9f},
                                    {bar(51), 90, 1.3f},  {bar(54), 120, 0.7f}, {bar(56), 60, 0.6f},
                                    {bar(57), 120, 1.2f}, {bar(59), 80, 1.0f},  {0, 0, 0.0f}};
// Index 3 holds no program and gives null, so a caller has to test the pointer before it reads the
// first step.
const ChalSpeedStep* const cspd[4] = {cspd00, cspd01, cspd02, nullptr};

// The option word's speed index (speed in halves of normal) and turn index.
constexpr u8 k_speed[9] = {2, 0, 1, 2, 3, 4, 6, 10, 16};
// Five is left out of the results: turn index 4 gives 6. Indexes 5 to 7 fit in the option word's
// three bits but not in this table, so the conversion tests the index first.
constexpr u8 k_turn[5] = {1, 2, 3, 4, 6};

// Judgement levels a versus game asks about.
constexpr s32 k_levels[4] = {1, 2, 3, 5};

// Every call advances the one rand sequence of the whole program, so adding or moving a draw
// changes all the values drawn after it.
int r() { return std::rand(); }

} // namespace

// The index goes straight into the table for this and the following row accessors, so it must be 0
// to 50. For row 50 the answer is whatever the versus set-up last wrote.
s32 chal_data_get_music_num(int i) { return subject_data[i].music_num; }
u32 chal_data_get_seq_number(int i) { return subject_data[i].seq_number; }
u32 chal_data_get_seq_kind(int i) { return subject_data[i].seq_kind; }
u32 chal_data_get_difficulty(int i) { return subject_data[i].difficulty; }
u32 chal_data_get_perfect_type(int i) { return subject_data[i].perfect_type; }
s32 chal_data_get_start_life(int i) { return subject_data[i].start_life; }
u32 chal_data_get_message_id(int i) { return subject_data[i].mess; }
u32 chal_data_get_bar_start(int i) { return subject_data[i].bar_start; }
// A 0 comes back as it stands in the row, so the caller has to turn it into the end of the song.
u32 chal_data_get_bar_end(int i) { return subject_data[i].bar_end; }
// This is never null for the rows as they are set here. Even the versus slot starts with a list
// that holds just END, so a scan stops at once.
const ChalJudgeItem* chal_data_get_subject_dat(int i) { return subject_data[i].data; }
// The pointer leads into the table itself and not to a copy. What is written through it stays
// there and is seen by the other accessors.
ChalSubjectData* chal_data_get_phed(int i) { return &subject_data[i]; }
const ChalSpeedStep* chal_data_get_change_music_speed(int i) { return cspd[i]; }

void chal_data_convert_play_mode(ChalWork* work, int i) {
  const ChalSubjectData& s = subject_data[i];
  u32 w = s.play_mode;
  play_mode& m = work->play_mode;
  // Clearing the whole record first keeps options of the previous subject from surviving in fields
  // that the word does not cover.
  m = ::play_mode{};
  m.seq_kind = s.seq_kind;
  u32 speed = w & 0x1F;
  // Subject 5 has 0x6, which gives entry 6, or three times normal speed. Indexes 0 and 3 both give
  // normal speed, and so does an index of 9 or more, which would lie outside the table.
  m.speed = speed < 9 ? k_speed[speed] : 2;
  m.hidden = (w >> 5) & 7;
  m.thinout = (w >> 8) & 1;
  // This is a two-bit field, so 0x200, 0x400 and 0x600 give 1, 2 and 3.
  m.boost = (w >> 9) & 3;
  m.scroll = (w >> 11) & 1;
  // The bit is inverted: a set bit 12 switches freeze off, so a word of 0 leaves it on.
  m.freeze = (w >> 12 & 1) ? 0 : 1;
  // Bit 13 overrules bit 14: it clears both vivid and anime, and anime can be 1 just when bit 13
  // is clear.
  bool plain = (w >> 13) & 1;
  m.vivid = plain ? 0 : 1;
  m.anime = (!plain && (w >> 14 & 1)) ? 1 : 0;
  m.dark = (w >> 15) & 1;
  u32 turn = (w >> 16) & 7;
  // For 0x40008 the turn index is 4, which becomes 6. An index outside the table falls back to 1,
  // the same value as index 0.
  m.seq_transfer = turn < 5 ? k_turn[turn] : 1;
  // Bit 19 wins when bits 19 and 20 are both set.
  work->step_mark_color = (w >> 19 & 1) ? 1 : (w >> 20 & 1) ? 2 : 0;
  work->arrow_pos_pattern = (w >> 21 & 1) ? 25 : 0;
  work->music_no_play = (w >> 22) & 1;
  work->use_blind_plate = (w >> 23) & 1;
}

void chal_data_set_vs_para(ChalVsSubject* vs, ChalSubjectData* row, int level) {
  // Drawn before the switch for every kind and level, although it is used just at level 2 for
  // kinds 4 and 5.
  s32 d = r() % 100;
  // A kind writes just the parameters it uses. Kinds 0 to 3 leave para[1] as it was, and kind 6
  // leaves both.
  s32* para = vs->para;
  switch (vs->kind) {
    // Level 0 gives 25, 50 or 75; the other levels can also give 0.
    case 0: para[0] = level == 0 ? (r() % 3 + 1) * 25 : (r() % 4) * 25; break;
    // Level 0 gives 2,000,000 to 7,000,000, the other levels 0 to 6,000,000.
    case 1: para[0] = level == 0 ? (r() % 6 + 2) * 1000000 : (r() % 7) * 1000000; break;
    // A miss, the fourth entry, can be drawn just at level 2.
    case 2: para[0] = k_levels[level == 2 ? r() % 4 : r() % 3]; break;
    case 3:
      para[0] = k_levels[r() % 3];
      // Judgement level 3 is never left standing here. At level 2 it turns into 1, which makes 1
      // twice as likely as 2; below that it turns into a miss.
      if (para[0] == 3) para[0] = level == 2 ? 1 : 5;
      break;
    case 4:
      para[0] = k_levels[r() % 3];
      para[1] = r() % 9 + 7;
      // The base count is 7 to 15. For judgement levels 1 and 2 it becomes 15 to 23 at level 1 and
      // 20 to 28 at level 2, while judgement level 3 keeps the base count.
      if (level != 0 && para[0] != 3) {
        para[1] += 8;
        if (level == 2) para[1] += 5;
      }
      break;
    case 5:
      // Level 2 asks for 6 to 10 of judgement level 1 or 2, or for 3 to 5 misses.
      if (level == 2) {
        para[0] = k_levels[r() % 3];
        if (para[0] == 3) {
          para[0] = 5;
          para[1] = r() % 3 + 3;
        } else {
          para[1] = r() % 5 + 6;
        }
      } else {
        para[0] = 5;
        // Level 0 gives 4 to 8 misses, level 1 gives 6 to 10.
        para[1] = (level == 0 ? 4 : 6) + r() % 5;
        // The raise is added to what the row holds, so a second call on the same row would raise
        // the chart again. The row must start with a difficulty that has one above it.
        row->seq_kind = static_cast<u8>(row->seq_kind + 1);
      }
      break;
    default: break;
  }
  // Just the hardest level of kinds 4 and 5 goes on to get a random play option.
  if (level != 2 || (vs->kind != 4 && vs->kind != 5)) return;
  // The shares are 15% scroll, 25% dark, 25% speed of 1.5 or 2 times, 20% boost 1 and 15% hidden
  // 2. The bits are OR-ed in, so the speed, boost and hidden fields must be 0 beforehand: hidden 1
  // already in the row would become 3.
  if (d < 15)
    row->play_mode |= 1u << 11;
  else if (d < 40)
    row->play_mode |= 1u << 15;
  else if (d < 65)
    row->play_mode |= r() % 2 ? 5u : 4u;
  else if (d < 85)
    row->play_mode |= 1u << 9;
  else
    row->play_mode |= 2u << 5;
}
