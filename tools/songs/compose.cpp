// The composer: from a song head (genre, seed, key, form) to a score of
// drums, bass, chords, pad, arpeggio, lead melody and effects.
//
// Harmony comes from the genre's progressions in the song's key, one chord
// a bar (two in some drops). Each kind of section (verse, build, drop,
// bridge) gets one melody, made once from a rhythm motif and its variations
// and then repeated wherever that section comes back, so the song has a
// recognisable hook; every melody opens with the song's own motif rhythm,
// and a melody that comes back develops (a phrase's third bar rises, long
// notes gain a turn). The drums play the song's own groove (its source's
// "drums" lines, or drawn from the genre's grammar), thinned for verses
// and light sections, with fills and crashes at the section changes; the
// instruments are the song's own voices. Each section has its level:
// builds swell, breaks fall away, the outro fades. Everything lands on the
// sixteenth grid (or on triplets nowhere), so the charts can follow it.
#include "tools/songs/genre.h"
#include "tools/dsp/dsp.h"

#include <algorithm> // sort, min, max
#include <cstring>   // strlen

namespace {

struct Chord {
  int degree;   // scale degree 0-6
  int tones[4]; // semitones above the tonic, root first (root in 0-11)
  int count;
  bool raised;  // harmonic-minor dominant: the seventh degree is raised
};

struct MelNote {
  int step; // sixteenth from the phrase start
  int len;  // sixteenths
  int deg;  // scale degree relative to the lead's tonic
  float vel;
};

struct Composer {
  const SongHead* h;
  const GenreStyle* st;
  Score* sc;
  SynRng rng;
  int spb;       // sixteenths per bar
  int scale[7];
  int tonic;     // pitch class
  int lead_tonic; // MIDI note of the melody's tonic
  int bass_lo;   // lowest bass root
  bool sevenths;
  int t_drum[DR_KINDS];
  int t_bass, t_comp, t_pad, t_lead, t_arp, t_riser, t_impact;
  // Progressions chosen for the song.
  int prog_verse[4], prog_drop[4], prog_bridge[4];
  // Melodies by section kind (built on first use).
  std::vector<MelNote> mel[SEC_KINDS];
  int mel_bars[SEC_KINDS];
  int mel_top[SEC_KINDS]; // highest degree of each melody
  int prev_voicing[4];
  int prev_voicing_n;
  // The song's own groove at three energies and its instruments.
  std::vector<SongDrumLine> drums[3];
  Patch voice[PARTS];
  bool has_pad;
  int arp;            // ArpKind
  int motif;          // index of the song's motif rhythm in the drop pool
  int seen[SEC_KINDS]; // sections of each kind composed so far
};

constexpr int STEP_TICKS = SONG_TPB / 4;

int deg_semis(const Composer* c, int deg) {
  int oct = deg >= 0 ? deg / 7 : -((-deg + 6) / 7);
  int idx = deg - oct * 7;
  return c->scale[idx] + 12 * oct;
}

Chord chord_of(const Composer* c, int degree) {
  Chord ch;
  ch.degree = degree;
  ch.raised = c->h->minor && c->st->harmonic_minor && degree == 4;
  int n = c->sevenths ? 4 : 3;
  for (int i = 0; i < n; i++) ch.tones[i] = deg_semis(c, degree + 2 * i);
  if (ch.raised) ch.tones[1] += 1;
  // A raised dominant seventh would clash with the minor colour; keep triads there.
  if (ch.raised && n == 4) n = 3;
  ch.count = n;
  return ch;
}

// Pitch of a melody degree under a chord.
int mel_pitch(const Composer* c, int deg, const Chord& ch) {
  int p = c->lead_tonic + deg_semis(c, deg);
  int idx = ((deg % 7) + 7) % 7;
  if (ch.raised && idx == 6) p += 1;
  return p;
}

bool is_chord_degree(const Chord& ch, int deg) {
  int idx = ((deg % 7) + 7) % 7;
  for (int i = 0; i < 3; i++)
    if ((ch.degree + 2 * i) % 7 == idx) return true;
  return false;
}

void add_note(Composer* c, int track, s64 tick, s64 len, int pitch, float vel) {
  if (track < 0 || len <= 0) return;
  Note n;
  n.tick = tick;
  n.len = static_cast<s32>(len);
  n.track = static_cast<s16>(track);
  n.pitch = static_cast<s16>(pitch);
  n.vel = std::max(0.05f, std::min(1.0f, vel));
  c->sc->notes.push_back(n);
}

int add_track(Composer* c, int role, const Patch& p, float gain, float pan, float rev, float dly, float duck) {
  Track t;
  t.role = role;
  t.patch = p;
  t.gain = gain;
  t.pan = pan;
  t.reverb = rev;
  t.delay = dly;
  t.duck = duck;
  c->sc->tracks.push_back(t);
  return static_cast<int>(c->sc->tracks.size()) - 1;
}

void setup_tracks(Composer* c) {
  static const float k_pan[DR_KINDS] = {0.0f,  0.05f, -0.05f, 0.25f, 0.3f,  -0.3f, 0.1f,  0.35f, 0.0f,
                                        -0.35f, 0.3f, 0.2f,  0.4f,  -0.35f, -0.25f, -0.15f, 0.35f};
  static const float k_rev[DR_KINDS] = {0.02f, 0.18f, 0.25f, 0.06f, 0.08f, 0.1f,  0.15f, 0.15f, 0.15f,
                                        0.15f, 0.12f, 0.15f, 0.12f, 0.12f, 0.08f, 0.12f, 0.1f};
  // Loudness of a full-velocity hit (dB RMS over its body).
  static const float k_level[DR_KINDS] = {-6.0f,  -10.0f, -12.0f, -23.0f, -23.5f, -25.0f, -22.5f, -12.0f, -12.0f,
                                          -12.0f, -21.0f, -22.0f, -16.0f, -15.0f, -27.0f, -19.0f, -25.0f};
  const GenreStyle* st = c->st;
  for (int d = 0; d < DR_KINDS; d++) {
    Track t;
    t.role = ROLE_DRUM;
    t.drum = d;
    t.gain = syn_db(k_level[d]) * (d == DR_HAT || d == DR_OHAT || d == DR_SHAKER ? st->hat_gain : 1.0f);
    t.pan = k_pan[d];
    t.reverb = k_rev[d];
    c->sc->tracks.push_back(t);
    c->t_drum[d] = static_cast<int>(c->sc->tracks.size()) - 1;
  }
  // The song's own instruments.
  Patch bass = c->voice[PART_BASS], comp = c->voice[PART_CHORDS], lead = c->voice[PART_LEAD];
  Patch pad = c->voice[PART_PAD], arp = c->voice[PART_ARP];
  if (pad.voice == VO_NONE) pad = st->pad_patch;
  if (arp.voice == VO_NONE) arp = st->arp_patch;
  float sc = st->sidechain;
  bool fast_lead_delay = st->delay_beats > 0.0f;
  // Note loudness by role, scaled by the genre's balance (its defaults are
  // 0.7 bass, 0.5 chords, 0.35 pad, 0.55 lead, 0.3 arpeggio).
  c->t_bass = add_track(c, ROLE_BASS, bass, syn_db(-10.0f) * st->bass_gain / 0.7f, 0.0f, 0.0f, 0.0f, sc);
  c->t_comp = add_track(c, ROLE_CHORDS, comp, syn_db(-20.0f) * st->comp_gain / 0.5f, -0.15f, 0.15f, 0.08f, sc);
  c->t_pad = add_track(c, ROLE_PAD, pad, syn_db(-24.0f) * st->pad_gain / 0.35f, 0.1f, 0.35f, 0.0f, sc);
  c->t_lead = add_track(c, ROLE_LEAD, lead, syn_db(-13.0f) * st->lead_gain / 0.55f, 0.05f, 0.18f,
                        fast_lead_delay ? 0.2f : 0.0f, 0.0f);
  c->t_arp = add_track(c, ROLE_ARP, arp, syn_db(-21.0f) * st->arp_gain / 0.3f, -0.1f, 0.25f, 0.3f, sc * 0.5f);
  // A part the song leaves out plays no notes.
  if (bass.voice == VO_NONE) c->t_bass = -1;
  if (comp.voice == VO_NONE) c->t_comp = -1;
  if (lead.voice == VO_NONE) c->t_lead = -1;
  Patch riser;
  riser.voice = VO_RISER;
  c->t_riser = add_track(c, ROLE_FX, riser, syn_db(-22.0f), 0.0f, 0.4f, 0.0f, 0.0f);
  Patch impact;
  impact.voice = VO_IMPACT;
  c->t_impact = add_track(c, ROLE_FX, impact, syn_db(-14.0f), 0.0f, 0.3f, 0.0f, 0.0f);
}

void choose_progressions(Composer* c) {
  const int (*pool)[4] = c->h->minor ? c->st->prog_minor : c->st->prog_major;
  int n = c->st->prog_count;
  int a = syn_rng_int(&c->rng, n);
  int b = syn_rng_int(&c->rng, n - 1);
  if (b >= a) b++;
  int d = syn_rng_int(&c->rng, n);
  if (d == a || d == b) d = (d + 1) % n;
  if (d == a || d == b) d = (d + 1) % n;
  for (int i = 0; i < 4; i++) {
    c->prog_verse[i] = pool[a][i];
    c->prog_drop[i] = pool[b][i];
    c->prog_bridge[i] = pool[d][i];
  }
}

// The chord at a sixteenth of a section (bar-relative harmonic rhythm).
Chord section_chord(const Composer* c, int kind, int bar, int step, int bars_in_section) {
  const int* prog = c->prog_verse;
  int per_bar = 1;
  if (kind == SEC_DROP || kind == SEC_BREAK || kind == SEC_INTRO || kind == SEC_OUTRO) prog = c->prog_drop;
  if (kind == SEC_BRIDGE) prog = c->prog_bridge;
  if (kind == SEC_DROP || kind == SEC_BREAK) per_bar = c->st->chords_per_bar_drop;
  if (kind == SEC_END) return chord_of(c, 0);
  int slot = bar * per_bar + (per_bar == 2 && step >= c->spb / 2 ? 1 : 0);
  int degree = prog[slot % 4];
  // A build ends on the dominant side to lean into the drop.
  if (kind == SEC_BUILD && bar == bars_in_section - 1) degree = c->h->minor ? (c->st->harmonic_minor ? 4 : 6) : 4;
  return chord_of(c, degree);
}

float drum_vel(char ch) {
  switch (ch) {
  case 'X': return 1.0f;
  case 'x': return 0.8f;
  case 'g': return 0.4f;
  default: return 0.0f;
  }
}

void drums_bar(Composer* c, const std::vector<SongDrumLine>& lines, s64 bar_tick, int bar_in_pattern, int step_from,
               int step_to, bool no_kick) {
  for (const SongDrumLine& dl : lines) {
    const SongDrumLine* l = &dl;
    if (no_kick && l->drum == DR_KICK) continue;
    int len = static_cast<int>(l->steps.size());
    int bars = len / c->spb;
    int off = (bar_in_pattern % (bars > 0 ? bars : 1)) * c->spb;
    for (int s = step_from; s < step_to; s++) {
      float v = drum_vel(l->steps[static_cast<size_t>(off + s)]);
      if (v <= 0.0f) continue;
      v *= 0.94f + 0.08f * syn_rng_unit(&c->rng);
      add_note(c, c->t_drum[l->drum], bar_tick + s * STEP_TICKS, STEP_TICKS, 0, v);
    }
  }
}

// The fill that replaces the end of a section's last bar.
void drums_fill(Composer* c, s64 bar_tick, int fill_from) {
  int spb = c->spb;
  switch (c->st->fill) {
  case FILL_TOMS: {
    static const int k_toms[3] = {DR_TOM_HI, DR_TOM_MID, DR_TOM_LO};
    for (int s = fill_from; s < spb; s++) {
      int which = (s - fill_from) * 3 / (spb - fill_from);
      if ((s - fill_from) % 2 == 0 || s >= spb - 4)
        add_note(c, c->t_drum[k_toms[which]], bar_tick + s * STEP_TICKS, STEP_TICKS, 0, 0.75f + 0.05f * which);
    }
    add_note(c, c->t_drum[DR_KICK], bar_tick + fill_from * STEP_TICKS, STEP_TICKS, 0, 0.8f);
    break;
  }
  case FILL_BREAK:
    for (int s = fill_from; s < spb; s++) {
      float v = (s % 2 == 0) ? 0.8f : 0.45f;
      add_note(c, c->t_drum[DR_SNARE], bar_tick + s * STEP_TICKS, STEP_TICKS, 0, v);
    }
    break;
  default:
    for (int s = fill_from; s < spb; s++)
      add_note(c, c->t_drum[DR_SNARE], bar_tick + s * STEP_TICKS, STEP_TICKS, 0,
               0.5f + 0.5f * (s - fill_from) / (spb - fill_from));
    break;
  }
}

// Drums of one section.
void section_drums(Composer* c, int kind, int bars, s64 start, int next_kind, bool first_section) {
  int spb = c->spb;
  for (int b = 0; b < bars; b++) {
    s64 bt = start + static_cast<s64>(b) * spb * STEP_TICKS;
    int energy = 1;
    bool no_kick = false;
    switch (kind) {
    case SEC_INTRO: energy = (b < bars / 2 || bars < 4) ? 0 : 1; break;
    case SEC_DROP: energy = 2; break;
    case SEC_BREAK: energy = 0, no_kick = true; break;
    case SEC_OUTRO: energy = b < bars / 2 ? 1 : 0; break;
    default: energy = 1; break;
    }
    const std::vector<SongDrumLine>& lines = c->drums[energy];
    bool last = b == bars - 1;
    int fill_from = spb;
    if (last && next_kind != SEC_END && kind != SEC_BUILD) fill_from = spb - (c->h->meter == 3 ? 4 : 6);
    if (kind == SEC_BREAK && last) fill_from = spb;
    if (kind == SEC_BUILD && c->st->fill == FILL_ROLL && b >= bars - 2) {
      // Snare roll: eighths, then sixteenths, rising.
      drums_bar(c, c->drums[1], bt, b, 0, spb, false);
      int every = b == bars - 2 ? 2 : 1;
      for (int s = 0; s < spb; s += every) {
        float f = (b - (bars - 2)) * 0.5f + 0.5f * s / spb;
        add_note(c, c->t_drum[DR_SNARE], bt + s * STEP_TICKS, STEP_TICKS, 0, 0.35f + 0.6f * f);
      }
      continue;
    }
    if (kind == SEC_BUILD && b >= bars - 1) fill_from = spb / 2;
    drums_bar(c, lines, bt, b, 0, fill_from, no_kick);
    if (fill_from < spb) drums_fill(c, bt, fill_from);
    bool crash = b == 0 && !first_section &&
                 (kind == SEC_DROP || kind == SEC_VERSE || kind == SEC_BRIDGE || kind == SEC_OUTRO);
    if (kind == SEC_DROP && b > 0 && b % 8 == 0) crash = true;
    if (crash) {
      add_note(c, c->t_drum[DR_CRASH], bt, spb * STEP_TICKS, 0, 0.9f);
      if (no_kick || energy == 0) add_note(c, c->t_drum[DR_KICK], bt, STEP_TICKS, 0, 0.9f);
    }
  }
  (void)next_kind;
}

int bass_root(const Composer* c, const Chord& ch) {
  int pc = (c->tonic + ch.tones[0]) % 12;
  int p = c->bass_lo + ((pc - c->bass_lo) % 12 + 12) % 12;
  return p;
}

void section_bass(Composer* c, int kind, int bars, s64 start) {
  if (kind == SEC_BREAK) return;
  const char* pat = kind == SEC_DROP ? c->st->bass_drop : c->st->bass_verse;
  int spb = c->spb;
  int from_bar = kind == SEC_INTRO ? bars / 2 : 0;
  int len = static_cast<int>(strlen(pat));
  for (int b = from_bar; b < bars; b++) {
    s64 bt = start + static_cast<s64>(b) * spb * STEP_TICKS;
    for (int s = 0; s < spb && s < len; s++) {
      char ch = pat[s];
      if (ch == '-' || ch == '.') continue;
      int e = s + 1;
      while (e < spb && e < len && pat[e] == '-') e++;
      Chord cd = section_chord(c, kind, b, s, bars);
      int root = bass_root(c, cd);
      int pitch = root;
      switch (ch) {
      case 'O': pitch = root + 12; break;
      case 'F': pitch = root + (cd.tones[2] - cd.tones[0]); break;
      case 'T': pitch = root + (cd.tones[1] - cd.tones[0]); break;
      case 'N': {
        bool last_bar = b + 1 >= bars;
        Chord nx = section_chord(c, kind, last_bar ? 0 : b + 1, 0, bars);
        int nr = bass_root(c, nx);
        // The scale tone next to the next root, on the side we come from.
        int dir = nr > root ? -1 : 1;
        pitch = nr == root ? root + 7 : nr + dir;
        for (int k = 1; k <= 2 && nr != root; k++) {
          int pc = ((nr + dir * k - c->tonic) % 12 + 12) % 12;
          bool in_scale = false;
          for (int d = 0; d < 7; d++) in_scale |= c->scale[d] == pc;
          if (in_scale) {
            pitch = nr + dir * k;
            break;
          }
        }
        if (pitch < c->bass_lo - 2) pitch += 12;
        break;
      }
      default: break;
      }
      // A chord change inside the note ends it.
      int cut = e;
      if (kind == SEC_DROP && c->st->chords_per_bar_drop == 2 && s < spb / 2 && e > spb / 2) cut = spb / 2;
      float vel = (s % 4 == 0 ? 0.9f : 0.78f) + 0.06f * syn_rng_unit(&c->rng);
      if (c->voice[PART_BASS].voice == VO_ACID && syn_rng_chance(&c->rng, 0.25f)) vel = 1.0f;
      add_note(c, c->t_bass, bt + s * STEP_TICKS, (cut - s) * STEP_TICKS, pitch, vel);
    }
  }
}

// A voicing of the chord near `center`, moving little from the last one.
int voice_chord(Composer* c, const Chord& ch, int center, int* out) {
  int n = ch.count;
  int avg = center;
  if (c->prev_voicing_n > 0) {
    int sum = 0;
    for (int i = 0; i < c->prev_voicing_n; i++) sum += c->prev_voicing[i];
    avg = (sum / c->prev_voicing_n + center * 2) / 3;
  }
  for (int i = 0; i < n; i++) {
    int pc = (c->tonic + ch.tones[i]) % 12;
    int p = avg - 6 + ((pc - (avg - 6)) % 12 + 12) % 12;
    out[i] = p;
  }
  std::sort(out, out + n);
  c->prev_voicing_n = n;
  for (int i = 0; i < n; i++) c->prev_voicing[i] = out[i];
  return n;
}

void section_comp(Composer* c, int kind, int bars, s64 start) {
  if (kind == SEC_BREAK && c->has_pad) return;
  const char* pat = kind == SEC_DROP ? c->st->comp_drop : c->st->comp_verse;
  int spb = c->spb;
  int len = static_cast<int>(strlen(pat));
  bool power = c->voice[PART_CHORDS].voice == VO_GUITAR && c->voice[PART_CHORDS].drive > 0.5f;
  for (int b = 0; b < bars; b++) {
    s64 bt = start + static_cast<s64>(b) * spb * STEP_TICKS;
    for (int s = 0; s < spb && s < len; s++) {
      if (pat[s] != 'x') continue;
      int e = s + 1;
      while (e < spb && e < len && pat[e] == '-') e++;
      if (c->st->comp_short) e = std::min(e, s + 2);
      Chord cd = section_chord(c, kind, b, s, bars);
      int notes[4];
      int n;
      if (power) {
        int r = bass_root(c, cd) + 12;
        notes[0] = r, notes[1] = r + 7, notes[2] = r + 12;
        n = 3;
      } else {
        n = voice_chord(c, cd, 64, notes);
      }
      float vel = (s % 4 == 0 ? 0.85f : 0.72f) + 0.05f * syn_rng_unit(&c->rng);
      for (int i = 0; i < n; i++) add_note(c, c->t_comp, bt + s * STEP_TICKS, (e - s) * STEP_TICKS, notes[i], vel);
    }
  }
}

void section_pad(Composer* c, int kind, int bars, s64 start) {
  if (!c->has_pad) return;
  if (kind != SEC_DROP && kind != SEC_BREAK && kind != SEC_INTRO && kind != SEC_BUILD) return;
  int spb = c->spb;
  int per_bar = kind == SEC_DROP || kind == SEC_BREAK ? c->st->chords_per_bar_drop : 1;
  int slot_steps = spb / per_bar;
  for (int b = 0; b < bars; b++) {
    for (int k = 0; k < per_bar; k++) {
      Chord cd = section_chord(c, kind, b, k * slot_steps, bars);
      s64 t = start + static_cast<s64>(b) * spb * STEP_TICKS + static_cast<s64>(k) * slot_steps * STEP_TICKS;
      int notes[4];
      int n = voice_chord(c, cd, 62, notes);
      for (int i = 0; i < n; i++) add_note(c, c->t_pad, t, slot_steps * STEP_TICKS, notes[i], 0.7f);
      add_note(c, c->t_pad, t, slot_steps * STEP_TICKS, bass_root(c, cd) + 12, 0.55f);
    }
  }
}

void section_arp(Composer* c, int kind, int bars, s64 start) {
  int kindarp = c->arp;
  if (kindarp == ARP_NONE) return;
  if (kind != SEC_DROP && kind != SEC_BREAK && kind != SEC_BUILD && !(kind == SEC_INTRO)) return;
  int spb = c->spb;
  int every = kindarp == ARP_UP8 ? 2 : 1;
  for (int b = 0; b < bars; b++) {
    if (kind == SEC_INTRO && b < bars / 2) continue;
    s64 bt = start + static_cast<s64>(b) * spb * STEP_TICKS;
    for (int s = 0; s < spb; s += every) {
      Chord cd = section_chord(c, kind, b, s, bars);
      int i = s / every;
      int seq;
      if (kindarp == ARP_UPDOWN16) {
        static const int k_ud[6] = {0, 1, 2, 3, 2, 1};
        seq = k_ud[i % 6];
      } else {
        seq = i % 4;
      }
      int tone = seq % 3, oct = seq / 3;
      int pc = (c->tonic + cd.tones[tone]) % 12;
      int base = 67;
      int p = base + ((pc - base) % 12 + 12) % 12 + 12 * oct;
      float vel = (s % 4 == 0 ? 0.8f : 0.6f);
      add_note(c, c->t_arp, bt + s * STEP_TICKS, every * STEP_TICKS, p, vel);
    }
  }
}

// Rhythm of a cadence bar: the first half of a motif, then one long note.
void cadence_rhythm(const char* motif, int spb, char* out) {
  int half = spb / 2;
  for (int i = 0; i < spb; i++) out[i] = i < half ? motif[i] : '-';
  out[half] = 'x';
  out[spb - 1] = '.';
  out[spb] = 0;
}

void rhythm_notes(const char* r, int spb, int bar, std::vector<MelNote>* out) {
  for (int s = 0; s < spb; s++) {
    if (r[s] != 'x') continue;
    int e = s + 1;
    while (e < spb && r[e] == '-') e++;
    MelNote n;
    n.step = bar * spb + s;
    n.len = e - s;
    n.deg = 0;
    n.vel = 0.0f;
    out->push_back(n);
  }
}

const char* pick_rhythm(Composer* c, const char* const* pool, const char* avoid) {
  int n = 0;
  while (pool[n]) n++;
  int i = syn_rng_int(&c->rng, n);
  if (n > 1 && pool[i] == avoid) i = (i + 1) % n;
  return pool[i];
}

// Picks the next melody degree: near the phrase's contour (or the motif's
// implied note), mostly by steps, chord tones on strong beats, never the
// same note three times running.
int choose_degree(Composer* c, int prev, int prev2, int target, float target_weight, bool strong, bool long_note,
                  const Chord& cd, int lo, int hi) {
  int best = prev;
  float best_score = 1e9f;
  for (int d = std::max(lo, prev - 5); d <= std::min(hi, prev + 5); d++) {
    int leap = d > prev ? d - prev : prev - d;
    float s = target_weight * static_cast<float>(d > target ? d - target : target - d);
    static const float k_leap[6] = {1.0f, 0.0f, 0.35f, 1.4f, 1.9f, 3.5f};
    s += k_leap[leap];
    if (d == prev && prev == prev2) s += 3.0f;
    // Turning straight back after a step makes a trill; prefer going on.
    if ((d - prev) * (prev - prev2) < 0 && leap <= 2) s += 0.7f;
    bool tone = is_chord_degree(cd, d);
    if ((strong || long_note) && !tone) s += 3.0f;
    if (!strong && tone) s -= 0.15f;
    s += 0.9f * syn_rng_unit(&c->rng);
    if (s < best_score) best_score = s, best = d;
  }
  return best;
}

// A melody for a section kind: eight bars (four for short sections) over
// that kind's chords. Two phrases of four bars follow a contour (rise to a
// peak, fall to a cadence); the first bar's motif comes back in the third
// and seventh bars as a sequence, and the second phrase opens by repeating
// the first one's two opening bars.
void make_melody(Composer* c, int kind, int bars) {
  int spb = c->spb;
  const char* const* pool = kind == SEC_DROP ? c->st->mel_drop : c->st->mel_verse;
  if (c->h->meter == 3) pool = c->st->mel_verse;
  int mb = bars >= 8 ? 8 : 4;
  // Every section's melody opens with the song's own motif rhythm, so
  // verse, build and drop grow from one idea.
  const char* const* motif_pool = c->h->meter == 3 ? c->st->mel_verse : c->st->mel_drop;
  const char* ra = motif_pool[c->motif];
  const char* rb = pick_rhythm(c, pool, ra);
  const char* rc = pick_rhythm(c, pool, rb);
  char cad[32];
  cadence_rhythm(ra, spb, cad);
  const char* order8[8] = {ra, rb, ra, rc, ra, rb, ra, cad};
  const char* order4[4] = {ra, rb, ra, cad};
  std::vector<MelNote> notes;
  std::vector<int> bar_first; // index of each bar's first note
  for (int b = 0; b < mb; b++) {
    bar_first.push_back(static_cast<int>(notes.size()));
    rhythm_notes(mb == 8 ? order8[b] : order4[b], spb, b, &notes);
  }
  bar_first.push_back(static_cast<int>(notes.size()));
  // Register in degrees above the lead's tonic.
  int lo = -2, hi = 9;
  int base = 2 + syn_rng_int(&c->rng, 2);
  if (kind == SEC_VERSE || kind == SEC_BRIDGE) lo = -3, hi = 7, base = 1 + syn_rng_int(&c->rng, 2);
  if (kind == SEC_DROP) lo = 0, hi = 10, base = 3 + syn_rng_int(&c->rng, 2);
  int peak = 3 + syn_rng_int(&c->rng, 2);
  std::vector<int> motif; // degree steps of bar 0
  int motif_start = 0;
  int prev = base, prev2 = base + 1;
  for (int b = 0; b < mb; b++) {
    Chord cd = section_chord(c, kind, b, 0, mb);
    bool copy = mb == 8 && (b == 4 || b == 5);
    bool sequence = (b == 2 || b == 6) && !motif.empty();
    int phrase_bar = b % 4;
    int shift = b >= 4 ? 1 : 0;
    for (int i = bar_first[b]; i < bar_first[b + 1]; i++) {
      MelNote& n = notes[i];
      int pos = n.step % spb;
      bool strong = c->h->meter == 3 ? pos == 0 : (pos % 8 == 0);
      Chord ch = section_chord(c, kind, b, pos, mb);
      if (copy) {
        const MelNote& src = notes[i - bar_first[b] + bar_first[b - 4]];
        n.deg = src.deg;
        n.vel = src.vel;
      } else {
        // Contour: from the base up to the peak at three quarters of the
        // phrase, then down towards the cadence.
        float x = (phrase_bar + static_cast<float>(pos) / spb) / 4.0f;
        float rise = x < 0.7f ? x / 0.7f : 1.0f - (x - 0.7f) / 0.3f * 0.8f;
        int target = base + static_cast<int>(static_cast<float>(peak + shift) * rise + 0.5f);
        float weight = 0.8f;
        if (sequence) {
          int k = i - bar_first[b];
          if (k == 0) target = motif_start + (b == 6 ? 2 : 1);
          else if (k < static_cast<int>(motif.size())) target = prev + motif[static_cast<size_t>(k)];
          weight = 2.5f;
        }
        n.deg = choose_degree(c, prev, prev2, target, weight, strong, n.len >= 4, ch, lo, hi);
        n.vel = (strong ? 0.9f : 0.78f) + 0.06f * syn_rng_unit(&c->rng);
      }
      prev2 = prev;
      prev = n.deg;
    }
    if (b == 0 && bar_first[1] > bar_first[0]) {
      motif_start = notes[static_cast<size_t>(bar_first[0])].deg;
      for (int i = bar_first[0]; i < bar_first[1]; i++)
        motif.push_back(i == bar_first[0] ? 0 : notes[static_cast<size_t>(i)].deg - notes[static_cast<size_t>(i - 1)].deg);
    }
    (void)cd;
  }
  // The cadence note: the final chord's root, nearest the line.
  if (!notes.empty()) {
    MelNote& last = notes.back();
    Chord cd = section_chord(c, kind, mb - 1, last.step % spb, mb);
    int best = last.deg;
    int bestd = 99;
    for (int o = -14; o <= 14; o += 7) {
      int t = cd.degree + o;
      if (t < lo || t > hi) continue;
      int d = t > prev2 ? t - prev2 : prev2 - t;
      if (d < bestd) bestd = d, best = t;
    }
    last.deg = best;
  }
  c->mel[kind] = notes;
  c->mel_bars[kind] = mb;
  int top = -99;
  for (const MelNote& n : notes) top = std::max(top, n.deg);
  c->mel_top[kind] = top;
}

void section_lead(Composer* c, int kind, int bars, s64 start) {
  int mkind = kind;
  int from_bar = 0;
  float vel_scale = 1.0f;
  switch (kind) {
  case SEC_VERSE:
  case SEC_DROP:
  case SEC_BUILD:
  case SEC_BRIDGE: break;
  case SEC_BREAK:
    if (bars < 8) return;
    mkind = SEC_DROP, from_bar = bars / 2, vel_scale = 0.75f;
    break;
  default: return;
  }
  if (c->mel[mkind].empty()) make_melody(c, mkind, mkind == kind ? bars : 8);
  const std::vector<MelNote>& mel = c->mel[mkind];
  int mb = c->mel_bars[mkind];
  int spb = c->spb;
  int occurrence = c->seen[kind]++;
  for (int b0 = from_bar; b0 < bars; b0 += mb) {
    int rep = (b0 - from_bar) / mb;
    // Each time the melody comes back it develops: its third bar of every
    // phrase rises a third, and its long notes gain a turn.
    int variation = occurrence + rep;
    for (size_t i = 0; i < mel.size(); i++) {
      MelNote n = mel[i];
      if (variation >= 1 && (n.step / spb) % 4 == 2) n.deg += 2;
      if (variation >= 1 && n.len >= 6 && (variation + static_cast<int>(i)) % 2 == 0) {
        // The turn: the note shortened, its upper neighbour after it.
        MelNote turn = n;
        turn.step = n.step + n.len - 2;
        turn.len = 2;
        turn.deg = n.deg + 1;
        n.len -= 2;
        int tbar = b0 + turn.step / spb;
        if (tbar < bars) {
          Chord tcd = section_chord(c, mkind, tbar - b0, turn.step % spb, mb);
          s64 tt = start + static_cast<s64>(tbar) * spb * STEP_TICKS + (turn.step % spb) * STEP_TICKS;
          add_note(c, c->t_lead, tt, 2 * STEP_TICKS - STEP_TICKS / 3, mel_pitch(c, turn.deg, tcd), n.vel * vel_scale * 0.9f);
        }
      }
      int bar = b0 + n.step / spb;
      if (bar >= bars) break;
      if (kind == SEC_BREAK && bar - from_bar >= 4) break;
      Chord cd = section_chord(c, mkind, bar - b0, n.step % spb, mb);
      int deg = n.deg;
      // The second pass of a long drop lifts its last phrase an octave when
      // the line stays in range.
      if (kind == SEC_DROP && rep == 1 && n.step / spb >= mb / 2 && c->mel_top[mkind] + 7 <= 12) deg += 7;
      int pitch = mel_pitch(c, deg, cd);
      s64 t = start + static_cast<s64>(bar) * spb * STEP_TICKS + (n.step % spb) * STEP_TICKS;
      int len = n.len * STEP_TICKS;
      if (len > 2 * STEP_TICKS) len -= STEP_TICKS / 3;
      add_note(c, c->t_lead, t, len, pitch, n.vel * vel_scale);
    }
  }
}

void section_fx(Composer* c, int kind, int bars, s64 start, int next_kind) {
  int spb = c->spb;
  s64 bar_ticks = static_cast<s64>(spb) * STEP_TICKS;
  if (next_kind == SEC_DROP && bars >= 2)
    add_note(c, c->t_riser, start + (bars - 2) * bar_ticks, 2 * bar_ticks, 60, 0.8f);
  if (kind == SEC_DROP) add_note(c, c->t_impact, start, bar_ticks, 36, 0.9f);
}

void section_end(Composer* c, s64 start) {
  int spb = c->spb;
  s64 bar_ticks = static_cast<s64>(spb) * STEP_TICKS;
  Chord cd = chord_of(c, 0);
  add_note(c, c->t_drum[DR_KICK], start, STEP_TICKS, 0, 1.0f);
  add_note(c, c->t_drum[DR_CRASH], start, bar_ticks, 0, 1.0f);
  add_note(c, c->t_impact, start, bar_ticks, 36, 0.8f);
  add_note(c, c->t_bass, start, bar_ticks * 3 / 4, bass_root(c, cd), 0.9f);
  int notes[4];
  int n = voice_chord(c, cd, 64, notes);
  int pad_track = c->has_pad ? c->t_pad : c->t_comp;
  for (int i = 0; i < n; i++) add_note(c, pad_track, start, bar_ticks * 3 / 4, notes[i], 0.8f);
  add_note(c, c->t_lead, start, bar_ticks * 3 / 4, mel_pitch(c, 0, cd), 0.85f);
}

// The groove at lower energies from the loudest one: verses keep the kick,
// the backbeat without its ghosts, the hats and one percussion line;
// light sections keep the hats and that percussion line alone.
void derive_grooves(Composer* c) {
  const std::vector<SongDrumLine>& full = c->drums[2];
  bool perc_kept = false;
  for (const SongDrumLine& d : full) {
    bool hat = d.drum == DR_HAT || d.drum == DR_OHAT || d.drum == DR_SHAKER;
    bool core = d.drum == DR_KICK || d.drum == DR_SNARE || d.drum == DR_CLAP;
    bool perc = !hat && !core && d.drum != DR_RIDE && d.drum != DR_CRASH;
    SongDrumLine v = d;
    for (char& ch : v.steps) {
      if (core && ch == 'g') ch = '.';
      if (d.drum != DR_KICK && ch == 'X') ch = 'x';
    }
    if (perc && perc_kept) continue;
    if (perc) perc_kept = true;
    if (d.drum == DR_RIDE && full.size() > 4) continue;
    c->drums[1].push_back(v);
    if (hat || perc || d.drum == DR_RIDE) {
      SongDrumLine q = v;
      for (char& ch : q.steps)
        if (ch == 'x' && d.drum != DR_HAT) ch = 'g';
      c->drums[0].push_back(q);
    }
  }
  if (c->drums[0].empty()) c->drums[0].push_back({DR_HAT, std::string(static_cast<size_t>(c->spb), '.')});
  for (SongDrumLine& d : c->drums[0])
    if (d.steps.find_first_not_of('.') == std::string::npos)
      for (size_t i = 0; i < d.steps.size(); i += 2) d.steps[i] = 'g';
}

// Dynamics a listener hears: each section's level, builds swelling into
// the drops, breaks falling away, the outro fading; and inside every
// phrase a small rise to its last bar.
void apply_dynamics(Composer* c, const SongHead& h, Score* sc) {
  s64 bar_ticks = static_cast<s64>(c->spb) * STEP_TICKS;
  std::vector<float> bar_level;
  for (const SongSection& s : h.form)
    for (int b = 0; b < s.bars; b++) {
      float x = s.bars > 1 ? static_cast<float>(b) / static_cast<float>(s.bars - 1) : 1.0f;
      float lv = 1.0f;
      switch (s.kind) {
      case SEC_INTRO: lv = 0.55f + 0.25f * x; break;
      case SEC_VERSE: lv = 0.78f; break;
      case SEC_BUILD: lv = 0.7f + 0.3f * x; break;
      case SEC_DROP: lv = 1.0f; break;
      case SEC_BREAK: lv = 0.55f; break;
      case SEC_BRIDGE: lv = 0.72f; break;
      case SEC_OUTRO: lv = 0.85f - 0.35f * x; break;
      default: lv = 1.0f; break;
      }
      lv *= 0.96f + 0.04f * static_cast<float>(b % 4) / 3.0f;
      bar_level.push_back(lv);
    }
  for (Note& n : sc->notes) {
    const Track& t = sc->tracks[static_cast<size_t>(n.track)];
    if (t.role == ROLE_FX) continue;
    size_t b = static_cast<size_t>(n.tick / bar_ticks);
    if (b < bar_level.size()) n.vel = std::max(0.05f, n.vel * bar_level[b]);
  }
}

// A song's own drum kit: the genre's, each drum tuned a little apart.
void vary_kit(Composer* c, Kit* k) {
  auto v = [&](float lo, float hi) { return lo + (hi - lo) * syn_rng_unit(&c->rng); };
  k->kick_f0 *= v(0.8f, 1.25f);
  k->kick_f1 *= v(0.85f, 1.18f);
  k->kick_decay *= v(0.75f, 1.3f);
  k->kick_click *= v(0.6f, 1.5f);
  k->kick_drive = std::min(1.0f, k->kick_drive * v(0.6f, 1.6f));
  k->snare_tone *= v(0.85f, 1.2f);
  k->snare_decay *= v(0.75f, 1.35f);
  k->snare_bright *= v(0.7f, 1.4f);
  k->hat_decay *= v(0.7f, 1.5f);
  k->ohat_decay *= v(0.7f, 1.4f);
  k->hat_tone *= v(0.8f, 1.25f);
  k->metal = std::min(1.0f, k->metal * v(0.5f, 1.6f));
}

} // namespace

void compose_song(const SongHead& h, Score* score) {
  static const int k_major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int k_minor[7] = {0, 2, 3, 5, 7, 8, 10};
  Composer c = {};
  c.h = &h;
  c.st = genre_find(h.genre.c_str());
  if (!c.st) c.st = genre_at(0);
  c.sc = score;
  *score = Score();
  syn_rng_seed(&c.rng, h.seed);
  c.spb = h.meter * 4;
  for (int i = 0; i < 7; i++) c.scale[i] = h.minor ? k_minor[i] : k_major[i];
  c.tonic = ((h.key % 12) + 12) % 12;
  int center = c.st->lead_center;
  c.lead_tonic = center - ((center - c.tonic) % 12 + 12) % 12;
  if (c.lead_tonic < center - 9) c.lead_tonic += 12;
  c.bass_lo = 28 + ((c.tonic - 4 + 12) % 12); // E1 .. D#2
  if (c.bass_lo > 36) c.bass_lo -= 12;
  const char* g = c.st->name;
  c.sevenths = !strcmp(g, "house") || !strcmp(g, "hiphop") || !strcmp(g, "dnb") || !strcmp(g, "breakbeat") ||
               !strcmp(g, "disco");
  score->kit = c.st->kit;
  score->reverb_size = c.st->reverb_size;
  score->delay_beats = c.st->delay_beats;
  std::vector<SongVoice> voices;
  song_style(h, &c.drums[2], &voices);
  derive_grooves(&c);
  for (const SongVoice& v : voices) c.voice[v.part] = v.patch;
  c.has_pad = c.voice[PART_PAD].voice != VO_NONE;
  c.arp = c.voice[PART_ARP].voice == VO_NONE ? ARP_NONE : (c.st->arp != ARP_NONE ? c.st->arp : ARP_UP8);
  vary_kit(&c, &score->kit);
  score->reverb_size = std::min(1.0f, c.st->reverb_size * (0.85f + 0.3f * syn_rng_unit(&c.rng)));
  setup_tracks(&c);
  choose_progressions(&c);
  {
    const char* const* pool = h.meter == 3 ? c.st->mel_verse : c.st->mel_drop;
    int n = 0;
    while (pool[n]) n++;
    c.motif = syn_rng_int(&c.rng, n);
  }

  s64 bar_ticks = static_cast<s64>(c.spb) * STEP_TICKS;
  s64 t = 0;
  for (size_t i = 0; i < h.form.size(); i++) {
    const SongSection& s = h.form[i];
    int next = i + 1 < h.form.size() ? h.form[i + 1].kind : SEC_END;
    score->section_tick.push_back(t);
    c.prev_voicing_n = 0;
    if (s.kind == SEC_END) {
      section_end(&c, t);
    } else {
      section_drums(&c, s.kind, s.bars, t, next, i == 0);
      section_bass(&c, s.kind, s.bars, t);
      section_comp(&c, s.kind, s.bars, t);
      section_pad(&c, s.kind, s.bars, t);
      section_arp(&c, s.kind, s.bars, t);
      section_lead(&c, s.kind, s.bars, t);
      section_fx(&c, s.kind, s.bars, t, next);
    }
    t += s.bars * bar_ticks;
  }
  apply_dynamics(&c, h, score);
  score->length_ticks = song_end_tick(h);
  std::stable_sort(score->notes.begin(), score->notes.end(),
                   [](const Note& a, const Note& b) { return a.tick < b.tick; });
}
