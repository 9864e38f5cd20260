// Where the sound driver's mix goes: a host back end fed 44.1 kHz stereo
// 16-bit frames as the clock produces them. Back ends: a WAV file (here),
// the SDL audio device (in the host program), or none.
#pragma once

#include "platform/types.h"

#include <string> // errors

struct HostAudioSink {
  // `frames` stereo frames, left then right, 16-bit.
  void (*write)(void* ctx, const s16* frames, size_t count);
  void (*close)(void* ctx); // flushes and frees; the sink is gone after it
  void* ctx;
};

// A sink that writes a WAV file; null with a reason when it cannot be made.
HostAudioSink* host_audio_wav_open(const char* path, std::string* error);
void host_audio_close(HostAudioSink* sink);
