// The attract loop's two movies with music: the title demo and the camera
// demo. Each is a list of clip chunks in the data pack played from two
// chunk buffers (the next chunk is read while one plays) and drawn full
// screen, each movie frame for two display frames; the title demo ends on
// white.
//
// Needs: the movie decoder, the disc reader, the song player.
#pragma once

#include "platform/types.h"

#include "core/mem_map.h" // LOAD_AREA_ADDR

struct DemoChunk {
  u16 file;   // pack file
  s32 nframe; // frames of the chunk
};

// A movie's playback record.
struct DemoMovie {
  s32 step;         // 0 music, 1 chunk start, 2 playing, 3-5 closing fade
  s32 counter;      // successful decodes since the start
  s32 frame;        // frame of the chunk decoded next
  s32 num;          // chunk playing
  s32 play_bank_id; // buffer of the playing chunk
  s32 read_bank_id; // buffer the next chunk is read into
  const DemoChunk* data;
  s32 fo_counter;
  s32 rstep;        // chunk reader: 0 idle, 1 start a read, 2 wait, 3 the chunk cannot be read
  s32 rok;          // 1 when the next chunk is in its buffer (or no read is wanted)
};

// A movie's buffers and its first load.
struct DemoBank {
  s32 step;
  s32 bank[2]; // chunk held by each buffer, -1 none
  u32 addr[2];
};

constexpr u32 DEMO_BUFFER_ROOM = 2u << 20;
constexpr u32 TITLE_DEMO_MUSIC_ADDR = LOAD_AREA_ADDR + (1u << 20);
constexpr u32 TITLE_DEMO_BUF0 = LOAD_AREA_ADDR + (2u << 20);
constexpr u32 TITLE_DEMO_BUF1 = LOAD_AREA_ADDR + (4u << 20);
constexpr u32 TITLE_DEMO_WORK = LOAD_AREA_ADDR + (6u << 20);
constexpr u32 CAMERA_DEMO_MUSIC_ADDR = LOAD_AREA_ADDR + (5u << 19);
constexpr u32 CAMERA_DEMO_WORK = LOAD_AREA_ADDR + (4u << 20);
constexpr u32 CAMERA_DEMO_BUF0 = LOAD_AREA_ADDR + (5u << 20);
constexpr u32 CAMERA_DEMO_BUF1 = LOAD_AREA_ADDR + (29u << 18);

void title_demo_1st_data_init();
int title_demo_1st_data_main();
void title_demo_init();
int title_demo_main();

void eyetoy_demo_1st_data_init();
int eyetoy_demo_1st_data_main();
void eyetoy_demo_vag_init();
int eyetoy_demo_vag_main();
void eyetoy_demo_init();
int eyetoy_demo_main();

// The records, for tests.
const DemoMovie* title_demo_get();
const DemoBank* title_demo_bank_get();
const DemoMovie* eyetoy_demo_get();
