// mkdoll's parts: the dancers' descriptions read from content/dancers, the
// models built from them, their pictures, the dances, the floor tile and
// the preview sheets.
#pragma once

#include "src/AM/q840/doll/fmt/doll_fmt.h" // layouts and checks
#include "tools/pic/pic.h"                  // pictures

#include <string>
#include <vector>

// doll_floor.cpp
Pic doll_floor_tile();
std::string doll_floor_source(const std::vector<u8>& tcb);

// doll_spec.cpp: one costume of a character, from dancers.txt.
struct DollCostume {
  int id;             // character 0-25
  std::string name;   // display name, e.g. "RIKO1"
  float head;         // head size (1 = average); the skeleton fixes every length
  float build;        // girth (1 = average)
  float hips;         // hip width against the shoulders
  u32 skin, hair, top, bottom, shoes, accent;
  std::string hair_style; // short spiky bob pony afro mohawk long buns cap
  std::string top_style;  // tee tank jacket hoodie vest
  std::string bottom_style; // pants shorts skirt baggy
  std::string face_style;   // round sharp soft
};
// Reads the costumes; false with a message naming the line.
bool doll_read_costumes(const std::string& path, std::vector<DollCostume>* out, std::string* error);

// doll_model.cpp: a model's geometry in body-part objects.
struct DollVert {
  float x, y, z;    // in the part's own frame, model units, y down
  float nx, ny, nz; // normal
};
struct DollFace {
  int v[3];
  float uv[3][2]; // texel coordinates 0-255
};
struct DollRegion {
  bool textured = true;
  u32 colour = 0; // untextured regions
  std::vector<DollVert> verts;
  int n_calc = 0;                 // the first n_calc are computed here
  int n_share = 0;                // of those, the first n_share are published
  std::vector<int> shared_ref;    // per copied vertex, its shared index
  std::vector<DollFace> faces;
};
struct DollObject {
  int part;
  std::vector<DollRegion> regions;
};
struct DollModel {
  std::vector<DollObject> objects; // list 1's 28 objects in order
};
DollModel doll_build_model(const DollCostume& c);
std::vector<u8> doll_model_bytes(const DollModel& m);
int doll_model_triangles(const DollModel& m, bool drawn_only);

// doll_skin.cpp: the character's picture (256 x 128) and where its cells lie.
Pic doll_skin(const DollCostume& c);
// Texel rectangle of a cell: x, y, w, h.
struct DollCell {
  int x, y, w, h;
};
enum DollCellId {
  CELL_SKIN, CELL_HAIR, CELL_TOP, CELL_SLEEVE, CELL_BOTTOM, CELL_SHOES, CELL_ACCENT,
  CELL_FACE0, CELL_FACE1, CELL_FACE2, CELL_FACE3, CELL_COUNT
};
DollCell doll_cell(int id);

// doll_dance.cpp: the motion sets, from dances.txt.
std::vector<u8> doll_motion_set(int set, const std::string& dances_path, std::string* error);

// doll_preview.cpp: front, side and back views of a costume in a pose.
Pic doll_preview(const DollCostume& c, const DollModel& m, const Pic& skin);
// The head and shoulders seen from the front, toon style, size x size on a
// clear ground (the character select's variant icons).
Pic doll_portrait(const DollModel& m, const Pic& skin, int size);


// doll_pose.cpp: joint positions of a motion in a checked motion set file.
struct DollJoints {
  float p[17][3]; // the body root, then body parts 0-15, in model units
  int change[16]; // model change values (the head's plus 1)
};
// The motion named `name` (offset in *motion), or false.
bool doll_find_motion(const u8* file, u32 len, const std::string& name, u32* motion);
s32 doll_motion_frames(const u8* file, u32 motion); // its last frame
DollJoints doll_joints_at(const u8* file, u32 motion, s32 frame);
// The rest pose's joints (no motion).
DollJoints doll_rest_joints();

// doll_pose.cpp: the world frames of the skeleton for given part angles
// (the body root first, 4,096 units a turn), in the same order.
struct DollFrames {
  float r[17][3][3]; // rows: the images of the axes
  float t[17][3];
};
DollFrames doll_frames(const s16 rot[17][3]);

// doll_read.cpp: a built character pack's two items decoded (the picture,
// then the model); false with the reason.
bool doll_chara_items(const std::vector<u8>& pack, std::vector<std::vector<u8>>* items, std::string* error);
