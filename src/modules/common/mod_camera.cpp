// The hand-played mini-games' camera: the start and stop requests, the
// zones' motion checks with the player's depth setting, and their marks.
#include "src/modules/common/mod_camera.h"

#include "data/savedata.h"      // SaveData.eyetoy_option: the motion depth
#include "render/gs_pkt.h"      // GS_FLG_SEMI
#include "render/gs_prim.h"     // gs_rect
#include "src/eyetoy/eye_opt.h" // eye_depth_threshold, EYEOPT_DEPTH_MAX
#include "src/eyetoy/eye_ref.h" // EyeRefGetCheckStrike, EyeRefSetPositionZ, EyeRefSetOneWindow

namespace {

constexpr s32 RUNNING = 6;
struct Zone {
  s32 x, y, w, h;
};
// Where the hands reach: out to the left and to the right at shoulder
// height, and just over the head. Each is about the size of a hand and a
// half, so that one hand swept through it moves a fifth of it.
const Zone k_zones[MOD_ZONES] = {{-300, -90, 100, 120}, {200, -90, 100, 120}, {-60, -240, 120, 80}};

} // namespace

void mod_camera_start() {
  if (!EYETOYW) return;
  s32 s = EyeRegGetSystemStatus();
  if (s == 0 || s == 3) EyeSystemInit();
  EYETOYW->code = EYE_CODE_START;
  EYETOYW->di_flg = (EYETOYW->di_flg | EYE_DI_CHECK) & ~static_cast<u32>(EYE_DI_HIDE | EYE_DI_SPLIT);
  int depth = SaveData.eyetoy_option.depth;
  if (depth < 0 || depth > EYEOPT_DEPTH_MAX) depth = EYEOPT_DEPTH_DEFAULT;
  EYETOYW->check_depth = eye_depth_threshold(depth);
  EyeRefSetOneWindow(0, 0, 0, 0);
  EyeRefSetPositionZ(static_cast<s32>(MOD_Z_BACK / 2));
}

void mod_camera_end() {
  if (EYETOYW) EYETOYW->code = EYE_CODE_END;
}

bool mod_camera_running() { return EYETOYW && EyeRegGetSystemStatus() == RUNNING; }

bool mod_camera_zone(int zone) {
  if (zone < 0 || zone >= MOD_ZONES || !mod_camera_running()) return false;
  const Zone& z = k_zones[zone];
  return EyeRefGetCheckStrike(z.x, z.y, z.w, z.h, 0) != 0;
}

void mod_camera_backdrop(ModColour top, ModColour bottom) {
  if (!mod_camera_running()) {
    mod_backdrop(top, bottom);
    return;
  }
  // The picture shows through a thin wash of the game's colour.
  gs_rect_rec wash = {};
  wash.x0.fd = -320, wash.y0.fd = -224, wash.z0 = MOD_Z_BACK, wash.w = 640, wash.h = 448;
  wash.r0 = top.r, wash.g0 = top.g, wash.b0 = top.b, wash.a0 = 36, wash.flg = GS_FLG_SEMI;
  gs_rect(&wash);
}

void mod_camera_zones_draw(u32 mask) {
  if (!mod_camera_running()) return;
  for (int i = 0; i < MOD_ZONES; i++) {
    if (!(mask & (1u << i))) continue;
    const Zone& z = k_zones[i];
    // The picture's 480 rows are the screen's 448.
    f32 y = static_cast<f32>(z.y) * 448.0f / 480.0f, h = static_cast<f32>(z.h) * 448.0f / 480.0f;
    bool lit = mod_camera_zone(i);
    mod_panel(static_cast<f32>(z.x), y, static_cast<f32>(z.w), h, lit ? ModColour{255, 230, 90} : ModColour{90, 200, 255},
              lit ? 90 : 44);
  }
}
