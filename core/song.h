// Song audio: the song loads (streamed from the disc through a 2 MB ring,
// or whole into memory), the refill machine of the ring, the block feed to
// the sound driver that rides on the per-frame flush, the start, fade,
// tempo and mute controls, the song clock, and the song read helpers.
//
// The song file's layout is core/sd_song_format.h. The driver plays the
// song from two 16,384-byte halves of its own buffer and asks for each half
// again when it has played it; the feed answers with one block a frame.
#pragma once

#include "core/disc_entry.h" // DiscFileEntry
#include "core/mem_map.h"    // the song audio's areas (SD_*)
#include "core/sound.h"      // SdSongClock, SdStreamService, SdStreamTransferReset
#include "platform/types.h"


// The song tables, by song index (dance number - 1); null: the song's audio
// is not on the disc. Filled from the data pack at start: streamed song i
// is pack file SD_STREAM_SONG_FILE + i, memory song i pack file
// SD_MEM_SONG_FILE + i.
constexpr int SD_STREAM_SONGS = 72;
constexpr int SD_MEM_SONGS = 18;
constexpr u32 SD_STREAM_SONG_FILE = 1;
constexpr u32 SD_MEM_SONG_FILE = 101;
extern const DiscFileEntry* SdStreamSongTable[SD_STREAM_SONGS];
extern const DiscFileEntry* SdMemSongTable[SD_MEM_SONGS];

// Back to the state of power-on (a new run of the host).
void sd_song_reset_all();

// --- song_stream.cpp: loads and the ring's refill machine
// Resets the stream state; `enable` non-zero lets SdStreamStep run.
void SdStreamInit(int enable);
// Where a polled load stands. Its own type, so that a caller cannot take a
// failure for a load that is done.
enum class SdLoad {
  Busy,   // call again on the next frame
  Ready,  // the song is ready to start
  Failed, // not on the disc, or a damaged header: there is no current song
};
// One step of a song load, polled each frame. A streamed song starts its
// ring at the block holding `beat` (beat units, found through the song's
// chart). A failed load leaves no current song, so a start that follows
// plays nothing (with a line) rather than the song before.
SdLoad SdSongLoad(int index, int streamed, int beat);
// One step of the streamed load: clears the areas, reads the header to
// `dst` and 2 MB of audio from the block holding `t` (1/150 s) into the
// ring.
SdLoad SdStreamStartLoad(u32 dst, int index, s32 t);
// One step of the refill machine, once a frame while a song plays.
void SdStreamStep();
// Carries a course on with the next song, whose start waits in the ring.
void SdStreamRestart();
// 1 once every block of the song has been fed and the reads are over.
int SdStreamIsEnd();
// Course play: the streaming end after the chart's finish mark (player 1).
void SdSongSetEndFromChart();
// The start time (1/150 s) of `beat` from the tempo map of a chart of
// `len` bytes; false when the chart has no usable tempo map.
bool SdChartBeatTime(const u8* chart, u32 len, s32 beat, s32* t);

// --- song_feed.cpp: start, feed, controls and the clock
// Starts the current song at `pos` (1/150 s, moved back to its block),
// fading in over `fade_frames` when non-zero, at tempo `factor` (1.0
// normal).
void SdSongStart(s32 pos, s32 fade_frames, s32 unused, float factor);
void SdFadeOut(s32 frames); // at least one frame
void SdSetMute(s32 flag);   // a muted song plays at level 0
void SdSetSongInfo(u32 address);
void SdClockStart();        // tempo ramps take effect
// 1 when a ramp to `f` x the start's tempo over `frames` frames has been
// requested; 0 while an earlier one is requested or running.
int SdTempoRampStart(s32 frames, float f);
s32 SdGetBeatClock();       // the song position in 1/150 s
// n = 0: started; 1: playing this frame; 2: has ended at least once.
int SdFadeIsActive(int n);
void SdFadeClear();
// The spectrum display's decode of the playing song, once a frame.
void SdFFTDecodeStep();

// --- song_read.cpp: reads of song files and the memory song's buffer
// Each read is 1 once the disc reader has taken it, 0 to be asked again,
// -1 when the song is not on the disc or does not fit.
int SdSongRead(u32 dst, int index);
int SdSongReadPart(u32 dst, int index, s32 size, s32 offset);
int SdSongReadHeader(u32 dst, int index);
int SdSongReadMem(u32 dst, int index);
int SdSongReadDone();      // 1 when the reader is idle
// After a read to the memory-song area: clears the area behind the song;
// 1 when done.
int SdSongBufPrepStep();
// The sound data file (data-pack file 418) to `dst`, at most `room` bytes
// of it; the step is 1 once it has arrived.
void SdFileLoadInit(u32 dst, u32 room);
int SdFileLoadStep();
