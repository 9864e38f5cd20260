// The chart chain's reader and writer (layout in chart.h).
#include "core/chart/chart.h"

#include "platform/le.h" // le_get, le_put, le_append

ChartRead chart_chunk_read(const u8* chain, u32 len, u32 at, ChartChunk* out) {
  // The order matters: with `at` past `len` the unsigned subtraction would wrap and pass. Four
  // bytes are enough here because the end word has no header after it.
  if (at > len || len - at < 4) return CHART_ERR_NO_END;
  const u8* c = chain + at;
  u32 size = le_get32(c + CHART_OFS_SIZE);
  if (size == 0) return CHART_READ_END;
  // From here the whole 12-byte header lies inside the chain, so the fields below can be read.
  if (size < CHART_CHUNK_HEAD || size > len - at) return CHART_ERR_SIZE;
  u32 count = le_get32(c + CHART_OFS_COUNT);
  // Dividing the room, instead of multiplying the count, keeps a huge count from wrapping. A chunk
  // of 24 bytes has 12 after its header, so a count of 4 is refused.
  if (count > (size - CHART_CHUNK_HEAD) / 4) return CHART_ERR_COUNT;
  out->size = size;
  out->type = le_get16(c + CHART_OFS_TYPE);
  out->param = le_get16(c + CHART_OFS_PARAM);
  out->count = count;
  out->beats = c + CHART_OFS_BEATS;
  out->entries = out->beats + 4 * count;
  // This takes in the writer's padding: one type-2 entry makes a chunk of 20 bytes and reads back
  // as 4 entry bytes, not 2.
  out->entry_bytes = size - CHART_CHUNK_HEAD - 4 * count;
  return CHART_READ_CHUNK;
}

const char* chart_read_name(ChartRead r) {
  switch (r) {
  case CHART_READ_CHUNK: return "a chunk";
  case CHART_READ_END: return "the end word";
  case CHART_ERR_NO_END: return "the chain runs past the item without its end word";
  case CHART_ERR_SIZE: return "a chunk size outside the item";
  case CHART_ERR_COUNT: return "a count larger than its chunk";
  }
  return "?";
}

bool chart_chunk_find(const u8* chain, u32 len, u32 type, ChartChunk* out) {
  // A chunk that reads well is at least 12 bytes long, so `at` always moves on and the walk ends.
  for (u32 at = 0; chart_chunk_read(chain, len, at, out) == CHART_READ_CHUNK; at += out->size)
    if (out->type == type) return true;
  return false;
}

// Nothing is checked here: `i` must be below c.count.
u32 chart_beat(const ChartChunk& c, u32 i) { return le_get32(c.beats + 4 * i); }

void chart_chunk_append(std::vector<u8>* out, u16 type, u16 param, const std::vector<u32>& beats,
                        const std::vector<u8>& entries) {
  size_t start = out->size();
  // Holds the place of the size, which is known only after the padding.
  le_append32(out, 0);
  le_append16(out, type);
  le_append16(out, param);
  le_append32(out, static_cast<u32>(beats.size()));
  for (u32 b : beats) le_append32(out, b);
  out->insert(out->end(), entries.begin(), entries.end());
  while ((out->size() - start) % 4) out->push_back(0);
  le_put32(out->data() + start, static_cast<u32>(out->size() - start));
}

void chart_end_append(std::vector<u8>* out) { le_append32(out, 0); }
