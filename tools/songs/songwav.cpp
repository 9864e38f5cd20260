// songwav: a song as a WAV file for listening: a song source is composed
// and rendered, a song audio file (.snd) is decoded.
//   songwav [--score ROLE] [--mix] <song source | song audio> <out.wav>
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_read
#include "platform/hostio/host_wav.h"  // host_wav_write_stereo
#include "tools/songs/chart.h"
#include "tools/songs/song_audio.h"
#include "tools/songs/voices.h"

#include <cmath>  // log10
#include <cstdio> // fprintf

namespace {

// Indexed by a track's role, so the order has to follow the role numbers, which the help text of
// --score spells out too. Its length gives the upper limit of --score, 6 for these seven.
const char* const k_roles[] = {"drum", "bass", "chords", "pad", "lead", "arp", "fx"};
constexpr int ROLES = sizeof k_roles / sizeof k_roles[0];

} // namespace

// The input's name picks the path: a name ending in .snd is decoded and written at once, and the
// rest are composed, listed if asked, rendered and written. A failure goes to stderr and ends with
// 1.
int main(int argc, char** argv) {
  CLI::App app{"Writes a song as a WAV file for listening: a song source is composed and rendered, a song "
               "audio file (.snd) is decoded.",
               "songwav"};
  cli_setup(app);
  std::string in, out;
  // Below the option's range of 0 to 6, so it can stand for "not given".
  int score_role = -1;
  bool mix = false;
  cli_number(app, "--score", score_role,
             "print the notes of the tracks of this role, bar by bar (0 drum, 1 bass, 2 chords, 3 pad, 4 "
             "lead, 5 arp, 6 fx)",
             0, ROLES - 1)
      ->type_name("ROLE");
  app.add_flag("--mix", mix, "print each track's level");
  app.add_option("IN", in, "a song source, or a song audio file (.snd)")->required();
  app.add_option("OUT", out, "the WAV file to write")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::string err;
  // The length test keeps the subtraction from wrapping on short names. The match is
  // case-sensitive.
  if (in.size() > 4 && in.compare(in.size() - 4, 4, ".snd") == 0) {
    std::vector<u8> file;
    if (!host_file_read(in, &file)) {
      fprintf(stderr, "songwav: cannot open %s\n", in.c_str());
      return 1;
    }
    std::vector<s16> l, r;
    u32 rate = 0;
    // The WAV is written only once decoding has succeeded. An empty err after a failure therefore
    // means that the writing failed, which picks the message below.
    if (!song_audio_decode(file.data(), file.size(), &l, &r, &rate, &err) || !host_wav_write_stereo(out, l, r, SYN_RATE)) {
      fprintf(stderr, "songwav: %s: %s\n", in.c_str(), err.empty() ? "cannot write the WAV file" : err.c_str());
      return 1;
    }
    printf("%s: %.2f s decoded (rate word %u)\n", out.c_str(), static_cast<double>(l.size()) / SYN_RATE, rate);
    return 0;
  }
  SongSource src;
  if (!song_source_read(in.c_str(), &src, &err)) {
    fprintf(stderr, "songwav: %s: %s\n", in.c_str(), err.c_str());
    return 1;
  }
  Score score;
  compose_song(src.head, &score);
  if (score_role >= 0) {
    static const char* const k_names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    int role = score_role;
    s64 bar_ticks = static_cast<s64>(src.head.meter) * SONG_TPB;
    // No bar has this number, so the first note listed prints a bar heading.
    s64 last_bar = -1;
    for (const Note& n : score.notes) {
      if (score.tracks[static_cast<size_t>(n.track)].role != role) continue;
      if (n.tick / bar_ticks != last_bar) {
        last_bar = n.tick / bar_ticks;
        printf("\nbar %3lld:", static_cast<long long>(last_bar + 1));
      }
      // Pitch 60 prints as C4: 60 % 12 is 0 and 60 / 12 - 1 is 4. The place in the bar and the
      // length are in sixteenths, rounded down, so a shorter note shows a length of 0.
      printf(" %s%d@%lld/%d", k_names[n.pitch % 12], n.pitch / 12 - 1,
             static_cast<long long>((n.tick % bar_ticks) / (SONG_TPB / 4)), n.len / (SONG_TPB / 4));
    }
    printf("\n");
  }
  TempoMap map;
  tempo_map_build(src.head, &map);
  std::vector<s16> l, r;
  std::vector<float> rms;
  synth_render(score, map, SONG_PEAK, &l, &r, mix ? &rms : nullptr);
  // Without --mix rms stays empty and nothing prints. Silent tracks are skipped because a level of
  // zero has no finite value in dB.
  for (size_t i = 0; i < rms.size(); i++)
    if (rms[i] > 0.0f)
      printf("  track %2zu %-6s %2d  %6.1f dB\n", i, k_roles[score.tracks[i].role], score.tracks[i].drum,
             20.0 * log10(rms[i]));
  if (!host_wav_write_stereo(out, l, r, SYN_RATE)) {
    fprintf(stderr, "songwav: cannot write %s\n", out.c_str());
    return 1;
  }
  printf("%s: %.2f s, %zu notes\n", out.c_str(), static_cast<double>(l.size()) / SYN_RATE, score.notes.size());
  return 0;
}
