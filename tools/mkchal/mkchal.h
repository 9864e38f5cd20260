// mkchal: the challenge data file (src/CS/challenge/chal_file.h) from
// content/challenge: the message block, the mode's pictures and the
// special charts, with the checks that refuse a file the mode could not
// play: a stretch outside its song, a missing chart, a count the stretch
// cannot reach, a message that does not fit its screen, and a file past its
// area.
#pragma once

#include "tools/pic/pic.h"
#include "tools/songs/chart.h"

#include <map>
#include <string>
#include <vector>

// The song sources by dance number.
typedef std::map<int, SongSource> ChalSongs;

// mkchal_text.cpp: the messages, by id (an id not in the file is empty).
struct ChalTexts {
  std::vector<std::string> text; // CHAL_MESSAGES entries
};
bool chal_texts_read(const std::string& path, ChalTexts* out, std::string* err);
// Every text fits its box; the versus tasks with their escapes expanded to
// the widest value they can take.
bool chal_texts_check(const ChalTexts& t, std::string* err);
// The block as the game reads it: the offset table, then the texts; each
// blank between words carries a full-width space before it, since the
// game's text drawing breaks lines at blanks and does not draw them.
std::vector<u8> chal_texts_block(const ChalTexts& t);
// The lines a text takes in a box of `width` pixels.
int chal_text_lines(const std::string& text, int width);

// mkchal_chart.cpp: a special chart: its song and its rows.
struct ChalSpecial {
  int dance = 0;
  Chart chart;
};
bool chal_special_read(const std::string& path, const ChalSongs& songs, ChalSpecial* out, std::string* err);
// The edit chart of a special chart: header, step bytes, freeze bytes.
std::vector<u8> chal_special_edit(const ChalSpecial& s, const SongHead& h);

// mkchal_subjects.cpp: the subjects checked against their songs and
// charts; `words` gets each subject described (for --subjects).
bool chal_subjects_check(const ChalSongs& songs, const ChalSpecial* specials, const ChalTexts& texts,
                         std::string* words, std::string* err);

// mkchal_art.cpp: the pictures of items 1 to 48, by item.
std::vector<Pic> chal_pictures();
