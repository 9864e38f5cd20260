// A song's own groove and instruments. Each genre has a grammar of drum
// patterns (where its kick, backbeat, hats and percussion may fall, and
// how busy they may be) and a palette of voices for each part; a song
// draws its own pattern and instruments from them with its seed, and a
// song source may name any of them itself ("drums" and "voice" lines).
#include "tools/songs/genre.h"
#include "tools/dsp/dsp.h"

#include <cstdio>  // snprintf
#include <cstdlib> // strtof
#include <cstring> // strcmp

namespace {

// Picks the branch of draw_drums that places the kick, and also steers the backbeat: only K_FOUR
// may swap the snare for a clap, and only K_BACK and K_HALF may go to half time.
enum KickMode { K_FOUR, K_BACK, K_BREAK, K_HALF, K_WALTZ };
// One bit each, so a grammar can offer several. draw_drums tests the bits from 1 up to H_OFF16, so
// a mode above that would not be found until its loop and array grow.
enum HatMode { H_8 = 1, H_16 = 2, H_OFF = 4, H_RIDE = 8, H_OFF16 = 16 };

// One genre's choices. The lists are names split at spaces by words() and turned into kinds by
// song_drum_kind and song_voice_kind.
struct Grammar {
  const char* genre;
  int kick;
  // A chance per bar for K_FOUR and K_WALTZ, but a bound on the number of extra kicks for K_BACK
  // and K_BREAK. K_HALF does not read it.
  float kick_extra;  // how many extra kicks (0..1)
  float clap;        // chance the backbeat has a clap
  // Scaled by 0.18 for each step off the beat, so 0.6 gives about 1.3 ghosts in a 4/4 bar.
  float ghost;       // snare ghost notes (0..1)
  int hats;          // HatMode choices
  const char* perc;  // percussion the genre may take ("shaker tamb ...")
  // With any value above zero at least one is drawn.
  int perc_max;
  // The parts' palettes, the genre's own voice first.
  const char* bass;
  const char* chords;
  const char* pad;
  const char* lead;
  const char* arp;
};

// The rows are filled by position, so a new field in Grammar has to be added at the same place in
// each. The first row also serves genres that have none.
const Grammar k_grammars[] = {
    {"eurobeat", K_FOUR, 0.3f, 0.8f, 0.2f, H_OFF | H_OFF16 | H_16, "tamb shaker cowbell", 2, "saw square reese",
     "brass supersaw piano organ", "supersaw strings", "square saw supersaw brass bell", "bell pluck piano square"},
    {"house", K_FOUR, 0.4f, 0.9f, 0.3f, H_OFF | H_OFF16 | H_8, "shaker rim congahi tamb clave", 3,
     "saw sub acid square", "organ piano epiano strings", "strings supersaw", "epiano piano organ pluck bell",
     "pluck bell epiano"},
    {"trance", K_FOUR, 0.15f, 0.6f, 0.1f, H_OFF | H_OFF16 | H_16, "ride shaker rim", 2, "saw square reese",
     "supersaw saw strings", "supersaw strings", "supersaw saw square pluck", "pluck bell saw"},
    {"breakbeat", K_BREAK, 0.6f, 0.3f, 0.6f, H_8 | H_16, "rim shaker tamb", 1, "reese saw sub",
     "brass organ epiano", "strings", "square saw bell brass", "pluck square"},
    {"hiphop", K_BACK, 0.6f, 0.5f, 0.5f, H_8 | H_16, "shaker rim tamb congalo", 2, "sub saw pluck",
     "epiano piano organ strings", "strings", "flute epiano bell pluck square", "bell pluck"},
    {"jpop", K_BACK, 0.4f, 0.3f, 0.3f, H_8 | H_16 | H_OFF, "tamb shaker", 1, "saw square pluck",
     "piano guitar epiano strings", "strings", "square saw flute bell brass", "bell pluck piano"},
    {"techno", K_FOUR, 0.35f, 0.5f, 0.2f, H_OFF | H_OFF16 | H_16, "rim ride clave shaker congahi", 3,
     "acid saw square sub", "saw organ bell", "strings", "bell square acid pluck", "pluck bell square"},
    {"dnb", K_HALF, 0.6f, 0.3f, 0.5f, H_8 | H_16 | H_RIDE, "ride shaker rim", 2, "reese sub saw",
     "strings epiano organ", "strings supersaw", "bell flute epiano square", "pluck bell"},
    {"latin", K_FOUR, 0.3f, 0.2f, 0.3f, H_8 | H_OFF, "clave shaker congahi congalo cowbell", 4, "saw pluck sub",
     "piano organ guitar", "strings", "brass flute piano square", "bell pluck"},
    {"rock", K_BACK, 0.5f, 0.1f, 0.3f, H_8 | H_RIDE, "tamb ride", 1, "saw square", "guitar organ piano",
     "strings", "guitar saw square brass", "pluck bell"},
    {"hardcore", K_FOUR, 0.3f, 0.8f, 0.1f, H_OFF | H_OFF16 | H_16, "ride rim", 1, "saw square reese",
     "supersaw saw piano", "supersaw", "supersaw saw square", "piano bell pluck"},
    {"waltz", K_WALTZ, 0.2f, 0.0f, 0.3f, H_8, "rim tamb shaker", 1, "pluck sub saw", "piano epiano organ",
     "strings", "strings flute piano bell", "bell pluck"},
    {"disco", K_FOUR, 0.2f, 0.5f, 0.3f, H_OFF | H_OFF16, "tamb congahi shaker cowbell", 2, "saw square pluck",
     "guitar piano organ brass", "strings", "brass strings saw square", "bell pluck"},
    {"synthwave", K_BACK, 0.3f, 0.5f, 0.1f, H_8 | H_16, "tamb shaker", 1, "saw square sub",
     "supersaw saw epiano", "supersaw strings", "saw square supersaw brass", "pluck bell square"},
};

// Never returns null: an unknown genre gets the first row.
const Grammar* grammar_of(const std::string& genre) {
  for (const Grammar& g : k_grammars)
    if (genre == g.genre) return &g;
  return &k_grammars[0];
}

// The closing zero counts as a separator, so the last word is stored before the loop ends.
// Repeated spaces make no empty words.
std::vector<std::string> words(const char* s) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = s;; p++) {
    if (*p == ' ' || *p == 0) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

struct Pat {
  int drum;
  std::string s;
};

// Steps outside the pattern are ignored, and an 'X' is never overwritten, so strong hits hold
// whatever is drawn after them. An 'x' or 'g' does give way to a later hit.
void put(std::string* s, int at, char c) {
  if (at >= 0 && at < static_cast<int>(s->size()) && (*s)[static_cast<size_t>(at)] != 'X') (*s)[static_cast<size_t>(at)] = c;
}

// The drums of a song's loudest sections, two bars, drawn from its grammar.
std::vector<SongDrumLine> draw_drums(const SongHead& h, const Grammar& g, SynRng* rng) {
  // Steps are sixteenths: a meter of 4 gives 16 a bar and 32 in all, a meter of 3 gives 12 and 24.
  int spb = h.meter * 4, n = 2 * spb;
  std::vector<SongDrumLine> out;
  auto line = [&]() { return std::string(static_cast<size_t>(n), '.'); };
  // Kick.
  std::string kick = line();
  switch (g.kick) {
  case K_FOUR: {
    // The beats alternate strong and plain: 0, 8, 16 and 24 get 'X', and 4, 12, 20 and 28 get 'x'.
    for (int b = 0; b < n; b += 4) put(&kick, b, b % 8 == 0 ? 'X' : 'x');
    for (int bar = 0; bar < 2; bar++)
      if (syn_rng_chance(rng, g.kick_extra)) {
        // None of these is a multiple of 4, so an extra kick cannot soften one on the beat.
        static const int k_extra[6] = {14, 7, 10, 15, 3, 11};
        put(&kick, bar * spb + k_extra[syn_rng_int(rng, 6)], syn_rng_chance(rng, 0.5f) ? 'x' : 'g');
      }
    // Some grooves leave a beat of the second bar open for a pickup.
    if (syn_rng_chance(rng, 0.3f)) {
      int at = spb + (syn_rng_chance(rng, 0.5f) ? 12 : 8);
      // Written directly because put() would keep an 'X': in 4/4, step 16 + 8 = 24 holds one. The
      // pickup then falls on 26 and 27, leading into the beat at 28.
      kick[static_cast<size_t>(at)] = '.';
      put(&kick, at + 2, 'x');
      put(&kick, at + 3, 'x');
    }
    break;
  }
  case K_BACK:
  case K_BREAK: {
    static const int k_back[7] = {6, 7, 8, 10, 11, 14, 3};
    static const int k_brk[6] = {2, 10, 11, 6, 14, 3};
    for (int bar = 0; bar < 2; bar++) {
      put(&kick, bar * spb, 'X');
      // With a kick_extra of 0.6, 0.6 * 3 is cut to 1, so one or two are drawn; with 0.3 it is
      // always one. The same step may come up twice, which leaves fewer kicks.
      int extra = 1 + syn_rng_int(rng, 1 + static_cast<int>(g.kick_extra * 3.0f));
      for (int k = 0; k < extra; k++) {
        int at = g.kick == K_BACK ? k_back[syn_rng_int(rng, 7)] : k_brk[syn_rng_int(rng, 6)];
        // Beat three, at step 8, is the only beat an extra kick may take.
        if (at % 4 == 0 && at != 8) continue;
        if (at == 4 || at == 12) continue; // the backbeat's own place
        put(&kick, bar * spb + at, 'x');
      }
    }
    break;
  }
  case K_HALF: {
    put(&kick, 0, 'X');
    // Counted over both bars of 4/4, whose second starts at 16. That bar's downbeat is not among
    // them, so it stays empty.
    static const int k_half[5] = {10, 11, 16 + 2, 16 + 10, 16 + 11};
    int extra = 1 + syn_rng_int(rng, 3);
    for (int k = 0; k < extra; k++) put(&kick, k_half[syn_rng_int(rng, 5)], 'x');
    break;
  }
  default: // waltz
    for (int bar = 0; bar < 2; bar++) {
      put(&kick, bar * spb, 'X');
      if (syn_rng_chance(rng, g.kick_extra)) put(&kick, bar * spb + 8, 'x');
    }
    break;
  }
  out.push_back({DR_KICK, kick});
  // Backbeat: snare, clap or both, with ghost notes.
  std::string snare = line(), clap = line();
  // For K_FOUR a clap value of 0.9 drops the snare nine times in ten. Other kicks skip the draw
  // and keep the snare.
  bool use_snare = g.kick != K_FOUR || !syn_rng_chance(rng, g.clap);
  // A clap is certain where the snare is gone, so the backbeat is never lost. Beside a snare, 0.9
  // gives a chance of 0.54.
  bool use_clap = !use_snare || syn_rng_chance(rng, g.clap * 0.6f);
  bool half = (g.kick == K_BACK || g.kick == K_HALF) && syn_rng_chance(rng, 0.2f);
  for (int bar = 0; bar < 2; bar++) {
    int b0 = bar * spb;
    if (h.meter == 3) {
      put(&snare, b0 + 4, 'x'), put(&snare, b0 + 8, 'x');
    } else if (half) {
      put(&snare, b0 + 8, 'X');
    } else {
      put(&snare, b0 + 4, 'X'), put(&snare, b0 + 12, 'X');
    }
    // Ghosts keep off the beats, so they cannot replace the waltz's plain 'x' there.
    for (int s = 1; s < spb; s++)
      if (s % 4 != 0 && syn_rng_chance(rng, g.ghost * 0.18f)) put(&snare, b0 + s, 'g');
    // A hit of its own off the backbeat.
    if (h.meter == 4 && syn_rng_chance(rng, 0.35f)) {
      static const int k_off[5] = {7, 10, 14, 15, 6};
      put(&snare, b0 + k_off[syn_rng_int(rng, 5)], 'x');
    }
  }
  // The snare line is filled even when it is not used, since the clap copies its backbeat from it.
  // Its ghosts and off-beat hits are then dropped.
  if (use_snare) out.push_back({DR_SNARE, snare});
  if (use_clap) {
    for (int i = 0; i < n; i++)
      if (snare[static_cast<size_t>(i)] == 'X') clap[static_cast<size_t>(i)] = use_snare ? 'x' : 'X';
    // In this meter the backbeat is a plain 'x', which the copy above passes over. No off-beat 'x'
    // is drawn here, so only the backbeat is copied.
    if (h.meter == 3)
      for (int i = 0; i < n; i++)
        if (snare[static_cast<size_t>(i)] == 'x') clap[static_cast<size_t>(i)] = 'x';
    out.push_back({DR_CLAP, clap});
  }
  // Hats.
  int modes[5], nm = 0;
  for (int m = 1; m <= H_OFF16; m <<= 1)
    if (g.hats & m) modes[nm++] = m;
  int mode = nm ? modes[syn_rng_int(rng, nm)] : H_8;
  std::string hat = line(), ohat = line(), ride = line();
  // The hats' accents: a figure of one beat or of one bar, repeated.
  int figure = syn_rng_chance(rng, 0.5f) ? 4 : spb;
  std::vector<bool> accents(static_cast<size_t>(figure));
  // Between a tenth and four tenths of the figure's steps are accented.
  float busy = 0.1f + 0.3f * syn_rng_unit(rng);
  for (size_t i = 0; i < accents.size(); i++) accents[i] = syn_rng_chance(rng, busy);
  // Sixteenth hats may leave a hole in each beat ("xxx.", "x.xx").
  int hole = syn_rng_chance(rng, 0.4f) ? 1 + syn_rng_int(rng, 3) : -1;
  for (int i = 0; i < n; i++) {
    int pos = i % 4;
    bool accent = accents[static_cast<size_t>(i % figure)];
    switch (mode) {
    case H_8:
      if (pos % 2 == 0) put(&hat, i, accent || pos == 0 ? 'x' : 'g');
      break;
    case H_16:
      // The hole is 1 to 3, so the hit on the beat stays; -1 matches no step.
      if (pos != hole) put(&hat, i, pos == 0 ? 'x' : (pos == 2 || accent ? 'x' : 'g'));
      break;
    case H_OFF:
      if (pos == 2) put(&ohat, i, 'x');
      else if (pos != 0 && accent) put(&hat, i, 'g');
      break;
    case H_RIDE:
      if (pos % 2 == 0) put(&ride, i, pos == 0 ? 'x' : 'g');
      break;
    default: // offbeat open hats over sixteenths
      if (pos == 2) put(&ohat, i, 'x');
      else if (pos != hole) put(&hat, i, accent ? 'x' : 'g');
      break;
    }
  }
  // Which lines are filled depends on the mode: H_RIDE leaves both hats empty and H_8 has no open
  // hat. Empty ones are left out.
  if (hat.find_first_not_of('.') != std::string::npos) out.push_back({DR_HAT, hat});
  if (ohat.find_first_not_of('.') != std::string::npos) out.push_back({DR_OHAT, ohat});
  // Percussion: a few of the genre's, each with a pattern of its own.
  std::vector<std::string> perc = words(g.perc);
  int count = g.perc_max > 0 ? 1 + syn_rng_int(rng, g.perc_max) : 0;
  for (int k = 0; k < count && !perc.empty(); k++) {
    size_t pick = static_cast<size_t>(syn_rng_int(rng, static_cast<int>(perc.size())));
    int drum = song_drum_kind(perc[pick].c_str());
    // Removed once picked, so no instrument is drawn twice.
    perc.erase(perc.begin() + static_cast<long>(pick));
    std::string p = line();
    // The clave figures are 16 steps long and fit only a 4/4 bar; in other meters it gets a motif
    // like the rest.
    if (drum == DR_CLAVE && h.meter == 4) {
      static const char* const k_clave[3] = {"x..x..x...x.x...", "..x.x...x..x..x.", "x..x...x..x.x..."};
      std::string c = k_clave[syn_rng_int(rng, 3)];
      p = c + c;
    } else if (drum == DR_RIDE && mode != H_RIDE) {
      for (int i = 0; i < n; i += 4) put(&p, i, 'x');
    } else {
      // From 0.15 to 0.5, and up to 0.8 for the shaker. Times the weight of 1.3 that passes 1, so
      // the hit is then certain.
      float dens = 0.15f + 0.35f * syn_rng_unit(rng);
      if (drum == DR_SHAKER) dens += 0.3f;
      int cell = 1 + syn_rng_int(rng, 2); // a motif of one or two beats, repeated
      std::string motif(static_cast<size_t>(4 * cell), '.');
      for (size_t i = 0; i < motif.size(); i++) {
        // The step halfway between beats is favoured, and the odd sixteenths are the least likely.
        float w = i % 2 ? 0.7f : 1.0f;
        if (i % 4 == 2) w = 1.3f;
        if (syn_rng_chance(rng, dens * w)) motif[i] = syn_rng_chance(rng, 0.3f) ? 'g' : 'x';
      }
      // An empty motif gets one offbeat hit. A motif has at least 4 steps, so index 2 exists.
      if (motif.find_first_not_of('.') == std::string::npos) motif[2] = 'x';
      // The motif runs on over the bar line: 8 steps in 12-step bars repeat three times, so the
      // two bars can differ.
      for (int i = 0; i < n; i++) p[static_cast<size_t>(i)] = motif[static_cast<size_t>(i) % motif.size()];
    }
    if (drum >= 0) out.push_back({drum, p});
  }
  if (ride.find_first_not_of('.') != std::string::npos) {
    // A ride already drawn as percussion wins over the one from the hat mode, so there is a single
    // ride line.
    bool have = false;
    for (const SongDrumLine& d : out) have |= d.drum == DR_RIDE;
    if (!have) out.push_back({DR_RIDE, ride});
  }
  // A pattern whose two bars are the same is written as one.
  for (SongDrumLine& d : out)
    if (d.steps.substr(0, static_cast<size_t>(spb)) == d.steps.substr(static_cast<size_t>(spb)))
      d.steps.resize(static_cast<size_t>(spb));
  return out;
}

// A fresh patch of a voice for a part: envelopes and filters that suit it.
Patch voice_patch(int part, int voice) {
  // Set in two layers: the part first, then the voice over it. A bell as lead takes its decay of
  // 0.5 from the voice but keeps the lead's cutoff of 3000.
  Patch p;
  p.voice = voice;
  switch (part) {
  case PART_BASS: p.a = 0.005f, p.d = 0.2f, p.s = 0.6f, p.r = 0.05f, p.cutoff = 500.0f, p.f_decay = 0.1f, p.sub = 0.4f; break;
  case PART_CHORDS: p.d = 0.3f, p.s = 0.4f, p.r = 0.1f, p.cutoff = 1500.0f, p.env_oct = 1.5f, p.f_decay = 0.15f; break;
  case PART_PAD: p.a = 0.4f, p.d = 0.5f, p.s = 0.9f, p.r = 0.8f, p.cutoff = 2000.0f, p.env_oct = 0.0f; break;
  case PART_LEAD: p.a = 0.01f, p.d = 0.4f, p.s = 0.7f, p.r = 0.15f, p.cutoff = 3000.0f, p.env_oct = 1.2f, p.vib_depth = 14.0f; break;
  default: p.d = 0.22f, p.s = 0.2f, p.r = 0.1f, p.cutoff = 2500.0f; break;
  }
  switch (voice) {
  case VO_SUB: p.drive = 0.3f, p.d = 0.5f, p.s = 0.5f; break;
  case VO_ACID: p.cutoff = 300.0f, p.env_oct = 3.5f, p.res = 0.25f, p.drive = 0.4f; break;
  case VO_REESE: p.detune = 20.0f, p.env_oct = 0.8f, p.s = 0.85f; break;
  case VO_SUPERSAW: p.detune = 16.0f, p.env_oct = 0.6f; break;
  case VO_SQUARE: p.pw = 0.42f; break;
  case VO_EPIANO: p.fm_index = 1.5f, p.d = 0.7f, p.s = 0.3f, p.r = 0.3f; break;
  case VO_PIANO: p.d = 1.0f, p.s = 0.2f, p.r = 0.2f; break;
  case VO_ORGAN: p.d = 0.15f, p.s = 0.6f, p.r = 0.06f; break;
  case VO_PLUCK: p.d = 0.35f, p.r = 0.1f; break;
  case VO_BELL: p.fm_ratio = 3.5f, p.fm_index = 2.0f, p.d = 0.5f, p.s = 0.3f, p.r = 0.3f; break;
  case VO_GUITAR: p.drive = 0.5f, p.cutoff = 3200.0f, p.d = 0.5f, p.s = 0.6f; break;
  case VO_BRASS: p.cutoff = 1400.0f, p.env_oct = 1.6f, p.f_decay = 0.25f, p.a = 0.02f; break;
  // Strings swell slowly as a pad, but need a quicker attack in other parts to speak in time.
  case VO_STRINGS: p.a = part == PART_PAD ? 0.4f : 0.06f, p.vib_depth = 18.0f, p.env_oct = 0.0f; break;
  case VO_FLUTE: p.a = 0.03f, p.vib_depth = 14.0f; break;
  default: break;
  }
  if (part == PART_BASS && voice != VO_SUB) p.sub = 0.4f;
  return p;
}

float vary(SynRng* rng, float lo, float hi) { return lo + (hi - lo) * syn_rng_unit(rng); }

// A part's instrument from the genre's palette, its settings varied.
Patch draw_voice(const GenreStyle* st, const Grammar& g, int part, SynRng* rng) {
  // Indexed by part, like own below, so both lists have to keep the order of the PART_ numbers.
  static const char* const Grammar::*k_palette[PARTS] = {&Grammar::bass, &Grammar::chords, &Grammar::pad,
                                                          &Grammar::lead, &Grammar::arp};
  std::vector<std::string> names = words(g.*k_palette[part]);
  // The genre's own sound comes first and a little more often.
  int pick = syn_rng_chance(rng, 0.3f) ? 0 : syn_rng_int(rng, static_cast<int>(names.size()));
  // With three names the first is picked with a chance of 0.3 + 0.7 / 3, about 0.53.
  int voice = song_voice_kind(names[static_cast<size_t>(pick)].c_str());
  const Patch* own[PARTS] = {&st->bass, &st->comp, &st->pad_patch, &st->lead, &st->arp_patch};
  // The genre's own patch is used only if it has the voice drawn; its settings would not suit
  // another.
  Patch p = own[part]->voice == voice ? *own[part] : voice_patch(part, voice);
  // Scaling leaves a zero at zero, so a patch without vibrato or detune does not gain any. Drive
  // below is added instead, so it can appear where there was none.
  p.cutoff *= vary(rng, 0.7f, 1.4f);
  p.d *= vary(rng, 0.75f, 1.3f);
  p.detune *= vary(rng, 0.7f, 1.4f);
  p.vib_depth *= vary(rng, 0.5f, 1.5f);
  p.fm_index *= vary(rng, 0.7f, 1.4f);
  if (voice == VO_SQUARE) p.pw = vary(rng, 0.25f, 0.5f);
  if (voice == VO_SAW || voice == VO_GUITAR || voice == VO_BRASS) p.drive += vary(rng, 0.0f, 0.25f);
  // Replaces any glide of the genre's own lead patch: four leads in ten slide, the others not at
  // all.
  if (part == PART_LEAD) p.glide = syn_rng_chance(rng, 0.4f) ? vary(rng, 0.015f, 0.06f) : 0.0f;
  // Three digits, as a person would write them in the source.
  float* fields[] = {&p.cutoff, &p.d, &p.detune, &p.vib_depth, &p.fm_index, &p.pw, &p.drive, &p.glide};
  // 1234.5 becomes 1230, for example.
  for (float* f : fields) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.3g", static_cast<double>(*f));
    *f = strtof(buf, nullptr);
  }
  return p;
}

} // namespace

// Runs one generator, seeded from the song, through the drums and then each part in order, so the
// same head gives the same result. One draw added, removed or moved shifts all that follow and
// changes existing songs. The outputs must not be the head's own vectors, since both are
// overwritten before the head's lines are read. Drum lines in the source replace the whole drawn
// set, while voices are replaced part by part.
void song_style(const SongHead& h, std::vector<SongDrumLine>* drums, std::vector<SongVoice>* voices) {
  const GenreStyle* st = genre_find(h.genre.c_str());
  // The grammar is then looked up by this style's name, not by the source's, so an unknown genre
  // gets a matching pair.
  if (!st) st = genre_at(0);
  const Grammar& g = *grammar_of(st->name);
  SynRng rng;
  syn_rng_seed(&rng, h.seed ^ 0x51A7E5u);
  // Drawn in any case, so what a source leaves out stays as it was.
  *drums = draw_drums(h, g, &rng);
  if (!h.drums.empty()) *drums = h.drums;
  voices->clear();
  for (int part = 0; part < PARTS; part++) {
    // Stays null when the source does not name the part; if it names it twice, the last one
    // counts.
    const SongVoice* given = nullptr;
    for (const SongVoice& v : h.voices)
      if (v.part == part) given = &v;
    SongVoice v;
    v.part = part;
    // Drawn even for a part the source gives, to keep the generator in step for the parts after
    // it.
    v.patch = draw_voice(st, g, part, &rng);
    // A genre with a pad loses it 15 times in 100, and one without gains it 30 times in 100. The
    // entry is still stored, with VO_NONE as its voice.
    if (part == PART_PAD && syn_rng_chance(&rng, st->pad ? 0.15f : 0.7f)) v.patch.voice = VO_NONE;
    if (part == PART_ARP && syn_rng_chance(&rng, st->arp != ARP_NONE ? 0.2f : 0.65f)) v.patch.voice = VO_NONE;
    voices->push_back(given ? *given : v);
  }
}
