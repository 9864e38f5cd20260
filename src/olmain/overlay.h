// The mode-module loader: the module table, the location of the module
// files on the disc at boot, the pre-read of a module's data file, the
// loader step machine, the start of a loaded image, and each mode's init,
// step, term and pre-read functions.
#pragma once

#include "core/disc_entry.h"    // DiscFileEntry
#include "core/mem_map.h"       // OVL_LOAD_ADDR, OVL_LOAD_END, the data areas
#include "platform/cdvd/cdvd.h" // sceCdlFILE, sceCdRMode
#include "platform/modules/modules.h" // ovl_func_addr, the image layout
#include "platform/types.h"

// Every module image runs at OVL_LOAD_ADDR, its zero area included, below
// the first resident file.
// The rows of the module table, one per module.
enum OvlRow {
  OVL_ROW_INFO,      // DATA00: information
  OVL_ROW_MG_RUN,    // DATA01: run mini-game
  OVL_ROW_MG_COCO,   // DATA02: coconut mini-game
  OVL_ROW_LESSON,    // DATA03
  OVL_ROW_WORKOUT,   // DATA04
  OVL_ROW_RECORDS,   // DATA05
  OVL_ROW_OPTIONS,   // DATA06
  OVL_ROW_ENDLESS,   // DATA07
  OVL_ROW_MG_CAMERA, // DATA08: the camera games
  OVL_ROW_MG_BLOCK,  // DATA09: block mini-game
  OVL_ROW_MG_EAT,    // DATA10: eat mini-game
  OVL_ROWS,
};
constexpr int OVL_SLOTS = 4;
constexpr int OVL_LANGUAGES = 6;

// Code addresses of every image: its init, main and term functions, and
// the entry points the main program calls while the image is resident.
// The function table's layout fixes them.
constexpr u32 ovl_code_addr(u32 number) { return ovl_func_addr(OVL_LOAD_ADDR, number); }
constexpr u32 OVL_INIT_ADDR = ovl_code_addr(OVL_FN_INIT);
constexpr u32 OVL_MAIN_ADDR = ovl_code_addr(OVL_FN_MAIN);
constexpr u32 OVL_TERM_ADDR = ovl_code_addr(OVL_FN_TERM);

// One row per module.
struct _tag_cOlData {
  u32 prog_addr;                                // load address of the image
  const char* prog_file;                        // the module file's disc path
  sceCdlFILE fp;                                // filled by the location scan
  DiscFileEntry prog_pos;                       // number 0, sector fp.lsn, whole sectors of fp.size
  u32 data_addr;                                // where the data file goes; 0 = none
  const DiscFileEntry* data_file[OVL_LANGUAGES]; // the data file by language
  u32 init_func;                                // code addresses inside the image
  u32 main_func;
  u32 term_func;
  u32 data_end;                                 // the end of the data file's area (data_addr 0: none)
};

struct _tag_cOlModule {
  s32 step;
  s32 id;              // the row
  _tag_cOlData* data;  // the row's address
};

struct _tag_cOlWork {
  _tag_cOlModule module[OVL_SLOTS];
  sceCdRMode cdrmode;
};

extern _tag_cOlData tblOlData[OVL_ROWS];
extern _tag_cOlWork olwork;

void SetOverlayPos_init();
// The location scan, once a frame from the boot task; 1 when every row is
// located.
int SetOverlayPos_main();

// Loads the module of `slot`'s row and runs it: 1 once it has run to its
// end (every call from then on), else 0. An image that does not fit the
// load area is refused with a line and counts as run.
int Main_Overlay(int slot);
// Starts an image loaded at `image` (`size` bytes): the zero area after it
// is cleared and its initialiser list runs. 0 when the header's sizes or
// the list do not fit the image and the load area: nothing is touched.
int ovl_start(u32 image, u32 size);
// Calls each function address of the list [start, end) (images linked at
// the load area).
void ovl_call_list(u32 start, u32 end);

// Binds loader slot `slot` to row `id` (the common part of a mode's init).
void ovl_slot_bind(int slot, int id, _tag_cOlData* row);
// The data file a row's module reads in the current language.
const DiscFileEntry* ovl_data_file(const _tag_cOlData* row);
// The bytes a row's data file takes in its area (whole sectors), or 0 when
// the row has none or the file is longer than the area: such a file is
// never read, so nothing lands past the area's end.
u32 ovl_data_room(const _tag_cOlData* row);
// Starts the background read of a row's data file in the load-request
// slot (the common part of a mode's pre-read); a file longer than its
// area is refused with a line.
void ovl_pre_read(const _tag_cOlData* row);

// The modes' entry functions, row by row.
void Init_Info_ol();
int Step_Info_ol();
void Term_Info_ol();
void SetPreRead_Info();
void Init_MgRun_ol();
int Main_MgRun_ol();
void Term_MgRun_ol();
void Init_MgCoco_ol();
int Main_MgCoco_ol();
void Term_MgCoco_ol();
void Init_Les_ol();
int Step_Les_ol();
void Term_Les_ol();
void SetPreRead_Les();
void Init_Workout_ol();
int Step_Workout_ol();
void Term_Workout_ol();
void SetPreRead_Workout();
void Init_Rec_ol();
int Step_Rec_ol();
void Term_Rec_ol();
void SetPreRead_Rec();
void SetPreRead_Opt();
void Init_Eds_ol();
int Step_Eds_ol();
void Term_Eds_ol();
void SetPreRead_Eds();
void Init_MgBd_ol();
int Step_MgBd_ol();
void Term_MgBd_ol();
void Init_MgBlock_ol();
int Step_MgBlock_ol();
void Term_MgBlock_ol();
void Init_MgEat_ol();
int Step_MgEat_ol();
void Term_MgEat_ol();
