// The camera system: one record (_EYETOY_W, reached through EYETOYW) that
// runs the camera for the whole game. It opens and closes the camera
// library, allocates the camera pictures downward from the top of the
// camera image area, and once a frame fetches the newest frame, decodes it
// into a ring of luminance pictures, runs the screens' filter, computes the
// motion picture of the hit checks, moves and fades the picture window,
// draws the picture and runs the effect slots.
//
// Users change its behaviour only through the request word `code`, the
// display flags `di_flg`, the setters of eye_ref.cpp and
// EyeRegGetSystemStatus. The camera games read and write the same record.
// Needs the camera and image libraries, the renderer's camera textures and
// sprites, and the camera depth of the save data.
#pragma once

#include "core/mem_map.h"         // SD_MEM_SONG_ADDR: the camera area's top
#include "platform/image/image.h" // sceImage
#include "platform/types.h"

// The camera image area: from here up to the song audio.
constexpr u32 EYE_AREA_BOTTOM = 0x1200000; // room for two screens with the shortest ring
constexpr u32 EYE_AREA_TOP = SD_MEM_SONG_ADDR;

constexpr int EYE_RING_MAX = 30;
constexpr int EYE_RING_MIN = 4;
constexpr int EYE_SPLIT_MAX = 16; // tiles a side of the split display
constexpr int EYE_PICT_W = 320, EYE_PICT_H = 240;

// step[0]
enum { EYE_STEP_SET, EYE_STEP_START, EYE_STEP_MAIN, EYE_STEP_STOP, EYE_STEP_DESTROY };
// step[1]
enum { EYE_SUB_BEGIN = 0, EYE_SUB_FADING = 1, EYE_SUB_DONE = 255 };

// Request words written to `code`.
enum { EYE_CODE_START = 1, EYE_CODE_STOP = 3, EYE_CODE_END = 4, EYE_CODE_DESTROY = 5 };

// status bits
enum : u32 {
  EYE_ST_OPEN = 1u << 0,    // camera library open
  EYE_ST_STARTED = 1u << 1, // pictures allocated
  EYE_ST_SHOWN = 1u << 2,   // picture shown (filters run only while set)
  EYE_ST_FADE = 1u << 3,    // alpha fade running
  EYE_ST_STEADY = 1u << 4,  // the ring has been filled since the start
  EYE_ST_MOVE = 1u << 5,    // window move running
  EYE_ST_CAPTURE = 1u << 6, // screen capture requested
  EYE_ST_DUAL = 1u << 7,    // screen cross-fade running
  EYE_ST_LOST = 1u << 8,    // camera lost
};

// di_flg bits
enum : u32 {
  EYE_DI_CHECK = 1u << 0,   // compute the motion picture every frame
  EYE_DI_KEEP = 1u << 1,    // keep the previous motion picture in check_tex2
  EYE_DI_SPLIT = 1u << 2,   // draw split_num x split_num tiles
  EYE_DI_DEPTH_LINE = 1u << 3, // the option screen's depth line is selected (the camera reads nothing of it)
  EYE_DI_WIPE = 1u << 4,    // colour-change wipe running
  EYE_DI_HIDE = 1u << 5,    // nothing is drawn
  EYE_DI_NOFADE = 1u << 7,  // Start and Stop set the alpha at once
  EYE_DI_PAUSE = 1u << 8,   // frames fetched but not decoded
  EYE_DI_REPORT = 1u << 9,  // flag the camera's loss
};

// def_flag bits
enum : u32 {
  EYE_DEF_KEEP_TOP = 1u << 0,
  EYE_DEF_KEEP_RING = 1u << 4,
  EYE_DEF_DUAL = 1u << 6,
};

struct _eRECT {
  f32 x0, x1, y0, y1;
};

struct _DUAL_DISP_W {
  s32 count_num; // the filter's strength or delay
  s32 packmode;  // 0 colour conversion, 3 grey
  s32 filter;    // filter kind 0..14
  char dummy00[1];
  sceImage disp;   // 320x240 32-bit display picture (the screen's texture)
  sceImage lum_y;  // 320x240 16-bit
  sceImage cr, cb; // 160x120 16-bit
  sceImage tmpimage1;
  sceImage tmpimage2, tmpimage3;
  sceImage rgba_disp[EYE_RING_MAX];
};

struct _EYEEFF_W {
  s32 work[64]; // the effect's own record
  s32 step;
  s32 code;
  void (*Func)(_EYEEFF_W* slot); // null: the slot is free
};

struct _EYETOY_W {
  u8 step[4];
  u32 status;
  s32 gStatus;
  s32 gSteadyCount;
  s32 code;
  s32 counter;
  u32 di_flg;
  s32 split_num;
  _eRECT window;
  _eRECT move_window;
  s32 move_timer;
  s32 position_z;
  u8 r, g, b;
  u8 alpha;
  u8 salpha;
  char dummy00[3];
  s32 colani_range;
  s32 colani_speed;
  char colani_type;
  u8 colani_r, colani_g, colani_b;
  u8 old_colani_r, old_colani_g, old_colani_b;
  char dummy01[1];
  u32 def_flag;
  u32 mem_set_addr;
  u32 mem_last_addr;
  s32 check_frame;
  s32 check_depth;
  s32 check_pdf;
  s32 dual_screen;
  s32 now_view_screen;
  signed char change_speed;
  u8 dual_alpha;
  char dummy02[2];
  s32 imagenum;
  s32 old_pict_num;
  sceImage tmprgba;
  sceImage check_tex;
  sceImage check_tex2;
  sceImage lum_hit[EYE_RING_MAX];
  _DUAL_DISP_W screen[2];
  u32 bitstream; // main-memory addresses of the frame, decoder work and capture buffers
  u32 buff;
  u32 cam_buf;
  void* s_capt; // destination of a requested screen capture
  _EYEEFF_W effect[3];
};

extern _EYETOY_W* EYETOYW;

// eye_system.cpp: life cycle and the per-frame update.
void EyeSystemCreate();
void EyeSystemReset();
void EyeSystemClearInit();
void EyeSceInit();
void EyeSceEnd();
s32 EyeSystemInit();
void EyeSystemFunc();
s32 EyeRegGetSystemStatus();
// Writes a request word (the game flow's way to end the camera).
void EyeSystemRequest(int code);
s32 EyeSystemSet(_EYETOY_W* w);
s32 EyeSystemStart(_EYETOY_W* w);
s32 EyeSystemMain(_EYETOY_W* w);
s32 EyeSystemStop(_EYETOY_W* w);
s32 EyeSystemDestroy(_EYETOY_W* w);
extern s32 (*const EyeSystem_Func[5])(_EYETOY_W* w);
void EyeSystemDrawPict(_EYETOY_W* w);
// The floor modulo of the frame ring (a negative offset wraps backwards).
inline int eye_ring(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

// eye_alloc.cpp: the camera image area. eye_mem_take takes `bytes` below
// mem_last_addr, zero-filled: the address, or 0 below the area's bottom.
u32 eye_mem_take(u32 bytes);
u32 eye_bitstream_bytes(); // the frame buffer: the library's frame size to 64, plus 64
u32 eye_cam_buf_bytes();   // the capture buffer, the same way
u32 EyeSystemGetMemalign(u32 alignment, u32 size);
s32 EYEsceImageResize(sceImage* image, int w, int h);
// The bytes a picture block takes (its pixels, eight rows of slack, to 64, plus 64).
u32 eye_pict_block(int w, int h, int type);
// The bytes EyeSystemInit takes with a ring of `ring` and `screens` screens.
u32 eye_init_bytes(int ring, int screens);
void data_copy(const sceImage& src, void* dst);

// eye_disp.cpp: drawing the picture. eye_sprite draws the current texture
// as one blended sprite over x0..x1, y0..y1 (screen units) from texel
// (u, v), tw x th texels.
void eye_sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 z, f32 u, f32 v, f32 tw, f32 th, u8 r, u8 g, u8 b, u8 a);
void EyeSystemDispWindow(_EYETOY_W* w);
void EyeSystemDispColorAnimeWindow(_EYETOY_W* w);
// The tiles a side the display draws: 0 (the window) without the split
// flag or with a split_num of 0 or below, else split_num up to EYE_SPLIT_MAX.
int eye_split_tiles(const _EYETOY_W* w);
// Tile i of an n x n split display, in screen units.
void eye_tile_rect(int n, int i, _eRECT* r);
// The texture rectangle a screen shows from texel (1, 0): 318 x 240, or the
// mosaic's (320 / count) x (240 / count) corner.
void eye_tex_rect(const _DUAL_DISP_W& s, f32* tw, f32* th);

// eye_filter.cpp: the screens' filters. EyeSystemFilter turns the screen's
// decoded pictures into its display picture by its kind (0..14; others as
// 0); nothing while the picture is not shown. sepia fills the two chroma
// pictures (of the same size) with the sepia tint, Cr 160 and Cb 88;
// negaposi inverts the colour bytes of the source's pixels into dst (alpha
// kept); test is the horizontal smoothing of kind 14 into another picture.
// Each returns 1, or 0 when it wrote nothing.
void EyeSystemFilter(_EYETOY_W* w, int screen);
int sepia(sceImage* cr, sceImage* cb, const sceImage* unused);
int negaposi(sceImage* dst, const sceImage& src);
int test(const sceImage& src, sceImage* dst);
