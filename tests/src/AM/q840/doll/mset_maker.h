// Small motion sets written for the tests: dances of named motions, each a
// list of parts of waves of keys, laid out as the game reads them.
#pragma once

#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

struct MkWave {
  int kind;
  int shift;
  std::vector<std::pair<u16, s16>> keys; // time, data; the last time is the motion's nbframe
};

struct MkPart {
  int hastrans;
  std::vector<MkWave> waves;
};

struct MkMotion {
  std::string name;
  u16 nbframe;
  std::vector<MkPart> parts;
};

struct MkDance {
  int index; // in the offset table
  std::vector<MkMotion> motions;
};

// A motion set file.
std::vector<u8> mk_mset(const std::vector<MkDance>& dances);

// A constant wave over a motion of `nbframe` frames.
MkWave mk_const(int kind, s16 value, u16 nbframe);
// A rotate-format part of constant angles, optionally with a translation
// and a model change.
MkPart mk_rotate(s16 x, s16 y, s16 z, u16 nbframe);
// A motion of 17 rotate parts at rest over `nbframe` frames.
MkMotion mk_rest(const std::string& name, u16 nbframe);
