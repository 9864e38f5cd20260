// What the chart set-up's files share: the chart's parts as the set-up
// reads them, and a step chart in entry order (a song's step chunk or an
// edit converted).
#pragma once

#include "src/AM/q840/play/game_w.h"

// A chart's events, copied out of its event chunk.
struct SeqEvents {
  u32 count;
  s32 beat[SEQUENCE_MAX];
  u8 group[SEQUENCE_MAX];
  u8 code[SEQUENCE_MAX];
  u8* beat_bytes;  // the chunk's beats in the chart (an edit may move the END mark)
};

// One step chart: entries in beat order (bit n = chart panel n; 0 a freeze
// marker that takes the next freeze word).
struct StepChart {
  u32 count;
  s32 beat[SEQUENCE_MAX];
  u8 entry[SEQUENCE_MAX];
  u32 words;
  u16 word[SEQUENCE_MAX];
};

// Beats above this are refused (a million beats, far past any song), so
// that sums and differences of beats and beat counters fit 32 bits.
constexpr u32 SEQ_BEAT_MAX = 0x3FFFFFFF;

// seq_edit.cpp: turns the edit of edi_normal_seq and edi_freeze_seq into a
// step chart placed after the chart's edit origin mark; false when the
// edit is dropped (not from the edit buffers, or too many entries). May
// move the END mark later, in `ev` and in the chart.
bool seq_edit_build(SeqEvents* ev, StepChart* out);
