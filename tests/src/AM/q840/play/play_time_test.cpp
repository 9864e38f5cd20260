// Play-time helpers: the tempo at the counter with its limits and its look
// past segments without duration, a beat's music count (which leaves the
// chart as it was), the workout figures and the scene tests; and the step
// calories of taps, jumps and a foot that stays off its panel.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "core/pad.h"         // PAD_LEFT ...
#include "core/chart/chart.h" // event codes

#include <cstring> // memcmp

namespace {

class PlayTime : public PlayTest {
 protected:
  // A chart whose tempo points are `beats` at `times`, with its marks
  // inside it and an arrow.
  void chart(std::vector<u32> beats, std::vector<u32> times) {
    ChartMaker m;
    m.tempo_beats = beats;
    m.tempo_times = times;
    u32 end = beats.back();
    m.event(0, CHART_EV_BEGIN).event(BEAT, CHART_EV_GO).event(end, CHART_EV_FINISH).event(end, CHART_EV_END);
    m.steps().arrow(2 * BEAT, 0x1);
    ASSERT_EQ(set_up(m), SEQ_SET_OK);
  }
};

TEST_F(PlayTime, TempoAtTheCounter) {
  struct Case {
    const char* name;
    std::vector<u32> beats, times;
    s32 counter, want;
  };
  const Case k_cases[] = {
      {"150 beats a minute", {0, 200 * BEAT}, {0, 200 * 60}, 100, 150},
      {"400 is shown as 300", {0, 200 * BEAT}, {0, 100 * 45}, 100, 300},
      {"10 is shown as 20", {0, 30 * BEAT}, {0, 27000}, 100, 20},
      {"a segment without duration is looked past", {0, 8 * BEAT, 16 * BEAT, 32 * BEAT}, {0, 0, 960, 1920}, 0, 150},
      {"the second segment", {0, 8 * BEAT, 16 * BEAT, 32 * BEAT}, {0, 480, 720, 1200}, 600, 300},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chart(c.beats, c.times);
    g_game_w.now_bpm = 0;
    w1().music_counter = c.counter;
    play_update_now_bpm();
    EXPECT_EQ(play_get_now_bpm(), c.want);
  }
  w1().music_counter = -5;
  g_game_w.now_bpm = 77;
  play_update_now_bpm();
  EXPECT_EQ(play_get_now_bpm(), 77) << "nothing during the count-in";
}

TEST_F(PlayTime, MusicCountOfABeat) {
  struct Case {
    const char* name;
    std::vector<u32> beats, times;
    s32 beat;
    s16 want;
  };
  const Case k_cases[] = {
      {"on a tempo record", {0, 8 * BEAT, 200 * BEAT}, {0, 128, 200 * 16}, 8 * BEAT, 128},
      {"inside a segment", {0, 8 * BEAT, 200 * BEAT}, {0, 128, 200 * 16}, 4 * BEAT, 64},
      {"past 240 beats, at half resolution", {0, 300 * BEAT}, {0, 300 * 64}, 250000, 15625},
      {"inside a segment without duration", {0, 8 * BEAT, 16 * BEAT}, {0, 0, 256}, 4 * BEAT, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chart(c.beats, c.times);
    std::vector<sequence> before(p1().sequence_buff, p1().sequence_buff + 64);
    EXPECT_EQ(seq_beat_to_music_count(c.beat), c.want);
    EXPECT_EQ(std::memcmp(before.data(), p1().sequence_buff, before.size() * sizeof(sequence)), 0)
        << "the chart is as it was";
  }
}

TEST_F(PlayTime, WorkoutFiguresAndSceneTests) {
  EXPECT_EQ(play_get_workout_value(0, 0), 500 * 256 / 10);
  EXPECT_EQ(play_get_workout_value(1, 0), 0);
  EXPECT_EQ(play_get_workout_value(3, 0), 0);
  g_game_w.diet_play_time = 900;
  g_game_w.old_play_time = 300;
  EXPECT_EQ(play_get_diet_play_time(), 600);
  p1().cal = 5000;
  p1().old_cal = 1500;
  EXPECT_EQ(play_get_stage_cal(0), 3500u);
  struct Case {
    s16 state;
    u8 lesson;
    int calorie, muted;
  };
  static const Case k_cases[] = {{4, 0, 1, 0}, {48, 0, 1, 1}, {49, 0, 1, 1}, {4, 1, 1, 1}, {7, 0, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.state);
    g_game_w.state = c.state;
    g_game_w.lesson_flag = c.lesson;
    EXPECT_EQ(play_is_calorie_state(), c.calorie);
    EXPECT_EQ(play_is_voice_muted(), c.muted);
  }
}

class StepCal : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    g_game_w.now_bpm = 150;
    step_cal_init();
  }
  // One frame with `trig` newly pressed and `held` held; the calories.
  u32 frame(u32 trig, u32 held) {
    pads(0, held | trig, trig);
    return step_cal_frame(0);
  }
};

TEST_F(StepCal, Movements) {
  // The weight value of the default workout record (500): 12,800.
  struct Frame {
    u32 trig, held, want;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const Case k_cases[] = {
      {"a tap from the centre, priced in the third frame", {{PAD_LEFT, 0, 0}, {0, 0, 0}, {0, 0, 32}}},
      {"a jump onto LEFT and RIGHT", {{PAD_LEFT | PAD_RIGHT, 0, 0}, {0, 0, 0}, {0, 0, 115}}},
      {"a second press joins the movement", {{PAD_LEFT, 0, 0}, {PAD_RIGHT, 0, 0}, {0, 0, 115}}},
      {"a tap again on the same panel",
       {{PAD_LEFT, 0, 0}, {0, 0, 0}, {0, 0, 32}, {0, 0, 0}, {PAD_LEFT, 0, 0}, {0, 0, 0}, {0, 0, 28}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    step_cal_init();
    for (size_t f = 0; f < c.frames.size(); f++)
      EXPECT_EQ(frame(c.frames[f].trig, c.frames[f].held), c.frames[f].want) << "frame " << f;
  }
  // A foot off its panel for more than 30 frames is back at the centre.
  step_cal_init();
  for (u32 f = 0; f < 3; f++) frame(f == 0 ? u32{PAD_LEFT} : 0u, 0);
  for (int f = 0; f < 31; f++) EXPECT_EQ(frame(0, 0), 0u);
  frame(PAD_LEFT, 0);
  frame(0, 0);
  EXPECT_EQ(frame(0, 0), 32u) << "from the centre again";
}

} // namespace
