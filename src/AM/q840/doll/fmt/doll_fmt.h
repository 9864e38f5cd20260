// The dancers' files as byte layouts, and the checks that every reader runs
// before it trusts one. The game and the content tools both take the sizes
// and the offsets from here.
//
// Doll pack: u32 offset[28] from the start of the pack, then the items;
//   item k spans offset[k] to offset[k + 1]. Item 0 is motion set 0, item
//   c + 1 the (still packed) character pack of character c.
// Motion set: see motset_fmt.cpp (dance offsets, directories, motions,
//   parts, waves, keyed channels).
// NMD model: see nmd_fmt.cpp (header, objects, regions, vertex, normal,
//   face and preset lists).
//
// Leaves out: how the game uses the data once it is checked.
#pragma once
#include "platform/types.h"

constexpr int DOLL_CHARAS = 26;              // characters 0-25
constexpr int DOLL_MOTSETS = 8;              // motion sets 0-7
constexpr u32 DOLL_MOT_FILE_MAX = 347132;    // a motion set file, after its buffer's flag word
constexpr u32 DOLL_MOT_BUF_BYTES = 347136;   // a motion buffer: flag word and file
constexpr u32 DOLL_MDL_BYTES = 103040;       // a decoded character pack
constexpr u32 DOLL_PACKET_BYTES = 116720;    // a slot's draw templates
constexpr u32 DOLL_CHARA_PACK_SECTORS = 25;  // the largest packed character pack on the disc
constexpr u32 DOLL_MOT_SECTORS = 169;        // the disc area of one motion set (whole sectors within a buffer)
constexpr u32 DOLL_PACK_SECTORS = 668;       // the most a doll pack may take: the memory song's area
constexpr u32 DOLL_PACK_ITEMS = 27;          // motion set 0 and 26 character packs
constexpr u32 DOLL_PACK_TABLE = 4 * (DOLL_PACK_ITEMS + 1);

// The costume sheet (36 x 36 cells, one row a character, one column a
// costume) that the character select's variant icons are cut from: the row
// and the column of character `id`, -1 for an id outside 0-25.
constexpr int DOLL_ICON_ROWS = 8, DOLL_ICON_COLUMNS = 4, DOLL_ICON_CELL = 36;
constexpr int doll_icon_row(int id) {
  return id < 0 || id >= DOLL_CHARAS ? -1 : id < 9 ? id / 3 : id < 12 ? 6 : id < 16 ? 3 : id < 20 ? 4 : id < 23 ? 5 : 7;
}
constexpr int doll_icon_column(int id) {
  return id < 0 || id >= DOLL_CHARAS ? -1 : id < 12 ? id % 3 : id < 16 ? id - 12 : id < 20 ? id - 16 : id < 23 ? id - 20 : id - 23;
}

// One item of the doll pack: its bytes from the start of the pack.
struct DollPackItem {
  u32 offset;
  u32 size;
};

// Checks the offset table of a doll pack of `len` bytes: the offsets ascend
// from the end of the table to at most `len`, motion set 0 fits a motion
// buffer and every character pack the read buffer of `chara_cap` bytes.
// False with the reason in *why.
bool doll_pack_check(const u8* pack, u32 len, u32 chara_cap, const char** why);
// Item k of a checked pack (k below DOLL_PACK_ITEMS).
DollPackItem doll_pack_item(const u8* pack, u32 k);

// The motion set file's layout.
constexpr int MOT_DANCES = 17;             // dance offsets at the start of the file
constexpr u32 MOT_DIR_HEADER = 8;          // magic[2], s16 nbmdt, s32 reserve
constexpr u32 MOT_DIR_ENTRY = 8;           // u32 name, u32 motion (from the directory)
constexpr u32 MOT_MOTION_HEADER = 12;      // u32 size, u16 nbparts, u16 nbframe, u32 table
constexpr u32 MOT_PART_HEADER = 12;        // u8 id, format, hastrans, parent; u32 nbwave, u32 table
constexpr u32 MOT_WAVE_HEADER = 4;         // u8 kind, 3 bytes padding
constexpr int MOT_MAX_PARTS = 17;          // the body root and body parts 0-15
constexpr int MOT_MAX_WAVES = 8;
constexpr int MOT_NAME_MAX = 15;           // characters of a motion name
enum MotWaveKind : u8 { MOT_ROTATE = 0, MOT_VECTOR = 1, MOT_TRANS = 6, MOT_MODEL = 10 };

// Checks a whole motion set file of `len` bytes (at most DOLL_MOT_FILE_MAX):
// every offset, count, name and key table inside the file, every channel's
// keys in time order from frame 0 to its motion's last frame, each part's
// waves in an order the decoder reads, and no motion reached from two
// directories. False with the reason in *why.
bool motset_check(const u8* file, u32 len, const char** why);

// The NMD model's layout.
constexpr u32 NMD_HEADER = 32;
constexpr u32 NMD_OBJECT = 12;
constexpr u32 NMD_REGION = 48;
constexpr u32 NMD_VERTEX = 8;
constexpr u32 NMD_FACE = 12;
constexpr u32 NMD_PRESET = 12;
constexpr u32 NMD_MAX_REGION_VERTS = 96; // per region
constexpr u32 NMD_MAX_SHARED = 96;       // published per dancer and frame
constexpr u32 NMD_TEXTURED = 0x34;
constexpr u32 NMD_FLAT = 0x30;
constexpr u32 NMD_TWO_SIDED = 0x200;
constexpr u32 NMD_GT3_PACKET = 40;       // a textured face's template record
constexpr u32 NMD_G3_PACKET = 28;        // an untextured face's template record

// The object list every character's model follows: byte 0 the number of
// objects, then per object its body part and its parent part.
extern const u8 nmd_chara_lst[2][64];

// Checks an NMD model of `len` bytes against object list `lst`: every list
// inside the data, at most 96 entries per region, faces that index their
// region, shared references that only reach entries published before them
// in the drawing order (parts 0-15, the head's bare object then its face),
// at most 96 shared entries a frame, and templates that fit a slot's area.
// False with the reason in *why.
bool nmd_check(const u8* model, u32 len, int lst, const char** why);

// A keyed channel's value at `frame` (body at byte `body` of a checked motion
// set file): the keys around the frame interpolated, the step value of a
// model-change channel when `step` is set.
s16 motset_channel(const u8* file, u32 body, s32 frame, bool step);

// motset_tables.cpp: the dance names by index of the offset table (17 ends
// the search), the five dances of each motion set ("normal" first), and per
// dance its four letter chains ("" for none).
extern const char* const motset_dance_name[20];
extern const char* const motset_dset[8][5];
struct MotsetChain {
  const char* name;
  const char* tail[4];
};
constexpr int MOTSET_CHAINS = 17;
// The "normal" dance's motions: the opening, then four for slot 0 and four
// for the other slots.
extern const char* const motset_normal_name[9];
extern const MotsetChain motset_dance_con[MOTSET_CHAINS];
