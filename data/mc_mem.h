// The fixed buffers of the card scenes and of the workout's resources in
// main memory: the program's own static buffers, below the mode modules'
// area at 0x700000 and above the renderer's (render/render_mem.h).
#pragma once

#include "core/mem_map.h"      // LOAD_AREA_ADDR
#include "platform/types.h"
#include "render/font_bank.h"   // FONT_BANK0_BYTES

constexpr u32 MC_MEM_BASE = 0x00400000;
// The system-data icon pack (data-pack file 415), read once per power-on.
constexpr u32 MC_ICON_PACK_ADDR = MC_MEM_BASE;
constexpr u32 MC_ICON_PACK_BYTES = 0x20000;
// The workout icon pack (file 419), LZ-A items.
constexpr u32 DIET_ICON_PACK_ADDR = MC_ICON_PACK_ADDR + MC_ICON_PACK_BYTES;
constexpr u32 DIET_ICON_PACK_BYTES = 0x4000;
// The unpacked workout icon.sys image and icon.
constexpr u32 DIET_ICON_BUF_ADDR = DIET_ICON_PACK_ADDR + DIET_ICON_PACK_BYTES;
constexpr u32 DIET_ICON_BUF_BYTES = 0x20000;
// The Shift-JIS printer's work buffer while a card scene shows messages.
constexpr u32 MC_KANJI_WORK_ADDR = DIET_ICON_BUF_ADDR + DIET_ICON_BUF_BYTES;
constexpr u32 MC_KANJI_WORK_BYTES = 0x40000;
constexpr int MC_KANJI_STRINGS = 736;
constexpr u32 MC_MEM_END = MC_KANJI_WORK_ADDR + MC_KANJI_WORK_BYTES;
// The workout's resource load: the sound data file (418) and the workout
// data files 420 and 421, each read to its own area and cut to it. The
// opening's buffers (src/CS/opening.h) take the same room, but only while
// the opening and its logos run, before any game; the opening reads them
// again each time it runs.
constexpr u32 DIET_SOUND_DATA_ADDR = MC_MEM_END;
constexpr u32 DIET_SOUND_DATA_BYTES = 0x40000;
constexpr u32 DIET_DATA420_ADDR = DIET_SOUND_DATA_ADDR + DIET_SOUND_DATA_BYTES;
constexpr u32 DIET_DATA420_BYTES = 0x40000;
constexpr u32 DIET_DATA421_ADDR = DIET_DATA420_ADDR + DIET_DATA420_BYTES;
constexpr u32 DIET_DATA421_BYTES = 0x40000;
constexpr u32 DIET_RES_END = DIET_DATA421_ADDR + DIET_DATA421_BYTES;
// While a card scene runs, glyph bank 0 lies unpacked at the start of the
// shared load area; the scene's pictures go after it.
constexpr u32 MC_SCENE_DATA_ADDR = (LOAD_AREA_ADDR + FONT_BANK0_BYTES + 0xFFF) & ~0xFFFu;
static_assert(DIET_RES_END <= 0x00600000, "the card and workout buffers end below the font pictures");
