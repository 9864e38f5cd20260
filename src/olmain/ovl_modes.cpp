// Each mode module's entry functions, as the game-mode tables and the
// mini-game dispatcher call them: init binds loader slot 0 to the module's
// row, step runs the loader, term has nothing to undo, and the pre-read
// starts reading the module's data file while the player still chooses.
#include "src/olmain/overlay.h"

namespace {

void mode_init(int row) {
  ovl_slot_bind(0, row, &tblOlData[row]);
  olwork.cdrmode = {0, SCECdSpinNom, SCECdSecS2048, 0};
}

int mode_step() { return Main_Overlay(0); }

void mode_pre_read(int row) { ovl_pre_read(&tblOlData[row]); }

} // namespace

void Init_Info_ol() { mode_init(OVL_ROW_INFO); }
int Step_Info_ol() { return mode_step(); }
void Term_Info_ol() {}
void SetPreRead_Info() { mode_pre_read(OVL_ROW_INFO); }

void Init_MgRun_ol() { mode_init(OVL_ROW_MG_RUN); }
int Main_MgRun_ol() { return mode_step(); }
void Term_MgRun_ol() {}

void Init_MgCoco_ol() { mode_init(OVL_ROW_MG_COCO); }
int Main_MgCoco_ol() { return mode_step(); }
void Term_MgCoco_ol() {}

void Init_Les_ol() { mode_init(OVL_ROW_LESSON); }
int Step_Les_ol() { return mode_step(); }
void Term_Les_ol() {}
void SetPreRead_Les() { mode_pre_read(OVL_ROW_LESSON); }

void Init_Workout_ol() { mode_init(OVL_ROW_WORKOUT); }
int Step_Workout_ol() { return mode_step(); }
void Term_Workout_ol() {}
void SetPreRead_Workout() { mode_pre_read(OVL_ROW_WORKOUT); }

void Init_Rec_ol() { mode_init(OVL_ROW_RECORDS); }
int Step_Rec_ol() { return mode_step(); }
void Term_Rec_ol() {}
void SetPreRead_Rec() { mode_pre_read(OVL_ROW_RECORDS); }

void SetPreRead_Opt() { mode_pre_read(OVL_ROW_OPTIONS); }

void Init_Eds_ol() { mode_init(OVL_ROW_ENDLESS); }
int Step_Eds_ol() { return mode_step(); }
void Term_Eds_ol() {}
void SetPreRead_Eds() { mode_pre_read(OVL_ROW_ENDLESS); }

void Init_MgBd_ol() { mode_init(OVL_ROW_MG_CAMERA); }
int Step_MgBd_ol() { return mode_step(); }
void Term_MgBd_ol() {}

void Init_MgBlock_ol() { mode_init(OVL_ROW_MG_BLOCK); }
int Step_MgBlock_ol() { return mode_step(); }
void Term_MgBlock_ol() {}

void Init_MgEat_ol() { mode_init(OVL_ROW_MG_EAT); }
int Step_MgEat_ol() { return mode_step(); }
void Term_MgEat_ol() {}
