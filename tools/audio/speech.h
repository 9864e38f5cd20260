// Spoken lines of the sound bank: espeak-ng speaks the text, and the line
// is cleaned up (low rumble cut, level evened, a little room, silence
// trimmed, fades, normalised).
#pragma once

#include "tools/audio/synth.h" // Sound

#include <string> // text, errors

// Voices: "announcer" (the play-time caller), "host" (the menus).
bool speech_render(const std::string& voice, const std::string& text, Sound* out, std::string* error);
