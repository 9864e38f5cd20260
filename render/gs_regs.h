// The GS register values the drawing code writes, built from the fields
// platform/gs declares, and the register lists of GIF tags.
#pragma once

#include "platform/gs/gs.h" // register fields and numbers
#include "platform/types.h"

#include <initializer_list>

// TEST: the drawing default. Alpha test on, passing alpha above 0, failing
// pixels kept; depth test on, greater or equal (a higher z is nearer).
constexpr u64 GS_TEST_DRAW = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER) | gs_val(TEST_AREF, 0) |
                             gs_val(TEST_AFAIL, GS_AFAIL_KEEP) | gs_val(TEST_ZTE, 1) |
                             gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
// TEST: no alpha test, depth test on and always passing (copies, clears).
constexpr u64 GS_TEST_ALWAYS = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
// TEST: the alpha test fails every pixel and failing pixels write depth
// only; depth always passes. A sprite then clears the depth buffer alone.
constexpr u64 GS_TEST_DEPTH_ONLY = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_NEVER) |
                                   gs_val(TEST_AFAIL, GS_AFAIL_ZB_ONLY) | GS_TEST_ALWAYS;

// ALPHA: ((A - B) x C >> 7) + D.
constexpr u64 gs_alpha(u32 a, u32 b, u32 c, u32 d, u32 fix = 0) {
  return gs_val(ALPHA_A, a) | gs_val(ALPHA_B, b) | gs_val(ALPHA_C, c) | gs_val(ALPHA_D, d) | gs_val(ALPHA_FIX, fix);
}
// (source - destination) x source alpha + destination: the default blend.
constexpr u64 GS_ALPHA_SOURCE = gs_alpha(GS_BLEND_CS, GS_BLEND_CD, GS_BLEND_AS, GS_BLEND_CD);
// (source - destination) x fix / 128 + destination; the fix is added.
constexpr u64 GS_ALPHA_BY_FIX = gs_alpha(GS_BLEND_CS, GS_BLEND_CD, GS_BLEND_FIX, GS_BLEND_CD);
// Half and half.
constexpr u64 GS_ALPHA_HALF = GS_ALPHA_BY_FIX | gs_val(ALPHA_FIX, 0x40);
// source + destination.
constexpr u64 GS_ALPHA_ADD = gs_alpha(GS_BLEND_CS, GS_BLEND_ZERO, GS_BLEND_FIX, GS_BLEND_CD, 0x80);
// destination - source.
constexpr u64 GS_ALPHA_SUB = gs_alpha(GS_BLEND_CD, GS_BLEND_CS, GS_BLEND_FIX, GS_BLEND_ZERO, 0x80);

// A GIF tag's REGS: the register descriptors in order, the first in the
// lowest four bits.
constexpr u64 gs_gif_regs(std::initializer_list<u32> regs) {
  u64 v = 0;
  int i = 0;
  for (u32 r : regs) v |= static_cast<u64>(r & 15) << (4 * i++);
  return v;
}
