// The catalogue's promises to the rest of the system, checked on the song
// sources: the edit numbers that the information texts and the training
// mode name belong to songs, the extra-stage and special-set songs exist,
// the challenge songs are long enough for their stretches, and the songs'
// names and numbers are valid and unique.
#include "tools/songs/chart.h"

#include "platform/hostio/host_file.h"   // host_file_read
#include "platform/iop/sd_bank.h" // sd_bank_parse

#include "tests/tools/songs/song_sources.h"

#include <gtest/gtest.h>

#include <algorithm>  // sort
#include <cctype>     // islower
#include <filesystem> // the sources
#include <set>        // uniqueness

namespace {


const SongHead* by_verm(const std::vector<SongSource>& v, int verm) {
  for (const SongSource& s : v)
    if (s.head.verm == verm) return &s.head;
  return nullptr;
}

const SongHead* by_dance(const std::vector<SongSource>& v, int dance) {
  for (const SongSource& s : v)
    if (s.head.dance == dance) return &s.head;
  return nullptr;
}

// Bar index (4,096 beat units a bar) of the finish mark.
long finish_bar_index(const SongHead& h) { return static_cast<long>(song_finish_tick(h) / (4 * SONG_TPB)); }

TEST(Catalogue, NamesAndNumbersAreValidAndUnique) {
  std::vector<SongSource> v = song_sources();
  ASSERT_EQ(v.size(), 66u);
  std::set<std::string> names;
  std::set<int> verms, dances;
  for (const SongSource& s : v) {
    const SongHead& h = s.head;
    SCOPED_TRACE(h.name);
    ASSERT_TRUE(h.name.size() == 4 || h.name.size() == 5);
    for (int i = 0; i < 4; i++) EXPECT_TRUE(islower(static_cast<unsigned char>(h.name[static_cast<size_t>(i)])));
    if (h.name.size() == 5) {
      EXPECT_TRUE(isdigit(static_cast<unsigned char>(h.name[4])));
    }
    EXPECT_TRUE(names.insert(h.name).second);
    EXPECT_TRUE(verms.insert(h.verm).second);
    EXPECT_TRUE(dances.insert(h.dance).second);
    EXPECT_NE(h.verm, 487);
    EXPECT_GE(h.hide, 0);
    EXPECT_LE(h.hide, 63);
    EXPECT_FALSE(h.title.empty());
    EXPECT_FALSE(h.artist.empty());
  }
  EXPECT_EQ(*dances.begin(), 1);
  EXPECT_EQ(*dances.rbegin(), 66);
}

TEST(Catalogue, NamedEditNumbersBelongToSongs) {
  std::vector<SongSource> v = song_sources();
  // The songs of the unlock texts, each unlocked by a rule.
  static const int k_info[30] = {33024, 33025, 33026, 33027, 33028, 33029, 33032, 33033, 33034, 33031,
                                 33036, 33035, 33037, 33038, 33039, 33040, 33041, 33042, 33043, 33044,
                                 33045, 33046, 33047, 33048, 33049, 33050, 33030, 33051, 32791, 28690};
  std::set<int> rules;
  for (int verm : k_info) {
    SCOPED_TRACE(verm);
    const SongHead* h = by_verm(v, verm);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->hide, 0);
    EXPECT_TRUE(rules.insert(h->hide).second);
  }
  // Songs named by the training mode, the chart editor and the export image.
  static const int k_named[] = {28718, 428, 156, 466, 233, 182, 138, 28691, 33285, 429, 225, 141, 215};
  for (int verm : k_named) EXPECT_NE(by_verm(v, verm), nullptr) << verm;
  // The only hidden songs are the ones with unlock texts.
  int hidden = 0;
  for (const SongSource& s : v) hidden += s.head.hide != 0;
  EXPECT_EQ(hidden, 30);
}

TEST(Catalogue, SpecialSongsExist) {
  std::vector<SongSource> v = song_sources();
  const SongHead* d47 = by_dance(v, 47);
  ASSERT_NE(d47, nullptr);
  EXPECT_TRUE(d47->special & 0x20);
  int extra1 = 0, extra2 = 0, set = 0;
  for (const SongSource& s : v) {
    extra1 += (s.head.special & 0x20) != 0;
    extra2 += (s.head.special & 0x40) != 0;
    set += s.head.special_set;
    EXPECT_FALSE(s.head.special & 0x2) << "the random entry is the placeholder row alone";
  }
  EXPECT_EQ(extra1, 1);
  EXPECT_EQ(extra2, 1);
  EXPECT_EQ(set, 3);
  int previews = 0;
  for (const SongSource& s : v) previews += s.head.preview != 0;
  EXPECT_EQ(previews, 3);
}

TEST(Catalogue, BarsWhereOtherModesNeedThem) {
  std::vector<SongSource> v = song_sources();
  struct Case {
    const char* what;
    int dance;
    long min_finish_bar; // the finish mark's bar index is at least this
  };
  static const Case k_cases[] = {
      {"challenge stretch to bar 62", 22, 61},
      {"challenge stretch from bar 55 to the end", 35, 60},
      {"challenge stretch to bar 51", 13, 50},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    const SongHead* h = by_dance(v, c.dance);
    ASSERT_NE(h, nullptr);
    EXPECT_GE(finish_bar_index(*h), c.min_finish_bar);
  }
  // The training mode's fixed finish of 28718 is the song's own, and the
  // song of 428 runs 45 four-beat bars (60 bars of three).
  const SongHead* long_song = by_verm(v, 28718);
  ASSERT_NE(long_song, nullptr);
  EXPECT_EQ(finish_bar_index(*long_song), 124);
  const SongHead* waltz = by_verm(v, 428);
  ASSERT_NE(waltz, nullptr);
  EXPECT_EQ(waltz->meter, 3);
  EXPECT_EQ(finish_bar_index(*waltz), 44);
  EXPECT_EQ(song_go_tick(*waltz), 6 * SONG_TPB) << "its edits start 24 rows in";
}

} // namespace

// Every preview code a song names is a music sound of the built bank.
TEST(Catalogue, PreviewsAreInTheSoundBank) {
  std::vector<u8> bank;
  ASSERT_TRUE(host_file_read(VL_SD_BANK, &bank)) << VL_SD_BANK;
  std::vector<SdBankSound> sounds;
  std::string error;
  ASSERT_TRUE(sd_bank_parse(bank.data(), bank.size(), &sounds, &error)) << error;
  int previews = 0;
  for (const SongSource& s : song_sources()) {
    if (!s.head.preview) continue;
    SCOPED_TRACE(s.head.name);
    previews++;
    u16 id = static_cast<u16>(s.head.preview & 0xFFFF);
    bool found = std::any_of(sounds.begin(), sounds.end(), [&](const SdBankSound& b) {
      return b.kind == SD_KIND_MUSIC && b.id == id && b.bytes > 0;
    });
    EXPECT_TRUE(found) << "music id " << id;
  }
  EXPECT_EQ(previews, 3);
}
