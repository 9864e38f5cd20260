// The controller ports and the pad script.
#include "platform/pad/pad.h"

#include "platform/graph/graph.h"
#include "platform/kernel/host_kernel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Feeds small scripts to the pad parser and checks the result at two levels. The PadScript tests
// poll a parsed script directly at chosen fields; the PadPort tests put the script behind port 0
// with run_port and watch it through the scePad calls as the virtual clock advances. The script
// keeps its own place in the playback, so the order of polls matters, and it has to stay alive
// while a port uses it as its source. A parse without an error list also expects that there were
// no errors.
HostPadScript* parse(const std::string& text, std::vector<std::string>* errors = nullptr) {
  std::vector<std::string> local;
  HostPadScript* s = host_pad_script_parse(text, "t.pad", errors ? errors : &local);
  if (!errors) {
    EXPECT_TRUE(local.empty()) << local.front();
  }
  return s;
}

// The script remembers how far it has played: calls with rising fields go on from there, and a
// smaller field starts over from the first command.
HostPadInput poll(HostPadScript* s, u64 field) {
  const HostPadSource* src = host_pad_script_source(s);
  HostPadInput in;
  src->poll(src->ctx, field, &in);
  return in;
}

TEST(PadScript, BadLinesAreReportedAndLeftOut) {
  struct Case {
    std::string line;
    const char* message;
  };
  const Case k_cases[] = {
      {"abc press UP", "t.pad:2: \"abc\" is not a field number"},
      {"-3 press UP", "t.pad:2: \"-3\" is not a field number"},
      {"99999999999999999999 press UP", "t.pad:2: \"99999999999999999999\" is not a field number"},
      {"7", "t.pad:2: a command must follow the field number"},
      {"7 jump", "t.pad:2: unknown command \"jump\""},
      {"7 press", "t.pad:2: press needs a button"},
      {"7 press UP FOO", "t.pad:2: unknown button \"FOO\""},
      {"7 tap UP 0", "t.pad:2: tap length \"0\" is not 1..1000000"},
      {"7 stick LZ 3", "t.pad:2: unknown stick axis \"LZ\""},
      {"7 stick LX 256", "t.pad:2: stick value \"256\" is not 0..255"},
      {"7 stick LX", "t.pad:2: stick takes an axis"},
      {"7 plug robot", "t.pad:2: unknown controller kind \"robot\""},
      {"7 unplug now", "t.pad:2: unplug takes nothing more"},
      {"7 press \x01\xff", "t.pad:2: unknown button"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    // The comment line put in front makes the bad line number 2, hence the t.pad:2 in the
    // messages.
    HostPadScript* s = parse("# a comment\n" + c.line + "\n9 press CIRCLE\n", &errors);
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 matches at the very start or not at all, so a case may give just the
    // beginning of its message.
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    // The good line after it still plays.
    EXPECT_EQ(poll(s, 8).buttons, 0);
    EXPECT_EQ(poll(s, 9).buttons, 0x0020);
    host_pad_script_free(s);
  }
}

TEST(PadScript, Playback) {
  HostPadScript* s = parse(
      "10 press up CIRCLE   # two buttons\n"
      "12 release UP\n"
      "15 tap START 3\n"
      "16 stick ly 0\n"
      "20 unplug\n"
      "25 plug analog\n"
      "30 release all\n"
      "5 press SELECT\n");
  struct Case {
    u64 field;
    bool present;
    HostPadKind kind;
    u16 buttons;
    u8 left_y;
  };
  // tap START 3 at field 15 holds 0x0800 for fields 15 to 17 and drops it at 18. Unplugging at 20
  // hides the held 0x0120 without releasing it, so it is back at 25. SELECT plays at field 5
  // although its line comes last.
  static const Case k_cases[] = {
      {0, true, HOST_PAD_DIGITAL, 0x0000, 0x80},  {5, true, HOST_PAD_DIGITAL, 0x0100, 0x80},
      {10, true, HOST_PAD_DIGITAL, 0x1120, 0x80}, {12, true, HOST_PAD_DIGITAL, 0x0120, 0x80},
      {15, true, HOST_PAD_DIGITAL, 0x0920, 0x80}, {17, true, HOST_PAD_DIGITAL, 0x0920, 0x00},
      {18, true, HOST_PAD_DIGITAL, 0x0120, 0x00}, {20, false, HOST_PAD_DIGITAL, 0x0000, 0x00},
      {25, true, HOST_PAD_ANALOG, 0x0120, 0x00},  {30, true, HOST_PAD_ANALOG, 0x0000, 0x00},
      // A smaller field is a new run: playback starts again.
      {11, true, HOST_PAD_DIGITAL, 0x1120, 0x80},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.field);
    HostPadInput in = poll(s, c.field);
    EXPECT_EQ(in.present, c.present);
    if (c.present) {
      EXPECT_EQ(in.kind, c.kind);
    }
    EXPECT_EQ(in.buttons, c.buttons);
    EXPECT_EQ(in.stick[3], c.left_y);
  }
  EXPECT_EQ(host_pad_script_last_field(s), 30u);
  host_pad_script_free(s);
}

TEST(PadScript, MissingFile) {
  std::vector<std::string> errors;
  HostPadScript* s = host_pad_script_load("no/such/file.pad", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot read"), std::string::npos);
  host_pad_script_free(s);
}

// Runs `fields` fields on the virtual clock with port 0 fed by the script,
// calling `each` once a field after the port is open.
void run_port(const std::string& script, int fields, std::function<void(int)> each) {
  // The kernel's entry is a lambda without captures, so these statics carry the script's callback
  // and the field count into it.
  static HostPadScript* s;
  static std::function<void(int)> fn;
  static int count;
  s = parse(script);
  fn = each;
  count = fields;
  host_pad_set_source(0, host_pad_script_source(s));
  host_kernel_run(HostKernelConfig{}, [](void*) {
    alignas(64) static u8 dma[PAD_DMA_BYTES];
    scePadInit(0);
    EXPECT_EQ(scePadPortOpen(0, 0, dma), 1);
    for (int f = 0; f < count; f++) {
      fn(f);
      sceGsSyncV(0);
    }
    scePadEnd();
    host_kernel_request_exit(0);
  }, nullptr);
  // The port polls through a source that belongs to the script, so it is detached before the
  // script is freed.
  host_pad_set_source(0, nullptr);
  host_pad_script_free(s);
}

TEST(PadPort, StatesAfterPlugging) {
  struct Case {
    const char* script;
    std::vector<int> states; // field 0, 1, ...
  };
  // A digital controller settles in state 2. An analog one shows 5 in fields 2 and 3 and 6 from
  // field 4 on, so a command given at field 6 finds it settled. Plugging in at field 2 shifts the
  // same sequence by two fields.
  const Case k_cases[] = {
      {"0 plug digital\n", {1, 2, 2, 2, 2, 2}},
      {"0 plug analog\n", {1, 2, 5, 5, 6, 6}},
      {"0 unplug\n", {0, 0, 0, 0, 0, 0}},
      {"0 unplug\n2 plug digital\n", {0, 0, 1, 2, 2, 2}},
      {"0 plug analog\n5 unplug\n", {1, 2, 5, 5, 6, 0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.script);
    std::vector<int> states;
    run_port(c.script, 6, [&](int) { states.push_back(scePadGetState(0, 0)); });
    EXPECT_EQ(states, c.states);
  }
}

TEST(PadPort, ReadLayout) {
  struct Case {
    const char* script;
    int length;
    u8 id;
  };
  static const Case k_cases[] = {
      {"0 plug digital\n0 press UP CIRCLE\n0 stick LY 3\n", 4, 0x41},
      {"0 plug analog\n0 press UP CIRCLE\n0 stick LY 3\n", 8, 0x73},
      {"0 plug other\n0 press UP CIRCLE\n0 stick LY 3\n", 8, 0x53},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.script);
    u8 buf[PAD_READ_BYTES] = {};
    int len = -1;
    run_port(c.script, 8, [&](int f) {
      if (f == 7) len = scePadRead(0, 0, buf);
    });
    // The length is 2 plus twice the low digit of the id: 0x41 gives 4, 0x73 and 0x53 give 8.
    EXPECT_EQ(len, c.length);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], c.id);
    EXPECT_EQ(buf[2], 0xEF); // up (0x1000) pressed: active low
    EXPECT_EQ(buf[3], 0xDF); // circle (0x0020)
    // Checked for the digital controller too: the stick byte is filled in even beyond the 4 bytes
    // its length reports.
    EXPECT_EQ(buf[7], 3);    // left stick vertical
  }
}

TEST(PadPort, MainModeCommand) {
  std::vector<int> states, reqs;
  int started = 0, id_after = 0, table = 0;
  run_port("0 plug analog-digital\n", 16, [&](int f) {
    if (f == 6) {
      table = scePadInfoMode(0, 0, PAD_MODETABLE, -1);
      started = scePadSetMainMode(0, 0, 1, 3);
    }
    if (f >= 6) {
      // Read after the command in the same field, the state is already 5. It stays so for fields 6
      // to 9 and returns to 6 at field 10, and the request state drops from 2 to 0 in the same
      // field.
      states.push_back(scePadGetState(0, 0));
      reqs.push_back(scePadGetReqState(0, 0));
    }
    if (f == 15) {
      u8 buf[PAD_READ_BYTES];
      scePadRead(0, 0, buf);
      id_after = buf[1];
    }
  });
  EXPECT_EQ(table, 2);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(states, (std::vector<int>{5, 5, 5, 5, 6, 6, 6, 6, 6, 6}));
  EXPECT_EQ(reqs, (std::vector<int>{2, 2, 2, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(id_after, 0x73);
}

TEST(PadPort, CommandsRefusedWhenNotStable) {
  // Starting at -1 lets a 0 prove that the call was made and refused, not skipped.
  int mode = -1, align = -1, press = -1;
  run_port("0 plug digital\n", 8, [&](int f) {
    if (f != 7) return;
    const u8 a[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    mode = scePadSetMainMode(0, 0, 1, 0);
    align = scePadSetActAlign(0, 0, a);
    press = scePadEnterPressMode(0, 0);
  });
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(align, 0);
  EXPECT_EQ(press, 0);
}

TEST(PadPort, MotorsFollowTheLayout) {
  int small = -1, large = -1;
  run_port("0 plug analog\n", 12, [&](int f) {
    if (f == 6) {
      // Entry i names the motor that data byte i drives: entry 0 is 1, the large motor, which gets
      // 90; entry 1 is 0, the small one, which gets 1. The 0xFF entries drive no motor.
      const u8 align[6] = {1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
      scePadSetActAlign(0, 0, align);
    }
    if (f == 10) {
      const u8 data[6] = {90, 1, 0, 0, 0, 0};
      scePadSetActDirect(0, 0, data);
      host_pad_motors(0, &small, &large);
    }
  });
  EXPECT_EQ(small, 1);
  EXPECT_EQ(large, 90);
}

TEST(PadPort, OpenNeedsAnAlignedArea) {
  static int results[2];
  host_kernel_run(HostKernelConfig{}, [](void*) {
    alignas(64) static u8 dma[PAD_DMA_BYTES + 64];
    scePadInit(0);
    results[0] = scePadPortOpen(0, 0, dma + 8);
    scePadPortOpen(1, 0, dma);
    results[1] = scePadPortOpen(1, 0, dma);
    scePadEnd();
    host_kernel_request_exit(0);
  }, nullptr);
  EXPECT_EQ(results[0], 0); // misaligned
  EXPECT_EQ(results[1], 0); // already open
}

} // namespace
