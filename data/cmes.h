// The card message window: its frame (nine pieces of the window picture),
// the lines of a card message in the current language with the needed KB
// filled in, the yes/no prompt and the OK notice with the pad handling
// behind them, and the map from a card job's status to its message.
//
// The window has no lifecycle of its own: scenes and jobs set its flags
// and whoever owns the screen draws it. cmes.cpp: the state, the prompts,
// the drawing; cmes_text.cpp and cmes_text_ja.cpp: the message tables.
#pragma once

#include "core/mem_map.h" // RES_MODULE_DATA_ADDR
#include "platform/types.h"

// Message ids.
enum McMessageId {
  CHECKING = 0,
  NO_DATA_SYSTEM,
  NO_DATA_DIET1P,
  NO_DATA_DIET2P,
  NO_CARD,
  UNFORMAT,
  CHECK_ERR,
  CHECK_ERR_RETRY_YN,
  NO_CARD_STOP_YN_SAVE,
  NO_CARD_STOP_YN_LOAD,
  UNFORMAT_STOP_YN_SAVE, // 10
  UNFORMAT_STOP_YN_LOAD,
  NO_SPACE_STOP_YN_SYSTEM_SAVE,
  NO_SPACE_STOP_YN_DIET1P_SAVE,
  NO_SPACE_STOP_YN_DIET2P_SAVE,
  NO_SPACE_STOP_YN_SYSTEM_LOAD,
  NO_SPACE_STOP_YN_DIET1P_LOAD,
  NO_SPACE_STOP_YN_DIET2P_LOAD,
  NO_SPACE_STOP_YN_SYSTEM_START,
  NO_SPACE_STOP_YN_DIET1P_START,
  NO_SPACE_STOP_YN_DIET2P_START, // 20
  ERR_DATA_STOP_YN_SYSTEM_SAVE,
  ERR_DATA_STOP_YN_SYSTEM_LOAD,
  ERR_DATA_STOP_YN_DIET1P_SAVE,
  ERR_DATA_STOP_YN_DIET1P_LOAD,
  ERR_DATA_STOP_YN_DIET2P_SAVE,
  ERR_DATA_STOP_YN_DIET2P_LOAD,
  CHECK_STOPPED_STOP_YN_SAVE,
  CHECK_STOPPED_STOP_YN_LOAD,
  FORAMT_YN,
  FORMATTING, // 30
  FORMAT_ERR_RETRY_YN,
  FORMAT_ERR_STOP_SAVE_YN,
  FORMAT_ERR_OUT_STOP_SAVE_YN,
  LOAD_YN_SYSTEM,
  LOAD_YN_DIET1P,
  LOAD_YN_DIET2P,
  LOADING,
  LOAD_OK_SYSTEM,
  LOAD_OK_DIET1P,
  LOAD_OK_DIET2P, // 40
  LOAD_ERR_RETRY_YN_SYSTEM,
  LOAD_ERR_RETRY_YN_DIET1P,
  LOAD_ERR_RETRY_YN_DIET2P,
  LOAD_STOPPED_SYSTEM,
  LOAD_STOPPED_DIET1P,
  LOAD_STOPPED_DIET2P,
  SAVE_YN_SYSTEM,
  SAVE_YN_DIET1P,
  SAVE_YN_DIET2P,
  SAVING, // 50
  SAVE_OK_SYSTEM,
  SAVE_OK_DIET1P,
  SAVE_OK_DIET2P,
  SAVE_ERR_RETRY_YN_SYSTEM,
  SAVE_ERR_RETRY_YN_DIET1P,
  SAVE_ERR_RETRY_YN_DIET2P,
  SAVE_STOPPED_SYSTEM,
  SAVE_STOPPED_DIET1P,
  SAVE_STOPPED_DIET2P,
  SAVE_OVERWRITE_YN, // 60
  SAVE_CREATE_YN_SYSTEM,
  SAVE_CREATE_YN_DIET1P,
  SAVE_CREATE_YN_DIET2P,
  START_LIKE_THIS_YN,
  AUTO_SAVE_USE_YN,
  DIET_CONFIRM_NOT_SAVED,
  DIET_CONFIRM_SAVE_CLEARED_DATA_DIET1P,
  DIET_CONFIRM_SAVE_CLEARED_DATA_DIET2P,
  NO_CARD_STOPY_YN_LOAD_AT_BOOT,
  MC_MESSAGES, // 70
};

// Lines of one message, ended by a null; a byte 7 stands for the KB figure.
constexpr int MC_MESSAGE_LINES = 6;
typedef const char* McMessage[MC_MESSAGE_LINES + 1];
extern const McMessage mcMessageTbl_ENGLISH[MC_MESSAGES];
// Three Japanese sets (Shift-JIS): set 0 speaks of this game's system
// data, sets 1 and 2 of two other games' (their id 69 is empty).
constexpr int MC_JAPANESE_SETS = 3;
extern const McMessage mcMessageTbl_JAPANESE[MC_JAPANESE_SETS][MC_MESSAGES];
extern const char* const mcMessageYes_JAPANESE;
extern const char* const mcMessageNo_JAPANESE;

struct _tag_cCmes {
  s32 yesno;        // cursor: 1 YES, 0 NO
  s32 yesno_draw;   // 1: the prompt is shown
  s32 yesno_count;  // frames since it appeared
  s32 ok_count, ok_time1, ok_time2, ok_draw;
  s32 req_kb;       // KB shown in the no-space messages
  s32 genwnd_step;  // window-picture load step
  s32 genwnd_w, genwnd_h;
  s32 msg_mode;     // 0 system data, 1 player 1 workout data, 2 player 2
  s32 msg_process;  // 0 save, 1 load
  s32 msg_no_space; // 0 save, 1 load, 2 start
  s32 no_space_for_system;
  s32 support_message_flag; // Japanese set 0, 1 or 2
  s32 yesno_result; // -1 none, 1 yes, 2 no, 3 cancelled
  s32 language;     // 0 Japanese, other English
};
extern _tag_cCmes* const pCmes;

// Results of cmes_yesno_step.
enum { CMES_UNDECIDED = 0, CMES_YES = 1, CMES_NO = 2, CMES_CANCEL = 3 };

// The window picture: the first resident file, in the first resident area.
constexpr u32 CMES_WINDOW_ADDR = RES_MODULE_DATA_ADDR;
constexpr int CMES_WINDOW_FILE = 397;
constexpr int CMES_WINDOW_W = 48, CMES_WINDOW_H = 190;
// The cells of the nine pieces.
constexpr int CMES_EDGE = 16;
constexpr int CMES_MID_H = 158;

// Loads and binds glyph bank 0 into the shared load area and gives the
// Shift-JIS printer its work buffer: 1 when done (call each frame from 0).
int cmes_font_load_step(s32* step);

void cmes_window_load_reset();
// 1 once the window picture is in its area.
int cmes_window_load();
// The texture slot the window picture is registered in (0 unless a scene
// registers it elsewhere) for cmes_disp.
void cmes_set_window_slot(int slot);
int cmes_window_slot();
// A window frame of w x h centred on (x, y) from the picture in `slot`,
// at one grey level and depth z.
void cmes_window(f32 x, f32 y, int w, int h, int grey, u32 z, int slot);
// The window, the lines of message `id` and, while shown, the yes/no
// prompt, centred on (x, y).
void cmes_disp(f32 x, f32 y, int id, int grey, u32 z);
int cmes_message_for_status(int status);
// The lines of message id in the current language (null outside 0-69).
const char* const* cmes_lines(int id);
// A line with its byte 7 replaced by the KB figure, into out (cap bytes).
void cmes_format_line(const char* line, int kb, char* out, int cap);

void cmes_ask_yesno(int yes_default);
int cmes_yesno_step();
void cmes_clear_yesno();
void cmes_yesno_tick();
void cmes_ok_set(int time1, int time2, int draw);
int cmes_ok_step();
void cmes_clear_ok();
void cmes_ok_tick();
void cmes_set_window_size(int w, int h);
void cmes_set_msg_mode(int mode);
void cmes_set_msg_process(int process);
int cmes_get_msg_process();
void cmes_set_msg_no_space(int v);
int cmes_get_msg_no_space();
void cmes_set_support_message(int set);
void cmes_set_language(int language);
