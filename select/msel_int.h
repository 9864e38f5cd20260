// What the music select's files share among themselves: its sound
// requests, the preview codes of its special entries, the dancer entry it
// calls that the layers below do not have yet, and the
// phase arithmetic of its display.
#pragma once

#include "platform/types.h"

struct music_info;
struct msel_work;

// Sound requests.
enum : u32 {
  MSEL_SE_DECIDE = 3,
  MSEL_SE_KIND = 12,
  MSEL_SE_FOLDER = 14,
  MSEL_SE_WHEEL = 17,
  MSEL_SE_SCREEN_IN = 21,
  MSEL_SE_SORT = 22,
  MSEL_SE_REFUSED = 23,
  MSEL_SE_CHIME = 223,
  MSEL_SE_JOIN_PANEL = 253,
  MSEL_SE_JOIN = 0x15A,
};
// Preview codes of the entries that are no song.
constexpr u32 MSEL_BGM_ROULETTE = 0x056E0011;
constexpr u32 MSEL_BGM_FAST = 0x056E0015;
constexpr u32 MSEL_BGM_EDIT = 0x056E0003;          // 195 and the library banks
constexpr u32 MSEL_BGM_SHORTCUT_196 = 0x056E0017;
constexpr u32 MSEL_BGM_SHORTCUT_197 = 0x056E0014;

// seam_doll.cpp: the dancer entry.
void ps2dancerEntry(int slot, int character);

// The song record under a dance number, none for entries of 128 and up.
const music_info* msel_song(int code);
// P = 4,096 t / d; a divisor of -1 gives -4,096 t.
int msel_phase(int t, int d);
inline int msel_clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int msel_clamp1024(int v) { return msel_clamp(v, 0, 1024); }

// msel_draw.cpp: drawing helpers. Sprites of the registry go alpha-blended
// into the sorted layers by z; an entry that is not loaded draws nothing.
// palette: the 16-colour palette of a 4-bit picture.
void msel_spr(int id, int x, int y, int w, int h, int u, int v, int r, int g, int b, int z, int palette = 0);
inline void msel_spr_grey(int id, int x, int y, int w, int h, int u, int v, int grey, int z) {
  msel_spr(id, x, y, w, h, u, v, grey, grey, grey, z);
}
// A sprite stretched to the corners (x0, y0) - (x1, y1) from a tw by th area.
void msel_spr_quad(int id, int x0, int y0, int x1, int y1, int u, int v, int tw, int th, int grey, int z);
void msel_rect(int x, int y, int w, int h, int r, int g, int b, int a, int z);
// A sprite of the registry as record `prim` of primitive object obj (semi
// -1 opaque, else its mode); returns prim + 1, or prim when nothing fits.
int msel_obj_sprite(int obj, int prim, int id, int x, int y, int w, int h, int u, int v, int grey, int semi);
// isin of the phase of s in a period of `period` frames, without overflow.
int msel_wave_sin(u32 s, u32 period);
int msel_wave_cos(u32 s, u32 period);

// msel_banner_pack.cpp: song `dance`'s large banner as sprite `sprite`: 1 when registered.
int msel_banner_unpack(int dance, int sprite);

// msel_info.cpp: forgets the banner pair unpacked by an earlier entry.
void msel_banner_pair_reset();
