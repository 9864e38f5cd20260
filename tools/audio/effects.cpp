// The effects: menu ticks and chimes, whooshes, thumps, crowds, fanfares
// and the driver's cues, each played on the instruments and finished with a
// short room, fades at both ends and a normalised peak.
#include "tools/audio/effects.h"

#include "tools/audio/instruments.h" // ins_*

#include <cmath> // fabs

namespace {

// A ceiling on average level, applied by effect_render after the peak is set; it can only turn a
// sound down.
constexpr double k_max_rms_db = -15.0;

// One row of the effect table. The rows are filled by position, so the order of these fields must
// match k_recipes.
struct Recipe {
  const char* name;
  int rate;
  int channels;
  double room;  // reverb wet level (0 none)
  double level; // peak in dB below full scale
  // Writes only the dry sound. Levels inside a recipe set the balance between its layers, since
  // effect_render normalises the sum afterwards; overall loudness is changed through `level`.
  void (*make)(Sound* s);
};

// Menu ticks and blips.
void r_cursor(Sound* s) {
  ins_glide(s, 0, 84, 86, 0.03, 0.7, 0, false);
  ins_wood(s, 0, 96, 0.3);
}
void r_cursor_soft(Sound* s) { ins_glide(s, 0, 79, 80, 0.045, 0.8, 0, false); }
void r_cursor_menu(Sound* s) { ins_bell(s, 0, 91, 0.04, 0.8, 0, 0.4); }
void r_cursor_icon(Sound* s) { ins_glide(s, 0, 88, 91, 0.035, 0.6, 0, true); }
void r_wheel(Sound* s) {
  ins_wood(s, 0, 84, 0.8);
  ins_hat(s, 0, 0.25, false);
}
void r_tick(Sound* s) { ins_wood(s, 0, 98, 0.6); }
void r_value(Sound* s) { ins_glide(s, 0, 86, 90, 0.03, 0.8, 0, false); }
void r_width(Sound* s) { ins_wood(s, 0, 79, 0.8); }
void r_unit(Sound* s) {
  // The second hit comes 0.045 later and lower, 86 after 91, so the pair is heard as two clicks.
  ins_wood(s, 0, 91, 0.7);
  ins_wood(s, 0.045, 86, 0.6);
}
// Mirrors r_blip_up: the same two pitches in the opposite order, with equal length and level.
// Change both to keep them a pair.
void r_blip_down(Sound* s) { ins_glide(s, 0, 86, 81, 0.05, 0.8, 0, false); }
void r_blip_up(Sound* s) { ins_glide(s, 0, 81, 86, 0.05, 0.8, 0, false); }
void r_style_move(Sound* s) {
  ins_pluck(s, 0, 76, 0.05, 0.6, 0, 4000);
  ins_pluck(s, 0.04, 83, 0.06, 0.5, 0, 4000);
}
void r_line(Sound* s) { ins_bell(s, 0, 84, 0.05, 0.8, 0, 0.5); }
void r_line_down(Sound* s) { ins_bell(s, 0, 81, 0.05, 0.8, 0, 0.5); }

// Decisions and refusals.
void r_decide(Sound* s) {
  ins_bell(s, 0, 88, 0.06, 0.7, 0, 0.9);
  ins_bell(s, 0.06, 95, 0.2, 0.8, 0, 0.9);
}
void r_cancel(Sound* s) {
  // The second glide starts at 0.06, the same figure the first is given as its length, so the two
  // falling steps follow on from each other.
  ins_glide(s, 0, 83, 78, 0.06, 0.6, 0, false);
  ins_glide(s, 0.06, 76, 71, 0.09, 0.5, 0, false);
}
void r_refuse(Sound* s) {
  // Start and end pitch are equal, so the glide holds one note. The second note is three lower and
  // begins at 0.11, leaving a short gap after the first.
  ins_glide(s, 0, 50, 50, 0.08, 0.7, 0, true);
  ins_glide(s, 0.11, 47, 47, 0.1, 0.7, 0, true);
}
void r_refuse_soft(Sound* s) { ins_glide(s, 0, 62, 55, 0.15, 0.8, 0, false); }
void r_done(Sound* s) {
  // Falls from 91 to 84, whereas r_confirm climbs 84, 88, 91; the direction is what tells the two
  // apart.
  ins_bell(s, 0, 91, 0.05, 0.6, 0);
  ins_bell(s, 0.07, 84, 0.2, 0.7, 0);
}
void r_confirm(Sound* s) {
  ins_bell(s, 0, 84, 0.04, 0.5, 0);
  ins_bell(s, 0.05, 88, 0.04, 0.55, 0);
  ins_bell(s, 0.1, 91, 0.25, 0.7, 0);
}
void r_close_ok(Sound* s) {
  ins_bell(s, 0, 88, 0.05, 0.6, 0, 0.7);
  ins_bell(s, 0.06, 84, 0.15, 0.6, 0, 0.7);
}
void r_pop(Sound* s) {
  ins_glide(s, 0, 79, 88, 0.05, 0.7, 0, false);
  ins_wood(s, 0.02, 91, 0.35);
}
void r_chime(Sound* s) {
  ins_bell(s, 0, 79, 0.06, 0.6, 0);
  ins_bell(s, 0.09, 84, 0.06, 0.6, 0);
  ins_bell(s, 0.18, 88, 0.35, 0.7, 0);
}

// Windows, screens and movements.
void r_window(Sound* s) {
  ins_glide(s, 0, 72, 84, 0.06, 0.6, 0, false);
  ins_bell(s, 0.04, 96, 0.05, 0.3, 0, 0.5);
}
void r_menu_open(Sound* s) {
  ins_sweep(s, 0, 0.18, 800, 4000, 1.4, 0.6);
  ins_bell(s, 0.1, 91, 0.1, 0.5, 0, 0.6);
}
void r_screen_open(Sound* s) {
  ins_sweep(s, 0, 0.32, 500, 3000, 1.2, 0.6);
  const double chord[3] = {72, 76, 79};
  // The count is passed by hand next to the array, so it has to change whenever notes are added to
  // or removed from `chord`. The same holds for the pads and strings in the other recipes.
  ins_pad(s, 0.05, chord, 3, 0.25, 0.5, 3000);
  ins_bell(s, 0.2, 96, 0.1, 0.3, 0, 0.6);
}
void r_leave(Sound* s) {
  // The sweep runs downward, 3000 to 400, and the glide falls with it, opposite to the rising
  // sweeps of r_menu_open and r_screen_open.
  ins_sweep(s, 0, 0.35, 3000, 400, 1.2, 0.6);
  ins_glide(s, 0.02, 76, 64, 0.25, 0.5, 0, false);
}
void r_swish(Sound* s) { ins_sweep(s, 0, 0.22, 1500, 6000, 1.2, 1.0); }
void r_whoosh(Sound* s) {
  ins_sweep(s, 0, 0.45, 400, 5000, 0.9, 0.9);
  ins_sweep(s, 0.05, 0.4, 250, 900, 1.5, 0.5, 0, 9);
}
void r_swish_in(Sound* s) { ins_sweep(s, 0, 0.18, 2000, 7000, 1.3, 1.0); }
void r_turn(Sound* s) {
  ins_sweep(s, 0, 0.2, 900, 2500, 1.5, 0.8);
  ins_wood(s, 0.15, 86, 0.4);
}
void r_rules(Sound* s) {
  ins_glide(s, 0, 74, 86, 0.08, 0.6, 0, false);
  ins_bell(s, 0.07, 93, 0.1, 0.4, 0, 0.6);
}
void r_open_dancers(Sound* s) {
  ins_sweep(s, 0, 0.6, 300, 3000, 1.0, 0.6);
  const double chord[4] = {60, 67, 72, 76};
  ins_strings(s, 0.05, chord, 4, 0.5, 0.9);
}
void r_flip(Sound* s) {
  ins_sweep(s, 0, 0.12, 1200, 3500, 1.6, 0.8);
  ins_wood(s, 0.08, 86, 0.4);
}
void r_page(Sound* s) {
  ins_sweep(s, 0, 0.07, 2000, 5000, 1.0, 0.8);
  ins_sweep(s, 0.06, 0.08, 2500, 6000, 1.0, 0.6, 0, 5);
}

// Impacts.
void r_slam(Sound* s) {
  // The three layers start together or within 0.005 of each other, so they fuse into one impact
  // instead of sounding as separate events.
  ins_thump(s, 0, 90, 0.5, 1.0);
  ins_sweep(s, 0, 0.12, 2500, 600, 0.8, 0.5);
  ins_bell(s, 0.005, 45, 0.2, 0.25, 0, 2.0);
}
void r_life(Sound* s) {
  ins_thump(s, 0, 70, 0.35, 0.9);
  ins_glide(s, 0, 55, 43, 0.25, 0.45, 0, true);
  ins_snare(s, 0, 0.3);
}
void r_boom(Sound* s) {
  ins_thump(s, 0, 60, 0.8, 1.0);
  ins_crash(s, 0, 0.25);
}
void r_shing(Sound* s) {
  ins_bell(s, 0, 100, 0.1, 0.5, 0, 2.0);
  ins_sweep(s, 0, 0.25, 4000, 9000, 1.5, 0.3);
  ins_bell(s, 0.05, 107, 0.3, 0.4, 0, 1.2);
}
void r_stamp_pass(Sound* s) {
  ins_thump(s, 0, 110, 0.25, 0.9);
  ins_bell(s, 0.03, 88, 0.1, 0.45, 0);
  ins_bell(s, 0.03, 95, 0.3, 0.45, 0);
}
void r_stamp_fail(Sound* s) {
  ins_thump(s, 0, 80, 0.3, 0.9);
  ins_glide(s, 0.03, 57, 52, 0.3, 0.35, 0, true);
}

// Jingles and cheers.
void r_alarm(Sound* s) {
  const double notes[4] = {84, 88, 91, 96};
  // The four rising notes start at 0, 0.06, 0.12 and 0.18; the top note, 96, then returns at 0.3
  // with a longer length.
  for (int i = 0; i < 4; i++) ins_bell(s, i * 0.06, notes[i], 0.05, 0.55, 0, 1.2);
  ins_bell(s, 0.3, 96, 0.3, 0.5, 0, 1.2);
}
void r_sparkle(Sound* s) {
  ins_bell(s, 0, 101, 0.03, 0.4, 0, 0.8);
  ins_bell(s, 0.05, 105, 0.03, 0.35, 0, 0.8);
  ins_bell(s, 0.1, 108, 0.1, 0.3, 0, 0.8);
}
void r_join(Sound* s) {
  ins_glide(s, 0, 72, 96, 0.3, 0.4, 0, false);
  ins_bell(s, 0.2, 96, 0.05, 0.4, 0);
  ins_bell(s, 0.26, 100, 0.3, 0.45, 0);
}
void r_beat(Sound* s) { ins_wood(s, 0, 84, 0.8); }
// Higher than r_beat, 91 against 84. The table also gives it a peak 1 dB higher, which is what
// survives normalising.
void r_bar(Sound* s) { ins_wood(s, 0, 91, 1.0); }
// The training mode's step clicks: a short wood click whose pitch tells the
// pads (or a double player's sides) apart; the bank pans them.
void r_step(Sound* s) { ins_wood(s, 0, 88, 0.7); }
// The five step clicks use pitches 81, 84, 88, 91 and 95, with r_step in the middle. Their level,
// rate, room and peak are the same, so pitch alone separates them.
void r_step_low(Sound* s) { ins_wood(s, 0, 81, 0.7); }
void r_step_mid_low(Sound* s) { ins_wood(s, 0, 84, 0.7); }
void r_step_mid_high(Sound* s) { ins_wood(s, 0, 91, 0.7); }
void r_step_high(Sound* s) { ins_wood(s, 0, 95, 0.7); }
void r_start(Sound* s) {
  const double chord[4] = {72, 76, 79, 84};
  // All the chord notes start at 0 and add up in the buffer, hence the modest level for each.
  for (double n : chord) ins_brass(s, 0, n, 0.35, 0.35, 0);
  ins_bell(s, 0.02, 96, 0.4, 0.5, 0);
  ins_sweep(s, 0, 0.3, 600, 6000, 1.0, 0.3);
  ins_crash(s, 0, 0.3);
}
void r_countin(Sound* s) {
  const double notes[4] = {79, 84, 88, 91};
  for (int i = 0; i < 4; i++) ins_bell(s, i * 0.1, notes[i], 0.08, 0.55, 0, 0.8);
}
void r_fanfare(Sound* s) {
  const double arp[4] = {72, 76, 79, 84};
  // The run starts its notes at 0, 0.12, 0.24 and 0.36. Each is doubled 12 notes lower with the
  // opposite pan, which needs the two channels its table row asks for.
  for (int i = 0; i < 4; i++) {
    ins_brass(s, i * 0.12, arp[i], 0.1, 0.5, -0.2);
    ins_brass(s, i * 0.12, arp[i] - 12, 0.1, 0.3, 0.2);
  }
  // The whole run is then held as a chord from 0.5, just after the last single note, with the
  // crash and tom on the same instant.
  for (double n : arp) ins_brass(s, 0.5, n, 1.0, 0.3, 0);
  ins_crash(s, 0.5, 0.35);
  ins_tom(s, 0.5, 43, 0.6);
}
// The crowd effects share one instrument and differ only in their arguments. The fifth is 1.0 for
// applause and the cheers, 0.0 for the murmur and -1.0 for the groan, and the last is different in
// each.
void r_applause(Sound* s) { ins_crowd(s, 0, 2.8, 1.0, 1.0, 45, 21); }
void r_cheer(Sound* s) { ins_crowd(s, 0, 1.4, 1.0, 1.0, 10, 22); }
void r_cheer_big(Sound* s) { ins_crowd(s, 0, 2.0, 1.0, 1.0, 30, 23); }
void r_cheer_good(Sound* s) { ins_crowd(s, 0, 1.5, 1.0, 1.0, 15, 24); }
void r_groan(Sound* s) { ins_crowd(s, 0, 1.4, 1.0, -1.0, 0, 25); }
void r_murmur(Sound* s) { ins_crowd(s, 0, 1.5, 1.0, 0.0, 3, 26); }

// The driver's cues.
void r_startup(Sound* s) {
  const double chord[5] = {60, 64, 67, 71, 74};
  ins_pad(s, 0, chord, 5, 1.6, 1.0, 2600);
  const double arp[5] = {84, 88, 91, 95, 98};
  // The bells enter over the pad at 0.35, 0.46, 0.57, 0.68 and 0.79, alternating sides and
  // beginning at -0.4.
  for (int i = 0; i < 5; i++) ins_bell(s, 0.35 + i * 0.11, arp[i], 0.1, 0.35, i % 2 ? 0.4 : -0.4);
  ins_sweep(s, 0, 1.0, 300, 5000, 1.2, 0.15);
  ins_sub(s, 0, 36, 1.4, 0.35);
}
void r_transition(Sound* s) {
  // A rising sweep on one side overlaps a falling one on the other: the second begins at 0.2,
  // before the first's 0.5 has run out.
  ins_sweep(s, 0, 0.5, 300, 6000, 1.0, 0.9, -0.5);
  ins_sweep(s, 0.2, 0.4, 5000, 800, 1.2, 0.5, 0.5, 8);
}
void r_stop(Sound* s) {
  const double notes[3] = {88, 84, 79};
  for (int i = 0; i < 3; i++) ins_bell(s, i * 0.13, notes[i], 0.1, 0.55, 0);
  // 0.39 is 3 * 0.13, the slot after the last bell, so the thump keeps the rhythm. It must move if
  // the spacing or number of notes changes.
  ins_thump(s, 0.39, 70, 0.4, 0.6);
}
void r_select(Sound* s) {
  ins_bell(s, 0, 91, 0.3, 0.55, -0.3, 1.1);
  ins_bell(s, 0.01, 96, 0.3, 0.5, 0.3, 1.1);
}

// The name is the lookup key and the first match wins, so a repeated name would leave the later
// row unreachable. The crowds, the fanfare and the startup sound use 32000 rather than 44100,
// which takes fewer samples for the same length.
const Recipe k_recipes[] = {
    {"cursor", 44100, 1, 0.0, 3, r_cursor},
    {"cursor_soft", 44100, 1, 0.0, 3, r_cursor_soft},
    {"cursor_menu", 44100, 1, 0.05, 3, r_cursor_menu},
    {"cursor_icon", 44100, 1, 0.0, 3, r_cursor_icon},
    {"wheel", 44100, 1, 0.0, 3, r_wheel},
    {"tick", 44100, 1, 0.0, 4, r_tick},
    {"value", 44100, 1, 0.0, 3, r_value},
    {"width", 44100, 1, 0.0, 3, r_width},
    {"unit", 44100, 1, 0.0, 3, r_unit},
    {"blip_down", 44100, 1, 0.0, 3, r_blip_down},
    {"blip_up", 44100, 1, 0.0, 3, r_blip_up},
    {"style_move", 44100, 1, 0.05, 3, r_style_move},
    {"line", 44100, 1, 0.05, 3, r_line},
    {"line_down", 44100, 1, 0.05, 3, r_line_down},
    {"decide", 44100, 1, 0.12, 1, r_decide},
    {"cancel", 44100, 1, 0.05, 2, r_cancel},
    {"refuse", 44100, 1, 0.0, 2, r_refuse},
    {"refuse_soft", 44100, 1, 0.0, 2, r_refuse_soft},
    {"done", 44100, 1, 0.12, 1, r_done},
    {"confirm", 44100, 1, 0.12, 1, r_confirm},
    {"close_ok", 44100, 1, 0.1, 2, r_close_ok},
    {"pop", 44100, 1, 0.0, 3, r_pop},
    {"chime", 44100, 1, 0.15, 1, r_chime},
    {"window", 44100, 1, 0.05, 2, r_window},
    {"menu_open", 44100, 1, 0.1, 2, r_menu_open},
    {"screen_open", 44100, 1, 0.15, 1, r_screen_open},
    {"leave", 44100, 1, 0.1, 2, r_leave},
    {"swish", 44100, 1, 0.05, 2, r_swish},
    {"whoosh", 44100, 1, 0.1, 1, r_whoosh},
    {"swish_in", 44100, 1, 0.05, 2, r_swish_in},
    {"turn", 44100, 1, 0.05, 2, r_turn},
    {"rules", 44100, 1, 0.05, 2, r_rules},
    {"open_dancers", 44100, 1, 0.15, 1, r_open_dancers},
    {"flip", 44100, 1, 0.05, 2, r_flip},
    {"page", 44100, 1, 0.0, 3, r_page},
    {"slam", 44100, 1, 0.1, 1, r_slam},
    {"life", 44100, 1, 0.05, 1, r_life},
    {"boom", 44100, 1, 0.2, 1, r_boom},
    {"shing", 44100, 1, 0.15, 1, r_shing},
    {"stamp_pass", 44100, 1, 0.12, 1, r_stamp_pass},
    {"stamp_fail", 44100, 1, 0.08, 1, r_stamp_fail},
    {"alarm", 44100, 1, 0.15, 1, r_alarm},
    {"sparkle", 44100, 1, 0.2, 3, r_sparkle},
    {"join", 44100, 1, 0.15, 1, r_join},
    {"beat", 44100, 1, 0.0, 3, r_beat},
    {"bar", 44100, 1, 0.0, 2, r_bar},
    {"step", 44100, 1, 0.0, 4, r_step},
    {"step_low", 44100, 1, 0.0, 4, r_step_low},
    {"step_mid_low", 44100, 1, 0.0, 4, r_step_mid_low},
    {"step_mid_high", 44100, 1, 0.0, 4, r_step_mid_high},
    {"step_high", 44100, 1, 0.0, 4, r_step_high},
    {"start", 44100, 2, 0.2, 1, r_start},
    {"countin", 44100, 1, 0.15, 1, r_countin},
    {"fanfare", 32000, 2, 0.25, 1, r_fanfare},
    {"applause", 32000, 2, 0.1, 2, r_applause},
    {"cheer", 32000, 2, 0.1, 2, r_cheer},
    {"cheer_big", 32000, 2, 0.1, 1, r_cheer_big},
    {"cheer_good", 32000, 2, 0.1, 2, r_cheer_good},
    {"groan", 32000, 2, 0.1, 2, r_groan},
    {"murmur", 32000, 2, 0.1, 3, r_murmur},
    {"startup", 32000, 2, 0.3, 1, r_startup},
    {"transition", 44100, 2, 0.15, 2, r_transition},
    {"stop", 44100, 1, 0.2, 1, r_stop},
    {"select", 44100, 2, 0.15, 1, r_select},
};

} // namespace

// Matches the exact, case-sensitive name. An unknown name returns false and leaves `out` as it
// was; a match replaces its contents.
bool effect_render(const std::string& name, Sound* out) {
  for (const Recipe& r : k_recipes) {
    if (name != r.name) continue;
    *out = sound_make(r.rate, r.channels, 0.05);
    r.make(out);
    // The reverb comes before the trim and fade so that its tail is cut and faded along with the
    // sound. A room of 0 skips it.
    if (r.room > 0) fx_reverb(out, 0.35, 0.4, r.room);
    // Done ahead of the trim and the normalising, because a constant offset would distort both the
    // silence test and the measured peak.
    fx_dc_block(out);
    sound_trim(out, 0.0005, 0.002);
    // The fade-out is a fifth of the trimmed length, capped at 0.05 seconds: a 0.1 second sound
    // gets 0.02, and anything from 0.25 seconds up gets the full 0.05.
    sound_fade(out, 0.002, std::min(0.05, out->seconds() * 0.2));
    // The level is a positive distance below full scale, so 3 puts the peak at about 0.71 of it.
    // This follows the fades, which could otherwise lower a peak already set.
    sound_normalise(out, r.level);
    // Short bright sounds would stand out at the same peak: none is louder
    // than this.
    double rms = sound_rms_db(*out);
    // An RMS of -12 dB gets a gain of -3 dB, which also lowers the peak by 3 dB, so a row's
    // `level` is an upper bound. Quieter sounds are left alone.
    if (rms > k_max_rms_db) sound_gain_db(out, k_max_rms_db - rms);
    return true;
  }
  return false;
}

// Returns the names in table order; each one is accepted by effect_render, so a caller can loop
// over them to render the full set.
std::vector<std::string> effect_names() {
  std::vector<std::string> names;
  for (const Recipe& r : k_recipes) names.push_back(r.name);
  return names;
}
