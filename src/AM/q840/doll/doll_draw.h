// The dancer's drawing: the per-slot model state (object handles, the part
// matrices of the frame, placement and blink counters), the vector-unit
// kernels, the primitive writers, the camera record and the display step's
// internals, as the display step, the tools and the tests reach them.
#pragma once

#include "src/AM/q840/doll/doll_int.h"
#include "src/AM/q840/doll/ps_math.h" // _GsCOORDINATE2

#include "platform/vu0/vu0.h" // libvu0_fvector, libvu0_fmatrix, libvu0_ivector

constexpr int DOLL_OBJS = 30;         // object handles of a slot
constexpr int DOLL_SCRATCH = 96;      // entries of a region's and a frame's buffers
constexpr int DOLL_CLOSE = 12;        // a dancer nearer the camera than this is not drawn

// One object of a slot's model: its skeleton node and, as main-memory
// addresses, its object record and its template block.
struct dancer_obj {
  u32 attribute;
  _GsCOORDINATE2* coord2;
  u32 tmd;
  u32 packet;
  u32 id;
};

// A part's outline growth (x, y, z) and whether it has an outline.
struct dancer_edge {
  float x, y, z;
  int disp;
};

struct dancer_model_w {
  dancer_obj obj[DOLL_OBJS];
  s32 entry[17];            // first object of each part (30: none); [16] the count
  u32 model;                // object table (model data + 32)
  u32 packet;               // the slot's template area
  u32 header;               // the model data
  libvu0_fmatrix m[17];     // world matrix of each part this frame
  const u32* prim_tbl;      // the character's primitive attribute words
  float dist, scale, sscale;
  float x, y, z;            // the waist this frame
  s16 winkcnt;              // frames to the next blink
  u16 chara;
  s8 hide;                  // 1: not drawn this frame
  float sel_ox, sel_oy, sel_oz;
  u8 id;                    // the part being drawn
  dancer_edge einf;
};

dancer_model_w* doll_model(int pid);
// The slot's skeleton: 0 the placement root, 1 the body root, 2 + p part p.
_GsCOORDINATE2* doll_coord(int pid);

// The vector unit's kernels over n 16-byte entries (see doll_kernel.cpp).
void xyz_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, int n);
void rgb_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, const libvu0_fmatrix light,
              const libvu0_fmatrix color, int n);
void a_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, const libvu0_fmatrix light,
            const libvu0_fvector* color, int n);
// The winding of three projected corners: negative for the faces a culling
// pass of kind 1 draws. The differences wrap in 32 bits, as the unit's
// integer registers do (a corner far off the area has saturated
// coordinates, and its face is left out through ADC whatever the winding);
// their products are taken in 64. (Inline: the writers test every face.)
inline s32 doll_winding(const libvu0_ivector a, const libvu0_ivector b, const libvu0_ivector c) {
  auto diff = [](s32 p, s32 q) {
    return static_cast<s64>(static_cast<s32>(static_cast<u32>(p) - static_cast<u32>(q)));
  };
  s64 t = diff(c[0], b[0]) * diff(b[1], a[1]) - diff(c[1], b[1]) * diff(b[0], a[0]);
  return t < 0 ? -1 : (t > 0 ? 1 : 0);
}

// doll_draw.cpp: the model.
void NMDMapModelingData(u32 p);
void dancer_model_setup(int pid, int chara);
void pre_draw_dancer_model(int pid);
void draw_dancer_model(int pid, int toon);

// The writers' view of one region: its faces' corners (vertex indices),
// its textured faces' texel coordinates (u, v a corner) or null, the
// projected corners and their colours. The steps say where each face and
// corner lies, so that the writers read the model's face records and
// templates in place; the defaults are packed lists (v0, v1, v2 and
// u0, v0, u1, v1, u2, v2 a face).
struct doll_region_view {
  const u16* faces;  // face f's corner k: faces[f * face_step + k * corner_step]
  const u8* texels;  // its (u, v): texels + f * texel_face_step + k * texel_corner_step
  u32 n_face;
  const libvu0_ivector* wk;
  const libvu0_ivector* lw;
  u32 face_step = 3, corner_step = 1;
  u32 texel_face_step = 6, texel_corner_step = 2;
};
// The five writers; each writes at channel 0 and gives the quadwords written.
u32 drawGT3(const doll_region_view& r, int cull, u32 prmask, int c);
u32 drawGT3L(const doll_region_view& r, int cull, u32 prmask);
u32 drawG3core(const doll_region_view& r, int cull, int cr, int cg, int cb, u32 prmask);
u32 drawG3L(const doll_region_view& r, int cull, u32 prmask);
u32 drawLcore(const doll_region_view& r, int cr, int cg, int cb, u32 prmask);
// The attribute words the textured writers batch by (16 words).
void doll_set_prim_tbl(const u32* tbl);

// doll_camera.cpp
struct camera_w {
  float view_scrz, view_cx, view_cy, view_scale;
  libvu0_fvector pos, vec, rot;
  float dist, height, ddist, dheight;
  s32 lastcnt, curcnt, startcnt, cnt;
  s16 measure, type, step;
  s8 init1st, pid, pnum;
  s8 ent_pid[3];
  s8 see_pid, debug, dir;
};
camera_w* GetDancerCameraW();
s32 ps2dancerCameraPreStep();
void ps2dancerCameraStep();
void ps2dancerSetCameraPos(float cx, float cy);
s32 change_camera_type(camera_w* cw, int nmea);
// orbit(yaw, pitch, d) in half turns: the camera shots' points.
void doll_orbit(libvu0_fvector out, float yaw, float pitch, float d);

// doll_disp.cpp
void ps2dancerSetPidBright(int pid, s32 bright);
void ps2dancerSetSelOfs(int pid, float ox, float oy, float oz);
void ps2dancerSetFloor(int sw);
void ps2dancerSetToon(int sw);
void ps2dancerSetPlayCounter(int pid, s32 counter);
void ps2dancerSetAllPlayCounter(s32 counter);
void ps2dancerAdjPos(int pid);
void ps2dancerDispStep();
// The scene brightness of the frame (the fade-in before the song).
s32 doll_scene_bright();
// The overlay switch and brightness of a dancer for the frame's focus.
void doll_dancer_shade(int pid, s32 bri, int see_pid);
void draw_floor(int pid, s32 bri);
s32 get_floor_cull(float y);
void clear_zbuf();
// A floor point's alpha at distance e (x and z) from its dancer.
int doll_floor_alpha(float ex, float ez);

// doll_give.cpp: slot `pid` given character `chara` (its picture and model
// as the pack decode leaves them) and motion set `set`, checked as the
// loader checks them; false with a console line when refused.
bool doll_slot_give(int pid, int chara, const u8* pic, u32 pic_len, const u8* model, u32 model_len, int set,
                    const u8* mset, u32 mset_len);
