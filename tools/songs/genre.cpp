// The genre table: fourteen styles, from eurobeat to a 3/4 waltz. Their
// drum grooves and instrument palettes are in tools/songs/style.cpp.
#include "tools/songs/genre.h"

#include <cstring> // strcmp

// ---- melody rhythm pools ----

static const char* const k_mel_pop_verse[] = {"x-x-x-x-x---x-x-", "x--x--x-x-x-----", "..x-x-x-x-x-x---",
                                              "x-x-x--x--x-x---", "x---x-x-x-x-x---", nullptr};
// A pool carries no length; the closing nullptr is its end mark, so entries can be added or
// removed freely as long as that mark stays last. Each string is one bar with four characters to a
// beat. In "x---x---x-x-x---" the x marks fall on steps 0, 4, 8, 10 and 12, which is beats one to
// four plus the half of beat three.
static const char* const k_mel_pop_drop[] = {"x---x---x-x-x---", "x--x--x---x-x---", "x-----x-x-x-x---",
                                             "x---x-x-x---x---", "x--x--x-x-------", nullptr};
// The densest pool, with x marks on adjacent steps in every entry. The first one has them on steps
// 0, 2, 3, 5, 7, 9, 10, 12 and 14, nine in a bar.
static const char* const k_mel_dance[] = {"x-xx-x-x-xx-x-x-", "x-x-xx-x-x-x-xx-", "xx-x-x-xx-x-x---",
                                          "x-x-x-xxx-x-x---", "x-xx-xx-x-x-x---", nullptr};
// Four entries rather than five, which is why a reader has to stop at nullptr and not assume a
// fixed pool size.
static const char* const k_mel_hook[] = {"..x-..x-..x-x-..", "x-..x-..x-x-....", ".x-x-.x-..x-....",
                                         "x-x-..x-..x-x---", nullptr};
// Sparse rhythms with two to four x marks a bar, all on even steps, for genres whose accompaniment
// is already busy or whose melody should be slow.
static const char* const k_mel_long[] = {"x-------x---x---", "x-----x-x-------", "x---x---x-------",
                                         "x-----------x---", "x-------x-x-x---", nullptr};
static const char* const k_mel_break[] = {"x--x--x-....x-x-", "..x-x-..x--x----", "x-x--x--..x-x---",
                                          "....x-x-x--x--x-", nullptr};
// Twelve characters an entry, three beats of four steps. These fit a genre whose meter is 3; the
// sixteen-step pools above would overrun its bar by a whole beat.
static const char* const k_mel_waltz[] = {"x-----x-x---", "x---x---x---", "x-x-x-x-----", "x-----x-----",
                                          "x---x-x-x---", nullptr};

// ---- progressions (scale degrees, one chord a bar) ----

static const int k_prog_major[6][4] = {{0, 4, 5, 3}, {3, 4, 2, 5}, {5, 3, 0, 4},
                                       {0, 5, 3, 4}, {3, 4, 5, 5}, {0, 3, 4, 3}};
// Degrees count from 0, so {0, 5, 2, 6} is i, VI, III, VII in natural minor. Values stay within 0
// to 6. One row starts away from the tonic, {5, 6, 0, 0}, so code must not take the first chord as
// the key.
static const int k_prog_minor[6][4] = {{0, 5, 2, 6}, {0, 6, 5, 6}, {5, 6, 0, 0},
                                       {0, 3, 4, 0}, {0, 3, 6, 2}, {0, 5, 3, 4}};
// Every row starts on degree 0 and moves little, which suits groove-led genres. The table has the
// same six by four shape as the other two, so a genre can point prog_minor or prog_major at it
// without touching prog_count.
static const int k_prog_modal[6][4] = {{0, 0, 6, 6}, {0, 3, 0, 3}, {0, 6, 5, 6},
                                       {0, 0, 3, 3}, {0, 2, 3, 0}, {0, 6, 3, 0}};

// Must equal the number of blocks in init_styles. If it is raised without a new block, genre_find
// reaches an entry whose name was not filled in and hands that to strcmp; if it is lowered, the
// last blocks write past the array.
constexpr int GENRE_COUNT = 14;
// Filled once on first use and then left alone. Callers get pointers straight into this array, so
// they stay valid for the life of the program and two lookups of the same genre give the same
// pointer.
static GenreStyle g_styles[GENRE_COUNT];
static bool g_ready = false;

// Sets just the voice and the gain. Assigning the result replaces a whole patch, so it has to come
// before the tweaks to that patch; a second call further down would wipe them.
static Patch patch_of(int voice, float gain) {
  Patch p;
  p.voice = voice;
  p.gain = gain;
  return p;
}

// The common starting point for a genre, to be called before anything else in a block because it
// overwrites what it sets. It gives no value to name, the four bass and comp pattern strings, or
// the bass, comp and lead patches, so each block must supply those itself. The kit is not touched
// here either, and blocks change single kit fields.
static void style_defaults(GenreStyle* s) {
  s->meter = 4;
  s->minor_chance = 0.5f;
  s->harmonic_minor = false;
  s->fill = FILL_ROLL;
  s->comp_short = false;
  s->pad = true;
  s->arp = ARP_NONE;
  s->chords_per_bar_drop = 1;
  // Both default pools are sixteen steps long and so match the default meter of 4. A block that
  // changes the meter has to replace both of them.
  s->mel_verse = k_mel_pop_verse;
  s->mel_drop = k_mel_pop_drop;
  s->lead_center = 74;
  s->prog_major = k_prog_major;
  s->prog_minor = k_prog_minor;
  // Applies to whichever progression table the key mode selects, so both tables a genre points at
  // need at least six rows.
  s->prog_count = 6;
  s->comp_gain = 0.5f;
  s->lead_gain = 0.55f;
  s->bass_gain = 0.7f;
  s->pad_gain = 0.35f;
  s->arp_gain = 0.3f;
  // Zero unless a block raises it. Five genres do: eurobeat, house, trance, techno and hardcore,
  // with trance highest at 0.55.
  s->sidechain = 0.0f;
  s->reverb_size = 0.75f;
  // Measured in beats, so it follows the tempo: 0.75 is three of the four steps in a beat, and the
  // 0.5 some blocks choose is two.
  s->delay_beats = 0.75f;
  s->hat_gain = 1.0f;
  // The slow attack and long release belong to the pad role and not to the strings voice. Blocks
  // that assign pad_patch.voice alone keep this envelope and filter under the new voice, whereas
  // assigning a fresh patch_of would lose them.
  s->pad_patch = patch_of(VO_STRINGS, 1.0f);
  s->pad_patch.a = 0.4f;
  s->pad_patch.r = 0.8f;
  s->pad_patch.s = 0.9f;
  s->pad_patch.cutoff = 2200.0f;
  s->pad_patch.env_oct = 0.0f;
  // Set even though arp defaults to ARP_NONE, so a genre that turns the arpeggio on can change the
  // voice or decay alone and inherit the rest.
  s->arp_patch = patch_of(VO_PLUCK, 1.0f);
  s->arp_patch.d = 0.25f;
  s->arp_patch.r = 0.1f;
}

// Each block follows the same order: point s at its slot, load the defaults, then override. The
// slot number is the index that genre_at takes, so moving a block renumbers genres for callers
// that use indices.
static void init_styles() {
  GenreStyle* s;

  s = &g_styles[0];
  style_defaults(s);
  s->name = "eurobeat";
  s->minor_chance = 0.85f;
  s->harmonic_minor = true;
  // Bass strings share the step grid of the melody pools, but use the letters R, O, F and N where
  // those have x. Here R and O alternate every two steps, eight notes in the bar.
  s->bass_verse = "R-O-R-O-R-O-R-O-";
  s->bass_drop = "R-O-R-O-R-O-R-O-";
  s->comp_verse = "..x-..x-..x-..x-";
  // The marks are on steps 0, 3, 6, 10 and 13, giving gaps of 3, 3, 4, 3 and, across the bar line,
  // 3 again.
  s->comp_drop = "x..x..x...x..x..";
  s->comp_short = true;
  s->arp = ARP_UP16;
  // The one genre that departs from the default of 1. At two chords a bar, a four-chord row is
  // used up in two bars instead of four.
  s->chords_per_bar_drop = 2;
  s->mel_drop = k_mel_dance;
  s->lead_center = 76;
  s->kit.kick_decay = 0.28f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 500.0f, s->bass.env_oct = 2.5f, s->bass.f_decay = 0.12f, s->bass.sub = 0.5f;
  s->bass.d = 0.15f, s->bass.s = 0.6f, s->bass.r = 0.05f;
  s->comp = patch_of(VO_BRASS, 1.0f);
  s->comp.cutoff = 1200.0f, s->comp.env_oct = 2.0f, s->comp.f_decay = 0.15f, s->comp.d = 0.2f, s->comp.s = 0.5f;
  s->pad_patch.voice = VO_SUPERSAW;
  s->lead = patch_of(VO_SQUARE, 1.0f);
  s->lead.cutoff = 3000.0f, s->lead.env_oct = 1.5f, s->lead.vib_depth = 18.0f, s->lead.glide = 0.03f;
  s->lead.detune = 10.0f, s->lead.pw = 0.42f;
  s->arp_patch.voice = VO_BELL;
  s->arp_patch.d = 0.18f;
  s->sidechain = 0.3f;
  s->delay_beats = 0.75f;

  s = &g_styles[1];
  style_defaults(s);
  s->name = "house";
  s->minor_chance = 0.6f;
  // Replaces the minor table alone; a major-key house song still draws on k_prog_major.
  s->prog_minor = k_prog_modal;
  s->bass_verse = "..R-..R-..R-..R-";
  s->bass_drop = "..R-..R-..R-.RO-";
  s->comp_verse = "x--x--x---x-..x-";
  s->comp_drop = "x--x--x---x-..x-";
  s->comp_short = true;
  s->pad = true;
  s->mel_verse = k_mel_hook;
  s->mel_drop = k_mel_hook;
  s->lead_center = 72;
  s->kit.kick_decay = 0.32f, s->kit.kick_f1 = 48.0f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 380.0f, s->bass.env_oct = 2.0f, s->bass.f_decay = 0.1f, s->bass.sub = 0.6f;
  s->bass.d = 0.12f, s->bass.s = 0.4f, s->bass.r = 0.04f;
  s->comp = patch_of(VO_ORGAN, 1.0f);
  s->comp.d = 0.15f, s->comp.s = 0.6f, s->comp.r = 0.06f;
  s->pad_patch.voice = VO_STRINGS;
  s->lead = patch_of(VO_EPIANO, 1.0f);
  s->lead.fm_index = 1.5f, s->lead.d = 0.6f, s->lead.s = 0.3f, s->lead.r = 0.3f;
  s->sidechain = 0.45f;
  s->delay_beats = 0.75f;
  s->lead_gain = 0.5f;

  s = &g_styles[2];
  style_defaults(s);
  s->name = "trance";
  s->minor_chance = 0.9f;
  // The first step of every beat is left empty and the other three carry notes, so the bass stays
  // out of the way on the beat itself.
  s->bass_verse = ".RRR.RRR.RRR.RRR";
  s->bass_drop = ".RRR.RRR.RRR.RRR";
  s->comp_verse = "x---------------";
  s->comp_drop = "x-x-x-x-x-x-x-x-";
  s->comp_short = true;
  s->arp = ARP_UPDOWN16;
  s->mel_verse = k_mel_long;
  s->mel_drop = k_mel_dance;
  s->lead_center = 76;
  s->kit.kick_decay = 0.3f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 420.0f, s->bass.env_oct = 1.6f, s->bass.f_decay = 0.06f, s->bass.sub = 0.5f;
  s->bass.d = 0.08f, s->bass.s = 0.3f, s->bass.r = 0.03f;
  s->comp = patch_of(VO_SUPERSAW, 1.0f);
  s->comp.cutoff = 2500.0f, s->comp.env_oct = 1.0f, s->comp.d = 0.12f, s->comp.s = 0.4f, s->comp.r = 0.08f;
  s->pad_patch.voice = VO_SUPERSAW;
  // One of the few pad changes beyond the voice: the cutoff drops from the default 2200 to 1800,
  // while attack, release and sustain are kept.
  s->pad_patch.cutoff = 1800.0f;
  s->lead = patch_of(VO_SUPERSAW, 1.0f);
  s->lead.cutoff = 4200.0f, s->lead.env_oct = 0.8f, s->lead.detune = 18.0f, s->lead.r = 0.12f;
  s->arp_patch.voice = VO_PLUCK;
  s->sidechain = 0.55f;
  s->delay_beats = 0.75f;
  s->reverb_size = 0.9f;

  s = &g_styles[3];
  style_defaults(s);
  s->name = "breakbeat";
  s->minor_chance = 0.8f;
  s->prog_minor = k_prog_modal;
  s->fill = FILL_BREAK;
  s->bass_verse = "R-.R..R-..R-.R-.";
  s->bass_drop = "R-.R..R-..R-.RO-";
  s->comp_verse = "x-------..x-----";
  // Same onsets as eurobeat's drop comp, steps 0, 3, 6, 10 and 13, but with dashes in the gaps
  // where eurobeat has dots.
  s->comp_drop = "x--x--x---x--x--";
  s->comp_short = true;
  s->mel_verse = k_mel_break;
  s->mel_drop = k_mel_hook;
  s->lead_center = 72;
  s->kit.kick_decay = 0.25f, s->kit.kick_click = 0.5f, s->kit.snare_decay = 0.2f;
  s->bass = patch_of(VO_REESE, 1.0f);
  s->bass.cutoff = 600.0f, s->bass.env_oct = 1.0f, s->bass.d = 0.3f, s->bass.s = 0.8f, s->bass.r = 0.06f;
  s->comp = patch_of(VO_BRASS, 1.0f);
  s->comp.cutoff = 900.0f, s->comp.d = 0.2f, s->comp.s = 0.4f;
  s->lead = patch_of(VO_SQUARE, 1.0f);
  s->lead.cutoff = 1800.0f, s->lead.env_oct = 2.0f, s->lead.f_decay = 0.15f, s->lead.pw = 0.3f;
  s->lead.vib_depth = 10.0f;
  s->delay_beats = 0.5f;

  s = &g_styles[4];
  style_defaults(s);
  s->name = "hiphop";
  s->minor_chance = 0.75f;
  s->fill = FILL_BREAK;
  s->bass_verse = "R-------..R---R-";
  s->bass_drop = "R-------..R---F-";
  s->comp_verse = "x-------..x-----";
  s->comp_drop = "x-----x---x-----";
  // With the pad off, pad_patch still holds its defaults, so turning it back on needs no other
  // setting.
  s->pad = false;
  s->mel_verse = k_mel_break;
  s->mel_drop = k_mel_pop_drop;
  s->lead_center = 72;
  s->kit.kick_f0 = 120.0f, s->kit.kick_f1 = 45.0f, s->kit.kick_decay = 0.45f, s->kit.kick_drive = 0.5f;
  s->kit.snare_decay = 0.22f, s->kit.snare_tone = 170.0f;
  s->bass = patch_of(VO_SUB, 1.0f);
  s->bass.d = 0.6f, s->bass.s = 0.5f, s->bass.r = 0.1f, s->bass.glide = 0.06f, s->bass.drive = 0.3f;
  s->comp = patch_of(VO_EPIANO, 1.0f);
  s->comp.fm_index = 1.2f, s->comp.d = 0.9f, s->comp.s = 0.35f, s->comp.r = 0.4f;
  s->lead = patch_of(VO_FLUTE, 1.0f);
  s->lead.vib_depth = 14.0f, s->lead.a = 0.03f;
  s->comp_gain = 0.55f;
  s->delay_beats = 0.5f;

  s = &g_styles[5];
  style_defaults(s);
  s->name = "jpop";
  s->minor_chance = 0.3f;
  s->fill = FILL_TOMS;
  s->bass_verse = "R-R-R-R-R-R-F-N-";
  s->bass_drop = "R-RRR-R-O-R-F-N-";
  s->comp_verse = "x---x---x---x---";
  s->comp_drop = "x-x-x-x-x-x-x-x-";
  // Eight notes a bar rather than sixteen, and arp_gain below is cut from 0.3 to 0.22 to keep the
  // bell part in the background.
  s->arp = ARP_UP8;
  s->chords_per_bar_drop = 1;
  s->lead_center = 76;
  s->kit.kick_decay = 0.22f, s->kit.kick_click = 0.45f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 700.0f, s->bass.env_oct = 1.5f, s->bass.f_decay = 0.1f, s->bass.sub = 0.3f;
  s->bass.d = 0.2f, s->bass.s = 0.6f, s->bass.r = 0.05f;
  s->comp = patch_of(VO_PIANO, 1.0f);
  s->comp.d = 1.2f, s->comp.s = 0.2f, s->comp.r = 0.25f;
  s->pad_patch.voice = VO_STRINGS;
  s->lead = patch_of(VO_SQUARE, 1.0f);
  s->lead.cutoff = 3500.0f, s->lead.env_oct = 0.8f, s->lead.vib_depth = 20.0f, s->lead.glide = 0.025f;
  s->lead.pw = 0.5f, s->lead.detune = 8.0f;
  s->arp_patch.voice = VO_BELL;
  s->arp_patch.d = 0.35f;
  s->arp_gain = 0.22f;

  s = &g_styles[6];
  style_defaults(s);
  s->name = "techno";
  s->minor_chance = 0.9f;
  s->prog_minor = k_prog_modal;
  // Techno is the one genre that swaps both tables, so it uses the modal rows whichever mode is
  // chosen.
  s->prog_major = k_prog_modal;
  s->bass_verse = "RR.ROR.RR.RFR.O.";
  s->bass_drop = "RR.ROR.RR.RFR.O.";
  s->comp_verse = "...x-.....x-....";
  s->comp_drop = "...x-.....x-..x.";
  s->comp_short = true;
  s->pad = false;
  s->mel_verse = k_mel_hook;
  s->mel_drop = k_mel_hook;
  s->lead_center = 79;
  s->kit.kick_decay = 0.38f, s->kit.kick_f1 = 46.0f, s->kit.kick_drive = 0.5f;
  s->bass = patch_of(VO_ACID, 1.0f);
  s->bass.cutoff = 300.0f, s->bass.env_oct = 3.5f, s->bass.f_decay = 0.12f, s->bass.res = 0.25f;
  s->bass.d = 0.15f, s->bass.s = 0.5f, s->bass.r = 0.03f, s->bass.drive = 0.4f;
  s->comp = patch_of(VO_SAW, 1.0f);
  s->comp.cutoff = 900.0f, s->comp.env_oct = 1.5f, s->comp.f_decay = 0.1f, s->comp.d = 0.15f, s->comp.s = 0.2f;
  s->lead = patch_of(VO_BELL, 1.0f);
  s->lead.fm_ratio = 2.0f, s->lead.fm_index = 3.0f, s->lead.d = 0.2f, s->lead.s = 0.2f;
  s->comp_gain = 0.35f;
  s->lead_gain = 0.35f;
  s->sidechain = 0.3f;
  s->delay_beats = 0.75f;

  s = &g_styles[7];
  style_defaults(s);
  s->name = "dnb";
  s->minor_chance = 0.85f;
  s->fill = FILL_BREAK;
  s->bass_verse = "R-----------R-F-";
  s->bass_drop = "R-------R-----O-";
  // A single mark on step 0 in both sections goes with the slow 0.3 attack set on the comp patch
  // below; a busier pattern would retrigger it before it had swelled.
  s->comp_verse = "x---------------";
  s->comp_drop = "x---------------";
  s->mel_verse = k_mel_long;
  s->mel_drop = k_mel_long;
  s->lead_center = 76;
  s->kit.kick_decay = 0.22f, s->kit.kick_click = 0.5f, s->kit.snare_decay = 0.15f, s->kit.snare_bright = 5000.0f;
  s->bass = patch_of(VO_REESE, 1.0f);
  s->bass.cutoff = 500.0f, s->bass.env_oct = 0.8f, s->bass.d = 0.5f, s->bass.s = 0.85f, s->bass.r = 0.1f;
  s->bass.detune = 22.0f;
  s->comp = patch_of(VO_STRINGS, 1.0f);
  s->comp.a = 0.3f, s->comp.r = 0.6f, s->comp.cutoff = 1800.0f, s->comp.env_oct = 0.0f;
  s->pad_patch.voice = VO_STRINGS;
  s->lead = patch_of(VO_BELL, 1.0f);
  s->lead.fm_ratio = 3.5f, s->lead.fm_index = 2.0f, s->lead.d = 0.6f, s->lead.s = 0.3f, s->lead.r = 0.4f;
  s->comp_gain = 0.35f;
  s->reverb_size = 0.9f;
  s->delay_beats = 0.75f;

  s = &g_styles[8];
  style_defaults(s);
  s->name = "latin";
  s->minor_chance = 0.65f;
  s->harmonic_minor = true;
  s->fill = FILL_TOMS;
  s->bass_verse = "R--R..F-R--R..F-";
  s->bass_drop = "R--R..F-R--R..N-";
  // Marks on steps 0, 2, 5, 7, 9, 12 and 14: a syncopated figure that misses the start of beats
  // two and three and lands on that of beat four.
  s->comp_verse = "x.x..x.x.x..x.x.";
  s->comp_drop = "x.x..x.x.x..x.x.";
  s->comp_short = true;
  s->pad = false;
  s->lead_center = 76;
  s->kit.kick_decay = 0.3f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 450.0f, s->bass.env_oct = 1.2f, s->bass.f_decay = 0.1f, s->bass.sub = 0.7f;
  s->bass.d = 0.25f, s->bass.s = 0.5f, s->bass.r = 0.06f;
  s->comp = patch_of(VO_PIANO, 1.0f);
  s->comp.d = 0.5f, s->comp.s = 0.1f, s->comp.r = 0.12f;
  s->lead = patch_of(VO_BRASS, 1.0f);
  s->lead.cutoff = 1400.0f, s->lead.env_oct = 1.6f, s->lead.f_decay = 0.25f, s->lead.vib_depth = 16.0f;
  s->lead.a = 0.02f;
  s->comp_gain = 0.45f;

  s = &g_styles[9];
  style_defaults(s);
  s->name = "rock";
  s->minor_chance = 0.4f;
  s->fill = FILL_TOMS;
  s->bass_verse = "R-R-R-R-R-R-R-N-";
  s->bass_drop = "R-R-R-R-R-R-R-N-";
  s->comp_verse = "x-..x-..x-..x-..";
  s->comp_drop = "x-x-x-x-x-x-x-x-";
  s->pad = false;
  s->lead_center = 74;
  s->kit.kick_decay = 0.2f, s->kit.kick_click = 0.6f, s->kit.kick_f1 = 55.0f;
  s->kit.snare_decay = 0.22f, s->kit.snare_tone = 200.0f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 800.0f, s->bass.env_oct = 1.0f, s->bass.drive = 0.4f, s->bass.sub = 0.3f;
  s->bass.d = 0.3f, s->bass.s = 0.7f, s->bass.r = 0.05f;
  // Comp and lead share the guitar voice, so they are told apart by their settings: the comp has
  // more drive and a lower cutoff, and the lead adds vibrato and glide.
  s->comp = patch_of(VO_GUITAR, 1.0f);
  s->comp.drive = 0.8f, s->comp.cutoff = 3200.0f, s->comp.d = 0.4f, s->comp.s = 0.6f, s->comp.r = 0.05f;
  s->lead = patch_of(VO_GUITAR, 1.0f);
  s->lead.drive = 0.7f, s->lead.cutoff = 3800.0f, s->lead.vib_depth = 25.0f, s->lead.glide = 0.04f;
  s->lead.d = 0.8f, s->lead.s = 0.7f, s->lead.r = 0.1f;
  s->comp_gain = 0.45f;

  s = &g_styles[10];
  style_defaults(s);
  s->name = "hardcore";
  s->minor_chance = 0.6f;
  s->harmonic_minor = true;
  s->bass_verse = "..R...R...R...R.";
  s->bass_drop = "..R-..R-..R-..R-";
  s->comp_verse = "x---------------";
  // Lines up with bass_drop, both on steps 2, 6, 10 and 14, halfway through each beat, leaving the
  // beats clear.
  s->comp_drop = "..x-..x-..x-..x-";
  s->comp_short = true;
  s->arp = ARP_UP16;
  s->chords_per_bar_drop = 1;
  s->mel_verse = k_mel_pop_drop;
  s->mel_drop = k_mel_dance;
  s->lead_center = 77;
  s->kit.kick_f0 = 200.0f, s->kit.kick_f1 = 55.0f, s->kit.kick_decay = 0.2f, s->kit.kick_drive = 0.8f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 500.0f, s->bass.env_oct = 1.5f, s->bass.f_decay = 0.06f, s->bass.sub = 0.4f;
  s->bass.d = 0.08f, s->bass.s = 0.3f, s->bass.r = 0.03f;
  s->comp = patch_of(VO_SUPERSAW, 1.0f);
  s->comp.cutoff = 3000.0f, s->comp.env_oct = 0.5f, s->comp.d = 0.12f, s->comp.s = 0.5f, s->comp.r = 0.05f;
  s->pad_patch.voice = VO_SUPERSAW;
  s->lead = patch_of(VO_SUPERSAW, 1.0f);
  s->lead.cutoff = 5000.0f, s->lead.env_oct = 0.5f, s->lead.detune = 14.0f, s->lead.r = 0.06f;
  s->arp_patch.voice = VO_PIANO;
  s->arp_patch.d = 0.3f;
  s->sidechain = 0.4f;
  s->delay_beats = 0.5f;

  s = &g_styles[11];
  style_defaults(s);
  s->name = "waltz";
  // The only meter other than 4. Everything measured in steps has to follow it: the four pattern
  // strings below have twelve characters, and both melody pools are replaced by k_mel_waltz.
  s->meter = 3;
  s->minor_chance = 0.5f;
  s->harmonic_minor = true;
  s->fill = FILL_TOMS;
  s->bass_verse = "R-------F---";
  s->bass_drop = "R---F---F---";
  // Marks on steps 4 and 8 are beats two and three. The bass has beat one, so together they make
  // the usual waltz accompaniment.
  s->comp_verse = "....x---x---";
  s->comp_drop = "....x---x---";
  s->comp_short = true;
  s->arp = ARP_UP8;
  s->mel_verse = k_mel_waltz;
  s->mel_drop = k_mel_waltz;
  s->lead_center = 76;
  s->kit.kick_decay = 0.3f;
  s->bass = patch_of(VO_PLUCK, 1.0f);
  s->bass.d = 0.6f, s->bass.r = 0.1f;
  s->comp = patch_of(VO_PIANO, 1.0f);
  s->comp.d = 0.6f, s->comp.s = 0.15f, s->comp.r = 0.15f;
  s->pad_patch.voice = VO_STRINGS;
  s->lead = patch_of(VO_STRINGS, 1.0f);
  s->lead.a = 0.06f, s->lead.vib_depth = 22.0f, s->lead.cutoff = 3000.0f, s->lead.r = 0.25f;
  s->arp_patch.voice = VO_BELL;
  s->arp_gain = 0.2f;
  s->reverb_size = 0.9f;

  s = &g_styles[12];
  style_defaults(s);
  s->name = "disco";
  s->minor_chance = 0.45f;
  s->fill = FILL_TOMS;
  s->bass_verse = "R.ORR.O.R.ORR.ON";
  s->bass_drop = "R.ORR.O.R.ORR.ON";
  // Steps 4 and 12 are beats two and four; the drop moves to steps 2, 6, 10 and 14, doubling the
  // number of chords struck.
  s->comp_verse = "....x.......x...";
  s->comp_drop = "..x-..x-..x-..x-";
  s->comp_short = true;
  s->lead_center = 76;
  s->kit.kick_decay = 0.25f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 600.0f, s->bass.env_oct = 2.0f, s->bass.f_decay = 0.08f, s->bass.sub = 0.5f;
  s->bass.d = 0.12f, s->bass.s = 0.5f, s->bass.r = 0.04f;
  s->comp = patch_of(VO_GUITAR, 1.0f);
  s->comp.drive = 0.2f, s->comp.cutoff = 2600.0f, s->comp.d = 0.08f, s->comp.s = 0.2f, s->comp.r = 0.03f;
  s->pad_patch.voice = VO_STRINGS;
  s->lead = patch_of(VO_BRASS, 1.0f);
  s->lead.cutoff = 1600.0f, s->lead.env_oct = 1.8f, s->lead.f_decay = 0.2f, s->lead.vib_depth = 12.0f;
  s->comp_gain = 0.35f;

  s = &g_styles[13];
  style_defaults(s);
  s->name = "synthwave";
  s->minor_chance = 0.7f;
  s->fill = FILL_TOMS;
  s->bass_verse = "R.R.R.R.R.R.R.R.";
  // Fills all sixteen steps, twice the verse's eight, so the drop gains drive without a change of
  // notes. The bass patch's short 0.08 decay and 0.03 release help keep such close notes separate.
  s->bass_drop = "RRRRRRRRRRRRRRRR";
  s->comp_verse = "x---------------";
  s->comp_drop = "x-------x-------";
  s->arp = ARP_UP16;
  s->mel_verse = k_mel_long;
  s->mel_drop = k_mel_pop_drop;
  s->lead_center = 74;
  s->kit.kick_decay = 0.3f, s->kit.snare_decay = 0.3f;
  s->bass = patch_of(VO_SAW, 1.0f);
  s->bass.cutoff = 350.0f, s->bass.env_oct = 1.8f, s->bass.f_decay = 0.07f, s->bass.sub = 0.4f;
  s->bass.d = 0.08f, s->bass.s = 0.4f, s->bass.r = 0.03f;
  s->comp = patch_of(VO_SUPERSAW, 1.0f);
  s->comp.a = 0.08f, s->comp.cutoff = 1500.0f, s->comp.env_oct = 0.3f, s->comp.r = 0.5f, s->comp.s = 0.8f;
  s->pad_patch.voice = VO_SUPERSAW;
  s->lead = patch_of(VO_SAW, 1.0f);
  s->lead.cutoff = 2500.0f, s->lead.env_oct = 1.0f, s->lead.vib_depth = 12.0f, s->lead.glide = 0.05f;
  s->lead.sub = 0.0f, s->lead.s = 0.8f;
  s->arp_patch.voice = VO_PLUCK;
  s->comp_gain = 0.35f;
  s->reverb_size = 0.95f;
  s->delay_beats = 0.75f;

  // Set last, once all fourteen entries are complete. A new block has to go above this line.
  g_ready = true;
}

// A constant, so it can be called before the table has been filled. Valid indices for genre_at run
// from 0 to one less than this.
int genre_count() { return GENRE_COUNT; }

// Fills the table on the first call, even if the index turns out to be bad. An index outside 0 to
// 13 gives nullptr, so callers passing user input must check the result.
const GenreStyle* genre_at(int i) {
  if (!g_ready) init_styles();
  return i >= 0 && i < GENRE_COUNT ? &g_styles[i] : nullptr;
}

// Looks names up through genre_at and not g_styles, because that is what triggers the first fill.
// The match is exact and case-sensitive: "house" is found, "House" gives nullptr. The name itself
// must not be null, since strcmp reads it.
const GenreStyle* genre_find(const char* name) {
  for (int i = 0; i < GENRE_COUNT; i++)
    if (strcmp(genre_at(i)->name, name) == 0) return genre_at(i);
  return nullptr;
}
