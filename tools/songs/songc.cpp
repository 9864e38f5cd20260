// songc: compiles a song source's music into its song audio file, and a
// preview clip for the music select when the song has a preview code.
//   songc <song source> <audio out> [<preview wav out>]
// The preview is the first drop's opening eight bars with short fades.
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_write
#include "platform/hostio/host_wav.h"  // host_wav_write_stereo
#include "tools/songs/chart.h"
#include "tools/songs/song_audio.h"
#include "tools/songs/voices.h"

#include <cmath>  // lround
#include <cstdio> // fprintf

// Reads the song source, composes a score from its head, renders that through the tempo map to
// stereo samples, and encodes them into the audio file. With a third argument it also cuts a faded
// clip out of the same samples, so the clip matches the song without a second render. Each failure
// prints a message and returns 1; an audio file already written stays when the preview fails.
int main(int argc, char** argv) {
  CLI::App app{"Compiles a song source's music into its song audio file, and a preview clip for the music "
               "select: the first drop's opening eight bars with short fades.",
               "songc"};
  cli_setup(app);
  std::string source, audio_out, preview_out;
  app.add_option("SOURCE", source, "the song source")->required();
  app.add_option("AUDIO", audio_out, "the song audio file to write")->required();
  app.add_option("PREVIEW", preview_out, "the preview clip to write, a WAV file");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  SongSource src;
  std::string err;
  if (!song_source_read(source.c_str(), &src, &err)) {
    fprintf(stderr, "songc: %s: %s\n", source.c_str(), err.c_str());
    return 1;
  }
  Score score;
  compose_song(src.head, &score);
  TempoMap map;
  tempo_map_build(src.head, &map);
  std::vector<s16> l, r;
  synth_render(score, map, SONG_PEAK, &l, &r);
  std::vector<u8> file = song_audio_encode(l, r);
  if (!host_file_write(audio_out, file)) {
    fprintf(stderr, "songc: cannot write %s\n", audio_out.c_str());
    return 1;
  }
  if (!preview_out.empty()) {
    const SongHead& h = src.head;
    // A form without a drop keeps this 0, and the preview then opens the song.
    s64 from = 0;
    for (size_t i = 0; i < h.form.size(); i++)
      if (h.form[i].kind == SEC_DROP) {
        from = score.section_tick[i];
        break;
      }
    // Eight bars are 32 beats in 4/4 and 24 in 3/4. Converting both ends through the tempo map
    // keeps the length right across a tempo change.
    s64 to = from + 8LL * h.meter * SONG_TPB;
    size_t a = static_cast<size_t>(std::lround(tempo_seconds(map, static_cast<double>(from)) * SYN_RATE));
    size_t b = static_cast<size_t>(std::lround(tempo_seconds(map, static_cast<double>(to)) * SYN_RATE));
    // A drop near the end gives a shorter clip. The right channel is cut with the same indices, so
    // it must be as long as the left.
    b = std::min(b, l.size());
    std::vector<s16> pl(l.begin() + static_cast<long>(a), l.begin() + static_cast<long>(b));
    std::vector<s16> pr(r.begin() + static_cast<long>(a), r.begin() + static_cast<long>(b));
    // A fiftieth of a second in, one second out.
    size_t n = pl.size(), fade_in = SYN_RATE / 50, fade_out = SYN_RATE;
    for (size_t i = 0; i < n; i++) {
      double g = 1.0;
      if (i < fade_in) g = static_cast<double>(i) / fade_in;
      // Written as a sum because n - fade_out would wrap for a clip under a second. Where the
      // fades overlap, the smaller gain wins.
      if (i + fade_out > n) g = std::min(g, static_cast<double>(n - i) / fade_out);
      pl[i] = static_cast<s16>(std::lround(pl[i] * g));
      pr[i] = static_cast<s16>(std::lround(pr[i] * g));
    }
    if (!host_wav_write_stereo(preview_out, pl, pr, SYN_RATE)) {
      fprintf(stderr, "songc: cannot write %s\n", preview_out.c_str());
      return 1;
    }
  }
  return 0;
}
