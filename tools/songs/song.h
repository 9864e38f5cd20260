// The song model of the content tools: the head of a song source (names,
// numbers, tempo, form), the tempo map in the game's music counts, and the
// score the composer writes and the synthesiser and chart generator read.
//
// Time inside a song is counted in ticks, 48 to a beat (sixteenths, eighth
// triplets and sixteenth triplets fall on whole ticks). Bar k (0-based)
// starts at tick k x meter x 48; a tempo change takes effect at the start of
// a bar.
#pragma once

#include "platform/types.h"

#include <string> // names
#include <vector> // lists

constexpr int SONG_TPB = 48;          // ticks per beat
constexpr int SONG_BEAT_UNITS = 1024; // the chart's beat units per beat
constexpr int SONG_MC_RATE = 150;     // music counts per second

// Parts of a song's form.
enum SectionKind {
  SEC_INTRO,
  SEC_VERSE,
  SEC_BUILD,
  SEC_DROP,
  SEC_BREAK,
  SEC_BRIDGE,
  SEC_OUTRO,
  SEC_END,
  SEC_KINDS
};

struct SongSection {
  int kind;
  int bars;
};

struct SongTempo {
  int bar;    // first bar (0-based) of this tempo
  double bpm; // beats per minute
};


struct SongHead;

// The longest form a source may give, far beyond any song (10,000 bars at
// 400 beats a minute last 100 minutes); bar numbers stay below it.
constexpr int SONG_MAX_BARS = 10000;

// Total bars of the form.
int song_bars(const SongHead& h);
// Bar (0-based) where the final section starts: the bar of the final hit.
int song_end_bar(const SongHead& h);
// The marks in ticks: go, finish (the bar after the final hit), END (a beat
// later). The begin and edit-origin marks are tick 0.
s64 song_go_tick(const SongHead& h);
s64 song_finish_tick(const SongHead& h);
s64 song_end_tick(const SongHead& h);
const char* song_section_name(int kind);
int song_section_kind(const char* name); // -1 when unknown

// The tempo map as the chart carries it: points in beat units with their
// times in music counts (1/150 s), at the start, at every tempo change and
// at the END beat. Times between points are interpolated linearly; the
// audio is rendered on the same map, so a beat's sound and its chart time
// agree exactly.
struct TempoMap {
  std::vector<s64> beat; // beat units
  std::vector<s64> mc;   // music counts
};

void tempo_map_build(const SongHead& h, TempoMap* map);
// Seconds at a position in ticks (before the first point and after the last
// the nearest segment is extended).
double tempo_seconds(const TempoMap& map, double tick);
// Position in ticks at a time in seconds.
double tempo_tick_at(const TempoMap& map, double seconds);
// Tempo in beats per minute at a tick.
double tempo_bpm_at(const TempoMap& map, double tick);

// Instruments of the score.
enum DrumKind {
  DR_KICK,
  DR_SNARE,
  DR_CLAP,
  DR_HAT,
  DR_OHAT,
  DR_RIDE,
  DR_CRASH,
  DR_TOM_HI,
  DR_TOM_MID,
  DR_TOM_LO,
  DR_COWBELL,
  DR_CLAVE,
  DR_CONGA_HI,
  DR_CONGA_LO,
  DR_SHAKER,
  DR_RIM,
  DR_TAMB,
  DR_KINDS
};

enum TrackRole {
  ROLE_DRUM,  // one drum kind
  ROLE_BASS,
  ROLE_CHORDS,
  ROLE_PAD,
  ROLE_LEAD,
  ROLE_ARP,
  ROLE_FX,
};

// Voice models of the tonal tracks.
enum VoiceKind {
  VO_SUB,       // sine with a little drive
  VO_SAW,       // saw (plus sub) through a low-pass with an envelope
  VO_SQUARE,    // pulse through a low-pass
  VO_SUPERSAW,  // seven detuned saws
  VO_REESE,     // two detuned saws and a sub
  VO_ACID,      // saw through a resonant low-pass with accent
  VO_EPIANO,    // two-operator FM bell-piano
  VO_PIANO,     // decaying partials
  VO_ORGAN,     // drawbar sines
  VO_PLUCK,     // plucked string (Karplus-Strong)
  VO_BELL,      // inharmonic FM bell
  VO_GUITAR,    // detuned saws through drive and a cabinet filter
  VO_BRASS,     // saws with a swelling filter
  VO_STRINGS,   // detuned saws with slow attack and vibrato
  VO_FLUTE,     // sine and breath noise
  VO_RISER,     // noise sweep
  VO_IMPACT,    // low boom and noise
  VO_KINDS
};

// Sound of a tonal track.
struct Patch {
  int voice = VO_SAW;
  float gain = 1.0f;
  float a = 0.005f, d = 0.3f, s = 0.7f, r = 0.15f; // amplitude envelope (seconds)
  float cutoff = 2000.0f;  // filter base (Hz)
  float env_oct = 2.0f;    // filter envelope depth (octaves)
  float f_decay = 0.2f;    // filter envelope decay (seconds)
  float res = 1.4f;        // filter damping (2 none .. 0.1 sharp)
  float keytrack = 0.5f;   // filter follows the pitch (0..1)
  float detune = 12.0f;    // cents between unison voices
  float sub = 0.0f;        // sub-octave level
  float pw = 0.5f;         // pulse width
  float drive = 0.0f;
  float vib_depth = 0.0f;  // cents
  float vib_rate = 5.5f;   // Hz
  float vib_delay = 0.25f; // seconds before vibrato
  float glide = 0.0f;      // seconds of portamento from the previous note
  float fm_ratio = 1.0f;
  float fm_index = 2.0f;
  float fm_decay = 0.5f;
  float width = 0.5f;      // stereo spread of unison voices (0..1)
};

// One drum of a song's groove: its pattern in the loudest sections, a
// character a sixteenth ('X' accent, 'x' hit, 'g' ghost, '.' none), one
// or two bars long; the quieter sections thin it out.
struct SongDrumLine {
  int drum; // DrumKind
  std::string steps;
};

// The instrument of one part of a song.
enum SongPart { PART_BASS, PART_CHORDS, PART_PAD, PART_LEAD, PART_ARP, PARTS };
constexpr int VO_NONE = -1; // a part the song leaves out ("voice arp none")
struct SongVoice {
  int part; // SongPart
  Patch patch;
};

// Everything a song source says about the song except its charts.
struct SongHead {
  std::string name;   // base name: four letters and an optional digit
  std::string title;  // invented
  std::string artist; // invented
  std::string genre;
  u32 seed = 0;
  int key = 0;        // tonic pitch class 0-11 (0 = C)
  bool minor = false;
  int meter = 4;      // beats per bar: 4, or 3
  std::vector<SongTempo> tempo;
  std::vector<SongSection> form;
  // Song table numbers.
  int dance = 0;
  int album = 0;
  int order = 0;
  int verm = 0;
  int hide = 0;
  int adjust = 0;
  u32 special = 0;
  u32 preview = 0;
  int go_bar = 1; // bar (0-based) whose start is the go mark
  bool special_set = false; // one of the three songs of minfo_special_set
  // The song's own sound (song_style below): its drum groove and its
  // instruments, as the source gives them ("drums" and "voice" lines).
  // Empty: drawn from the genre and the seed.
  std::vector<SongDrumLine> drums;
  std::vector<SongVoice> voices;
};

// Names as the song source writes them.
const char* song_drum_name(int drum);
int song_drum_kind(const char* name); // -1 when unknown
const char* song_part_name(int part);
int song_part_kind(const char* name);
const char* song_voice_name(int voice); // "none" for VO_NONE
int song_voice_kind(const char* name);   // VO_NONE for "none", -2 when unknown
// "key=value" settings of a patch ("cutoff=900 d=0.2 ..."): false with a
// message for an unknown key or a value out of its range.
bool patch_set(Patch* p, const std::string& key, double value, std::string* err);
// The settings that differ from a fresh patch of the same voice.
std::string patch_format(const Patch& p);

// The groove and instruments of a song: its own lines where the source
// gives them, the rest drawn from its genre's grammar and its seed
// (tools/songs/style.cpp).
void song_style(const SongHead& h, std::vector<SongDrumLine>* drums, std::vector<SongVoice>* voices);

struct Track {
  int role;
  int drum = 0;      // ROLE_DRUM: its DrumKind
  Patch patch;       // tonal tracks
  float gain = 1.0f; // mix level
  float pan = 0.0f;
  float reverb = 0.1f; // send
  float delay = 0.0f;  // send to the tempo delay
  float duck = 0.0f;   // depth of the kick side-chain (0..1)
};

struct Note {
  s64 tick;
  s32 len;   // ticks
  s16 track;
  s16 pitch; // MIDI note; drums ignore it
  float vel; // 0..1
};

// Drum kit character chosen by the genre.
struct Kit {
  float kick_f0 = 160.0f, kick_f1 = 50.0f; // pitch sweep (Hz)
  float kick_sweep = 0.03f;                 // sweep time constant (s)
  float kick_decay = 0.35f;
  float kick_click = 0.3f;
  float kick_drive = 0.3f;
  float snare_tone = 190.0f;
  float snare_decay = 0.18f;
  float snare_bright = 4000.0f;
  float hat_decay = 0.04f;
  float ohat_decay = 0.25f;
  float hat_tone = 8000.0f;
  float metal = 0.5f; // metallic share of the hats
};

struct Score {
  std::vector<Track> tracks;
  std::vector<Note> notes; // ordered by tick
  Kit kit;
  float reverb_size = 0.8f;   // room of the reverb (0..1)
  float delay_beats = 0.75f;  // delay time
  float delay_feedback = 0.35f;
  s64 length_ticks = 0;       // music up to the END mark
  std::vector<s64> section_tick; // start tick of each form section
};

// Composes the song of a head (deterministic for its seed).
void compose_song(const SongHead& h, Score* score);
