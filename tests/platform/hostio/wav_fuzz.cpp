// Fuzz entry of the host's WAV reader: the bytes are a WAV file. A sound
// that reads has whole frames, a rate and channel count the format allows,
// no more samples than the file holds, and writes and reads back the same.
#include "tests/support/fuzz.h"

#include "platform/hostio/host_wav.h" // host_wav_parse, host_wav_bytes
#include "platform/le.h"              // le_put32: seeds

#include <memory> // the input, sized exactly
#include <string>

namespace {

bool read_wav(const u8* data, size_t size) {
  // A block of the input's own size, so a read past it is caught.
  std::unique_ptr<u8[]> in(new u8[size ? size : 1]);
  for (size_t i = 0; i < size; i++) in[i] = data[i];
  HostWav w;
  std::string error;
  if (!host_wav_parse(in.get(), size, &w, &error)) {
    if (error.empty()) fuzz_broken("wav", "a refusal without a reason");
    return false;
  }
  if (w.channels < 1 || w.channels > 2) fuzz_broken("wav", "a channel count outside 1 and 2");
  if (w.rate == 0 || w.rate > HOST_WAV_MAX_RATE) fuzz_broken("wav", "a rate outside the format");
  if (w.samples.size() % w.channels) fuzz_broken("wav", "a part frame");
  if (2 * w.samples.size() > size) fuzz_broken("wav", "more samples than the file holds");
  // What it read, written and read again, is the same sound.
  FuzzBytes again = host_wav_bytes(w);
  HostWav w2;
  if (!host_wav_parse(again.data(), again.size(), &w2, &error)) fuzz_broken("wav", "its own file does not read back");
  if (w2.channels != w.channels || w2.rate != w.rate || w2.samples != w.samples)
    fuzz_broken("wav", "the sound changed");
  return true;
}

std::vector<FuzzCase> corpus() {
  HostWav stereo{44100, 2, {1, -1, 300, -300, 32767, -32768}};
  HostWav mono{22050, 1, {5, 6, 7}};
  FuzzBytes streamed = host_wav_bytes(mono);
  le_put32(streamed.data() + 40, 0x7FFFF000);
  FuzzBytes listed = host_wav_bytes(stereo);
  const u8 list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  listed.insert(listed.begin() + 36, list, list + sizeof list);
  return {{"stereo", host_wav_bytes(stereo), FUZZ_READ},
          {"mono", host_wav_bytes(mono), FUZZ_READ},
          {"a data size past the file (a stream cut short)", streamed, FUZZ_ANY},
          {"a LIST chunk before the data", listed, FUZZ_READ},
          {"the first four bytes", FuzzBytes{'R', 'I', 'F', 'F'}, FUZZ_REFUSED},
          {"nothing", FuzzBytes{}, FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"wav", read_wav, corpus, 4096, 6000}}; }
