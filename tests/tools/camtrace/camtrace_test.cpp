// camtrace over camera scripts: the steady count and the start's fade, a
// hand gliding onto a hit area over the wall, a camera pulled out while its
// loss is reported, two runs that print and draw the same, and the frames
// of every filter kind over the waving player (a few against kept ones).
#include "platform/hostio/host_file.h" // host_file_write, host_file_read
#include "tests/support/test_dir.h"
#include "tests/support/test_png.h" // test_png_read, test_png_differing, test_rebaseline
#include "tests/support/test_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>    // abs
#include <filesystem> // copy_file
#include <functional>
#include <map>
#include <set>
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

// Measures over the middle of a frame (the camera fills the screen).
struct Look {
  double mean = 0;  // of R + G + B over 3
  double grey = 0;  // share of pixels with R = G = B (within 2)
  double warm = 0;  // share with R >= G >= B
  double white = 0, black = 0; // shares above 200 and below 50
  size_t colours = 0;
};

Look look(const TestPicture& p) {
  Look l;
  std::set<unsigned> colours;
  long n = 0;
  for (int y = 40; y < p.h - 40; y += 2)
    for (int x = 40; x < p.w - 40; x += 2) {
      const unsigned char* c = p.at(x, y);
      int v = (c[0] + c[1] + c[2]) / 3;
      l.mean += v;
      l.grey += std::abs(c[0] - c[1]) <= 2 && std::abs(c[1] - c[2]) <= 2;
      l.warm += c[0] >= c[1] && c[1] >= c[2];
      l.white += v > 200;
      l.black += v < 50;
      colours.insert(static_cast<unsigned>(c[0] | c[1] << 8 | c[2] << 16));
      n++;
    }
  for (double* d : {&l.mean, &l.grey, &l.warm, &l.white, &l.black}) *d /= static_cast<double>(n);
  l.colours = colours.size();
  return l;
}

// The share of pixels (of the middle) that differ by more than `tol` in a channel.
double differ(const TestPicture& a, const TestPicture& b, int tol, bool inverted = false) {
  long d = 0, n = 0;
  for (int y = 40; y < a.h - 40; y += 2)
    for (int x = 40; x < a.w - 40; x += 2, n++)
      for (int k = 0; k < 3; k++) {
        int v = inverted ? 255 - b.at(x, y)[k] : b.at(x, y)[k];
        if (std::abs(a.at(x, y)[k] - v) > tol) {
          d++;
          break;
        }
      }
  return static_cast<double>(d) / static_cast<double>(n);
}

TEST(Camtrace, TheFrostClearsWhereTheArmsWaveAndGrowsBack) {
  std::string dir = test_dir() + "frost";
  trace("0 wave\n40 rest\n", "--frames 100 --every 30 --do 0:nofade --do 6:frost:11 --shots " + dir);
  auto white = [&](const char* name) {
    TestPicture p;
    EXPECT_TRUE(test_png_read(dir + name, &p)) << name;
    long n = 0, w = 0;
    for (int y = 0; y < p.h; y += 2)
      for (int x = 0; x < p.w; x += 2, n++) w += p.at(x, y)[0] > 240 && p.at(x, y)[1] > 240 && p.at(x, y)[2] > 240;
    return n ? static_cast<double>(w) / static_cast<double>(n) : 0.0;
  };
  EXPECT_LT(white("/000001.png"), 0.5); // the bright wall, before the frost
  double waving = white("/000061.png"), still = white("/000091.png");
  EXPECT_GT(waving, 0.5);  // frosted over where nothing moves,
  EXPECT_LT(waving, 0.9);  // clear where the arms went by
  EXPECT_GT(still, 0.99); // grown back once the player stands still
}

TEST(Camtrace, EveryFilterKindLooksAsItsNameSays) {
  // Shots at fields 1, 4, 7, 10 and 13; the picture is up from field 6.
  std::map<int, std::map<int, TestPicture>> shot; // kind -> field -> frame
  for (int kind = 0; kind < 15; kind++) {
    SCOPED_TRACE(kind);
    std::string dir = test_dir() + "k" + std::to_string(kind);
    std::string ring = kind == 7 || kind == 8 ? " --ring 7" : "";
    trace("0 wave\n", "--frames 13 --every 3 --do 0:nofade --filter " + std::to_string(kind) + ring + " --shots " + dir);
    for (int f : {10, 13}) {
      char name[16];
      std::snprintf(name, sizeof name, "/%06d.png", f);
      ASSERT_TRUE(test_png_read(dir + name, &shot[kind][f])) << name;
    }
  }
  const TestPicture& plain = shot[0][13];
  const Look p = look(plain);
  EXPECT_LT(p.grey, 0.9) << "the plain picture is in colour";
  struct Case {
    int kind;
    const char* name;
    std::function<bool(const Look&, const TestPicture&)> ok;
  };
  const Case k_cases[] = {
      {1, "emboss: grey, mostly mid-grey", [](const Look& l, auto&) { return l.grey > 0.99 && l.mean > 100 && l.mean < 156; }},
      {2, "soft: grey", [](const Look& l, auto&) { return l.grey > 0.99; }},
      {3, "edges: grey, mostly dark", [](const Look& l, auto&) { return l.grey > 0.99 && l.mean < 80; }},
      {4, "line drawing: black and white only",
       [](const Look& l, auto&) { return l.grey > 0.99 && l.white + l.black > 0.97 && l.white > 0.1 && l.black > 0.1; }},
      {5, "posterise: fewer colours", [&](const Look& l, auto&) { return l.colours * 2 < p.colours; }},
      {6, "after-image: trails", [&](const Look&, auto& t) { return differ(t, plain, 12) > 0.01; }},
      {7, "scatter: mixed frames", [&](const Look&, auto& t) { return differ(t, plain, 12) > 0.01; }},
      {8, "stutter", [&](const Look& l, auto&) { return l.grey < 0.9; }},
      {9, "delay: three frames late", [&](const Look&, auto& t) { return differ(t, shot[0][10], 6) < 0.01; }},
      {10, "delayed after-image", [&](const Look&, auto& t) { return differ(t, plain, 12) > 0.01; }},
      {11, "mosaic: blocks", [&](const Look& l, auto&) { return l.colours * 4 < p.colours; }},
      {12, "sepia: warm", [](const Look& l, auto&) { return l.warm > 0.97 && l.grey < 0.9; }},
      {13, "negative", [&](const Look&, auto& t) { return differ(t, plain, 6, true) < 0.01; }},
      {14, "smoothing: nearly plain", [&](const Look&, auto& t) { return differ(t, plain, 24) < 0.02; }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const TestPicture& t = shot[c.kind][13];
    EXPECT_TRUE(c.ok(look(t), t));
  }
  // A few kept frames.
  namespace fs = std::filesystem;
  bool rebase = test_rebaseline();
  for (int kind : {1, 4, 11, 12}) {
    SCOPED_TRACE(kind);
    std::string got = test_dir() + "k" + std::to_string(kind) + "/000013.png";
    std::string kept = std::string(CAMTRACE_FRAMES) + "/filter" + std::to_string(kind) + ".png";
    if (rebase) {
      fs::copy_file(got, kept, fs::copy_options::overwrite_existing);
      continue;
    }
    TestPicture want;
    ASSERT_TRUE(test_png_read(kept, &want)) << "no kept frame " << kept << " (run with --rebaseline)";
    long n = test_png_differing(shot[kind][13], want);
    EXPECT_LE(n, want.w * want.h / 200) << "the frame differs from " << kept;
    if (n > want.w * want.h / 200) {
      std::error_code ec;
      fs::copy_file(got, std::string(CAMTRACE_FRAMES) + "/filter" + std::to_string(kind) + ".got.png",
                    fs::copy_options::overwrite_existing, ec);
    }
  }
  if (rebase) GTEST_SKIP() << "frames written";
}

} // namespace
