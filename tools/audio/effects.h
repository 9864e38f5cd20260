// The synthesised effects and cues of the sound bank, by name.
#pragma once

#include "tools/audio/synth.h" // Sound

#include <string> // names
#include <vector> // the list

// Renders effect `name` finished (faded, normalised); false when there is
// no such effect.
bool effect_render(const std::string& name, Sound* out);
std::vector<std::string> effect_names();
