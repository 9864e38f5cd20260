// gamesim: its values refused, a game of three perfect stages that earns
// and plays its extra stage, a game failed on its second stage, the
// demonstration play as the attract runs it, the difficulty select
// entered as the front end's state 2, and challenge subjects failed and
// given up, on the built disc.
#include "tests/support/test_dir.h" // test_dir
#include "tests/support/test_run.h" // test_run_apart, test_lines

#include "data/savedata.h"              // the save image's layout
#include "platform/hostio/host_file.h"  // host_file_read, host_file_write

#include <gtest/gtest.h>

#include <cstring> // memcpy
#include <string>
#include <vector>

namespace {

// These runs look only at the trace, so they draw no pixel
// (TheDifficultySelectAsFrontEndStateTwo checks that the trace is the same
// drawn); `drawn` runs draw large primitives on four threads.
TestRun gamesim(const std::string& args, bool drawn = false) {
  return test_run_apart(std::string(GAMESIM_PATH) + (drawn ? " --gs-threads 4 " : " --no-pictures ") + args);
}

// The lines of `out` that hold `what`, in order.
std::vector<std::string> lines_with(const std::string& out, const std::string& what) {
  std::vector<std::string> found;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (line.find(what) != std::string::npos) found.push_back(line);
    at = end + 1;
  }
  return found;
}

// The field at the start of a trace line.
long long field_of(const std::string& line) { return std::stoll(line); }

// The states entered, as their numbers in order.
std::vector<int> states(const std::string& out) {
  std::vector<int> s;
  for (const std::string& line : lines_with(out, " state ")) s.push_back(std::stoi(line.substr(line.find("state") + 6)));
  return s;
}

TEST(Gamesim, WrongValues) {
  struct Case {
    const char* args;
    const char* says;
  };
  static const Case k_cases[] = {
      {"--songs 0", "--songs"},          {"--songs=1,x", "--songs"},
      {"--songs 128", "--songs"},        {"--kind arcade", "--kind"},
      {"--stages 6", "--stages"},        {"--fail-at 0", "--fail-at"},
      {"--perfect --fail-at 2", "--fail-at"}, {"--disc=/nonexistent/disc", "no disc folder"},
      {"--fe-state 12", "--fe-state"},   {"--demo --fe-state 2", "--fe-state"},
      {"--shots-every 0:x", "--shots-every"}, {"--shots-every 30:x", "--no-pictures"},
      {"--chal-subject 50", "--chal-subject"}, {"--chal-versus 7", "--chal-versus"},
      {"--chal-subject 3 --chal-versus 1", "--chal-"}, {"--guests 3", "--guests"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    TestRun r = gamesim(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(Gamesim, ThreePerfectStagesAndTheExtraStage) {
  std::string save = test_dir() + "save.bin";
  TestRun r = gamesim("--songs 12,5,33 --stages 3 --difficulty challenge --perfect --save " + save);
  ASSERT_EQ(r.status, 0) << r.err;
  // Reload, dancer data, front end, then per stage the load, count-in,
  // play, song end and result; after the last the reload, the end of game
  // and the end picture.
  const std::vector<int> stage = {1, 2, 3, 4, 5, 6};
  std::vector<int> want = {16, 0};
  for (int i = 0; i < 4; i++) want.insert(want.end(), stage.begin(), stage.end());
  want.insert(want.end(), {16, 8, 7, 17});
  EXPECT_EQ(states(r.out), want) << r.out.substr(0, 4000);
  // The stage voices: stages 1 and 2, the final stage, the extra stage.
  std::vector<std::string> fe = lines_with(r.out, "front end:");
  ASSERT_EQ(fe.size(), 4u);
  EXPECT_NE(fe[3].find("song 47 "), std::string::npos) << fe[3];
  EXPECT_NE(fe[3].find("chart kind 3, extra stage"), std::string::npos) << fe[3];
  for (const char* voice : {"sound 0x0000003F", "sound 0x00000040", "sound 0x00000043", "sound 0x000000CF"})
    EXPECT_EQ(lines_with(r.out, voice).size(), 1u) << voice;
  EXPECT_EQ(lines_with(r.out, "sound 0x00000041").size(), 0u);
  // The end picture stays 241 frames, its sound on the 40th.
  std::vector<std::string> picture = lines_with(r.out, "end picture");
  std::vector<std::string> sound = lines_with(r.out, "sound 0x000000CE");
  std::vector<std::string> finished = lines_with(r.out, "finished");
  ASSERT_EQ(picture.size(), 1u);
  ASSERT_EQ(sound.size(), 1u);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(field_of(sound[0]) - field_of(picture[0]), 40);
  EXPECT_EQ(field_of(finished[0]) - field_of(picture[0]), 241);
  EXPECT_EQ(lines_with(r.out, "bonus 3000000, grade 1,").size(), 4u);
  EXPECT_EQ(lines_with(r.out, ", cleared").size(), 4u);
  EXPECT_NE(r.out.find("game over: stages granted 3, extra 1, used 4, lost 0, played 4"), std::string::npos);

  std::vector<u8> image;
  ASSERT_TRUE(host_file_read(save, &image));
  ASSERT_EQ(image.size(), SAVE_DATA_SIZE);
  static SaveDataType s;
  std::memcpy(&s, image.data(), sizeof s);
  EXPECT_EQ(s.nMusic, 4u);
  EXPECT_EQ(s.nDifficulty[3], 3u); // challenge
  EXPECT_EQ(s.nDifficulty[2], 1u); // the extra stage's expert chart
  // Song 12 is table row 11: its challenge slot holds the perfect stage,
  // every row in one combo.
  const _tag_cKMB8Record1& rec = s.MRecord[11];
  EXPECT_EQ(rec.nPlayed, 1u);
  EXPECT_EQ(rec.Level[3], 1);
  EXPECT_EQ(rec.Combo[3], rec.ComboMax[3]);
  EXPECT_GT(rec.Score[3], 0u);
  EXPECT_EQ(s.popular.count[12][0], 1);
}

TEST(Gamesim, FailedSecondStageEndsTheGame) {
  TestRun r = gamesim("--songs 12,5,33 --stages 3 --fail-at 2");
  ASSERT_EQ(r.status, 0) << r.err;
  // The failed stage goes from its song end to the end picture, without a
  // result.
  std::vector<int> want = {16, 0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7, 17};
  EXPECT_EQ(states(r.out), want) << r.out.substr(0, 4000);
  EXPECT_NE(r.out.find("stage 2 player 1:"), std::string::npos);
  EXPECT_NE(r.out.find(", failed\n"), std::string::npos);
  EXPECT_NE(r.out.find("game over: stages granted 3, extra 0, used 2, lost 3, played 2"), std::string::npos);
  // One failure voice at the song end.
  size_t voices = 0;
  for (const char* v : {"56", "57", "58", "59", "5A", "5B", "5C", "5D"})
    voices += lines_with(r.out, std::string("sound 0x047F00") + v).size();
  EXPECT_EQ(voices, 1u);
}

TEST(Gamesim, TheFirstStageForgivesABasicChart) {
  // Nobody steps on stage 1 of basic charts: its gauge empties but the
  // stage is not failed, so the game goes on; stage 2 is played.
  TestRun r = gamesim("--songs 12,5 --stages 2 --fail-at 1");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int> want = {16, 0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 16, 8, 7, 17};
  EXPECT_EQ(states(r.out), want) << r.out.substr(0, 4000);
  std::vector<std::string> stages = lines_with(r.out, " player 1: score");
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_NE(stages[0].find("gauge 0, cleared"), std::string::npos) << stages[0];
  EXPECT_NE(stages[1].find("grade 1,"), std::string::npos) << stages[1];
}

TEST(Gamesim, TheDemonstrationRunsItsFramesAsTheAttractDoes) {
  TestRun r = gamesim("--demo");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.out, "demo start: scene 38").size(), 1u) << r.out.substr(0, 2000);
  EXPECT_EQ(lines_with(r.out, "demo end: u 2370, gauge 450").size(), 1u);
  // The gauge: five hits of 50, two freezes won (+120), one lost and two
  // late steps missed (-180 each), every change once.
  std::vector<int> gauge;
  int pauses = 0;
  bool paused = false;
  for (const std::string& line : lines_with(r.out, " demo u ")) {
    int g = std::stoi(line.substr(line.find("gauge") + 6));
    if (gauge.empty() || gauge.back() != g) gauge.push_back(g);
    bool p = std::stoi(line.substr(line.find("pause") + 6)) != 0;
    if (p && !paused) pauses++;
    paused = p;
  }
  EXPECT_EQ(gauge, (std::vector<int>{500, 550, 600, 650, 770, 820, 940, 990, 810, 630, 450}));
  EXPECT_EQ(pauses, 4);
  // The music, the claps of the script, its cheer and the end request.
  struct Cue {
    const char* code;
    size_t times;
  };
  static const Cue k_cues[] = {{"0x056E0006", 1}, {"0x047F0040", 4}, {"0x047F0051", 1}, {"0x0000F105", 1}};
  for (const Cue& c : k_cues) EXPECT_EQ(lines_with(r.out, std::string("sound ") + c.code).size(), c.times) << c.code;
}

TEST(Gamesim, TheDifficultySelectAsFrontEndStateTwo) {
  struct Case {
    const char* name;
    const char* script;
    const char* voice;   // the voice of the chosen entry
    size_t moves;        // cursor moves (sound 10)
    const char* courses; // what the scene after it reports
  };
  static const Case k_cases[] = {
      {"difficult", "330 tap RIGHT\n360 tap RIGHT\n420 tap CIRCLE\n", "0x0000003C", 2, "course mode 0 course 0"},
      {"the nonstop course", "330 tap RIGHT\n360 tap RIGHT\n390 tap RIGHT\n420 tap RIGHT\n500 tap CIRCLE\n",
       "0x000000CD", 3, "course mode 2 course 16"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string pad = test_dir() + "pad1.txt";
    ASSERT_TRUE(host_file_write(pad, c.script, std::string(c.script).size()));
    TestRun r = gamesim("--fe-state 2 --frames 760 --pad1 " + pad);
    ASSERT_EQ(r.status, 1) << r.err; // the frame limit ends it in the music select
    EXPECT_EQ(lines_with(r.out, "scene 13:").size(), 1u) << r.out.substr(0, 3000);
    EXPECT_EQ(lines_with(r.out, "sound 0x0000000A").size(), c.moves);
    EXPECT_EQ(lines_with(r.out, std::string("sound ") + c.voice).size(), 1u);
    std::vector<std::string> next = lines_with(r.out, "scene 12:");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next[0].find(c.courses), std::string::npos) << next[0];
    if (&c == &k_cases[0]) {
      // Drawing changes nothing the game does.
      TestRun drawn = gamesim("--fe-state 2 --frames 760 --pad1 " + pad, true);
      EXPECT_EQ(drawn.status, r.status);
      EXPECT_EQ(drawn.out, r.out);
    }
  }
}

// A challenge subject with one life, played without input: the first miss
// costs the life (sound 8), the next fails the subject (sound 13), and the
// mode leaves play for the results.
TEST(Gamesim, ChallengeSubjectWithoutInputLosesItsLifeThenFails) {
  TestRun r = gamesim("--chal-subject 14");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> start = lines_with(r.out, "sound 0x00000053");
  std::vector<std::string> life = lines_with(r.out, "sound 0x00000008");
  std::vector<std::string> failed = lines_with(r.out, "abort 1");
  ASSERT_EQ(start.size(), 1u) << r.out;
  ASSERT_EQ(life.size(), 1u) << r.out;
  ASSERT_FALSE(failed.empty()) << r.out;
  EXPECT_LT(field_of(start[0]), field_of(life[0]));
  EXPECT_LT(field_of(life[0]), field_of(failed[0]));
  EXPECT_NE(failed[0].find("lives -1"), std::string::npos) << failed[0];
  EXPECT_NE(r.out.find(std::to_string(field_of(failed[0])) + " sound 0x0000000D"), std::string::npos);
  std::vector<std::string> outcome = lines_with(r.out, "challenge outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_NE(outcome[0].find("subject 14 failed"), std::string::npos) << outcome[0];
}

// Whole subjects on their shortest stretches, trace only: the perfect
// auto-player clears a special chart played to its stretch's end; without
// input a subject fails at the first check it fails, the miss that takes
// its last life: play ends on that frame with sound 13, and each miss
// before it cost a life with sound 8.
TEST(Gamesim, ChallengeShortSubjectsClearPerfectAndFailOnTheirLastLife) {
  struct Case {
    const char* name;
    const char* args;
    const char* outcome;
    int fail_miss; // the miss that fails the subject (0: it clears)
  };
  static const Case k_cases[] = {
      {"special chart 5, perfect", "--chal-subject 22 --perfect", "subject 22 played to its end", 0},
      {"special chart 5, one life, no input", "--chal-subject 22", "subject 22 failed", 2},
      {"special chart 8, no lives, no input", "--chal-subject 20", "subject 20 failed", 1},
      {"every step good or better, no lives, no input", "--chal-subject 2", "subject 2 failed", 1},
  };
  auto misses = [](const std::string& line) { return std::stoi(line.substr(line.find(" misses ") + 8)); };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    TestRun r = gamesim(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> outcome = lines_with(r.out, "challenge outcome");
    ASSERT_EQ(outcome.size(), 1u) << r.out.substr(0, 4000);
    EXPECT_NE(outcome[0].find(c.outcome), std::string::npos) << outcome[0];
    std::vector<std::string> play = lines_with(r.out, "chal step0 3 ");
    if (c.fail_miss == 0) {
      EXPECT_NE(outcome[0].find("passed the final judgement"), std::string::npos) << outcome[0];
      EXPECT_TRUE(lines_with(r.out, "sound 0x0000000D").empty());
      EXPECT_EQ(misses(play.back()), 0);
      continue;
    }
    std::vector<std::string> first(static_cast<size_t>(c.fail_miss) + 1); // the first line of each miss count
    for (const std::string& line : play)
      if (int m = misses(line); m <= c.fail_miss && first[static_cast<size_t>(m)].empty()) first[static_cast<size_t>(m)] = line;
    for (int m = 1; m <= c.fail_miss; m++) {
      const std::string& line = first[static_cast<size_t>(m)];
      ASSERT_FALSE(line.empty()) << m << " misses\n" << r.out.substr(0, 4000);
      bool last = m == c.fail_miss;
      EXPECT_EQ(line.find("abort 1") != std::string::npos, last) << line;
      EXPECT_EQ(line.find(" step 3 ") != std::string::npos, last) << "play ends on the failing frame: " << line;
      std::string field = " " + std::to_string(field_of(line)) + " sound 0x0000000";
      EXPECT_NE(r.out.find(field + (last ? "D" : "8")), std::string::npos) << line;
    }
  }
}

// START held for 60 fields does nothing; held for 61 it gives up on the
// 61st: the hold from field 680 (the harness's frame 658) ends play in
// frame 718.
TEST(Gamesim, ChallengeGivesUpOnTheSixtyFirstFrameOfStart) {
  std::string pad = test_dir() + "pad1.txt";
  std::string script = "380 tap CIRCLE\n400 tap CIRCLE\n420 tap CIRCLE\n600 tap START 60\n680 tap START 61\n";
  ASSERT_TRUE(host_file_write(pad, script.data(), script.size()));
  TestRun r = gamesim("--chal-subject 49 --pad1 " + pad);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> failed = lines_with(r.out, "abort 1");
  ASSERT_FALSE(failed.empty()) << r.out;
  EXPECT_EQ(field_of(failed[0]), 718);
  EXPECT_NE(r.out.find("718 sound 0x0000000D"), std::string::npos);
  std::vector<std::string> outcome = lines_with(r.out, "challenge outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_NE(outcome[0].find("given up"), std::string::npos) << outcome[0];
}

// Subject 15's speed program ramps the song's rate at the stretch's start
// (bar 2) to 1.75 times over 80 fields: the trace's tempo step comes first,
// then the song-rate requests climb, one a field, from the rate before.
TEST(Gamesim, ChallengeSpeedProgramRampsTheSongRate) {
  TestRun r = gamesim("--chal-subject 15 --perfect --frames 640");
  ASSERT_EQ(r.status, 1) << r.err; // the frame limit ends it in play
  std::vector<std::string> tempo = lines_with(r.out, "tempo 1 (1.75)");
  ASSERT_FALSE(tempo.empty()) << r.out.substr(0, 4000);
  auto rate = [](const std::string& line) { return std::stoul(line.substr(line.find("0xF3") + 4), nullptr, 16); };
  unsigned long before = 0;
  std::vector<unsigned long> ramp;
  long long first = -1, last = -1;
  for (const std::string& line : lines_with(r.out, "sound 0xF3")) {
    if (field_of(line) < field_of(tempo[0])) {
      before = rate(line);
      continue;
    }
    if (first < 0) first = field_of(line);
    last = field_of(line);
    ramp.push_back(rate(line));
  }
  ASSERT_GT(before, 0u);
  ASSERT_GE(ramp.size(), 60u) << r.out.substr(0, 4000);
  EXPECT_NEAR(static_cast<double>(last - first), 80, 2);
  for (size_t i = 1; i < ramp.size(); i++) EXPECT_GE(ramp[i], ramp[i - 1]);
  EXPECT_NEAR(static_cast<double>(ramp.back()) / static_cast<double>(before), 1.75, 0.01);
}

// A versus game's task text has its parameters put in: no escape is left.
TEST(Gamesim, ChallengeVersusTaskTextHasItsParameters) {
  TestRun r = gamesim("--chal-versus 4 --frames 400");
  std::vector<std::string> kind = lines_with(r.out, "challenge versus kind 4");
  ASSERT_EQ(kind.size(), 1u) << r.out.substr(0, 4000) << r.err;
  EXPECT_EQ(kind[0].find('$'), std::string::npos) << kind[0];
  std::string n = kind[0].substr(kind[0].find("parameters ") + 11);
  n = n.substr(n.find(' ') + 1);
  n = n.substr(0, n.find(':'));
  EXPECT_NE(kind[0].find(n, kind[0].find(':', kind[0].find("parameters"))), std::string::npos) << kind[0];
}

// The training mode walked as a player would from the mode menu: the song,
// Player, Step, Assist 5 (ticks and step clicks, the music muted), Speed
// and Boost, bars 3-5; the run of those bars after a lead-in bar; the
// result, CHECK in both views with its bar cursor stopping at the range,
// BACK, AGAIN, the second result, MENU, a third run given up by holding
// START (no result), and CROSS leaving the mode.
TEST(Gamesim, TrainingWalkFromTheMenu) {
  std::string script;
  auto at = [&](int field, const std::string& cmd) { script += std::to_string(field) + " " + cmd + "\n"; };
  int f = 292;
  const char* menu[] = {"LEFT", "DOWN", "RIGHT", "LEFT", "DOWN", "RIGHT", "DOWN", "RIGHT", "RIGHT", "RIGHT",
                        "RIGHT", "RIGHT", "DOWN", "CIRCLE", "RIGHT", "DOWN", "RIGHT", "CROSS", "DOWN", "RIGHT",
                        "RIGHT", "DOWN"};
  for (const char* b : menu) at(f, std::string("tap ") + b), f += 10;
  for (int i = 0; i < 48; i++) at(f, "tap LEFT"), f += 2; // Bar End 53 down to 5
  at(f + 10, "tap DOWN");
  at(f + 20, "tap CIRCLE");
  const std::pair<int, const char*> later[] = {
      {1320, "tap CIRCLE"}, {1330, "tap DOWN"},   {1340, "tap CIRCLE"}, {1430, "tap START"}, {1440, "tap DOWN"},
      {1450, "tap DOWN"},   {1460, "tap CIRCLE"}, {1470, "tap DOWN"},   {1480, "tap CIRCLE"}, {1600, "tap CIRCLE"},
      {1610, "tap CIRCLE"}, {2300, "tap CIRCLE"}, {2310, "tap DOWN"},   {2320, "tap DOWN"},   {2330, "tap CIRCLE"},
      {2420, "tap START"},  {2660, "tap START 40"}, {2780, "tap CROSS"},
  };
  for (const auto& [field, cmd] : later) at(field, cmd);
  std::string pad = test_dir() + "train_pad.txt";
  ASSERT_TRUE(host_file_write(pad, script.data(), script.size()));
  TestRun r = gamesim("--train --frames 3200 --pad1 " + pad);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(lines_with(r.out, "training mode left").size(), 1u) << r.out;

  std::vector<std::string> trace = lines_with(r.out, " train load 7 ");
  std::vector<int> loops;
  for (const std::string& line : trace) {
    int loop = std::stoi(line.substr(line.find(" loop ") + 6));
    if (loops.empty() || loops.back() != loop) loops.push_back(loop);
  }
  EXPECT_EQ(loops, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 6, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 1, 11}));
  auto seen = [&](const std::string& what) {
    for (const std::string& line : trace)
      if (line.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(seen("player 2 ")) << "VERSUS was chosen";
  EXPECT_TRUE(seen("assist 5 bars 3-5 of 53")) << "the bars were chosen";
  EXPECT_TRUE(seen("options 1 "));
  EXPECT_TRUE(seen("view 1 check 4"));
  EXPECT_FALSE(seen("check 5")) << "the CHECK cursor stops one bar before the range's end";
  EXPECT_NE(trace[1].find("song 15 "), std::string::npos) << trace[1];
  EXPECT_NE(trace.back().find("song 28 "), std::string::npos) << "the song was changed";

  // The run: a lead-in bar (bar 2 starts at music count 260), muted, with
  // ticks and step clicks, ending at bar 5 long before the song does.
  EXPECT_EQ(lines_with(r.out, "play_w->music_counter 260").size(), 3u);
  EXPECT_EQ(lines_with(r.out, "train: the song starts at 260, muted").size(), 3u);
  auto first_field = [&](const std::string& what) {
    std::vector<std::string> l = lines_with(r.out, what);
    return l.empty() ? -1LL : field_of(l[0]);
  };
  long long run = first_field("loop 4 "), ended = first_field("loop 5 ");
  ASSERT_GT(run, 0);
  EXPECT_LT(ended - run, 400);
  int ticks = 0, bars = 0, steps = 0;
  long long first_bar_tick = -1, first_step = -1;
  for (const std::string& line : lines_with(r.out, " sound 0x000000")) {
    long long at_field = field_of(line);
    if (at_field < run || at_field > ended) continue;
    bool bar = line.find("0x0000006A") != std::string::npos, step = line.find("0x00000060") != std::string::npos;
    ticks += line.find("0x00000069") != std::string::npos;
    bars += bar;
    steps += step;
    if (bar && first_bar_tick < 0) first_bar_tick = at_field;
    if (step && first_step < 0) first_step = at_field;
  }
  // Bars 3 and 4 open with the bar tick, and so does bar 5 where the run
  // stops; the lead-in bar is silent.
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(ticks, 6);
  EXPECT_GE(first_step, first_bar_tick);
  std::vector<std::string> results = lines_with(r.out, "train result:");
  ASSERT_EQ(results.size(), 2u);
  // Nobody stepped: every step of bars 3 and 4 clicked and was missed.
  EXPECT_NE(results[0].find("missed " + std::to_string(steps) + ","), std::string::npos) << results[0];
  // Holding START gives up the third run: back to the menu, no result.
  std::vector<std::string> finish = lines_with(r.out, "finish");
  ASSERT_EQ(finish.size(), 1u);
}

} // namespace
