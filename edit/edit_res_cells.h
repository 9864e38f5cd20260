// Cells of the edit resource pictures whose place the drawing does not fix
// by itself: where the editor sheet (picture 7) and the library sheet
// (picture 13) hold them. The resource tool draws them there and the
// screens cut them from there; the other cells' places are written where
// they are drawn.
#pragma once

namespace edit_cells {

// Picture 7, the editor sheet.
constexpr int BORDER_U = 0, BORDER_V = 0, BORDER_W = 112, BORDER_H = 440; // side border (mirrored on the right)
constexpr int PLAYER_LABEL_U = 240, PLAYER_LABEL_V = 0;                  // 32 x 144 player labels, u 240..336
constexpr int AREA_MARK_V = 176;                                         // 40 x 34 area marks at u 240 and 280
constexpr int POS_TRACK_U = 190, POS_TRACK_V = 2;                        // 48 x 342 position bar track
constexpr int POS_MARKER_U = 464, POS_MARKER_V = 80;                     // 24 x 6 position marker
constexpr int POS_TAG_U[2] = {464, 476}, POS_TAG_V = 90;                 // 9 x 17 area tags, side 0 and 1
constexpr int FLASH_OUTLINE_V = 32;                                      // picture 25: the arrows' outlines

// Picture 13, the library sheet.
constexpr int BAND_U = 0, BAND_V = 0, BAND_H = 40;            // the band: caps 16 wide at u 0 and 32, middle u 16
constexpr int LIB_BUTTON_U = 0;                               // 168 x 25 buttons, v 40 / 65 / 90 / 115 / 140
constexpr int LIB_ARROW_U[2] = {168, 208};                    // 40 x 25 folder arrows (previous, next), same v
constexpr int LIB_FRAME_U = 336, LIB_FRAME_V = 40;            // 64 x 64 nine-part frame, 16 x 16 corners
constexpr int LIB_CURSOR_U = 400, LIB_CURSOR_V = 120;         // 32 x 22 cursor box, 6 x 6 corners (kind 1: v + 22)
constexpr int LIB_SLASH_U = 160, LIB_SLASH_V = 202;           // 16 x 20 slash after the folder digit

} // namespace edit_cells
