// The export image: one library chart as a single 8,192-byte save of the
// sibling format (a header with the save's Shift-JIS title and its icon, a
// release record, the chart header, then the title block and the step and
// freeze bytes in play bit order), built from a library entry, renamed,
// classified after a read and converted back into an entry.
//
// A read image is outside input: it is taken only when its chart header,
// title block and bytes fit the image from offset 656.
#pragma once

#include "edit/edit_lib.h"
#include "platform/types.h"

constexpr u32 EDIT_EXPORT_RELEASE = 512;
constexpr u32 EDIT_EXPORT_INFO = 576;
constexpr u32 EDIT_EXPORT_HEADER = 640;
constexpr u32 EDIT_EXPORT_DATA = 656;
constexpr u32 EDIT_EXPORT_TITLE = 4;
constexpr u32 EDIT_EXPORT_TITLE_NAME = 46; // the name's 16 bytes within the title
constexpr u32 EDIT_EXPORT_PALETTE = 96;
constexpr u32 EDIT_EXPORT_FRAMES = 128;
constexpr u32 EDIT_ICON_FRAME_BYTES = 128; // 16 x 16, 4 bits a pixel
constexpr u32 EDIT_ICON_PALETTE_BYTES = 32; // 16 colours of 16 bits

u16 sjis_fullwidth(u8 c);

// The release record's values for a song number.
struct EditRelease {
  u16 code;
  u32 mask;
  u8 marker[2]; // 0, 0: none
};
EditRelease edit_release(int verm_num);

// Byte conversions between library and play bit order.
u8 edit_export_byte(u8 b, u8 style);
u8 edit_import_byte(u8 c, u8 style);

// The icon of the export save: the palette and three frames (a chart sheet
// whose arrows light in turn).
void edit_export_icon(u8 palette[EDIT_ICON_PALETTE_BYTES], u8 frames[3][EDIT_ICON_FRAME_BYTES]);

// Builds the image from the entry at the bank shown and the target entry;
// 1 built, 0 when the entry is free or damaged (the image is then zero, so
// that no save of it is made).
int edit_export_build();
void edit_export_header();
void edit_export_name_from_target();
void edit_export_set_name();
// The chart an image holds (false: damaged).
bool edit_export_chart(const u8* image, EditSeqHeader* header, EditEntryChart* chart);
// The import read (edit_card_import_load) and, on 1, the image's class.
int edit_import_run(const u8* text);
void edit_import_classify();
void edit_import_pick();
// Converts the read image into the entry under the grid cursor of the bank
// shown; 1 stored, 0 refused (a damaged image).
int edit_import_store();
