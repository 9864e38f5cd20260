// edchart on the built disc: its values refused, a script of editor
// operations with the rows it prints and the stored form it writes, the
// test chart, the tempo conversions, the test chart played by the
// perfect auto-player, and the sweep over every chart of every song.
#include "tests/support/test_dir.h" // the scripts' and charts' folder
#include "tests/support/test_run.h" // test_run_apart, test_lines

#include <gtest/gtest.h>

#include <cstdio>  // sscanf
#include <fstream> // the script and chart files
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

TestRun edchart(const std::string& args) { return test_run_apart(std::string(EDCHART_PATH) + " " + args); }

std::string write_script(const std::string& name, const std::string& text) {
  std::string path = test_dir() + name;
  std::ofstream(path) << text;
  return path;
}

std::string tail(const std::string& s) { return s.substr(s.size() > 800 ? s.size() - 800 : 0); }

TEST(Edchart, WrongValues) {
  std::string bad_op = write_script("bad_op.txt", "cursor 40\ntwirl\n");
  std::string bad_panel = write_script("bad_panel.txt", "toggle 4\n");
  std::string bad_row = write_script("bad_row.txt", "cursor 2400\n");
  struct Case {
    std::string args;
    const char* says;
  };
  const Case k_cases[] = {
      {"--song 0", "--song"},
      {"--style triple", "--style"},
      {"--base hard", "--base"},
      {"--disc=/nonexistent/disc", "no disc folder"},
      {bad_op, "line 2"},
      {bad_panel, "line 1"},
      {"play " + bad_row, "line 1"},
      {"tempo --time 40000", "--time"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    TestRun r = edchart(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// The rows a run printed, and its counter line.
struct Printed {
  std::vector<std::pair<int, std::pair<int, int>>> rows;
  std::string counters;
  int size = 0;
};

Printed parse(const std::string& out) {
  Printed p;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    int row, st, fr;
    if (std::sscanf(line.c_str(), "row %d %x %x", &row, &st, &fr) == 3) p.rows.push_back({row, {st, fr}});
    if (line.rfind("steps ", 0) == 0) {
      p.counters = line;
      size_t at = line.find(" size ");
      if (at != std::string::npos) p.size = std::atoi(line.c_str() + at + 6);
    }
  }
  return p;
}

TEST(Edchart, ScriptOfEditorOperations) {
  std::string script = write_script("ops.txt",
                                    "cursor 32\n"
                                    "toggle left\n"
                                    "toggle up\n"
                                    "toggle down     # a third arrow: the row is cleared first\n"
                                    "cursor 40\n"
                                    "toggle left\n"
                                    "drag left 44    # held and dragged: a freeze 40..44\n"
                                    "cursor 48\n"
                                    "twelfth on\n"
                                    "sub 2\n"
                                    "toggle right    # a triplet quarter at 48\n"
                                    "twelfth off\n"
                                    "toggle left     # refused inside it\n"
                                    "cursor 36\nmark\ncursor 51\nmark\ncopy\n"
                                    "cursor 64\npaste\n"
                                    "mark\ncursor 79\nmark\n"
                                    "mirror 0\nundo\n"
                                    "quantize 1      # eighths: the triplet quarter's 12ths merge\n");
  std::string chart = test_dir() + "chart.bin";
  TestRun r = edchart("--song 1 --new --out " + chart + " " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("> toggle left: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("> drag left 44: 5\n"), std::string::npos) << r.out;
  Printed p = parse(r.out);
  std::string rows;
  for (auto& [row, v] : p.rows) rows += std::to_string(row) + ":" + std::to_string(v.first) + "/" + std::to_string(v.second) + " ";
  EXPECT_EQ(rows, "32:8/0 40:1/1 41:0/1 42:0/1 43:0/1 44:0/1 48:15/0 50:2/0 "
                  "68:1/1 69:0/1 70:0/1 71:0/1 72:0/1 78:2/0 ")
      << r.out;
  EXPECT_NE(p.counters.find("steps 5 0 freezes 2 0"), std::string::npos) << p.counters;

  // The stored form: the header, then the step bytes and the freeze bytes
  // of every used row, byte for byte as printed.
  std::ifstream f(chart, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(p.size, 16);
  int n = p.size - 16;
  ASSERT_EQ(static_cast<int>(bytes.size()), 16 + 2 * n);
  std::vector<unsigned char> want(16 + 2 * n, 0);
  want[0] = static_cast<unsigned char>(p.size), want[1] = static_cast<unsigned char>(p.size >> 8);
  want[5] = 3, want[6] = 1, want[11] = 1;
  want[8] = bytes[8], want[9] = bytes[9]; // the song's number
  for (auto& [row, v] : p.rows) want[16 + row] = v.first, want[16 + n + row] = v.second;
  EXPECT_EQ(bytes, want);
}

TEST(Edchart, TestChartAndTempo) {
  std::string script = write_script("one.txt", "cursor 32\ntoggle down\ntoggle up\n");
  TestRun r = edchart("test --song 1 --new " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  // Down and up of the editor are play bits 1 and 2; style 0, flags 1.
  EXPECT_NE(r.out.find(" 00 00 00 00 00 00 00 01 00 00 00 00\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("play row   32 06 00\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("play row   33"), std::string::npos);

  r = edchart("tempo --song 1 --time 0 --time 150 --beat 0 --beat 4096");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("time 0 -> beat 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("beat 0 -> time 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tempo  0 beat        0 time      0\n"), std::string::npos) << r.out;
}

TEST(Edchart, ThePerfectPlayerPlaysAnImportedChart) {
  for (const char* style : {"single", "double"}) {
    SCOPED_TRACE(style);
    TestRun r = edchart(std::string("play --song 1 --base basic --style ") + style);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("player 1: every arrow at the best level\n"), std::string::npos) << tail(r.out);
    EXPECT_NE(r.out.find("missed 0; freezes held"), std::string::npos) << tail(r.out);
  }
}

// The editor's test play judges from the go marker on: an arrow there, and
// another on the same panel a beat later, are both hit at the best level.
TEST(Edchart, ArrowsAtTheGoMarkerAreHitOnTime) {
  std::string script = write_script("go.txt", "cursor 16\ntoggle left\ncursor 20\ntoggle left\n");
  TestRun r = edchart("play --new --song 1 " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("player 1: rows 2 freezes 0\n"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find("player 1: every arrow at the best level\n"), std::string::npos) << tail(r.out);
}

// Every chart of every song imports within the editor's rules.
TEST(Edchart, TheSweepImportsEveryChart) {
  TestRun r = edchart("sweep");
  ASSERT_EQ(r.status, 0) << tail(r.out);
  int songs = 0;
  for (int d = 1; d <= 66; d++)
    if (r.out.find("song " + std::string(d < 10 ? " " : "") + std::to_string(d) + " single basic: steps ") !=
        std::string::npos)
      songs++;
  EXPECT_EQ(songs, 66) << tail(r.out);
  EXPECT_NE(r.out.find(", 0 changed\n"), std::string::npos) << tail(r.out);
}

} // namespace
