// The background events of a song, by the sections of its form: the intro
// runs the song's clips one after the other, verses lock a run of clips to
// the bars, builds speed up, drops lock a clip to every beat, play it
// ping-pong and turn it round, bridges start a clip from its middle
// backwards and switch at its end, breaks and the end show the song's
// picture. The large-clip songs, whose clips hold their last frame, start
// every clip with an event of its own; the spectrum song changes its clip
// (and so its tile layout) every two bars. After the first break the events
// keep to the clips planned before it.
#include "tools/songs/song_bk.h"

#include "core/chart/chart.h" // chart_chunk_append, CHART_CHUNK_BK
#include "platform/le.h"      // le_append32

#include <algorithm> // find
#include <string>

namespace {

constexpr int SPECTRUM_VERM = 0x7012;
constexpr int LARGE_VERM_A = 0x702E;
constexpr int LARGE_VERM_B = 0x7013;

enum Cmd : u8 {
  C_WAIT = 0, // plays to the clip's end
  C_PLAY = 1, // every second frame
  C_SLOW = 2,
  C_SLOWEST = 3,
  C_LOCK = 4, // one pass over the clip every byte 2 beats
  C_MORE = 5, // the next clip of a run
  C_FROM = 6, // from frame byte 2
  C_TURN = 7, // the running clip turns round
  C_NEXT = 8, // the running clip's end switches to this clip
  C_PICTURE = 9,
  C_FAST = 10,
};
enum Dir : u8 { FWD = 1, BACK = 2 };
enum Mode : u8 { LOOP = 1, PINGPONG = 2, RESTART = 3 };

struct Events {
  std::vector<u32> beats;
  std::vector<u8> entries;
  void add(u32 beat, u8 cmd, u8 dir, u8 mode, int clip, int b2 = 0) {
    beats.push_back(beat);
    entries.insert(entries.end(), {static_cast<u8>(cmd << 4 | dir << 2 | mode), static_cast<u8>(clip),
                                   static_cast<u8>(b2), 0});
  }
};

u32 pack_name(const std::string& s) {
  u32 v = 0;
  for (size_t i = 0; i < 6; i++) v |= (i < s.size() ? static_cast<u32>(s[i] - 'a') : 31u) << (5 * i);
  return v;
}

// Four distinct common clips (20-29) for the song.
void pick_common(u32 seed, int out[4]) {
  int n = 0;
  for (u32 s = seed; n < 4; s = s * 1103515245u + 12345u) {
    int c = 20 + static_cast<int>((s >> 16) % 10);
    bool used = false;
    for (int i = 0; i < n; i++) used |= out[i] == c;
    if (!used) out[n++] = c;
  }
}

void section_events(Events* e, const SongSection& s, u32 at, u32 bar, int meter, const int common[4], int k) {
  u32 half = bar * static_cast<u32>(s.bars / 2);
  int song_a = k % 2, song_b = 1 - song_a;
  switch (s.kind) {
    case SEC_INTRO:
      // A run: the song's clip, then a common one, each to its end.
      e->add(at, C_PLAY, FWD, LOOP, song_a);
      e->add(at, C_MORE, FWD, LOOP, common[0]);
      break;
    case SEC_VERSE:
      // Three clips locked to the bars, one pass a bar.
      e->add(at, C_LOCK, FWD, LOOP, common[1], meter);
      e->add(at, C_MORE, FWD, LOOP, song_b);
      e->add(at, C_MORE, FWD, LOOP, common[2]);
      if (s.bars >= 8) e->add(at + half, C_NEXT, FWD, LOOP, song_a);
      break;
    case SEC_BUILD:
      e->add(at, C_SLOW, FWD, PINGPONG, common[3]);
      if (s.bars >= 2) e->add(at + half, C_FAST, FWD, LOOP, song_b);
      break;
    case SEC_DROP:
      // One beat a pass, ping-pong, then turned round half-way; a long drop
      // ends on a backward pass every two beats.
      e->add(at, C_LOCK, FWD, PINGPONG, song_a, 1);
      e->add(at, C_MORE, FWD, PINGPONG, song_b);
      if (s.bars >= 4) e->add(at + half, C_TURN, 0, LOOP, song_a);
      if (s.bars >= 8) e->add(at + half + half / 2, C_LOCK, BACK, LOOP, common[0], 2);
      break;
    case SEC_BRIDGE:
      e->add(at, C_FROM, BACK, LOOP, common[2], 40);
      if (s.bars >= 2) e->add(at + half, C_NEXT, FWD, LOOP, song_a);
      break;
    case SEC_OUTRO:
      e->add(at, C_SLOWEST, FWD, RESTART, song_b);
      if (s.bars >= 4) e->add(at + half, C_WAIT, FWD, LOOP, common[1]);
      break;
    default: // breaks and the end: the picture
      e->add(at, C_PICTURE, 0, 0, 0);
      break;
  }
}

// A clip per event, every `every` bars: the large clips stop on their last
// frame, and the spectrum song changes its layout with each new clip.
void clip_per_event(Events* e, const SongSection& s, u32 at, u32 bar, int meter, const int* clips, int nclips,
                    int every, int* k) {
  if (s.kind == SEC_BREAK || s.kind == SEC_END) {
    e->add(at, C_PICTURE, 0, 0, 0);
    return;
  }
  for (int b = 0; b < s.bars; b += every, (*k)++) {
    int clip = clips[*k % nclips];
    u32 beat = at + bar * static_cast<u32>(b);
    switch (*k % 4) {
      case 0: e->add(beat, C_LOCK, FWD, LOOP, clip, meter * every); break;
      case 1: e->add(beat, C_PLAY, FWD, RESTART, clip); break;
      case 2: e->add(beat, C_LOCK, s.kind == SEC_DROP ? BACK : FWD, LOOP, clip, meter); break;
      default: e->add(beat, s.kind == SEC_BUILD || s.kind == SEC_DROP ? C_FAST : C_PLAY, FWD, PINGPONG, clip); break;
    }
  }
}

// The movie loader plans its reads up to the first picture command, so the
// clips after a break are the ones the events before it used: a later event
// naming another clip takes one of those in turn.
void keep_to_planned(Events* e) {
  size_t n = e->beats.size(), brk = n;
  for (size_t i = 0; i + 1 < n; i++)
    if (e->entries[4 * i] >> 4 == C_PICTURE) {
      brk = i;
      break;
    }
  std::vector<u8> planned;
  for (size_t i = 0; i < brk; i++) {
    u8 clip = e->entries[4 * i + 1];
    if (std::find(planned.begin(), planned.end(), clip) == planned.end()) planned.push_back(clip);
  }
  if (planned.empty()) return;
  for (size_t i = brk + 1, k = 0; i < n; i++) {
    u8* ent = &e->entries[4 * i];
    if (ent[0] >> 4 == C_PICTURE) continue;
    if (std::find(planned.begin(), planned.end(), ent[1]) == planned.end()) ent[1] = planned[k++ % planned.size()];
  }
}

} // namespace

std::vector<u8> bk_compile(const SongHead& h) {
  bool large = h.verm == LARGE_VERM_A || h.verm == LARGE_VERM_B || (h.special & 1);
  bool spectrum = h.verm == SPECTRUM_VERM;
  std::vector<std::string> names = {h.name + "ma", h.name + "mb"};
  if (large) names.insert(names.end(), {h.name + "mc", h.name + "md"});
  int common[4];
  pick_common(h.seed, common);
  u32 bar = static_cast<u32>(h.meter) * 1024;
  Events e;
  u32 at = 0;
  int k = 0;
  for (size_t i = 0; i < h.form.size(); i++) {
    SongSection s = h.form[i];
    u32 start = at;
    // The picture alone for the song's first bar.
    if (i == 0 && s.bars > 1) {
      start += bar;
      s.bars -= 1;
    }
    if (large) {
      static const int k_large[4] = {0, 1, 2, 3};
      clip_per_event(&e, s, start, bar, h.meter, k_large, 4, 2, &k);
    } else if (spectrum) {
      const int clips[6] = {0, common[0], 1, common[1], common[2], common[3]};
      clip_per_event(&e, s, start, bar, h.meter, clips, 6, 2, &k);
    } else {
      section_events(&e, s, start, bar, h.meter, common, k++);
    }
    at += bar * static_cast<u32>(h.form[i].bars);
  }
  keep_to_planned(&e);
  le_append32(&e.entries, static_cast<u32>(names.size()));
  for (const std::string& n : names) le_append32(&e.entries, pack_name(n));
  std::vector<u8> o;
  chart_chunk_append(&o, CHART_CHUNK_BK, 0, e.beats, e.entries);
  chart_end_append(&o);
  return o;
}
