// mkbank: builds the sound bank SD.BIN from its source list. Each line of
// the list names one sound: its kind, id, name, volume, pan, instance limit,
// flags, and what makes it (a synthesised effect, a spoken line, a music
// track, or a clip the song build made); the sounds are made, encoded to
// ADPCM and written in the bank's layout. Prints what it built.
//
//   mkbank [--clips DIR] SOURCE MUSIC_DIR OUT [WAV_DIR]
//
// A `clip NAME` maker reads DIR/NAME.wav (16-bit PCM, one or two channels).
// WAV_DIR, when given, receives every sound as a WAV for listening.
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "platform/hostio/host_wav.h"  // clips in, sounds out for listening
#include "platform/iop/sd_bank.h"      // sd_bank_write
#include "tools/audio/adpcm_encode.h"  // adpcm_encode
#include "tools/audio/effects.h"       // effect_render
#include "tools/audio/music.h"         // music_render
#include "tools/audio/speech.h"        // speech_render

#include <atomic>     // work counter
#include <cstdio>     // printf
#include <filesystem> // output folder
#include <sstream>    // parsing
#include <string>
#include <thread>     // workers
#include <vector>

namespace {

// Turns a text list of sounds into one bank file. `parse_list` checks the list and fills one
// `Line` a sound; worker threads then call `make` for each, encode its channels and store the
// result in the slot of the same index. The errors are looked at after the threads have joined,
// and one failed sound stops the build before the bank is written. The finished bank is parsed
// again as a check, written under a temporary name and renamed into place.
struct Line {
  int number;
  // Holds what the list says; the rate and channel count are filled in later, once the sound has
  // been made.
  SdBankSound sound;
  std::string maker; // synth, say, music, clip
  std::string arg;   // recipe, "speaker text", track file, clip name
};

bool fail(std::string* error, const std::string& why) {
  *error = why;
  // Returning false lets a caller set the message and leave in one statement.
  return false;
}

// Base 0 lets the list use C notation: 0x10 is 16, and 010 is 8. On failure `out` is left as it
// was.
bool parse_number(const std::string& w, long max, long* out) {
  try {
    size_t used = 0;
    long v = std::stol(w, &used, 0);
    // `stol` stops at the first character it cannot use, so comparing `used` with the length
    // refuses words such as 12x. It throws on no digits or overflow, which the catch turns into
    // false.
    if (used != w.size() || v < 0 || v > max) return false;
    *out = v;
    return true;
  } catch (...) {
    return false;
  }
}

bool parse_list(const std::string& text, std::vector<Line>* lines, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    number++;
    // The cut is made before splitting, so a # inside a spoken text also ends the line.
    if (size_t h = raw.find('#'); h != std::string::npos) raw.resize(h);
    std::istringstream ws(raw);
    std::string kind, id, name, vol, pan, limit, flags, maker;
    // Blank and comment lines are skipped after they are counted, so error messages keep the
    // numbers an editor shows.
    if (!(ws >> kind)) continue;
    std::string where = "line " + std::to_string(number) + ": ";
    if (!(ws >> id >> name >> vol >> pan >> limit >> flags >> maker))
      return fail(error, where + "needs kind id name volume pan limit flags maker");
    Line l;
    l.number = number;
    SdBankSound& s = l.sound;
    if (kind == "effect") s.kind = SD_KIND_EFFECT;
    else if (kind == "voice") s.kind = SD_KIND_VOICE;
    else if (kind == "music") s.kind = SD_KIND_MUSIC;
    else if (kind == "cue") s.kind = SD_KIND_CUE;
    else
      return fail(error, where + "kind \"" + kind + "\"");
    long v;
    if (!parse_number(id, 0xFFFF, &v)) return fail(error, where + "id");
    s.id = static_cast<u16>(v);
    if (!parse_number(vol, 127, &v)) return fail(error, where + "volume");
    s.volume = static_cast<u8>(v);
    if (!parse_number(pan, 255, &v)) return fail(error, where + "pan");
    s.pan = static_cast<u8>(v);
    if (!parse_number(limit, 255, &v)) return fail(error, where + "limit");
    s.limit = static_cast<u8>(v);
    // The name must be shorter than its field, so at least one byte is left over.
    if (name.size() >= SD_BANK_NAME_BYTES) return fail(error, where + "name longer than 23");
    s.name = name;
    // `raw` is free for reuse here because the rest of the line lives in `ws`. The word
    // loop,speech sets both flags, and a lone - stands for none.
    for (std::istringstream fs(flags); std::getline(fs, raw, ',');) {
      if (raw == "loop") s.flags |= SD_SOUND_LOOP;
      else if (raw == "speech") s.flags |= SD_SOUND_SPEECH;
      else if (raw != "-") return fail(error, where + "flag \"" + raw + "\"");
    }
    l.maker = maker;
    // Takes everything after the maker, since a spoken text has spaces in it; only the leading
    // blanks are dropped.
    std::getline(ws, l.arg);
    size_t first = l.arg.find_first_not_of(" \t");
    l.arg = first == std::string::npos ? "" : l.arg.substr(first);
    if (l.arg.empty()) return fail(error, where + "nothing after the maker");
    lines->push_back(l);
  }
  return true;
}

// A clip the song build made: a 16-bit PCM WAV, one or two channels.
bool clip_read(const std::string& path, Sound* out, std::string* error) {
  HostWav wav;
  if (!host_wav_read(path, &wav, error)) return false;
  size_t frames = host_wav_frames(wav);
  int channels = static_cast<int>(wav.channels);
  *out = sound_make(static_cast<int>(wav.rate), channels, 0);
  // The length is set in frames, after making an empty sound, so it does not pass through seconds
  // and get rounded.
  sound_reserve(out, frames);
  // Samples are interleaved: in a stereo clip frame 3 has its right sample at index 7. Dividing by
  // 32768 maps the lowest value to exactly -1.0.
  for (size_t i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++) out->ch[c][i] = wav.samples[i * channels + c] / 32768.0;
  return true;
}

bool make(const Line& l, const std::string& music_dir, const std::string& clip_dir, Sound* out,
          std::string* error) {
  if (l.maker == "clip") {
    std::string path = clip_dir + "/" + l.arg + ".wav";
    if (clip_dir.empty()) return fail(error, "a clip needs --clips DIR");
    // The new text is built in full before `fail` assigns it, so it can include the old message.
    if (!clip_read(path, out, error)) return fail(error, path + ": " + *error);
    return true;
  }
  if (l.maker == "synth") {
    if (!effect_render(l.arg, out)) return fail(error, "no effect \"" + l.arg + "\"");
    return true;
  }
  if (l.maker == "say") {
    // The first space ends the speaker: "coach Good shot" gives the speaker "coach" and the text
    // "Good shot".
    size_t sp = l.arg.find(' ');
    if (sp == std::string::npos) return fail(error, "say needs a speaker and a text");
    return speech_render(l.arg.substr(0, sp), l.arg.substr(sp + 1), out, error);
  }
  if (l.maker == "music") {
    std::string text;
    std::string path = music_dir + "/" + l.arg + ".txt";
    if (!host_file_read(path, &text)) return fail(error, "cannot read " + path);
    if (!music_render(text, out, error)) return fail(error, path + ": " + *error);
    return true;
  }
  // `parse_list` does not check makers, so an unknown one is reported from here, with the errors
  // of making sounds.
  return fail(error, "maker \"" + l.maker + "\"");
}

bool write_wav(const std::string& path, const Sound& s) {
  HostWav w;
  w.rate = static_cast<u32>(s.rate);
  w.channels = static_cast<u32>(s.channels);
  // For a mono sound both entries hold channel 0 and the second is not read. The array limits a
  // sound to two channels.
  std::vector<s16> ch[2] = {sound_pcm(s, 0), sound_pcm(s, s.channels - 1)};
  for (size_t i = 0; i < s.frames(); i++)
    for (int c = 0; c < s.channels; c++) w.samples.push_back(ch[c][i]);
  return host_wav_write(path, w);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the sound bank from its source list: each sound is made, encoded to ADPCM and written "
               "in the bank's layout.",
               "mkbank"};
  cli_setup(app);
  std::string clip_dir, source, music_dir, out_path, wav_dir;
  app.add_option("--clips", clip_dir, "the folder of the clips the song build made")->type_name("DIR");
  app.add_option("SOURCE", source, "the bank's source list")->required();
  app.add_option("MUSIC_DIR", music_dir, "the folder of the music tracks")->required();
  app.add_option("OUT", out_path, "the bank to write")->required();
  app.add_option("WAV_DIR", wav_dir, "a folder to receive every sound as a WAV file");
  // A negative status means carry on; anything else is the exit code.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::string text, error;
  if (!host_file_read(source, &text)) {
    std::fprintf(stderr, "mkbank: cannot read %s\n", source.c_str());
    return 1;
  }
  std::vector<Line> lines;
  if (!parse_list(text, &lines, &error)) {
    std::fprintf(stderr, "mkbank: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  if (!wav_dir.empty()) std::filesystem::create_directories(wav_dir);

  // These vectors get their full size before the threads start and must not be resized while they
  // run: each worker writes only to the slot of the index it took, so no lock is needed.
  std::vector<std::vector<u8>> data(lines.size());
  std::vector<SdBankSound> sounds(lines.size());
  std::vector<std::string> errors(lines.size());
  std::vector<double> seconds(lines.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic increment hands each index to one worker. The list's order decides the bank's
    // order, whichever thread finishes first.
    for (size_t i; (i = next++) < lines.size();) {
      Sound s;
      // A failure stays in its slot and the worker goes on with the next line.
      if (!make(lines[i], music_dir, clip_dir, &s, &errors[i])) continue;
      sounds[i] = lines[i].sound;
      sounds[i].rate = static_cast<u32>(s.rate);
      sounds[i].channels = static_cast<u8>(s.channels);
      seconds[i] = s.seconds();
      bool loop = sounds[i].flags & SD_SOUND_LOOP;
      // The channels are stored one after the other, all of the first and then all of the second,
      // not interleaved.
      for (int c = 0; c < s.channels; c++) {
        std::vector<s16> pcm = sound_pcm(s, c);
        std::vector<u8> enc = adpcm_encode(pcm.data(), pcm.size(), loop);
        data[i].insert(data[i].end(), enc.begin(), enc.end());
      }
      std::string wav = wav_dir + "/" + lines[i].sound.name + ".wav";
      if (!wav_dir.empty() && !write_wav(wav, s)) errors[i] = "cannot write " + wav;
    }
  };
  // `hardware_concurrency` may return 0 when the count is unknown, hence the lower bound of one
  // thread.
  unsigned n_threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n_threads; t++) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // Scanning in list order reports the same first error on each run, whatever the timing of the
  // threads.
  for (size_t i = 0; i < lines.size(); i++) {
    if (!errors[i].empty()) {
      std::fprintf(stderr, "mkbank: %s line %d (%s): %s\n", source.c_str(), lines[i].number, lines[i].sound.name.c_str(),
                   errors[i].c_str());
      return 1;
    }
  }
  std::vector<u8> bank = sd_bank_write(sounds, data);
  std::vector<SdBankSound> check;
  if (!sd_bank_parse(bank.data(), bank.size(), &check, &error)) {
    std::fprintf(stderr, "mkbank: the bank does not read back: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::path out = out_path;
  // A bare file name has an empty parent, and there is no folder to create for it.
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  std::string tmp = out.string() + ".tmp";
  if (!host_file_write(tmp, bank)) {
    std::fprintf(stderr, "mkbank: cannot write %s\n", tmp.c_str());
    return 1;
  }
  // The temporary file lies beside OUT, so the rename stays in one folder and a failed write
  // leaves an existing bank untouched.
  std::filesystem::rename(tmp, out);
  // Indexed by the sound's kind, so the kind values must stay below 5.
  int kinds[5] = {};
  double total = 0;
  for (size_t i = 0; i < sounds.size(); i++) {
    kinds[sounds[i].kind]++;
    total += seconds[i];
  }
  std::printf("mkbank: %s: %d effects, %d voices, %d music tracks, %d cues; %.1f s of sound in %zu bytes\n",
              out.string().c_str(), kinds[SD_KIND_EFFECT], kinds[SD_KIND_VOICE], kinds[SD_KIND_MUSIC],
              kinds[SD_KIND_CUE], total, bank.size());
  return 0;
}
