// Runs the pad service frame by frame on the virtual clock, fed by pad
// scripts, and keeps what each frame's queries returned.
#pragma once

#include "core/pad.h"
#include "data/savedata.h" // the key configuration starts at its defaults
#include "platform/kernel/host_kernel.h"
#include "platform/graph/graph.h"
#include "platform/pad/pad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct PadFrame {
  u64 field;
  int status[2];
  int type[2];
  u32 held[2], trig[2], rep[2];
  u32 map[8];
  int small[2], large[2];
};

struct PadRun {
  std::vector<PadFrame> frames;
  PadWork* work;
};

// The pad service's work of the runs; hooks may look into its records.
inline PadWork g_pad_test_work;

// Runs `count` frames with script texts on ports 0 and 1 ("" = nothing
// plugged in); `each` runs before a frame's update with the frame index.
inline PadRun pad_run(const std::string& script0, const std::string& script1, int count,
                      std::function<void(int)> each = {}) {
  savedata_set_default();
  HostPadScript* scripts[2] = {nullptr, nullptr};
  const std::string* texts[2] = {&script0, &script1};
  for (int p = 0; p < 2; p++) {
    if (texts[p]->empty()) {
      host_pad_set_source(p, nullptr);
      continue;
    }
    std::vector<std::string> errors;
    scripts[p] = host_pad_script_parse(*texts[p], "port" + std::to_string(p), &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    host_pad_set_source(p, host_pad_script_source(scripts[p]));
  }
  struct Ctx {
    int count;
    std::function<void(int)> each;
    PadRun run;
  } ctx{count, each, {{}, &g_pad_test_work}};
  HostKernelConfig config;
  host_kernel_run(config, [](void* p) {
    Ctx* c = static_cast<Ctx*>(p);
    pad_init(&g_pad_test_work);
    for (int f = 0; f < c->count; f++) {
      if (c->each) c->each(f);
      pad_update();
      pad_map_update();
      PadFrame fr{};
      fr.field = host_vblank_count();
      for (int q = 0; q < 2; q++) {
        fr.status[q] = pad_status(q);
        fr.type[q] = pad_type(q);
        fr.held[q] = pad_held(q);
        fr.trig[q] = pad_trigger(q);
        fr.rep[q] = pad_repeat(q);
        host_pad_motors(q, &fr.small[q], &fr.large[q]);
      }
      for (int i = 0; i < 8; i++) fr.map[i] = pad_map_words[i];
      c->run.frames.push_back(fr);
      sceGsSyncV(0);
    }
    pad_close();
    host_kernel_request_exit(0);
  }, &ctx);
  for (int p = 0; p < 2; p++) {
    host_pad_set_source(p, nullptr);
    if (scripts[p]) host_pad_script_free(scripts[p]);
  }
  return ctx.run;
}

// The statuses of port 0, each run of equal values kept once.
inline std::vector<int> pad_status_runs(const PadRun& run, int port = 0) {
  std::vector<int> out;
  for (const PadFrame& f : run.frames)
    if (out.empty() || out.back() != f.status[port]) out.push_back(f.status[port]);
  return out;
}

// The first frame from `from` on whose port status is 4, -1 when none.
inline int pad_first_ready(const PadRun& run, int from = 0, int port = 0) {
  for (size_t i = from; i < run.frames.size(); i++)
    if (run.frames[i].status[port] == 4) return static_cast<int>(i);
  return -1;
}
