// The course catalogue as mkcourses reads it, checked against the song
// sources, and the course pictures drawn from it.
#pragma once

#include "tools/pic/pic.h"

#include <string>
#include <vector>

// Where the banner table of a course picture file starts.
constexpr unsigned COURSE_BANNER_TABLE = 2048;

// What the checks need of a song: its base name, number, lock, tempo,
// genre and which charts it has (style 0 single, 1 double; level as the
// song table's columns: 0 light, 1 standard, 2 heavy, 3 challenge, 4
// beginner).
struct CourseSong {
  std::string name, title, genre;
  int verm = 0, hide = 0, bpm = 0;
  bool chart[2][5] = {};
};

struct StageDef {
  std::string song; // empty: drawn at load
  int verm = 0;
  int kind0 = 2, kind1 = 2; // chart kinds of course difficulty 0 and 1
  int add_life = 0, turn = 1, hidden = 0, speed = 2, boost = 0, reverse = 0, dark = 0, little = 0, unseen = 0;
};

struct CourseDef {
  int id = 0;
  std::string kind; // lives, nonstop, workout, order-lives, order-nonstop, order-workout, empty
  std::string name, theme;
  int unlock = 0, order = -1, life = 3, flag = 0, slots = 0, play = 0, steps = 0;
  std::vector<StageDef> stages;
};

// Every .song file of `dir`; false with a message.
bool course_songs_read(const std::string& dir, std::vector<CourseSong>* out, std::string* err);
// The 36 courses of the catalogue text, in id order; false with
// "line N: ..." for the first fault.
bool courses_parse(const std::string& text, const std::vector<CourseSong>& songs, std::vector<CourseDef>* out,
                   std::string* err);
// One line about a course for --list.
std::string course_line(const CourseDef& c);

// The pictures: a course's name plate (162 x 32) and banner (256 x 80), and
// the random course's plate (256 x 32, the plate in its first 162 columns)
// and banner of a picture file's kind.
Pic course_plate(const CourseDef& c);
Pic course_banner(const CourseDef& c);
Pic course_random_plate(const std::string& kind);
Pic course_random_banner(const std::string& kind);
