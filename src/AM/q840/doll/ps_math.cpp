// The fixed-point library of the skeleton: trigonometry in 4.12, rotation
// matrices, products and averages, the normalisation through floats.
#include "src/AM/q840/doll/ps_math.h"

#include <cmath> // std::cos, std::sin

namespace {

// Product of two 4.12 values, divided by 4,096 toward zero.
s32 mul12(s32 a, s32 b) { return static_cast<s32>((static_cast<s64>(a) * b) / 4096); }

// The angle in radians as the single-precision code forms it.
float angle_rad(s32 a) { return static_cast<float>(a) * 0.087890625f * 0.017453292f; }

} // namespace

// Angle 512 is 45 degrees, so both functions give 2896 (2896.3 truncated). Negative angles and
// those past a full turn need no wrapping first.
s32 ps1rcos(s32 a) { return libvu0_ftoi(4096.0f * std::cos(angle_rad(a))); }
s32 ps1rsin(s32 a) { return libvu0_ftoi(4096.0f * std::sin(angle_rad(a))); }

// Builds X times Y times Z, so a column vector is turned about z first.
PsMatrix* PsRotMatrix(const PsSVector* r, PsMatrix* m) {
  s32 c0 = ps1rcos(r->vx), s0 = ps1rsin(r->vx);
  s32 c1 = ps1rcos(r->vy), s1 = ps1rsin(r->vy);
  s32 c2 = ps1rcos(r->vz), s2 = ps1rsin(r->vz);
  // Each mul12 truncates, so regrouping these products can change the last bit of an element.
  s32 c2s1 = mul12(c2, s1), s2s1 = mul12(s2, s1);
  const s32 v[3][3] = {
      {mul12(c1, c2), -mul12(c1, s2), s1},
      {mul12(s0, c2s1) + mul12(c0, s2), -mul12(s0, s2s1) + mul12(c0, c2), -mul12(s0, c1)},
      {-mul12(c0, c2s1) + mul12(s0, s2), mul12(c0, s2s1) + mul12(s0, c2), mul12(c0, c1)},
  };
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) m->m[i][k] = ps_sat16(v[i][k]);
  return m;
}

PsMatrix* TransposeMatrix(const PsMatrix* src, PsMatrix* dst) {
  // Working in a copy lets src and dst be the same: in place, m[0][1] would be overwritten before
  // m[1][0] reads it. The copy also carries t over, not negated or rotated.
  PsMatrix t = *src;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) t.m[i][k] = src->m[k][i];
  *dst = t;
  return dst;
}

void OuterProduct12(const PsVector* a, const PsVector* b, PsVector* out) {
  // The difference is formed in 64 bits and divided once, so the two products are not rounded
  // separately.
  auto cross = [](s32 p, s32 q, s32 r, s32 s) {
    return static_cast<s32>((static_cast<s64>(p) * q - static_cast<s64>(r) * s) / 4096);
  };
  // Starting from *out keeps its pad, and the late store lets out be a or b.
  PsVector o = *out;
  o.vx = cross(a->vy, b->vz, a->vz, b->vy);
  o.vy = cross(a->vz, b->vx, a->vx, b->vz);
  o.vz = cross(a->vx, b->vy, a->vy, b->vx);
  *out = o;
}

// The weights are not normalised; they should sum to 4,096 for a true average. With 100 and 200
// weighted 1,024 and 3,072 the result is 175.
void LoadAverageShort12(const PsSVector* a, const PsSVector* b, s32 wa, s32 wb, PsSVector* out) {
  auto avg = [&](s16 p, s16 q) {
    return ps_sat16(static_cast<s32>((static_cast<s64>(p) * wa + static_cast<s64>(q) * wb) / 4096));
  };
  PsSVector o = *out;
  o.vx = avg(a->vx, b->vx);
  o.vy = avg(a->vy, b->vy);
  o.vz = avg(a->vz, b->vz);
  *out = o;
}

int VectorNormalSS(const PsSVector* in, PsSVector* out) {
  // A zero vector has no length to divide by.
  if (in->vx == 0 && in->vy == 0 && in->vz == 0) return 0;
  libvu0_fvector v = {static_cast<float>(in->vx), static_cast<float>(in->vy), static_cast<float>(in->vz), 0.0f};
  libvu0_normalize(v, v);
  // (3, 4, 0) becomes (2457, 3276, 0), truncated from 2457.6 and 3276.8.
  out->vx = ps_sat16(libvu0_ftoi(4096.0f * v[0]));
  out->vy = ps_sat16(libvu0_ftoi(4096.0f * v[1]));
  out->vz = ps_sat16(libvu0_ftoi(4096.0f * v[2]));
  return 1;
}

void GsInitCoordinate2(_GsCOORDINATE2* super, _GsCOORDINATE2* base) {
  PsMatrix id{};
  for (int i = 0; i < 3; i++) id.m[i][i] = 4096;
  base->coord = id;
  // With flg 0 the next PsGsGetLs fills workm. Code that changes coord later must clear flg again,
  // here and in the nodes below, because the walk tests each node's own flag.
  base->flg = 0;
  base->workm = id;
  base->super = super;
}
