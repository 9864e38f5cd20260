// The frost game's back pictures: a frosted pane tinted by the picture,
// whose alpha traces its motif (jungle leaves, a cobweb, snowflakes,
// planets and stars, bubbles, ghosts) so that the frost grows back into it.
// The pane's alpha is the regrowth ceiling: FROST_MOTIF_ALPHA_LOW between
// the motif's lines, up to FROST_MOTIF_ALPHA_HIGH on them.
#pragma once

#include "platform/types.h"

constexpr int FROST_MOTIFS = 6;
constexpr int FROST_MOTIF_W = 320, FROST_MOTIF_H = 240;
constexpr u32 FROST_MOTIF_ALPHA_LOW = 40, FROST_MOTIF_ALPHA_HIGH = 128;

// Draws motif `type` (0..5; others as 0) into `rgba`, FROST_MOTIF_W x
// FROST_MOTIF_H pixels of 0xAABBGGRR (0x80 full alpha), row by row.
void frost_motif_draw(int type, u32* rgba);
