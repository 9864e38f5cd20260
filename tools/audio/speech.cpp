// Speech through the espeak-ng program (a Debian package the set-up
// installs): it writes a WAV to its standard output, read here through a
// pipe with no shell in between.
#include "tools/audio/speech.h"

#include "platform/hostio/host_wav.h" // host_wav_parse

#include <spawn.h>    // posix_spawnp
#include <sys/wait.h> // waitpid
#include <unistd.h>   // pipe, read
#include <vector>

namespace {

struct Profile {
  const char* name;
  const char* voice;
  const char* speed;
  const char* pitch;
};

const Profile k_profiles[] = {
    {"announcer", "en-us+m3", "150", "58"},
    {"host", "en-us+f3", "148", "52"},
};

bool run_espeak(const Profile& p, const std::string& text, std::vector<u8>* out, std::string* error) {
  int fd[2];
  if (pipe(fd) != 0) {
    *error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  posix_spawn_file_actions_addclose(&fa, fd[1]);
  const char* argv[] = {"espeak-ng", "-v", p.voice, "-s", p.speed, "-p", p.pitch, "--stdout", text.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fd[1]);
  if (rc != 0) {
    close(fd[0]);
    *error = "cannot run espeak-ng (Debian package espeak-ng)";
    return false;
  }
  u8 buf[65536];
  ssize_t n;
  while ((n = read(fd[0], buf, sizeof buf)) > 0) out->insert(out->end(), buf, buf + n);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "espeak-ng failed";
    return false;
  }
  return true;
}

// espeak-ng streams its WAV: the sizes in the header are placeholders, so
// the samples run from the data chunk to the end of what it wrote (which the
// WAV reader takes).
bool parse_wav(const std::vector<u8>& w, Sound* out, std::string* error) {
  HostWav wav;
  std::string why;
  if (!host_wav_parse(w.data(), w.size(), &wav, &why)) {
    *error = "espeak-ng wrote no WAV we read: " + why;
    return false;
  }
  if (wav.channels != 1) {
    *error = "espeak-ng's WAV is not 16-bit mono";
    return false;
  }
  *out = sound_make(static_cast<int>(wav.rate), 1, 0);
  out->ch[0].resize(wav.samples.size());
  for (size_t i = 0; i < wav.samples.size(); i++) out->ch[0][i] = wav.samples[i] / 32768.0;
  return true;
}

} // namespace

bool speech_render(const std::string& voice, const std::string& text, Sound* out, std::string* error) {
  const Profile* p = nullptr;
  for (const Profile& q : k_profiles)
    if (voice == q.name) p = &q;
  if (!p) {
    *error = "no speaker \"" + voice + "\"";
    return false;
  }
  std::vector<u8> wav;
  if (!run_espeak(*p, text, &wav, error) || !parse_wav(wav, out, error)) return false;
  if (out->frames() == 0) {
    *error = "espeak-ng said nothing";
    return false;
  }
  OnePole hp;
  for (double& v : out->ch[0]) v = hp.high(v, 110, out->rate);
  sound_trim(out, 0.01, 0.01);
  fx_level(out, 0.5);
  fx_reverb(out, 0.2, 0.5, 0.06);
  sound_trim(out, 0.0008, 0.005);
  sound_fade(out, 0.008, 0.04);
  sound_normalise(out, 1.0);
  return true;
}
