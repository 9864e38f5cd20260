// The byte layout of the mini-game select data file, read by the select
// screen and written by mkmgsel: a file pack whose first 52 items are the
// screen's pictures (texture slots 0-51), and whose word at MGSEL_STR_WORD
// is the offset of the text block. Every text block field is a 32-bit
// little-endian word; offsets count from the start of the record that
// holds them.
#pragma once

#include "platform/types.h"

constexpr int MGSEL_PICTURES = 52;
constexpr u32 MGSEL_STR_WORD = 0x1A0; // the text block's offset
constexpr int MGSEL_FILE_NUMBER = 255; // the data pack's file, every language

// The texture slots of the pictures.
enum {
  MGTEX_BACK = 0,         // the backdrop
  MGTEX_OVERLAY = 1,      // its overlay (alpha)
  MGTEX_LABEL = 2,        // the "MINI GAMES" strip
  MGTEX_MES_PANEL = 3,    // the message window's panel
  MGTEX_MODE_CAMERA = 4,  // the mode icons
  MGTEX_MODE_PAD = 5,
  MGTEX_WINDOW = 6,       // the nine-part window
  MGTEX_ARROW_L = 7,
  MGTEX_ARROW_R = 8,
  MGTEX_ZOOM_FRAME = 9,
  MGTEX_RULE_ICON = 10,   // the mark at the rules window's corner
  MGTEX_TITLE = 11,       // 11-15 the camera games' titles, 16-19 the others
  MGTEX_ICON = 20,        // 20-24 the camera games' icon scenes, 25-28 the others
  MGTEX_BU_CROSS = 29,    // buttons with their words
  MGTEX_BU_CIRCLE = 30,
  MGTEX_BU_SQUARE = 31,
  MGTEX_BU_DOWN = 32,
  MGTEX_BU_START = 33,
  MGTEX_BU_LEFT = 34,
  MGTEX_BU_RIGHT = 35,
  MGTEX_RULE_PIC = 36,    // 36-51 the rule pictures
};
constexpr int MGTEX_RULE_PICS = MGSEL_PICTURES - MGTEX_RULE_PIC;

// Header: size, ndata, ofs_dt[14], pad[2].
constexpr int MGSEL_ENTRIES = 14;
constexpr u32 MGSEL_HDR_SIZE = 0, MGSEL_HDR_NDATA = 4, MGSEL_HDR_OFS = 8, MGSEL_HDR_BYTES = 72;
// Entry: +0 unused, message offset, window width and height, pictures and
// their list's offset, texts and their list's offset.
constexpr u32 MGSEL_ENT_MES = 4, MGSEL_ENT_W = 8, MGSEL_ENT_H = 12, MGSEL_ENT_NPIC = 16, MGSEL_ENT_PIC = 20,
              MGSEL_ENT_NTEXT = 24, MGSEL_ENT_TEXT = 28, MGSEL_ENT_BYTES = 32;
// Picture (16 bytes): the picture number (a byte), x, y (signed words).
constexpr u32 MGSEL_PIC_NO = 0, MGSEL_PIC_X = 4, MGSEL_PIC_Y = 8, MGSEL_ITEM_BYTES = 16;
// Text list item (16 bytes): the text's offset from the entry.
// Text: colour flag (u16), size flag (s16), line count, x, y, then one
// 16-byte item per line whose first word is the line's offset from the
// text. A message text has the colour flag and the line count only.
constexpr u32 MGSEL_TXT_COLOUR = 0, MGSEL_TXT_SIZE = 2, MGSEL_TXT_LINES = 4, MGSEL_TXT_X = 8, MGSEL_TXT_Y = 12,
              MGSEL_TXT_LINE0 = 16;

// What the screen accepts: the rule pictures' numbers, and at most this
// many pictures, texts and lines per record.
constexpr int MGSEL_RULE_PICS = 25;
constexpr u32 MGSEL_MAX_PICS = 16, MGSEL_MAX_TEXTS = 16, MGSEL_MAX_LINES = 12;

// The message ids: the two modes, the games without and with the camera,
// the camera warning.
constexpr int MGSEL_STR_WARN = 13;
