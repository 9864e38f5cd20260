// libgraph as the system calls it: the GS reset, the vertical-blank wait
// and callback, GS path synchronisation, the display and drawing
// environments with their double buffer, and the texture environment.
#pragma once

#include "platform/types.h"

enum {
  SCE_GS_NOINTERLACE = 0,
  SCE_GS_INTERLACE = 1,
  SCE_GS_NTSC = 2,
  SCE_GS_PAL = 3,
  SCE_GS_FIELD = 0,
  SCE_GS_FRAME = 1,
  SCE_GS_INIT_RESET = 1,
};

struct sceGsGParam {
  s16 sceGsInterMode; // SCE_GS_INTERLACE or SCE_GS_NOINTERLACE
  s16 sceGsOutMode;   // SCE_GS_NTSC or SCE_GS_PAL
  s16 sceGsFFMode;    // SCE_GS_FIELD or SCE_GS_FRAME
  s16 sceGsVersion;
};

// Resets the GS and sets the video mode (defaults: interlaced NTSC, frame
// mode): PMODE, SMODE2 and the display circuits get the mode's values.
void sceGsResetGraph(s16 mode, s16 inter, s16 omode, s16 ffmode);
sceGsGParam* sceGsGetGParam();

// Waits for the next vertical-blank start; returns 1 on the odd field.
int sceGsSyncV(int mode);
// Installs the function called at each vertical-blank start (interrupt
// context); returns the one it replaces.
typedef int (*sceGsVCallback)(int);
sceGsVCallback sceGsSyncVCallback(sceGsVCallback func);

// Waits until the GS path has drained; the software GS draws synchronously,
// so nothing is ever pending. Returns 0.
int sceGsSyncPath(int mode, u16 timeout);


// ---- environments (graph_env.cpp) --------------------------------------------

// One A+D quadword: a general register value and its register number.
struct sceGsAD {
  u64 data;
  u64 addr;
};

// The display environment: what both read circuits are set to.
struct sceGsDispEnv {
  u64 pmode;
  u64 smode2;
  u64 dispfb;
  u64 display;
  u64 bgcolor;
};

// A drawing environment of context 1, sent as eight A+D writes.
struct sceGsDrawEnv1 {
  sceGsAD frame1, zbuf1, xyoffset1, scissor1, prmodecont, colclamp, dthe, test1;
};

// The clear that follows a drawing environment when clearing is asked: a
// screen-sized sprite with the depth test forced to pass, then the test back.
struct sceGsClear {
  sceGsAD testa, prim, rgbaq, xyz2a, xyz2b, testb;
};

// The double buffer: a display and a drawing environment per buffer, each
// drawing environment led by its GIF tag so it can be sent as it stands.
struct sceGsDBuff {
  sceGsDispEnv disp[2];
  sceGsAD giftag0;
  sceGsDrawEnv1 draw0;
  sceGsClear clear0;
  sceGsAD giftag1;
  sceGsDrawEnv1 draw1;
  sceGsClear clear1;
};

// A texture environment: TEXFLUSH, TEX0_1, TEX1_1 and CLAMP_1 as A+D writes.
struct sceGsTexEnv {
  sceGsAD texflush, tex01, tex11, clamp1;
};

enum {
  SCE_GS_ZNOUSE = 0, // sceGsSetDefDBuff's ztest: no depth buffer
  SCE_GS_ZALWAYS = 1,
  SCE_GS_ZGEQUAL = 2,
  SCE_GS_ZGREATER = 3,
  SCE_GS_NOCLEAR = 0,
  SCE_GS_CLEAR = 1,
};

// Fills a double buffer of two w by h buffers of format psm one after the
// other from page 0, the depth buffer (format zpsm) after them, display
// environments centred on the NTSC screen, drawing offsets centring the
// buffer on GS (2048, 2048), and with clear set the clears that follow.
void sceGsSetDefDBuff(sceGsDBuff* db, s16 psm, s16 w, s16 h, s16 ztest, s16 zpsm, s16 clear);
// Sends a drawing environment (its GIF tag and what it covers) on path 3.
void sceGsPutDrawEnv(const sceGsAD* giftag);
// Writes a display environment to the privileged registers.
void sceGsPutDispEnv(const sceGsDispEnv* disp);
// Shows buffer id's display environment and draws with its drawing
// environment.
void sceGsSwapDBuff(sceGsDBuff* db, int id);
// Fills a texture environment; tw and th are log2 sizes; filter 1 samples
// bilinearly. Returns the quadwords filled.
int sceGsSetDefTexEnv(sceGsTexEnv* tp, s16 flush, s16 tbp0, s16 tbw, s16 psm, s16 tw, s16 th, s16 tfx, s16 cbp,
                      s16 cpsm, s16 cld, s16 filter);
