// The system save data: the one record the system keeps from one power-on
// to the next, stored on the memory card byte for byte, with its option
// block, its defaults, the push of the options into the running system and
// the language setting; and the card layer's start.
//
// Every record here is part of the card file's format: each member sits at
// its stored offset, checked below. A record read from a card is kept as
// stored; the option getters at the end give the fields that serve as an
// index or a count limited to their ranges.
#pragma once

#include "data/autosave.h"           // RequestAutoSave, which the record updates raise
#include "platform/types.h"
#include "src/AM/q840/play/onimode.h" // oni_course

#include <cstddef> // offsetof

// The record of each per-song table: index = the song's row in the song table.
constexpr int SAVE_SONG_ROWS = 80;
// Slots of a song record: style * 5 + difficulty.
constexpr int SAVE_SLOTS = 10;
// A slot's Level: 0 = not played, 255 = no chart, else the grade 1-7.
constexpr u8 SAVE_LEVEL_NO_CHART = 255;
// LinkNum of a row without a playable song.
constexpr u16 SAVE_LINK_NONE = 0xFFFF;
constexpr int SAVE_RANKINGS = 40;

struct _KMBCommonHeader {
  u8 Type;
  u8 Platform;
  u8 Hardware;
  u8 Version;
  u8 Area;
  s8 tmp;
  u16 title;
  u32 t_info[2];
};
static_assert(sizeof(_KMBCommonHeader) == 16);

struct _tag_cKMB8Option {
  u8 Sound;            // sound output mode 0-2
  u8 Voice;
  s8 Timing;           // timing adjustment of the chart and the song clock
  u8 pad_sound[1];
  s8 EditKey[24];      // panel of each of a player's twelve buttons, 8 = none
  u8 KeyConfig[4];     // [0] shoulder layout 0-7, [1] direction layout 0-5, [2..3] face buttons on
  u8 DModeSet;
  u8 Vibration;
  u8 DPlay;
  u8 pad_cont[1];
  u8 AutoSave;
  u8 FolderLoad;
  u8 pad_mc[2];
  u8 Level;            // game difficulty level 0-7
  u8 MaxStage[3];      // [1] + 1 = stages of an arcade game
  u8 GameOver;
  u8 TimeLimit;
  u8 EventMode;
  u8 DefaultDifficulty;
  u8 pad_game[8];
  u8 BgEffect;         // background effect mode 0-3
  u8 BgBright;         // background brightness 0-15
  u8 DangerDisplay;
  u8 StepMarkColor;    // arrow colour scheme 0-2
  s8 screen_x;         // display position offsets
  s8 screen_y;
  u8 FlickerFree;      // 1 = field mode 1 of the display flip
  u8 pad_graphic[1];
  u8 DietMeasure;
  u8 DietDisplay;
  u8 DietTime;
  u8 DietPlayDefault;
  u8 DietWeightUnit;
  u8 pad_diet[3];
  u8 Language;
  u8 pad_lang[7];
  u8 DollDisp;         // 1 = show the 3D dancers
  u8 DollChara[3];     // dancer per slot: 0-25, 26 empty, 27-29 random
  u8 DollGuestNum;
  u8 DollSelect;
  u8 pad[2];
};

struct _tag_cKMB8Record1 {
  u32 Score[SAVE_SLOTS];
  u32 Bonus[SAVE_SLOTS];
  u32 nPlayed;
  u16 LinkNum;           // the song's edit number, SAVE_LINK_NONE without a song
  u16 Combo[SAVE_SLOTS];
  u16 ComboMax[SAVE_SLOTS];
  u8 Level[SAVE_SLOTS];  // grade per slot
  u8 pad[2];
};

struct _tag_cKMB8OniRecord1 {
  u32 Time[2];
  u32 Score[2];
  u16 Combo[2];
  u8 Stage[2];
  u8 Miss[2];
  u8 AllStage[2];
  u8 Level[2];
  u8 is_first_clear;
  u8 is_full_combo_flag[2];
  u8 pad;
  u16 ClearNum[2];
  u8 pad2[2];
};

struct _tag_cKMBVInfoData {
  u8 Information[256]; // per information text: bit 0 released, bit 1 new
  s32 UnlockedNum[256];
  s32 unum;
  u8 pad[12];
};

struct popular {
  s16 cur_c;            // current period slot 0-3
  s16 last_c;           // slot of the last period seen
  u16 count[256][4];    // per song number, four period slots
};

struct G_RANKING_W_ {
  char name[4];         // four characters, no terminating NUL
  u64 score;
};

struct _EDSS_DATA_W {
  u32 score[2];
  s32 combo;
  s32 stage;
};
struct _EDSS_PLAY_W {
  _EDSS_DATA_W p_single[3];
  _EDSS_DATA_W p_double[3];
};
struct _EDSSAVE_W {
  _EDSS_PLAY_W reg[2];
  u32 PlayFlag[128];
};

struct ChalSubjectRecord {
  u8 state;
  u8 perfect;
  u16 play_count;
  u16 play_time;
  u16 clear_count;
  u16 first_clear_count;
  u16 first_clear_time;
};
struct ChalSaveData {
  u8 appear;
  u8 ending_flag;
  s8 help_count;
  u8 pad;
  s32 bonus_count;
  s32 dummy[2];
  ChalSubjectRecord subject[100];
};

struct _tag_cDietCalorieRecord {
  u32 program_calorie[6];
  u32 program_play_count[6];
  u32 song_calorie[SAVE_SONG_ROWS][5];
  u32 song_play_count[SAVE_SONG_ROWS][5];
};

struct _tag_cMWMgRunRecord {
  s32 time;
  u8 bcd_time;
  u8 bcd_type;
  u8 fps;
  u8 pad;
};
struct _tag_cMWMgRun {
  _tag_cMWMgRunRecord record;
  u8 pad[8];
};

struct _eyetoy_option {
  s8 depth;
  s8 pdf;
  s8 frame;
  u8 bright;
};

struct _mg_block { s32 hi_score; };
struct _mg_coco { s32 hi_score; };
struct _mg_eat { s32 hi_score; };

struct WkSaveFlags {
  u8 game_over;
  u8 calorie_check;
  u8 pad[2];
};

struct _tag_cKMB8SaveData {
  _KMBCommonHeader CommonHeader;
  _tag_cKMB8Option Option;
  _tag_cKMB8Record1 MRecord[SAVE_SONG_ROWS];
  _tag_cKMBVInfoData InfoData;
  u32 nMusic;                 // songs played
  u32 nBoot;                  // boots that reached the game
  u32 nPlayerType[3];         // plays by player kind
  u32 nDifficulty[5];         // cleared stages by difficulty
  s32 nwork[3];               // the lesson module's spare words
  u8 LessonWork[32];
  _tag_cKMB8OniRecord1 OniRecord[15];
  _tag_cKMB8OniRecord1 NonstopRecord[30];
  ::popular popular;
  G_RANKING_W_ high_score[SAVE_RANKINGS];
  u32 HideFlag[3];            // unlock bits: rule id i is bit i-1
  u32 HideNewFlag[3];
  u32 HideDoll[2];            // dancer d is bit d
  u32 HideNewDoll[2];
  u8 HideDollWk[4];
  _EDSSAVE_W EdsRecords;
  ChalSaveData challenge;
  oni_course oni_order[3];
  oni_course nonstop_order[3];
  oni_course dietprogram_order[3];
  _tag_cDietCalorieRecord diet_calorie_record[2];
  _tag_cMWMgRun mg_run;
  u32 nMusic_on_last_unlocked;
  _eyetoy_option eyetoy_option;
  _mg_block mg_block;
  _mg_coco mg_coco;
  _mg_eat mg_eat;
  _tag_cKMB8Record1 mg_solo_MRecord[SAVE_SONG_ROWS];
  WkSaveFlags wk_save[2];
};

typedef _tag_cKMB8SaveData SaveDataType;

constexpr u32 SAVE_DATA_SIZE = 39296;

static_assert(sizeof(_tag_cKMB8Option) == 88);
static_assert(offsetof(_tag_cKMB8Option, EditKey) == 4);
static_assert(offsetof(_tag_cKMB8Option, KeyConfig) == 28);
static_assert(offsetof(_tag_cKMB8Option, AutoSave) == 36);
static_assert(offsetof(_tag_cKMB8Option, Level) == 40);
static_assert(offsetof(_tag_cKMB8Option, MaxStage) == 41);
static_assert(offsetof(_tag_cKMB8Option, pad_game) == 48);
static_assert(offsetof(_tag_cKMB8Option, BgEffect) == 56);
static_assert(offsetof(_tag_cKMB8Option, screen_x) == 60);
static_assert(offsetof(_tag_cKMB8Option, DietMeasure) == 64);
static_assert(offsetof(_tag_cKMB8Option, Language) == 72);
static_assert(offsetof(_tag_cKMB8Option, DollDisp) == 80);
static_assert(offsetof(_tag_cKMB8Option, DollGuestNum) == 84);
static_assert(offsetof(_tag_cKMB8Option, pad) == 86);

static_assert(sizeof(_tag_cKMB8Record1) == 140);
static_assert(offsetof(_tag_cKMB8Record1, Bonus) == 40);
static_assert(offsetof(_tag_cKMB8Record1, nPlayed) == 80);
static_assert(offsetof(_tag_cKMB8Record1, LinkNum) == 84);
static_assert(offsetof(_tag_cKMB8Record1, Combo) == 86);
static_assert(offsetof(_tag_cKMB8Record1, ComboMax) == 106);
static_assert(offsetof(_tag_cKMB8Record1, Level) == 126);
static_assert(offsetof(_tag_cKMB8Record1, pad) == 136);

static_assert(sizeof(_tag_cKMB8OniRecord1) == 40);
static_assert(offsetof(_tag_cKMB8OniRecord1, Score) == 8);
static_assert(offsetof(_tag_cKMB8OniRecord1, Combo) == 16);
static_assert(offsetof(_tag_cKMB8OniRecord1, Stage) == 20);
static_assert(offsetof(_tag_cKMB8OniRecord1, Miss) == 22);
static_assert(offsetof(_tag_cKMB8OniRecord1, AllStage) == 24);
static_assert(offsetof(_tag_cKMB8OniRecord1, Level) == 26);
static_assert(offsetof(_tag_cKMB8OniRecord1, is_first_clear) == 28);
static_assert(offsetof(_tag_cKMB8OniRecord1, is_full_combo_flag) == 29);
static_assert(offsetof(_tag_cKMB8OniRecord1, pad) == 31);
static_assert(offsetof(_tag_cKMB8OniRecord1, ClearNum) == 32);
static_assert(offsetof(_tag_cKMB8OniRecord1, pad2) == 36);

static_assert(sizeof(_tag_cKMBVInfoData) == 1296);
static_assert(offsetof(_tag_cKMBVInfoData, UnlockedNum) == 256);
static_assert(offsetof(_tag_cKMBVInfoData, unum) == 1280);
static_assert(offsetof(_tag_cKMBVInfoData, pad) == 1284);

static_assert(sizeof(popular) == 2052);
static_assert(offsetof(popular, count) == 4);
static_assert(sizeof(G_RANKING_W_) == 16);
static_assert(offsetof(G_RANKING_W_, score) == 8);
static_assert(sizeof(_EDSS_DATA_W) == 16);
static_assert(sizeof(_EDSS_PLAY_W) == 96);
static_assert(sizeof(_EDSSAVE_W) == 704);
static_assert(offsetof(_EDSSAVE_W, PlayFlag) == 192);
static_assert(sizeof(ChalSubjectRecord) == 12);
static_assert(sizeof(ChalSaveData) == 1216);
static_assert(offsetof(ChalSaveData, bonus_count) == 4);
static_assert(offsetof(ChalSaveData, subject) == 16);
static_assert(sizeof(_tag_cDietCalorieRecord) == 3248);
static_assert(offsetof(_tag_cDietCalorieRecord, program_play_count) == 24);
static_assert(offsetof(_tag_cDietCalorieRecord, song_calorie) == 48);
static_assert(offsetof(_tag_cDietCalorieRecord, song_play_count) == 1648);
static_assert(sizeof(_tag_cMWMgRun) == 16);
static_assert(offsetof(_tag_cMWMgRunRecord, fps) == 6);
static_assert(sizeof(_eyetoy_option) == 4);
static_assert(sizeof(WkSaveFlags) == 4);

static_assert(sizeof(_tag_cKMB8SaveData) == SAVE_DATA_SIZE);
static_assert(offsetof(_tag_cKMB8SaveData, Option) == 16);
static_assert(offsetof(_tag_cKMB8SaveData, MRecord) == 104);
static_assert(offsetof(_tag_cKMB8SaveData, InfoData) == 11304);
static_assert(offsetof(_tag_cKMB8SaveData, nMusic) == 12600);
static_assert(offsetof(_tag_cKMB8SaveData, nBoot) == 12604);
static_assert(offsetof(_tag_cKMB8SaveData, nPlayerType) == 12608);
static_assert(offsetof(_tag_cKMB8SaveData, nDifficulty) == 12620);
static_assert(offsetof(_tag_cKMB8SaveData, nwork) == 12640);
static_assert(offsetof(_tag_cKMB8SaveData, LessonWork) == 12652);
static_assert(offsetof(_tag_cKMB8SaveData, OniRecord) == 12684);
static_assert(offsetof(_tag_cKMB8SaveData, NonstopRecord) == 13284);
static_assert(offsetof(_tag_cKMB8SaveData, popular) == 14484);
static_assert(offsetof(_tag_cKMB8SaveData, high_score) == 16536);
static_assert(offsetof(_tag_cKMB8SaveData, HideFlag) == 17176);
static_assert(offsetof(_tag_cKMB8SaveData, HideNewFlag) == 17188);
static_assert(offsetof(_tag_cKMB8SaveData, HideDoll) == 17200);
static_assert(offsetof(_tag_cKMB8SaveData, HideNewDoll) == 17208);
static_assert(offsetof(_tag_cKMB8SaveData, HideDollWk) == 17216);
static_assert(offsetof(_tag_cKMB8SaveData, EdsRecords) == 17220);
static_assert(offsetof(_tag_cKMB8SaveData, challenge) == 17924);
static_assert(offsetof(_tag_cKMB8SaveData, oni_order) == 19140);
static_assert(offsetof(_tag_cKMB8SaveData, nonstop_order) == 19944);
static_assert(offsetof(_tag_cKMB8SaveData, dietprogram_order) == 20748);
static_assert(offsetof(_tag_cKMB8SaveData, diet_calorie_record) == 21552);
static_assert(offsetof(_tag_cKMB8SaveData, mg_run) == 28048);
static_assert(offsetof(_tag_cKMB8SaveData, nMusic_on_last_unlocked) == 28064);
static_assert(offsetof(_tag_cKMB8SaveData, eyetoy_option) == 28068);
static_assert(offsetof(_tag_cKMB8SaveData, mg_block) == 28072);
static_assert(offsetof(_tag_cKMB8SaveData, mg_coco) == 28076);
static_assert(offsetof(_tag_cKMB8SaveData, mg_eat) == 28080);
static_assert(offsetof(_tag_cKMB8SaveData, mg_solo_MRecord) == 28084);
static_assert(offsetof(_tag_cKMB8SaveData, wk_save) == 39284);

extern _tag_cKMB8SaveData SaveData;
extern _tag_cKMB8SaveData SaveDataShadow;
extern const _tag_cKMB8Option OptionDefault;

// Fills SaveData with its power-on defaults, then applies the options.
void savedata_set_default();
// Pushes the options into the running system: the sound mode, the display
// position and field mode, and the saved course orders.
void savedata_apply_options();

void sys_set_language(int language);
int sys_get_language();

// The challenge block's defaults: no points yet (-20) and the first five
// subjects open. The power-on defaults make them, and so does the
// challenge mode when its records are erased.
void savedata_chal_default();

// Option fields that serve as an index or a count, limited to their ranges.
int opt_edit_key(int player, int button); // panel 0-7, 8 = none
int opt_key_layout_lr();                  // KeyConfig[0], 0-7
int opt_key_layout_dir();                 // KeyConfig[1], 0-5
int opt_level();                          // 0-7
int opt_max_stage(int i);                 // 0-4 (one to five stages)
int opt_doll_chara(int slot);             // 0-29
int opt_step_mark_color();                // 0-2, others 0
int opt_bg_effect();                      // 0-3, others 0
int opt_bg_bright();                      // 0-15

// The misses a course record keeps for a player: the arrows judged at
// levels 3 and 4 and those missed, summed at full width so that a full
// combo needs none of them at all (and no forced exit), then the freeze
// arrows let go; the stored value holds at 255.
struct CourseMisses {
  u8 stored;
  u8 full_combo;
};
CourseMisses savedata_course_misses(u32 judged3, u32 judged4, u32 missed, u32 freeze_ng, bool force_exit);
