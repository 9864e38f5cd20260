// The controller manager over the platform's ports: bringing controllers
// up, the button words and their repeat, stick scaling, plugging and
// unplugging, and the motor output.
#include "core/pad_ctrl.h"

#include "tests/core/pad_harness.h"

#include <algorithm> // count_if

namespace {

// True on the frame of the press, then 49 frames later, then at steps of 6. For a press at frame
// 30 that gives 30, 79, 85, 91 and so on. The range test comes before the remainder, so frames in
// the first gap never reach it with a negative value.
bool repeats_at(int frame, int press) {
  if (frame == press) return true;
  return frame >= press + 49 && (frame - press - 49) % 6 == 0;
}

// Finds the press frame from the held word rather than from the script, because a button held from
// field 0 shows up once the controller is ready. Such a button starts its repeat there but never
// counts as newly pressed.
TEST(PadCtrl, RepeatAndNewPressTiming) {
  struct Case {
    const char* name;
    const char* script;
    // Affects the newly pressed word alone; the repeat word is expected to follow the same timing
    // in the three cases.
    bool trig_on_press; // false: held since before the controller was ready
  };
  static const Case k_cases[] = {
      {"pressed once ready", "0 plug analog\n30 press UP\n", true},
      {"held from field 0", "0 plug analog\n0 press UP\n", false},
      {"held from field 0, digital", "0 press UP\n", false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PadRun run = pad_run(c.script, "", 160);
    int press = -1;
    for (size_t f = 0; f < run.frames.size() && press < 0; f++)
      if (run.frames[f].held[0] & PAD_UP) press = static_cast<int>(f);
    // Stops the case before -1 is used as an index into the frames.
    ASSERT_GE(press, 0);
    EXPECT_EQ(run.frames[press].status[0], 4);
    for (int f = press; f < 160; f++) {
      const PadFrame& fr = run.frames[f];
      SCOPED_TRACE(f);
      EXPECT_EQ(fr.held[0], PAD_UP);
      // The && binds tighter than the ?:, so PAD_UP is expected on the press frame of a case that
      // allows it, and 0 on every later frame.
      EXPECT_EQ(fr.trig[0], c.trig_on_press && f == press ? PAD_UP : 0u);
      EXPECT_EQ(fr.rep[0], repeats_at(f, press) ? PAD_UP : 0u);
    }
  }
}

// Samples both sides of each limit. With the centred axis 95 and 160 still read 0, while 94 and
// 161 are the first to move; 3 and 252 reach full deflection, and values beyond them stay there.
TEST(PadCtrl, AxisScaling) {
  struct Case {
    PadAxis axis;
    u8 raw;
    int scaled; // negative values as the signed byte reads
  };
  const PadAxis centred = {1, 32, 124, 128};
  // Grows in one direction from 32: 128 gives 128, 223 gives 254, and 224 and up give 255.
  const PadAxis one_sided = {2, 32, 224, 0};
  // Carries the same limits as the centred axis, yet 3 and 200 come back unchanged, so this mode
  // ignores them.
  const PadAxis raw = {0, 32, 124, 128};
  const Case k_cases[] = {
      {centred, 128, 0},   {centred, 95, 0},    {centred, 160, 0},     {centred, 161, 1},
      {centred, 94, -1},   {centred, 251, 126}, {centred, 252, 127},   {centred, 255, 127},
      {centred, 4, -126},  {centred, 3, -127},  {centred, 0, -127},    {one_sided, 0, 0},
      {one_sided, 32, 0},  {one_sided, 128, 128}, {one_sided, 223, 254}, {one_sided, 224, 255},
      {one_sided, 255, 255}, {raw, 3, 3},        {raw, 200, 200},
  };
  for (const Case& c : k_cases) {
    // The casts to int make the byte values print as numbers, not as characters.
    SCOPED_TRACE(testing::Message() << "mode " << int(c.axis.mode) << " raw " << int(c.raw));
    // The expected value is cut to its byte before comparing, so -127 is matched as 0x81.
    EXPECT_EQ(sysPadScaleAxis(&c.axis, c.raw), static_cast<u8>(c.scaled));
  }
}

// Reads one byte of the analog word per case, picked by its shift: 24 for LY, 16 for LX, 8 for RY,
// 0 for RX. A digital controller gives 0 even with its stick pushed fully.
TEST(PadCtrl, SticksReachTheAnalogWord) {
  struct Case {
    const char* name;
    const char* script;
    int shift;
    int value;
  };
  static const Case k_cases[] = {
      {"left stick up", "0 plug analog\n0 stick LY 0\n", 24, -127},
      {"left stick right", "0 plug analog\n0 stick LX 255\n", 16, 127},
      {"right stick down", "0 plug analog\n0 stick RY 200\n", 8, 55},
      {"right stick inside the dead zone", "0 plug analog\n0 stick RX 100\n", 0, 0},
      {"digital controller", "0 plug digital\n0 stick LY 0\n", 24, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so a hook that did not run fails the comparison.
    int value = 99;
    pad_run(c.script, "", 40, [&](int f) {
      // The hook runs before its frame's update, so this reads what frame 38 left, long after the
      // controller has become ready.
      if (f == 39) value = pad_analog_get(0, c.shift);
    });
    EXPECT_EQ(value, c.value);
  }
}

// Checks the order of statuses, not how long each lasts, since pad_status_runs keeps one entry per
// run of equal values. An empty port settles at 2, a controller being set up alternates between 0
// and 3, and a ready one stays at 4.
TEST(PadCtrl, StatusWhileTheControllerIsSetUp) {
  struct Case {
    const char* name;
    const char* script;
    int mode_id; // main mode asked for on frame 0 (0: none)
    std::vector<int> statuses;
    int type;
  };
  const Case k_cases[] = {
      {"nothing plugged in", "0 unplug\n", 0, {0, 2}, 0},
      {"digital", "0 plug digital\n", 0, {0, 3, 4}, 4},
      {"analog", "0 plug analog\n", 0, {0, 3, 0, 3, 0, 3, 4}, 7},
      // Analog mode asked of a controller that starts digital: it becomes
      // ready only once the library has read its modes, the mode is set and
      // the motors are laid out (each a stretch of EXECCMD).
      {"analog-digital set to analog", "0 plug analog-digital\n", 7, {0, 3, 0, 3, 0, 3, 0, 3, 4}, 7},
      {"analog asked of a digital controller", "0 plug digital\n", 7, {0, 3, 4}, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PadRun run = pad_run(c.script, "", 60, [&](int f) {
      // Asked after pad_init and before the first update, so the request is in place when set-up
      // begins. A digital controller still ends as type 4, while the analog-digital one ends as 7.
      if (f == 0 && c.mode_id) sysPadSetMode(0, c.mode_id, 0);
    });
    EXPECT_EQ(pad_status_runs(run), c.statuses);
    EXPECT_EQ(run.frames.back().type[0], c.type);
    for (const PadFrame& f : run.frames)
      if (f.status[0] != 4) {
        // The type is known once the status is 4; before that it reads 0, so 0 means not ready
        // rather than a kind of controller.
        EXPECT_EQ(f.type[0], 0);
      }
    EXPECT_EQ(run.frames.back().status[1], 2); // port 1: nothing plugged in
  }
}

// Status 4 does not promise input: this kind reaches it, but buttons held from the start and one
// tapped on frame 10 leave the held, newly pressed and repeat words at 0.
TEST(PadCtrl, KindOutsideTheMaskIsReadyButReadsNothing) {
  PadRun run = pad_run("0 plug other\n0 press UP CIRCLE\n10 tap START\n", "", 40);
  EXPECT_EQ(run.frames.back().status[0], 4);
  for (const PadFrame& f : run.frames) {
    EXPECT_EQ(f.held[0] | f.trig[0] | f.rep[0], 0u);
  }
}

// Pulls the controller out for frames 50 to 69 with a button down and the motor running, then
// plugs in the same or another kind. Words and motor must drop at once, and the type must follow
// the new controller.
TEST(PadCtrl, UnplugAndReplugMidRun) {
  struct Case {
    const char* name;
    const char* script;
    HostPadKind kind_after;
  };
  static const Case k_cases[] = {
      {"analog again", "0 plug analog\n20 press UP\n50 unplug\n70 plug analog\n", HOST_PAD_ANALOG},
      {"digital after analog", "0 plug analog\n20 press UP\n50 unplug\n70 plug digital\n", HOST_PAD_DIGITAL},
      {"analog after digital", "0 plug digital\n20 press UP\n50 unplug\n70 plug analog\n", HOST_PAD_ANALOG},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PadRun run = pad_run(c.script, "", 120, [](int f) {
      if (f == 0) pad_vibration_enable(0, 1);
      // 200 frames would last until frame 240, so a motor at rest from frame 50 is due to the
      // unplugging and not to the time running out.
      if (f == 40) pad_vibrate(0, 0, 255, 200);
    });
    EXPECT_EQ(run.frames[49].status[0], 4);
    EXPECT_EQ(run.frames[49].held[0], PAD_UP);
    for (int f = 50; f < 70; f++) {
      SCOPED_TRACE(f);
      EXPECT_EQ(run.frames[f].status[0], 2);
      EXPECT_EQ(run.frames[f].held[0] | run.frames[f].trig[0] | run.frames[f].rep[0], 0u);
      EXPECT_EQ(run.frames[f].large[0], 0);
    }
    int ready = pad_first_ready(run, 70);
    // Also catches the -1 of a controller that never became ready, before it is used as an index.
    ASSERT_GT(ready, 70);
    // The button held through the replug is held but not newly pressed.
    EXPECT_EQ(run.frames[ready].held[0], PAD_UP);
    EXPECT_EQ(run.frames[ready].trig[0], 0u);
    EXPECT_EQ(run.frames[ready].type[0], c.kind_after == HOST_PAD_ANALOG ? 7 : 4);
    EXPECT_EQ(run.frames.back().status[0], 4);
  }
}

// The button queries follow the record, not the port. Once the records swap ports, LEFT on port 1
// moves from index 1 to index 0.
TEST(PadCtrl, ChangingTheWantedPorts) {
  std::vector<int> port0, port1; // libpad's state of each port after each frame's update
  PadRun run = pad_run("0 plug digital\n", "0 plug digital\n0 press LEFT\n", 60, [&](int f) {
    // The hook runs before the update, so on frame f it sees the state left by frame f - 1.
    // Skipping frame 0 makes element k the state after frame k.
    if (f > 0) {
      port0.push_back(scePadGetState(0, 0));
      port1.push_back(scePadGetState(1, 0));
    }
    if (f == 30) {
      // Swap the records' ports.
      g_pad_test_work.records[0].want_port = 1;
      // Both records change within one hook, so no update runs with the two of them asking for the
      // same port.
      g_pad_test_work.records[1].want_port = 0;
    }
  });
  // Frame 30 notices the change, frame 31 closes the ports, frame 32 opens
  // the other ones.
  EXPECT_NE(port0[30], PAD_STATE_CLOSED);
  EXPECT_EQ(port0[31], PAD_STATE_CLOSED);
  EXPECT_EQ(port1[31], PAD_STATE_CLOSED);
  EXPECT_NE(port0[32], PAD_STATE_CLOSED);
  EXPECT_NE(port1[32], PAD_STATE_CLOSED);
  EXPECT_EQ(run.frames[29].held[1], PAD_LEFT);
  EXPECT_EQ(run.frames.back().held[0], PAD_LEFT);
  EXPECT_EQ(run.frames.back().held[1], 0u);
  EXPECT_EQ(run.frames.back().status[0], 4);
}

// Actuator 0 drives the large motor at the given level; actuator 1 switches the small one, so
// level 5 comes out as 1. Entry 2, a digital controller and vibration turned off leave both motors
// at 0.
TEST(PadCtrl, MotorOutput) {
  struct Case {
    const char* name;
    const char* script;
    bool enable;
    int actuator, level, frames;
    int small, large; // while driven
  };
  static const Case k_cases[] = {
      {"large motor", "0 plug analog\n", true, 0, 200, 10, 0, 200},
      {"small motor", "0 plug analog\n", true, 1, 5, 10, 1, 0},
      {"vibration off", "0 plug analog\n", false, 0, 200, 10, 0, 0},
      {"unmapped entry", "0 plug analog\n", true, 2, 200, 10, 0, 0},
      {"digital controller", "0 plug digital\n", true, 0, 200, 10, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PadRun run = pad_run(c.script, "", 60, [&](int f) {
      if (f == 0) pad_vibration_enable(0, c.enable);
      if (f == 30) pad_vibrate(0, c.actuator, c.level, c.frames);
    });
    // Without a ready controller the cases that expect 0 would pass for the wrong reason.
    ASSERT_EQ(run.frames[29].status[0], 4);
    for (int f = 25; f < 60; f++) {
      SCOPED_TRACE(f);
      // The request is made before the update of frame 30, so that frame is already driven. With
      // 10 frames the last driven one is 39, and 40 must be at rest.
      bool driven = f >= 30 && f < 30 + c.frames;
      EXPECT_EQ(run.frames[f].small[0], driven ? c.small : 0);
      EXPECT_EQ(run.frames[f].large[0], driven ? c.large : 0);
    }
  }
}

// The mode is requested before the controller has been set up and must still hold once it is
// ready, with the ordinary button words working beside it.
TEST(PadCtrl, PressureMode) {
  PadRun run = pad_run("0 plug analog\n0 press CIRCLE L2\n", "", 60, [](int f) {
    if (f == 0) sysPadSetPressure(0, 1);
  });
  // The records live in the pad service's work, still readable after the run.
  const PadRecord& r = run.work->records[0];
  EXPECT_EQ(r.id, 0x79);
  EXPECT_EQ(run.frames.back().status[0], 4);
  EXPECT_EQ(run.frames.back().held[0], PAD_CIRCLE | PAD_L2);
  // One byte per button: the two pressed here are CIRCLE at index 5 and L2 at index 10, each at
  // full pressure.
  const u8 expect[12] = {0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(r.pressure[i], expect[i]) << i;
}

// Mode 0 lists slot 0 of each port, mode 1 takes slot 0 of the ports first and then the further
// slots, and mode 2 finishes one port before the next. In mode 1 with counts 4 and 2 the list is
// full after port 0's slot 2. A port with no slots is passed over.
TEST(PadCtrl, PortSlotListing) {
  struct Case {
    int mode;
    int counts[2];
    // For example 11 is slot 1 of port 1, and 1 is slot 1 of port 0.
    std::vector<int> pairs; // port * 10 + slot, 0xFFFF pairs as -1
  };
  const Case k_cases[] = {
      {0, {4, 4}, {0, 10, -1, -1}},
      {1, {4, 2}, {0, 10, 1, 2}},
      {2, {2, 2}, {0, 1, 10, 11}},
      {1, {0, 1}, {10, -1, -1, -1}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mode);
    PadPortSlot out[4];
    int n = sysPortSlotList(out, 4, 2, c.mode, c.counts);
    std::vector<int> got;
    for (const PadPortSlot& p : out) got.push_back(p.port == 0xFFFF ? -1 : p.port * 10 + p.slot);
    EXPECT_EQ(got, c.pairs);
    // The returned count leaves out the 0xFFFF pairs that fill the rest of the list.
    EXPECT_EQ(n, static_cast<int>(std::count_if(c.pairs.begin(), c.pairs.end(), [](int v) { return v >= 0; })));
  }
}

} // namespace
