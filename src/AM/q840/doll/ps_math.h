// The dancer's skeleton math: the fixed-point types of its coordinate
// hierarchy (4.12 rotation matrices with 32-bit translations), the small
// fixed-point library, the conversions to and from the vector unit's float
// matrices, and the walk up the hierarchy that gives a part's world matrix.
//
// Units: 4,096 angle units per turn; 4,096 is 1.0 in a matrix element or a
// unit vector. A float matrix holds the same rows as a PsMatrix, the first
// three divided by 4,096. Needs platform/vu0; leaves out `param` and `sub`,
// which the dancer never uses.
#pragma once

#include "platform/types.h"
#include "platform/vu0/vu0.h" // libvu0_fmatrix

struct PsSVector {
  s16 vx, vy, vz, pad;
};

struct PsVector {
  s32 vx, vy, vz, pad;
};

struct PsMatrix {
  s16 m[3][3]; // 4.12 fixed point
  s32 t[3];    // translation, model units
};

struct PsCoordParam {
  PsVector scale;
  PsSVector rotate;
  PsVector trans;
};

// One node of a coordinate hierarchy.
struct _GsCOORDINATE2 {
  u32 flg;                // 0: workm must be recomputed; 1: workm is valid
  PsMatrix coord;         // the node's transform relative to its parent
  PsMatrix workm;         // relative to the root, filled by PsGsGetLs
  PsCoordParam* param;    // not used by the dancer
  _GsCOORDINATE2* super;  // parent, or none at the root
  _GsCOORDINATE2* sub;    // not used by the dancer
};

// The longest chain PsGsGetLs walks (the dancer's deepest is far shorter).
constexpr int PS_COORD_DEPTH_MAX = 64;

// A value limited to the s16 range.
inline s16 ps_sat16(s32 v) { return static_cast<s16>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

// 4,096 x cos / sin of an angle in 4,096ths of a turn, truncated.
s32 ps1rcos(s32 a);
s32 ps1rsin(s32 a);
// Rotation matrix of the angles r (x, then y, then z); m->t is not touched.
PsMatrix* PsRotMatrix(const PsSVector* r, PsMatrix* m);
// dst m[i][k] = src m[k][i]; dst t = src t. src and dst may be the same.
PsMatrix* TransposeMatrix(const PsMatrix* src, PsMatrix* dst);
// out = (a x b) / 4,096 per component, rounded toward zero.
void OuterProduct12(const PsVector* a, const PsVector* b, PsVector* out);
// out = (a wa + b wb) / 4,096 per component, rounded toward zero.
void LoadAverageShort12(const PsSVector* a, const PsSVector* b, s32 wa, s32 wb, PsSVector* out);
// out = in normalised, 4,096 for 1.0. A zero vector leaves out as it is and
// gives 0 (its direction is undefined); otherwise 1.
int VectorNormalSS(const PsSVector* in, PsSVector* out);
// base: identity coord, flg 0, workm = coord, the given parent.
void GsInitCoordinate2(_GsCOORDINATE2* super, _GsCOORDINATE2* base);

// mat = identity rotated by `angle` radians about the axis.
void CreateRotMatrixX(libvu0_fmatrix mat, float angle);
void CreateRotMatrixY(libvu0_fmatrix mat, float angle);
void CreateRotMatrixZ(libvu0_fmatrix mat, float angle);
// Float form of a fixed-point matrix, and back (truncating toward zero and
// saturating at the field widths).
void convert_matrix_ps2dx(libvu0_fmatrix out, const PsMatrix* in);
void convert_matrix_dx2ps(const libvu0_fmatrix in, PsMatrix* out);

// The world matrix of `coord` as a float matrix. Every node on the chain
// whose flg is 0 is recomputed from its parent (and flagged); a node whose
// flag is already set keeps its workm. `mat` always ends as coord's world
// matrix, also when nothing on the chain needed recomputing.
void PsGsGetLs(_GsCOORDINATE2* coord, libvu0_fmatrix mat);
