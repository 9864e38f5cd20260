// The music tracks of the sound bank, composed from a short description:
// tempo, key, a chord per bar (roman numerals in the key's scale), and the
// parts that play them (drums, bass, keys, lead), with a seed for the
// melody. A looping track is an exact whole number of ADPCM blocks long and
// its echoes and room wrap round to its start, so it repeats without a seam.
//
// Description lines (# starts a comment):
//   tempo 126          beats a minute
//   key 7 major        root pitch class (0 = C) and scale (major, minor)
//   chords I vi IV V   one per bar; "I/V" gives two halves of a bar;
//                      lower case is minor; suffixes 7, maj7, sus4, dim, add9
//   drums house        house, disco, breaks, halftime, shuffle, march, none
//   bass octave        pulse, octave, walk, syncop, sustain, none
//   keys pad arp       any of pad, strings, arp, stabs, epiano, organ
//   lead melody        melody, bells, brass, none
//   rate 32000         sample rate
//   seed 3             the melody's seed
//   play loop          loop, or once (ends on the tonic and dies away)
#pragma once

#include "tools/audio/synth.h" // Sound

#include <string> // text, errors

bool music_render(const std::string& description, Sound* out, std::string* error);
