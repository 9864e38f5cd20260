// mkchal on our content and on damaged copies of it: every subject passes
// and is told in words; a special chart on the wrong song, a stretch that
// cannot give the count its subject asks, a message too long for its
// screen and a broken chart source are each refused with one line.
#include "tests/support/test_dir.h"
#include "tests/support/test_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string command(const std::string& content, const std::string& more) {
  return std::string(MKCHAL_PATH) + " --content " + content + " --songs " + SONGS_DIR + " " + more;
}

std::string read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(Mkchal, EverySubjectPassesAndIsToldInWords) {
  TestRun r = test_run_apart(command(CONTENT_DIR, "--subjects"));
  ASSERT_EQ(r.status, 0) << r.err;
  for (int i = 1; i <= 50; i++) {
    SCOPED_TRACE(i);
    char head[32];
    std::snprintf(head, sizeof head, "subject %2d: \"", i);
    EXPECT_NE(r.out.find(head), std::string::npos);
  }
  EXPECT_EQ(r.out.find("REFUSED"), std::string::npos);
  EXPECT_GT(std::count(r.out.begin(), r.out.end(), '\n'), 200);
  // A subject in words: its song, chart, stretch, lives, options, conditions, task.
  EXPECT_NE(r.out.find("subject 31: \"Sugar Comet\" (song 9), EXPERT, from bar 29 until bar 48"), std::string::npos);
  EXPECT_NE(r.out.find("    options: reverse, dark, step marks 1\n    - full combo"), std::string::npos);
}

// The text from `start` up to the next line beginning with `next` (or the
// text's end) replaced by `with`.
std::string replace_from(const std::string& text, const std::string& start, const std::string& next,
                         const std::string& with) {
  size_t at = text.find(start);
  if (at == std::string::npos) return text;
  size_t end = text.find("\n" + next, at + start.size());
  end = end == std::string::npos ? text.size() : end + 1;
  return text.substr(0, at) + with + text.substr(end);
}

TEST(Mkchal, Refusals) {
  struct Case {
    const char* name;
    const char* file;
    std::string (*edit)(const std::string& text);
    const char* says;
  };
  static const Case k_cases[] = {
      {"a special chart on another song", "chart1.txt",
       [](const std::string& t) { return replace_from(t, "song 12\n", "bar", "song 13\n"); },
       "special chart 1 is on song 13"},
      {"a stream too short for its count", "chart3.txt",
       [](const std::string& t) { return replace_from(t, "bar 9\n", "bar 24\n", ""); }, "180 steps needed"},
      {"a message past its lines", "messages.txt",
       [](const std::string& t) {
         return replace_from(t, "\n27 ", "", "\n27 Spend spend spend spend spend spend spend spend spend spend "
                                              "spend spend spend spend points?\n");
       },
       "message 27 takes 3 lines"},
      {"a step on a held panel", "chart2.txt",
       [](const std::string& t) { return replace_from(t, "bar 14\n", "bar", "bar 14\n2000\n1000\n0000\n3000\n"); },
       "a step on a panel held by a freeze"},
      {"a message missing", "messages.txt", [](const std::string& t) { return replace_from(t, "\n43 ", "", "\n"); },
       "message 43 is missing"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string dir = test_dir() + "content_" + std::to_string(&c - k_cases);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(CONTENT_DIR))
      if (e.path().extension() == ".txt") fs::copy_file(e.path(), dir + "/" + e.path().filename().string());
    std::string path = dir + "/" + c.file;
    std::string text = c.edit(read(path));
    ASSERT_NE(text, read(path));
    write(path, text);
    TestRun r = test_run_apart(command(dir, "--out " + dir + "/out.bin"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/out.bin"));
  }
}

TEST(Mkchal, AskedForNothing) {
  TestRun r = test_run_apart(command(CONTENT_DIR, ""));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test_lines(r.err), 1);
}

} // namespace
