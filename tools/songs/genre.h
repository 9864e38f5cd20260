// The genres the composer knows: for each, its fill, the rhythm and
// note-choice patterns of bass, chords and melody, its chord progressions
// and the sounds of its own instruments (each song's groove and voices
// are drawn in tools/songs/style.cpp).
//
// Patterns are strings of sixteenths (sixteen to a 4/4 bar, twelve to a
// 3/4 bar; a pattern twice that long spans two bars):
//   rhythms: 'x' a note starts, '-' it goes on, '.' rest
//   bass:    'R' root, 'O' octave, 'F' fifth, 'T' third, 'N' a step towards
//            the next chord's root, '-' and '.' as in rhythms
#pragma once

#include "tools/songs/song.h"

enum FillKind { FILL_ROLL, FILL_TOMS, FILL_BREAK };
enum ArpKind { ARP_NONE, ARP_UP16, ARP_UPDOWN16, ARP_UP8 };

struct GenreStyle {
  const char* name;
  int meter;
  float minor_chance;     // chance of a minor key
  bool harmonic_minor;    // major dominant in minor keys
  int fill;
  // Bass and chord patterns for verse and drop.
  const char* bass_verse;
  const char* bass_drop;
  const char* comp_verse;
  const char* comp_drop;
  bool comp_short;         // chord hits are staccato stabs
  bool pad;                // a sustained pad under drops and breaks
  int arp;                 // ArpKind in drops
  int chords_per_bar_drop; // 1 or 2
  // Melody rhythm pools (nullptr-terminated).
  const char* const* mel_verse;
  const char* const* mel_drop;
  int lead_center;         // MIDI note the melody centres on
  // Progressions: scale degrees 0-6, four per line, lines end with -1.
  const int (*prog_major)[4];
  const int (*prog_minor)[4];
  int prog_count;
  Kit kit;
  Patch bass, comp, pad_patch, lead, arp_patch;
  float comp_gain, lead_gain, bass_gain, pad_gain, arp_gain;
  float sidechain;         // kick ducking of bass, chords and pad
  float reverb_size;
  float delay_beats;
  float hat_gain;
};

// The style of a genre name, or null.
const GenreStyle* genre_find(const char* name);
// Number of genres and the i-th.
int genre_count();
const GenreStyle* genre_at(int i);
