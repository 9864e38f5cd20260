// The course catalogue: ours reads cleanly; a stage that names no song, a
// chart its song lacks, a song twice, or a locked song in a course that is
// always available is refused with its line.
#include "tools/mkcourses/courses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::vector<CourseSong> songs() {
  std::vector<CourseSong> out;
  std::string err;
  EXPECT_TRUE(course_songs_read(VL_SONG_SOURCES, &out, &err)) << err;
  return out;
}

std::string catalogue() {
  std::ifstream in(VL_COURSES);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MkcoursesTest, OurCatalogueReads) {
  std::vector<CourseDef> courses;
  std::string err;
  ASSERT_TRUE(courses_parse(catalogue(), songs(), &courses, &err)) << err;
  ASSERT_EQ(courses.size(), 36u);
  EXPECT_EQ(courses[6].stages[0].turn, 3) << "course 7 starts mirrored";
  EXPECT_EQ(courses[12].play, 4);
  EXPECT_EQ(courses[12].slots, 20);
}

TEST(MkcoursesTest, FaultyStagesAreRefused) {
  struct Case {
    const char* what;
    const char* replace; // a line of course 1 replaced
    const char* with;
    const char* message;
  };
  static const Case k_cases[] = {
      {"unknown song", "stage slwm standard", "stage zzzz standard", "no song is named"},
      {"song twice", "stage crlf standard add=2", "stage slwm standard add=2", "plays twice"},
      {"locked song", "stage slwm standard", "stage dncr standard", "locked song"},
      {"bad kind", "stage slwm standard", "stage slwm expert", "unknown chart kind"},
      {"bad option", "stage slwm standard", "stage slwm standard speed=5", "bad stage option"},
      {"missing course", "course 36 empty", "", "course 36 is missing"},
  };
  std::vector<CourseSong> s = songs();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    std::string text = catalogue();
    size_t at = text.find(c.replace);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.replace).size(), c.with);
    std::vector<CourseDef> courses;
    std::string err;
    EXPECT_FALSE(courses_parse(text, s, &courses, &err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // A song without its heavy chart.
  for (CourseSong& song : s)
    if (song.name == "smmr") song.chart[0][2] = false;
  std::vector<CourseDef> courses;
  std::string err;
  EXPECT_FALSE(courses_parse(catalogue(), s, &courses, &err)) << "smmr has no heavy chart";
  EXPECT_NE(err.find("has no heavy chart"), std::string::npos) << err;
}

} // namespace
