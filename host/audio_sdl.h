// The SDL audio device as a sink of the sound driver's mix.
#pragma once

#include "platform/iop/sd_sink.h" // HostAudioSink

#include <string> // errors

// Opens the default device at 44.1 kHz stereo; null with a reason.
HostAudioSink* host_audio_sdl_open(std::string* error);
