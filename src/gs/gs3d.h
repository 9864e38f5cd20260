// The small 3D layer over the GS: one camera (position, looked-at point,
// down direction), one perspective projection onto the 4,096 x 4,096 GS
// coordinate space, three directional lights with an ambient term, and runs
// of vertices (gs3dBegin, gs3dVertex / gs3dColor / gs3dTexture, gs3dEnd)
// projected in one loop and packed into a GS packet in a packet channel.
//
// Conventions: matrices are in the vector unit's row form; world y points
// down; screen coordinates are GS coordinates with 2,048 the centre of the
// drawing area; the depth is the GS Z, larger for nearer points. Vertices
// off the drawing area or behind the camera leave their triangles out
// through ADC. Needs the vector unit's operations and the packet channels.
#pragma once

#include "platform/types.h"
#include "platform/vu0/vu0.h" // libvu0_fvector, libvu0_fmatrix

// Vertex layouts of a run.
enum {
  GS3D_VC = 0,   // position, colour
  GS3D_VCT = 1,  // position, colour, texture
  GS3D_VNCT = 2, // position, normal, colour, texture (lit)
};

// The fast scratch memory the run records (and the dancer drawing's
// buffers) live in: 16 KB of quadwords.
constexpr int GS3D_SCRATCH_QWC = 1024;

struct alignas(16) Gs3dWork {
  libvu0_fvector cam_p;         // camera position (world)
  libvu0_fvector eye_p;         // the point looked at
  libvu0_fvector cam_zd;        // viewing direction, set by the render matrix setters
  libvu0_fvector cam_yd;        // the camera's down direction
  libvu0_fvector cam_rot;       // extra rotation of the camera about the origin (radians)
  libvu0_fvector lgt_amb;       // ambient colour
  libvu0_fvector lgt_vec[3];    // directions in which the lights travel
  libvu0_fvector lgt_col[3];    // light colours
  libvu0_fvector obj_trans;     // not used
  libvu0_fvector obj_rot;       // not used
  libvu0_fvector fog;           // not used
  libvu0_fmatrix local_world;   // not used
  libvu0_fmatrix world_view;    // world to camera
  libvu0_fmatrix view_screen;   // camera to screen
  libvu0_fmatrix local_screen;  // model to screen for the current model matrix
  libvu0_fmatrix normal_light;  // world normal to the three light intensities
  libvu0_fmatrix light_color;   // intensities (and 1) to a colour
  libvu0_fmatrix local_light;   // model normal to the three light intensities
  libvu0_fmatrix local_color;   // not used
  s32 pkind;                    // packet channel of the current run
  s32 pnum;                     // vertices in the run
  s32 vnct;                     // the run's vertex layout
  s32 vsize;                    // quadwords per vertex record
  u32 prim;                     // the run's GS PRIM value
  float* vp;                    // next position entry
  float* np;                    // next normal entry
  float* tp;                    // next texture entry
  float* cp;                    // next colour entry
};

extern Gs3dWork gs3dwork;
extern Gs3dWork* gs3d;

// The scratch memory, GS3D_SCRATCH_QWC quadwords from its start.
libvu0_fvector* gs3d_scratch();

// gs3d.cpp: state, projection, camera and light matrices.
void gsInit3d();
void gs3dSetFrustum(float ox, float oy, float scale, float scrz);
void gs3dSetRenderMatrix(const libvu0_fmatrix local_world);
void gs3dSetRenderUnitMatrix();
void gs3dSetLightMatrix(const libvu0_fmatrix local_world);
void gs3dSetLightAmbient(float r, float g, float b, float a);
void gs3dSetLightVector(int id, float x, float y, float z);
void gs3dSetLightColor(int id, float r, float g, float b, float a);
// The camera matrix of position R p, direction R zd and down direction R yd,
// R being the rotation by rot (about x, then y, then z).
void sceVu0RotCameraMatrix(libvu0_fmatrix m, const libvu0_fvector p, const libvu0_fvector zd,
                           const libvu0_fvector yd, const libvu0_fvector rot);
// sqrt(x^2 + y^2 + z^2).
float dist3d(const libvu0_fvector v);
// The multiple of b toward zero: b x trunc(a / b).
float frd(float a, float b);

// gs3d_run.cpp: runs.
void gs3dBegin(int packet, int vnct, u32 prim);
void gs3dVertex(float x, float y, float z);
void gs3dColor(float r, float g, float b, float a);
void gs3dTexture(float u, float v);
// Projects the run and writes it as one GIF packet into its channel; a run
// that does not fit the channel's room is left out (the channel reports it).
void gs3dEnd();
// Records a run of a layout holds.
int gs3d_run_capacity(int vnct);
