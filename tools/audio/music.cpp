// The composer and arranger of the music tracks.
#include "tools/audio/music.h"

#include "tools/audio/instruments.h" // ins_*

#include <algorithm> // min, max
#include <cmath>     // round, fabs
#include <sstream>   // parsing
#include <vector>

namespace {

// Composes a stereo track from a short text description. `parse` fills a `Desc` with the settings
// and one or two chords a bar; `Arranger` then walks the bars once for each part and plays notes
// through the `ins_*` functions. Drums, bass and most keys go straight to the mix, while the lead
// and the arpeggio go to a bus of their own that gets an echo first. `music_render` fixes the
// length before any note is played, because the beat is derived from it. At the end a loop has its
// ringing tail folded onto its start, and a track played once gets a closing chord and a fade.
struct Chord {
  int root;               // semitones above the key's root
  std::vector<int> tones; // semitones above the chord's root
};

// The values here apply when the text leaves a setting out; only the chords have to be given.
struct Desc {
  double tempo = 120;
  int key = 0;
  bool minor = false;
  std::vector<std::vector<Chord>> bars; // one or two chords a bar
  std::string drums = "none", bass = "none", lead = "none";
  std::vector<std::string> keys;
  int rate = 32000;
  u32 seed = 1;
  bool loop = true;
};

// Semitones above the key's root for scale degrees 0 to 6. Chord roots and the lead's notes both
// come from these tables.
const int k_major[7] = {0, 2, 4, 5, 7, 9, 11};
const int k_minor[7] = {0, 2, 3, 5, 7, 8, 10};

bool parse_chord(const std::string& word, bool minor_key, Chord* c) {
  // A numeral must come before its own prefixes, since the first match wins: vii before vi before
  // v, iii before ii, and v and i last. `k_deg` runs in the same order, so the two tables have to
  // be changed together.
  static const char* k_num[7] = {"vii", "iii", "vi", "iv", "ii", "v", "i"};
  static const int k_deg[7] = {6, 2, 5, 3, 1, 4, 0};
  std::string lower;
  for (char ch : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  int deg = -1;
  size_t len = 0;
  for (int i = 0; i < 7; i++) {
    size_t n = std::char_traits<char>::length(k_num[i]);
    if (lower.compare(0, n, k_num[i]) == 0) {
      deg = k_deg[i];
      len = n;
      break;
    }
  }
  if (deg < 0) return false;
  // The case of the first letter picks the triad: V is major, v is minor.
  bool major = std::isupper(static_cast<unsigned char>(word[0])) != 0;
  std::string suffix = word.substr(len);
  // In a major key V7 gets root 7 and tones 0, 4, 7, 10, while ii7 gets root 2 and tones 0, 3, 7,
  // 10.
  c->root = (minor_key ? k_minor : k_major)[deg];
  c->tones = major ? std::vector<int>{0, 4, 7} : std::vector<int>{0, 3, 7};
  // 7, maj7 and add9 add a tone to the triad; sus4 and dim replace it. The suffix comes from the
  // original word, so its case matters, and an unknown one refuses the chord.
  if (suffix == "7")
    c->tones.push_back(major ? 10 : 10);
  else if (suffix == "maj7")
    c->tones.push_back(11);
  else if (suffix == "sus4")
    c->tones = {0, 5, 7};
  else if (suffix == "dim")
    c->tones = {0, 3, 6};
  else if (suffix == "add9")
    c->tones.push_back(14);
  else if (!suffix.empty())
    return false;
  return true;
}

bool parse(const std::string& text, Desc* d, std::string* error) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> chord_words;
  while (std::getline(in, line)) {
    if (size_t h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ws(line);
    std::string key;
    if (!(ws >> key)) continue;
    std::vector<std::string> args;
    for (std::string w; ws >> w;) args.push_back(w);
    // Checks for a minimum only; extra values on a line are ignored.
    auto need = [&](size_t n) {
      if (args.size() >= n) return true;
      *error = "\"" + key + "\" needs " + std::to_string(n) + " value(s)";
      return false;
    };
    if (key == "tempo") {
      if (!need(1)) return false;
      d->tempo = std::stod(args[0]);
    } else if (key == "key") {
      if (!need(2)) return false;
      d->key = std::stoi(args[0]);
      // Any word other than minor means major.
      d->minor = args[1] == "minor";
    } else if (key == "chords") {
      // The words are kept until the whole text is read, because the key line that decides between
      // major and minor may come after them. A second chords line replaces the first.
      chord_words = args;
    } else if (key == "drums") {
      if (!need(1)) return false;
      d->drums = args[0];
    } else if (key == "bass") {
      if (!need(1)) return false;
      d->bass = args[0];
    } else if (key == "keys") {
      d->keys = args;
    } else if (key == "lead") {
      if (!need(1)) return false;
      d->lead = args[0];
    } else if (key == "rate") {
      if (!need(1)) return false;
      d->rate = std::stoi(args[0]);
    } else if (key == "seed") {
      if (!need(1)) return false;
      d->seed = static_cast<u32>(std::stoul(args[0]));
    } else if (key == "play") {
      if (!need(1)) return false;
      d->loop = args[0] == "loop";
    } else {
      *error = "unknown line \"" + key + "\"";
      return false;
    }
  }
  for (const std::string& w : chord_words) {
    std::vector<Chord> bar;
    size_t start = 0;
    // Splits a bar such as I/IV into its chords. An empty part, as in I/, matches no numeral and
    // is an error.
    for (;;) {
      size_t slash = w.find('/', start);
      Chord c;
      std::string part = w.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!parse_chord(part, d->minor, &c)) {
        *error = "chord \"" + part + "\"";
        return false;
      }
      bar.push_back(c);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    d->bars.push_back(bar);
  }
  // At least one bar is needed, since the arranger takes bar numbers modulo this count.
  if (d->bars.empty()) {
    *error = "no chords";
    return false;
  }
  if (d->tempo < 40 || d->tempo > 240) {
    *error = "tempo out of range";
    return false;
  }
  return true;
}

// The chord's tones voiced near the last voicing, within [lo, hi].
std::vector<int> voice(const Chord& c, int key, const std::vector<int>& last, int lo, int hi) {
  // Tries each inversion at each octave and keeps the cheapest that fits. The result is empty if
  // nothing fits.
  std::vector<int> best;
  double best_cost = 1e9;
  int n = static_cast<int>(c.tones.size());
  for (int inv = 0; inv < n; inv++) {
    // Starts an octave below `lo`, because an inverted chord's lowest tone lies above its base.
    for (int base = lo - 12; base <= hi; base++) {
      // Adding 12 after the first remainder makes a negative one positive: -5 becomes 7. Only
      // bases on the chord's root pass.
      if (((base - key - c.root) % 12 + 12) % 12 != 0) continue;
      std::vector<int> v;
      for (int k = 0; k < n; k++) {
        // Tones that wrap past the end go up an octave: 0, 4, 7 in the first inversion becomes 4,
        // 7, 12.
        int t = c.tones[(k + inv) % n] + (k + inv >= n ? 12 : 0);
        v.push_back(base + t);
      }
      if (v.front() < lo || v.back() > hi) continue;
      double cost = 0;
      // With no earlier voicing the chord nearest the middle of the range wins. For C major within
      // 55 to 74 that is 60, 64, 67, centred on 63.5 against 64.5.
      if (last.empty()) {
        cost = std::fabs((v.front() + v.back()) / 2.0 - (lo + hi) / 2.0);
      } else {
        // Sums how far each tone moves. From 60, 64, 67 to F major, 60, 65, 69 costs 3 and beats
        // 57, 60, 65 at 9. Tones beyond the last voicing's size are measured from its top one.
        for (size_t k = 0; k < v.size(); k++) cost += std::fabs(v[k] - last[std::min(k, last.size() - 1)]);
      }
      if (cost < best_cost) {
        best_cost = cost;
        best = v;
      }
    }
  }
  return best;
}

struct Arranger {
  const Desc& d;
  Sound* mix;
  // Kept apart from `mix` so that the echo falls on these notes alone.
  Sound* lead_bus;
  double beat; // seconds a beat
  int bars;

  // Bars have four beats: with a beat of 0.5 s, beat 1.5 of bar 2 is at 4.75 s.
  double at(int bar, double beat_in_bar) const { return (bar * 4 + beat_in_bar) * beat; }
  const Chord& chord_at(int bar, double b) const {
    // The bar number wraps, so a part can ask for the chord after the last bar and get the first
    // one.
    const std::vector<Chord>& cs = d.bars[bar % d.bars.size()];
    return cs.size() > 1 && b >= 2.0 ? cs[1] : cs[0];
  }
  // The remainder keeps the note within an octave above the base: key 9 and root 5 give 2, so 38
  // on a base of 36.
  int root_note(const Chord& c, int octave_base) const { return octave_base + ((d.key + c.root) % 12); }

  void drums() {
    const std::string& k = d.drums;
    for (int bar = 0; bar < bars; bar++) {
      bool last = bar == bars - 1;
      for (int step = 0; step < 16; step++) {
        // Shuffle delays each odd sixteenth by about a third of a step; with a beat of 0.5 s step
        // 1 falls at 0.166 s instead of 0.125 s.
        double swing = (k == "shuffle" && step % 2) ? 0.33 : 0.0;
        double t = at(bar, (step + swing) / 4.0);
        bool q = step % 4 == 0;
        if (k == "house" || k == "disco") {
          if (q) ins_kick(mix, t, 0.9);
          // The seed combines bar and step, so claps and hats do not repeat the same noise.
          if (step == 4 || step == 12) k == "house" ? ins_clap(mix, t, 0.5, 0.1, step + bar * 16) : ins_snare(mix, t, 0.5);
          if (step % 4 == 2) ins_hat(mix, t, k == "disco" ? 0.18 : 0.22, k == "disco", 0.25, bar * 16 + step);
          if (step % 2 == 1) ins_shaker(mix, t, 0.08, -0.3, bar * 16 + step);
          if (k == "house" && step == 14 && bar % 2 == 1) ins_hat(mix, t, 0.16, true, 0.25, 99 + bar);
        } else if (k == "breaks") {
          if (step == 0 || step == 6 || step == 10) ins_kick(mix, t, 0.9);
          if (step == 4 || step == 12) ins_snare(mix, t, 0.6);
          if (step == 15 && bar % 2) ins_snare(mix, t, 0.22);
          if (step % 2 == 0) ins_hat(mix, t, step % 4 ? 0.14 : 0.22, false, 0.3, bar * 16 + step);
        } else if (k == "halftime") {
          if (step == 0 || step == 10) ins_kick(mix, t, 0.85);
          if (step == 8) ins_snare(mix, t, 0.55);
          if (step % 2 == 0) ins_hat(mix, t, 0.15, false, 0.3, bar * 16 + step);
          if (step == 14) ins_shaker(mix, t, 0.1, -0.3, bar);
        } else if (k == "shuffle") {
          if (step == 0 || step == 8 || step == 11) ins_kick(mix, t, 0.85);
          if (step == 4 || step == 12) ins_snare(mix, t, 0.5);
          if (step % 2 == 0 || step % 4 == 3) ins_hat(mix, t, 0.16, false, 0.3, bar * 16 + step);
          if (step % 4 == 2) ins_wood(mix, t, 84, 0.12, -0.4);
        } else if (k == "march") {
          if (step == 0 || step == 8) ins_kick(mix, t, 0.8);
          if (step % 2 == 0) ins_snare(mix, t, step % 4 == 0 ? 0.45 : 0.25, 0.1);
          if (step == 12) ins_tom(mix, t, 45, 0.5, -0.2);
        }
        // A fill on the last four sixteenths of the final bar, rising from 0.2 to 0.44, leads back
        // to the start or into the ending. March is left out, as it already has snares there.
        if (last && k != "none" && step >= 12 && k != "march") ins_snare(mix, t, 0.2 + 0.08 * (step - 12));
      }
      if (bar == 0 && k != "none") ins_crash(mix, at(0, 0), 0.28, 0.3);
    }
  }

  void bass() {
    const std::string& k = d.bass;
    for (int bar = 0; bar < bars; bar++) {
      for (int step = 0; step < 16; step++) {
        double b = step / 4.0;
        const Chord& c = chord_at(bar, b);
        int r = root_note(c, 36);
        // Roots of 36 and 37 move up an octave, which keeps the bass between 38 and 49.
        if (r < 38) r += 12;
        double t = at(bar, b), len16 = beat / 4;
        if (k == "pulse" && step % 2 == 0) ins_bass(mix, t, r, len16 * 1.6, 0.5);
        if (k == "octave" && step % 2 == 0) ins_bass(mix, t, step % 4 ? r + 12 : r, len16 * 1.5, 0.5);
        if (k == "syncop" && (step == 0 || step == 3 || step == 6 || step == 8 || step == 11 || step == 14))
          ins_bass(mix, t, step == 11 ? r + 7 : r, len16 * 1.8, 0.55);
        if (k == "walk" && step % 4 == 0) {
          int q = step / 4;
          int note = q == 0 ? r : q == 1 ? r + c.tones[1] : q == 2 ? r + 7 : r + (bar % 2 ? 10 : 5);
          if (q == 3) {
            // The fourth beat plays a semitone below the next bar's root, leading into it: a root
            // of 43 is approached from 42. In the last bar the wrap in `chord_at` makes it lead to
            // the first chord.
            const Chord& next = chord_at(bar + 1, 0);
            note = root_note(next, 36) + (root_note(next, 36) < 38 ? 12 : 0) - 1;
          }
          ins_bass(mix, t, note, beat * 0.9, 0.55, 600);
        }
        // One long note a bar, or two when the bar has two chords.
        if (k == "sustain" && (step == 0 || (step == 8 && d.bars[bar % d.bars.size()].size() > 1))) {
          double len = d.bars[bar % d.bars.size()].size() > 1 ? 2 * beat : 4 * beat;
          ins_sub(mix, t, r, len * 0.95, 0.6);
        }
      }
    }
  }

  void keys(const std::string& k) {
    // Carried from chord to chord and across bars, so each keys part moves smoothly from its own
    // previous voicing.
    std::vector<int> last;
    for (int bar = 0; bar < bars; bar++) {
      const std::vector<Chord>& cs = d.bars[bar % d.bars.size()];
      for (size_t h = 0; h < cs.size(); h++) {
        // The chords share the bar evenly: two of them start on beats 0 and 2 and last two beats
        // each.
        double start = h * (4.0 / cs.size()), len = 4.0 / cs.size();
        std::vector<int> v = voice(cs[h], d.key, last, 55, 74);
        last = v;
        std::vector<double> notes(v.begin(), v.end());
        int n = static_cast<int>(notes.size());
        double t = at(bar, start);
        if (k == "pad") ins_pad(mix, t, notes.data(), n, len * beat * 0.98, 0.5, 2000);
        if (k == "strings") ins_strings(mix, t, notes.data(), n, len * beat * 0.98, 0.55);
        if (k == "organ")
          for (double x : notes) ins_organ(mix, t, x, len * beat * 0.9, 0.16, 0);
        // The stabs fall on the off-beats, halfway between beats, an octave above the voicing.
        if (k == "stabs")
          for (double off = 0.5; off < len; off += 1.0)
            for (double x : notes) ins_pluck(mix, at(bar, start + off), x + 12, beat * 0.2, 0.13, 0.2, 2500);
        if (k == "epiano") {
          const double hits[3] = {0.0, 1.5, 2.5};
          for (double hb : hits)
            if (hb < len)
              for (double x : notes) ins_epiano(mix, at(bar, start + hb), x, beat * 0.8, 0.13, -0.2);
        }
        if (k == "arp") {
          static const int k_shape[8] = {0, 1, 2, 3, 4, 3, 2, 1};
          std::vector<int> up = v;
          up.push_back(v[0] + 12);
          up.push_back(v[1] + 12);
          int steps = static_cast<int>(len * 4);
          for (int s = 0; s < steps; s++) {
            // Runs up and back down through the chord and its repeat an octave higher. For 60, 64,
            // 67 the notes are 72, 76, 79, 84, 88, 84, 79, 76.
            int note = up[k_shape[s % 8] % up.size()] + 12;
            ins_pluck(lead_bus, at(bar, start + s / 4.0), note, beat * 0.22, 0.16, (s % 2) ? 0.35 : -0.35, 2400);
          }
        }
      }
    }
  }

  void lead() {
    const std::string& k = d.lead;
    if (k == "none") return;
    // Rhythms over eight eighths: x a note starts, - it holds, . a rest.
    static const char* k_rhythm[6] = {"x-x-x-x-", "x--xx-x-", "x-xx-xx-", "x---x-x-", "xx-x--x-", "x-x--xx-"};
    // The unsigned product wraps at 32 bits and spreads nearby seeds apart. The melody follows
    // from the seed, so changing the number or order of the draws below changes existing tunes.
    Rng rng(d.seed * 2654435761u + 17);
    const int* scale = d.minor ? k_minor : k_major;
    // Turns a scale index into a note, with index 0 at 60 plus the key. The (idx - 6) / 7 rounds
    // negative indices down: in major, -1 gives the seventh one octave lower, 59 plus the key.
    auto scale_note = [&](int idx) { return 60 + d.key + 12 * (idx >= 0 ? idx / 7 : (idx - 6) / 7) + scale[((idx % 7) + 7) % 7]; };
    int motif_a = static_cast<int>(rng.next_u32() % 6), motif_b = static_cast<int>(rng.next_u32() % 6);
    int pos = 7 + static_cast<int>(rng.next_u32() % 3); // scale index near the octave above the root
    std::vector<int> first_phrase;
    for (int bar = 0; bar < bars; bar++) {
      int phrase_bar = bar % 8;
      bool cadence = bar == bars - 1;
      // The two motifs take turns every two bars; the final bar always has two held notes.
      const char* r = cadence ? "x---x---" : k_rhythm[(phrase_bar / 2) % 2 ? motif_b : motif_a];
      for (int e = 0; e < 8; e++) {
        if (r[e] != 'x') continue;
        // Counts the eighths the note lasts, its own included: the first note of x--xx-x- holds
        // for 3.
        int hold = 1;
        while (e + hold < 8 && r[e + hold] == '-') hold++;
        double b = e / 2.0;
        const Chord& c = chord_at(bar, b);
        // Strong eighths go to the nearest chord tone, weak ones step.
        bool strong = e % 4 == 0;
        if (strong || cadence) {
          int best = pos, best_d = 99;
          for (int cand = pos - 3; cand <= pos + 3; cand++) {
            int note = scale_note(cand);
            int rel = ((note - 60 - d.key - c.root) % 12 + 12) % 12;
            bool tone = false;
            for (int t : c.tones) tone |= (t % 12) == rel;
            // The second note of the final bar accepts only the chord's root, not its other tones.
            if (cadence && e == 4) tone = rel == 0;
            // Candidates lie at most 3 steps away, so the penalty of 10 makes any chord tone beat
            // any other note. If none is in reach the pitch stays where it is, and on a tie the
            // lower one wins.
            int dist = std::abs(cand - pos) + (tone ? 0 : 10);
            if (dist < best_d) {
              best_d = dist;
              best = cand;
            }
          }
          pos = best;
        } else {
          // Draws a step from -2 to 2 and turns 0 into 1, so a weak note aims to move, a little
          // more often upwards.
          int stepv = static_cast<int>(rng.next_u32() % 5) - 2;
          pos += stepv == 0 ? 1 : stepv;
        }
        // Keeps the tune in range: in C major, from 69 to 84.
        pos = std::clamp(pos, 5, 14);
        // Bars 3-4 of a phrase answer bars 1-2 with the same shape.
        if (phrase_bar >= 2 && phrase_bar < 4 && !first_phrase.empty()) {
          // Bars 2 and 3 of the phrase, counted from 0, look up the eighth two bars earlier. A -1
          // there means no note began on it, and the last two eighths stay free so the answer can
          // end differently.
          size_t idx = (phrase_bar - 2) * 8 + e;
          if (idx < first_phrase.size() && first_phrase[idx] >= 0 && e < 6) pos = first_phrase[idx];
        }
        if (phrase_bar < 2) {
          // Sixteen slots hold two bars of eighths. The first call fills them with -1 and later
          // ones change nothing.
          first_phrase.resize(16, -1);
          first_phrase[phrase_bar * 8 + e] = pos;
        }
        // Notes stop at 0.92 of their length, which leaves a small gap before the next.
        double t = at(bar, b), len = hold * beat / 2 * 0.92;
        int note = scale_note(pos);
        if (k == "melody") ins_lead(lead_bus, t, note, len, 0.3, 0.1);
        if (k == "bells") ins_bell(lead_bus, t, note + 12, len, 0.3, 0.15, 0.7);
        if (k == "brass") ins_brass(lead_bus, t, note, len, 0.32, 0.1);
      }
    }
  }
};

} // namespace

bool music_render(const std::string& description, Sound* out, std::string* error) {
  Desc d;
  if (!parse(description, &d, error)) return false;
  int bars = static_cast<int>(d.bars.size());
  // The loop is a whole number of ADPCM blocks; the tempo bends by less
  // than a block over the loop to fit.
  double seconds = bars * 4 * 60.0 / d.tempo;
  // Four bars at tempo 120 and rate 32000 are 256000 frames; the nearest whole number of 28-sample
  // blocks is 256004.
  size_t frames = static_cast<size_t>(std::llround(seconds * d.rate / 28.0)) * 28;
  // The beat is taken back from the rounded length, so the bars fill the loop exactly; using the
  // tempo directly would leave a gap or an overlap at the seam.
  double beat = static_cast<double>(frames) / d.rate / (bars * 4);
  Sound mix = sound_make(d.rate, 2, static_cast<double>(frames) / d.rate);
  Sound lead = sound_make(d.rate, 2, static_cast<double>(frames) / d.rate);
  Arranger a{d, &mix, &lead, beat, bars};
  a.drums();
  a.bass();
  for (const std::string& k : d.keys) a.keys(k);
  a.lead();
  if (!d.loop) {
    // The ending: the tonic held under a cymbal.
    Chord tonic{0, {0, d.minor ? 3 : 4, 7}};
    // The empty voicing places the closing chord near the middle of the range, whatever the keys
    // played last.
    std::vector<int> v = voice(tonic, d.key, {}, 55, 74);
    std::vector<double> notes(v.begin(), v.end());
    // This is the first beat after the last bar, so the ending lies beyond the length the mix was
    // made with.
    double t = a.at(bars, 0);
    ins_strings(&mix, t, notes.data(), static_cast<int>(notes.size()), 2.0 * beat * 2, 0.6);
    ins_brass(&mix, t, notes.back() + 12, beat * 3, 0.3, 0);
    ins_sub(&mix, t, 36 + d.key % 12, beat * 3, 0.5);
    ins_kick(&mix, t, 0.9);
    ins_crash(&mix, t, 0.35, 0);
  }
  // The echo time is three quarters of a beat, 0.375 s when a beat is 0.5 s. It goes on before the
  // lead joins the mix, and the reverb then covers everything.
  fx_echo(&lead, beat * 0.75, 0.3, 0.25);
  sound_mix(&mix, lead, 0, 1.0);
  fx_reverb(&mix, 0.45, 0.45, 0.1);
  if (d.loop) {
    // Fold whatever rings past the end back onto the start.
    for (int c = 0; c < 2; c++) {
      // Runs after the reverb, so its tail comes round too. The remainder also handles a tail
      // longer than the whole loop, and only frames before `frames` are written, so the source
      // stays unchanged.
      for (size_t i = frames; i < mix.ch[c].size(); i++) mix.ch[c][i % frames] += mix.ch[c][i];
      mix.ch[c].resize(frames);
    }
    fx_remove_mean(&mix);
  } else {
    fx_dc_block(&mix);
    // Only a track played once is trimmed; cutting a loop would break its whole number of blocks.
    sound_trim(&mix, 0.0003, 0.01);
    sound_fade(&mix, 0.0, 0.3);
  }
  // Saturation changes the peak, so the level is set after it.
  fx_saturate(&mix, 0.9);
  sound_normalise(&mix, 1.0);
  *out = mix;
  return true;
}
