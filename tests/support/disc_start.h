// The disc reader started as the system starts it, for tests that run on
// the main thread of a fresh kernel run: the demo record, frame sync, then
// the reader with its file server and stream reader.
#pragma once

#include "core/file.h"        // file_read_init
#include "core/vsync.h"       // vsync_init
#include "src/sys/sys_demo.h" // sysDemoSet
#include "zvps2/cd/sdstr3.h"  // SdStr3EeReadUse

struct TestDiscStart {
  _tag_SYS_DEMO_WORK demo;
  FrameSyncWork frame_sync;
  DiscReaderWork reader;
};

inline void test_disc_start(TestDiscStart* s) {
  SdStr3EeReadUse = 0; // a fresh kernel run: the stream reader starts again
  s->demo = {};
  s->demo.mode = 1;
  sysDemoSet(&s->demo);
  vsync_init(&s->frame_sync);
  s->reader = {};
  file_read_init(&s->reader);
}
