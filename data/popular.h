// Song popularity: choices counted per song in four five-day periods.
#pragma once

// Counts `count` choices of song n (0-255) in the current period.
void popular_add(int n, int count);
// The choices of song n over `periods` periods from the current one (at most 4).
int popular_get(int n, int periods);
