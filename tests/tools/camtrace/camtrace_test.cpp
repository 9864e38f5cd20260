// camtrace over camera scripts: the steady count and the start's fade, a
// hand gliding onto a hit area over the wall, a camera pulled out while its
// loss is reported, and two runs that print and draw the same.
#include "platform/hostio/host_file.h" // host_file_write, host_file_read
#include "tests/support/test_dir.h"
#include "tests/support/test_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

namespace {

struct Row {
  int field, status, step, sub, ring, alpha, dual;
  std::vector<int> strikes;
  bool lost;
};

std::vector<Row> trace(const std::string& script, const std::string& args, std::string* out = nullptr) {
  std::string path = test_dir() + "t.cam";
  EXPECT_TRUE(host_file_write(path, script.data(), script.size()));
  TestRun r = test_run(std::string(CAMTRACE_PATH) + " " + args + " " + path + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  if (out) *out = r.out;
  std::vector<Row> rows;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[line.find_first_not_of(' ')])))
      continue; // the header and the drawing's own lines
    std::istringstream ws(line);
    Row row{};
    std::string bar;
    ws >> row.field >> row.status >> row.step >> row.sub >> row.ring >> row.alpha >> row.dual >> bar;
    for (std::string w; ws >> w;) {
      if (w == "lost") row.lost = true;
      else row.strikes.push_back(std::stoi(w));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Camtrace, TheSteadyCountThenTheStartFadesIn) {
  std::vector<Row> rows = trace("", "--frames 24");
  ASSERT_EQ(rows.size(), 24u);
  for (int f = 0; f < 3; f++) EXPECT_EQ(rows[f].status, 3) << f;
  EXPECT_EQ(rows[3].status, 4); // steady at the fourth frame
  EXPECT_EQ(rows[4].status, 5); // the start request taken
  EXPECT_EQ(rows[5].alpha, 0);
  EXPECT_EQ(rows[6].alpha, 10);
  EXPECT_EQ(rows[16].alpha, 110);
  EXPECT_EQ(rows[17].alpha, 128); // within 10 of the target: the target
  EXPECT_EQ(rows[18].status, 6);
}

TEST(Camtrace, AHandGlidingOntoTheWallStrikesAsItArrives) {
  std::vector<Row> rows =
      trace("30 hand left -200 -150 10\n", "--frames 60 --do 0:check --area=-240,-190,80,80 --area=150,-100,60,60");
  int first = -1, last = -1;
  for (const Row& r : rows) {
    ASSERT_EQ(r.strikes.size(), 2u);
    EXPECT_EQ(r.strikes[1], 0) << r.field; // the still wall elsewhere
    if (r.strikes[0]) {
      if (first < 0) first = r.field;
      last = r.field;
    }
  }
  EXPECT_GE(first, 31);
  EXPECT_GE(last, 40); // arrives at field 40
  EXPECT_LE(last, 42); // within two frames
}

TEST(Camtrace, APulledOutCameraIsFlaggedAndGivesStatusOne) {
  std::vector<Row> rows = trace("40 unplug\n", "--frames 50 --do 0:report");
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[38].field, 39);
  EXPECT_EQ(rows[38].status, 6);
  EXPECT_FALSE(rows[38].lost);
  EXPECT_EQ(rows[39].status, 1); // field 40: pulled out
  EXPECT_TRUE(rows[39].lost);
  EXPECT_TRUE(rows[49].lost);
}

TEST(Camtrace, TwoRunsPrintAndDrawTheSame) {
  std::string a, b;
  std::string args = "--frames 40 --every 13 --do 20:wipe:1:10:128,64,32 --do 25:move:-100,-80,200,160 --shots ";
  trace("5 wave\n", args + test_dir() + "a", &a);
  trace("5 wave\n", args + test_dir() + "b", &b);
  EXPECT_EQ(a, b);
  for (const char* f : {"/000001.png", "/000014.png", "/000027.png", "/000040.png"}) {
    std::vector<u8> x, y;
    ASSERT_TRUE(host_file_read(test_dir() + "a" + f, &x)) << f;
    ASSERT_TRUE(host_file_read(test_dir() + "b" + f, &y)) << f;
    EXPECT_EQ(x, y) << f;
  }
}

} // namespace
