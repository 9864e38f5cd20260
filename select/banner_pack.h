// The resident song-banner pack (file 409): an offset pack of LZ-B
// pictures (core/lz/pack.h), two per song by dance number k = 1..67 (67 the
// random entry): item 2 (k - 1) the wheel's strip, item 2 (k - 1) + 1 the
// large banner of the information panel. The banner tool writes it and the
// music select reads it; this header is the one statement of its layout.
#pragma once

constexpr int BANNER_PACK_SONGS = 67;
constexpr int BANNER_STRIP_W = 162, BANNER_STRIP_H = 48; // 32 rows on the wheel, 48 on the cursor row
constexpr int BANNER_LARGE_W = 256, BANNER_LARGE_H = 80;
constexpr int banner_pack_strip_item(int dance) { return 2 * (dance - 1); }
constexpr int banner_pack_large_item(int dance) { return 2 * (dance - 1) + 1; }
