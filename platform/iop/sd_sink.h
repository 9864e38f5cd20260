// Where the sound driver's mix goes: a host back end fed 44.1 kHz stereo
// 16-bit frames as the clock produces them. Back ends: a WAV file (here),
// the SDL audio device (in the host program), or none.
#pragma once

#include "platform/types.h"

#include <string> // errors

struct HostAudioSink {
  // `frames` stereo frames, left then right, 16-bit.
  void (*write)(void* ctx, const s16* frames, size_t count);
  // Flushes and frees; the sink is gone after it. False when sound was lost.
  bool (*close)(void* ctx);
  void* ctx;
};

// The process's exit status when an output cannot be written (sysexits'
// EX_IOERR): outside the launcher's exit reasons and the option errors.
constexpr int HOST_EXIT_OUTPUT_FAILED = 74;

// A sink that writes a WAV file; null with a reason when it cannot be made.
// A write that fails prints one line and ends the run with
// HOST_EXIT_OUTPUT_FAILED (host_kernel_request_exit).
HostAudioSink* host_audio_wav_open(const char* path, std::string* error);
// False when the sink lost sound (it has said so on stderr).
bool host_audio_close(HostAudioSink* sink);
