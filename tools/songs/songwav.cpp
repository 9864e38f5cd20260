// songwav: a song as a WAV file for listening: a song source is composed
// and rendered, a song audio file (.snd) is decoded.
//   songwav <song source | song audio> <out.wav>
#include "platform/hostio/host_file.h" // host_file_read
#include "platform/hostio/host_wav.h"  // host_wav_write_stereo
#include "tools/songs/chart.h"
#include "tools/songs/song_audio.h"
#include "tools/songs/voices.h"

#include <cmath>  // log10
#include <cstdio> // fprintf
#include <cstdlib> // getenv

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: songwav <song source> <out.wav>\n");
    return 2;
  }
  std::string err;
  std::string in = argv[1];
  if (in.size() > 4 && in.compare(in.size() - 4, 4, ".snd") == 0) {
    std::vector<u8> file;
    if (!host_file_read(argv[1], &file)) {
      fprintf(stderr, "songwav: cannot open %s\n", argv[1]);
      return 1;
    }
    std::vector<s16> l, r;
    u32 rate = 0;
    if (!song_audio_decode(file.data(), file.size(), &l, &r, &rate, &err) || !host_wav_write_stereo(argv[2], l, r, SYN_RATE)) {
      fprintf(stderr, "songwav: %s: %s\n", argv[1], err.empty() ? "cannot write the WAV file" : err.c_str());
      return 1;
    }
    printf("%s: %.2f s decoded (rate word %u)\n", argv[2], static_cast<double>(l.size()) / SYN_RATE, rate);
    return 0;
  }
  SongSource src;
  if (!song_source_read(argv[1], &src, &err)) {
    fprintf(stderr, "songwav: %s: %s\n", argv[1], err.c_str());
    return 1;
  }
  Score score;
  compose_song(src.head, &score);
  if (getenv("SONGWAV_SCORE")) {
    static const char* const k_names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    int role = atoi(getenv("SONGWAV_SCORE"));
    s64 bar_ticks = static_cast<s64>(src.head.meter) * SONG_TPB;
    s64 last_bar = -1;
    for (const Note& n : score.notes) {
      if (score.tracks[static_cast<size_t>(n.track)].role != role) continue;
      if (n.tick / bar_ticks != last_bar) {
        last_bar = n.tick / bar_ticks;
        printf("\nbar %3lld:", static_cast<long long>(last_bar + 1));
      }
      printf(" %s%d@%lld/%d", k_names[n.pitch % 12], n.pitch / 12 - 1,
             static_cast<long long>((n.tick % bar_ticks) / (SONG_TPB / 4)), n.len / (SONG_TPB / 4));
    }
    printf("\n");
  }
  TempoMap map;
  tempo_map_build(src.head, &map);
  std::vector<s16> l, r;
  std::vector<float> rms;
  synth_render(score, map, SONG_PEAK, &l, &r, getenv("SONGWAV_MIX") ? &rms : nullptr);
  static const char* const k_roles[] = {"drum", "bass", "chords", "pad", "lead", "arp", "fx"};
  for (size_t i = 0; i < rms.size(); i++)
    if (rms[i] > 0.0f)
      printf("  track %2zu %-6s %2d  %6.1f dB\n", i, k_roles[score.tracks[i].role], score.tracks[i].drum,
             20.0 * log10(rms[i]));
  if (!host_wav_write_stereo(argv[2], l, r, SYN_RATE)) {
    fprintf(stderr, "songwav: cannot write %s\n", argv[2]);
    return 1;
  }
  printf("%s: %.2f s, %zu notes\n", argv[2], static_cast<double>(l.size()) / SYN_RATE, score.notes.size());
  return 0;
}
