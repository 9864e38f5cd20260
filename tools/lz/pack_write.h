// Writers of the three packs of LZ items (layouts in core/lz/pack.h). The
// `_write` forms take the items as they are and compress them; the `_build`
// forms take streams that are already encoded.
#pragma once

#include "tools/lz/lz_encode.h"

#include <vector> // items and packs

typedef std::vector<std::vector<u8>> PackItems;

// Offset-table pack of LZ-A items: u32 count, offsets, decoded sizes.
std::vector<u8> ot_pack_write(const PackItems& items, const LzEncodeOptions& options = {});
std::vector<u8> ot_pack_build(const PackItems& streams, const std::vector<u32>& sizes);

// Offset pack of LZ-B items: the offsets alone, then the streams.
std::vector<u8> ofs_pack_write(const PackItems& items, const LzEncodeOptions& options = {});
std::vector<u8> ofs_pack_build(const PackItems& streams);

// File pack of LZ-B items: {offset, decoded size} records, the 0 record, the
// streams. The second word of a record is not read by the game.
std::vector<u8> file_pack_write(const PackItems& items, const LzEncodeOptions& options = {});
std::vector<u8> file_pack_build(const PackItems& streams, const std::vector<u32>& sizes);

// The destination a file pack of these decoded sizes needs: each item starts
// on the next 16-byte boundary after the previous one.
u64 file_pack_decoded_span(const std::vector<u32>& sizes);
