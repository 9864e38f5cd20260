// The entry points of the mode modules that the play logic and the unlock
// rules call directly, at fixed code addresses of the resident image. Each
// is called only while its module is the resident one; called otherwise it
// does nothing and gives 0 (a debug line says so, once per entry point).
#pragma once

// The modules the entry points belong to, by the names their images give.
constexpr const char* OVL_MODULE_CAMERA = "mg_camera";
constexpr const char* OVL_MODULE_ENDLESS = "endless";
constexpr const char* OVL_MODULE_LESSON = "lesson";

// Function numbers of the entry points in their modules' images.
enum {
  OVL_MGSOLO_IS_INPUT_HAND = 3,
  OVL_MGSOLO_DEC_JUDGE_MESSAGE_CT = 4,
  OVL_MGSOLO_SET_JUDGE_MESSAGE = 5,
  OVL_MGSOLO_SET_HOLD_STATE = 6,
  OVL_MGSOLO_SETUP_SEQUENCE = 7,
  OVL_MGSOLO_SETUP_TEXTURE = 8,
  OVL_MGFROST_GET_BACK_TYPE = 9,
  OVL_MGFROST_SET_BACK_TYPE = 10,
  OVL_MGBEHIND_GET_EFF_TYPE = 11,
  OVL_MGBEHIND_SET_EFF_TYPE = 12,
  OVL_MGSOLO_MUSIC_SELECT_INIT = 13,
  OVL_MGSOLO_STEP_ZONE_DISP = 14,
  OVL_MGSOLO_ARROW_DISP = 15,
  OVL_MGSOLO_BURST_DISP = 16,
  OVL_MGSOLO_GET_JUDGE_MESSAGE = 17,
  OVL_MGSOLO_GET_JUDGE_MESSAGE_CT = 18,
  OVL_EDS_SCORE_CREATE = 3,
  OVL_EDS_BEFORE_STAGE_DATA_SET = 4,
  OVL_EDS_NEXT_STAGE_CREATE = 5,
  OVL_LESSON_GET_STATE = 3,
};

// The solo camera game ("DATA08.BIN").
// Non-zero while the camera sees hand 0 (left) or 1 (right) on its arrow.
int MgSoloIsInputHand(int hand);
// Steps the judgement-message counter; once per player per frame.
void MgSoloDecJudgeMessageCt();
// The judgement of a hand arrow: hand 0 for panel 4, 1 otherwise; message
// = judgement level + 1, or 6 for a miss; frames the message shows (36).
void MgSoloSetJudgeMessage(int hand, int message, int frames);
// The freeze state of a hand arrow: 1 held, 2 completed, 3 failed.
void MgSoloSetHoldState(int hand, int state);
// At stage start: both players' step records and the arrow rows of the
// solo chart.
void MgSoloSetupSequence();
// At stage start: the module's pictures.
void MgSoloSetupTexture();
// The end of the solo game's music select entry.
void MgSoloMusicSelectInit();
// The hand lanes, which the lanes hand to the module: hand 0 is lane 4,
// hand 1 the others; x, y the lane sprite's corner, as the lanes place it.
// The step zone with its press shrink.
void MgSoloStepZoneDisp(int hand, int x, int y, int shrink);
// An arrow: its colour index, main level, glow level and fade level.
void MgSoloArrowDisp(int hand, int x, int y, int colour, int main, int glow, int fade);
// A burst on its push frame; `code3` for a burst of code 3.
void MgSoloBurstDisp(int hand, int x, int y, int code3);
// The hand's judgement word (1-5 level + 1, 6 miss; 0 none) and the frames
// it still shows.
int MgSoloGetJudgeMessage(int hand);
int MgSoloGetJudgeMessageCt(int hand);
// The camera games' settings, read and set by the option select: the frost
// game's back picture 0..6 (6 one at random) and the behind game's
// snapshot effect, 0 off or 1 on.
int MgFrostGetBackType();
void MgFrostSetBackType(int v);
int MgBehindGetEffType();
void MgBehindSetEffType(int v);

// The endless mode ("DATA07.BIN").
void EdsSupScoreCreate(int player, int level);
void EdsSupBeforeStageDataSet();
void EdsSupNextStageCreate();

// The lesson mode ("DATA03.BIN"): 2 when lesson `item` (0-7) of `group`
// (0-2) is cleared.
int GetLessonState(int group, int item);
