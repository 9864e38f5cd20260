// The song tables, the reads of song files through the disc reader, the
// clearing of the memory song's area behind its audio, the sound data file,
// and the checks every song header passes before its sizes are used.
//
// A song header comes from the disc: its audio size drives reads, the feed
// and a clear, and its base rate divides the clock. A header is taken only
// when its size is whole blocks inside its file and area and its rate fits
// the driver's rate command; a song index outside a table, or an empty
// entry, is a song not on the disc.
//
// Needs: the data pack's entry table, the disc reader.
#include "core/song_int.h"

#include "core/file.h"          // file_read_ex, file_read_wait, disc_file
#include "core/util.h"          // LOAD_AREA_ADDR: the resident files end below it
#include "platform/ee/ee.h"     // ee_ptr, ee_range_ok
#include "render/render_mem.h"  // the renderer's areas

#include <cmath>   // floorf
#include <cstdio>  // printf
#include <cstring> // memset

// The song areas meet neither the resident files nor the renderer's areas.
static_assert(LOAD_AREA_ADDR <= SD_MEM_SONG_ADDR);
static_assert(RENDER_MEM_END <= SD_MEM_SONG_ADDR || GS_PKT_CHAN_ADDR >= SD_SONG_AREA_END);
static_assert(SD_SONG_HEAD_ADDR + SD_SONG_HEADER_SIZE == SD_RING_ADDR && SD_RING_END <= SD_SONG_AREA_END);

namespace {

constexpr u32 SOUND_DATA_FILE = 418;
constexpr u32 RATE_MAX = 0x00FFFFFF;   // the rate command's field
constexpr u32 SECTORS_MAX = 0xFFFF;    // the volume command's size field
constexpr u32 PREP_PIECE = 0x100000;   // the memory song's clear, per frame

struct SongReadWork {
  u32 file_dst;  // SdFileLoadInit
  u32 file_room;
  s32 file_step;
} g_rd;

bool fill_tables() {
  for (int i = 0; i < SD_STREAM_SONGS; i++) SdStreamSongTable[i] = disc_file(SD_STREAM_SONG_FILE + i);
  for (int i = 0; i < SD_MEM_SONGS; i++) SdMemSongTable[i] = disc_file(SD_MEM_SONG_FILE + i);
  return true;
}

u32 file_bytes(const DiscFileEntry* e) { return disc_entry_length(*e) * DISC_SECTOR_SIZE; }

// 1 once the reader took the read, 0 when refused, -1 when there is nothing
// to read or it would not fit below the end of the song area.
int read_song(const DiscFileEntry* e, u32 dst, s32 size, s32 offset) {
  if (!e) return -1;
  u64 bytes = size > 0 ? static_cast<u64>(size) : file_bytes(e);
  if (dst >= SD_MEM_SONG_ADDR && dst < SD_SONG_AREA_END && dst + bytes > SD_SONG_AREA_END) {
    std::printf("song read: %llu bytes to %08x pass the end of the song area\n",
                static_cast<unsigned long long>(bytes), dst);
    return -1;
  }
  return file_read_ex(e, dst, size, offset);
}

} // namespace

const DiscFileEntry* SdStreamSongTable[SD_STREAM_SONGS];
const DiscFileEntry* SdMemSongTable[SD_MEM_SONGS];
// The data pack's table is constant data, so it is there before this runs.
[[maybe_unused]] static const bool g_tables_filled = fill_tables();

const DiscFileEntry* sd_song_entry(int index, bool streamed) {
  int count = streamed ? SD_STREAM_SONGS : SD_MEM_SONGS;
  const DiscFileEntry* e = nullptr;
  if (index >= 0 && index < count) e = streamed ? SdStreamSongTable[index] : SdMemSongTable[index];
  if (!e) std::printf("song %d (%s) is not on the disc\n", index, streamed ? "streamed" : "memory");
  return e;
}

s32 sd_block_of(s32 t) {
  float ms = 1000.0f * static_cast<float>(t) / 150.0f;
  float k = std::floor(ms / SD_BLOCK_MS);
  // No song holds more blocks than the driver's sector count can name.
  return k < 0.0f ? static_cast<s32>(k) : k > SD_BLOCKS_MAX ? SD_BLOCKS_MAX : static_cast<s32>(k);
}

bool sd_song_header_check(u32 song, u32 file_len, u32* size, s32* rate) {
  const char* why = nullptr;
  u32 n = 0;
  u32 r = 0;
  if (!ee_range_ok(song, SD_SONG_HEADER_SIZE)) {
    why = "the header lies outside main memory";
  } else {
    const u8* h = ee_ptr(song, SD_SONG_HEADER_SIZE);
    n = sd_song_word(h, SD_SONG_WORD_SIZE);
    r = sd_song_word(h, SD_SONG_WORD_RATE);
    u64 end = static_cast<u64>(song) + SD_SONG_HEADER_SIZE + n;
    if (r == 0 || r > RATE_MAX)
      why = "its base rate is 0 or wider than the rate command";
    else if (n == 0 || n % SD_SONG_BLOCK != 0 || n / DISC_SECTOR_SIZE > SECTORS_MAX)
      why = "its audio size is not a whole number of blocks the driver can count";
    else if (file_len != 0 && n > file_len - SD_SONG_HEADER_SIZE)
      why = "its audio size passes the end of its file";
    else if (song != SD_SONG_HEAD_ADDR && song >= SD_MEM_SONG_ADDR && song < SD_SONG_AREA_END && end > SD_SONG_AREA_END)
      why = "its audio passes the end of the song area";
    else if (song != SD_SONG_HEAD_ADDR && end > EE_RAM_SIZE)
      why = "its audio passes the end of main memory";
  }
  if (why) {
    std::printf("song at %08x (size %u, rate %u) refused: %s\n", song, n, r, why);
    return false;
  }
  *size = n;
  *rate = static_cast<s32>(r);
  return true;
}

bool sd_clear_step(u32 addr, u32 bytes, u32 piece, s32* step) {
  u32 from = static_cast<u32>(*step) * piece;
  if (from < bytes) {
    u32 n = bytes - from < piece ? bytes - from : piece;
    std::memset(ee_ptr(addr + from, n), 0, n);
    from += n;
  }
  (*step)++;
  return from >= bytes;
}

int SdSongRead(u32 dst, int index) {
  const DiscFileEntry* e = sd_song_entry(index, true);
  int r = read_song(e, dst, 0, 0);
  if (r == 1 && dst == SD_MEM_SONG_ADDR) sd_song_work()->mem_file_bytes = file_bytes(e);
  return r;
}

int SdSongReadPart(u32 dst, int index, s32 size, s32 offset) {
  return read_song(sd_song_entry(index, true), dst, size, offset);
}

int SdSongReadHeader(u32 dst, int index) {
  const DiscFileEntry* e = sd_song_entry(index, true);
  int r = read_song(e, dst, SD_SONG_HEADER_SIZE, 0);
  if (r == 1 && dst == SD_SONG_HEAD_ADDR) sd_song_work()->head_file_bytes = file_bytes(e);
  return r;
}

int SdSongReadMem(u32 dst, int index) {
  const DiscFileEntry* e = sd_song_entry(index, false);
  int r = read_song(e, dst, 0, 0);
  if (r == 1 && dst == SD_MEM_SONG_ADDR) sd_song_work()->mem_file_bytes = file_bytes(e);
  return r;
}

int SdSongReadDone() { return file_read_wait(); }

int SdSongBufPrepStep() {
  SdSongWork* w = sd_song_work();
  if (w->prep_step == 0) {
    if (file_read_wait() != 1) return 0;
    u32 size = 0;
    s32 rate = 0;
    if (!sd_song_header_check(SD_MEM_SONG_ADDR, w->mem_file_bytes, &size, &rate)) return 1;
    // From the audio's end, in whole 16-byte lines, to the area's end.
    w->prep_step = 1;
    w->fill_step = 0;
    w->prep_from = SD_MEM_SONG_ADDR + ((size + SD_SONG_HEADER_SIZE + 15) & ~15u);
  }
  u32 from = w->prep_from;
  if (from < SD_SONG_AREA_END && !sd_clear_step(from, SD_SONG_AREA_END - from, PREP_PIECE, &w->fill_step)) return 0;
  w->prep_step = 0;
  return 1;
}

void SdFileLoadInit(u32 dst, u32 room) {
  g_rd.file_dst = dst;
  g_rd.file_room = room;
  g_rd.file_step = 0;
}

int SdFileLoadStep() {
  if (g_rd.file_step == 0) {
    const DiscFileEntry* e = disc_file(SOUND_DATA_FILE);
    if (!e) {
      std::printf("sound data file %u is not on the disc\n", SOUND_DATA_FILE);
      return 1;
    }
    u32 room = g_rd.file_room / DISC_SECTOR_SIZE * DISC_SECTOR_SIZE;
    if (room == 0) return 1;
    if (file_read_ex(e, g_rd.file_dst, static_cast<s32>(room), 0) != 1) return 0;
    if (file_bytes(e) > room)
      std::printf("sound data file %u: %u bytes, its area holds %u; the rest is not read\n", SOUND_DATA_FILE,
                  file_bytes(e), room);
    g_rd.file_step = 1;
    return 0;
  }
  return file_read_wait();
}
