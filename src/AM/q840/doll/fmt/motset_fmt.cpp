// The motion set check. The layout (little-endian, every structure 4-byte
// aligned, every offset in bytes):
//   u32 offset[17]          per dance, its directory from the file start (0: none)
//   directory               char magic[2], s16 nbmdt, s32 reserve,
//                           nbmdt x {u32 name, u32 motion} from the directory
//   motion                  u32 size, u16 nbparts, u16 nbframe (last frame),
//                           u32 table (12: it follows), nbparts x u32 part (from the motion)
//   part                    u8 id, format, hastrans, parent; u32 nbwave;
//                           u32 table (12), nbwave x u32 wave (from the part), u32 0
//   wave                    u8 kind, 3 bytes; then the channel body:
//                           u16 shift_bit (0-15), u16 tbl[nbframe / 256 + 1] (from the body),
//                           keys {u16 time, s16 data} from time 0 up to nbframe
#include "src/AM/q840/doll/fmt/doll_fmt.h"

#include "platform/le.h" // le_get16, le_get32
#include "src/AM/q840/doll/fmt/fmt_reader.h" // FmtReader

#include <algorithm> // std::sort, std::adjacent_find
#include <vector>    // the motions seen

namespace {

typedef FmtReader Reader;

// One channel body at `body`: its block index and keys.
bool check_body(const Reader& r, u32 body, u32 nbframe) {
  u32 blocks = nbframe / 256 + 1;
  if (!r.fits(body, 2 + 2 * blocks, "a channel's index runs past the end")) return false;
  if (r.w16(body) > 15) {
    *r.why = "a channel's shift is past 15";
    return false;
  }
  u32 keys = (body + 2 + 2 * blocks + 3) & ~3u;
  // The keys: strictly ascending times from 0, ending on the last frame.
  u32 at = keys, n = 0;
  u32 prev = 0;
  for (;; at += 4, n++) {
    if (at > r.len || r.len - at < 4) {
      *r.why = "a channel's keys run past the end";
      return false;
    }
    u32 t = r.w16(at);
    if ((n == 0 && t != 0) || (n > 0 && t <= prev) || t > nbframe) {
      *r.why = "a channel's keys are not in time order from frame 0";
      return false;
    }
    prev = t;
    if (t == nbframe && n > 0) break;
  }
  u32 last = at; // the key on the last frame
  for (u32 k = 0; k < blocks; k++) {
    u32 start = body + r.w16(body + 2 + 2 * k);
    if (start < keys || start >= last || (start - keys) % 4 != 0 || r.w16(start) > 256 * k) {
      *r.why = "a channel's index names no key before its block";
      return false;
    }
  }
  return true;
}

bool check_part(const Reader& r, u32 part, u32 nbframe) {
  if (!r.fits(part, MOT_PART_HEADER, "a part runs past the end")) return false;
  u32 nbwave = r.w32(part + 4);
  if (r.w32(part + 8) != MOT_PART_HEADER || nbwave > MOT_MAX_WAVES) {
    *r.why = "a part's wave table is damaged";
    return false;
  }
  if (!r.fits(part + MOT_PART_HEADER, 4 * (nbwave + 1), "a part's wave table runs past the end")) return false;
  if (r.w32(part + MOT_PART_HEADER + 4 * nbwave) != 0) {
    *r.why = "a part's wave table has no end word";
    return false;
  }
  u8 kinds[MOT_MAX_WAVES] = {};
  for (u32 i = 0; i < nbwave; i++) {
    u64 wave64 = static_cast<u64>(part) + r.w32(part + MOT_PART_HEADER + 4 * i);
    if (wave64 < part + MOT_PART_HEADER + 4 * (nbwave + 1) || !r.fits(wave64, MOT_WAVE_HEADER + 2, "a wave runs past the end"))
      return false;
    u32 wave = static_cast<u32>(wave64);
    kinds[i] = r.data[wave];
    if (!check_body(r, wave + MOT_WAVE_HEADER, nbframe)) return false;
  }
  // The order the decoder reads: a rotation group, a translation, a model change.
  u32 n = 0;
  if (nbwave > 0 && kinds[0] == MOT_ROTATE) n = 3;
  else if (nbwave > 0 && kinds[0] == MOT_VECTOR) n = 4;
  if (n > nbwave) {
    *r.why = "a part's rotation lacks its channels";
    return false;
  }
  if (n < nbwave && kinds[n] == MOT_TRANS) n += 3;
  if (n > nbwave) {
    *r.why = "a part's translation lacks its channels";
    return false;
  }
  if (n < nbwave && kinds[n] == MOT_MODEL) n += 1;
  if (n != nbwave) {
    *r.why = "a part's waves are not in rotation, translation, model order";
    return false;
  }
  return true;
}

bool check_motion(const Reader& r, u32 motion) {
  if (!r.fits(motion, MOT_MOTION_HEADER, "a motion runs past the end")) return false;
  u32 nbparts = r.w16(motion + 4), nbframe = r.w16(motion + 6);
  if (r.w32(motion + 8) != MOT_MOTION_HEADER || nbparts > MOT_MAX_PARTS || nbframe == 0) {
    *r.why = "a motion's header is damaged";
    return false;
  }
  if (!r.fits(motion + MOT_MOTION_HEADER, 4 * nbparts, "a motion's part table runs past the end")) return false;
  for (u32 p = 0; p < nbparts; p++) {
    u64 part = static_cast<u64>(motion) + r.w32(motion + MOT_MOTION_HEADER + 4 * p);
    if (part < motion + MOT_MOTION_HEADER + 4 * nbparts || part > r.len) {
      *r.why = "a motion's part lies inside its header";
      return false;
    }
    if (!check_part(r, static_cast<u32>(part), nbframe)) return false;
  }
  return true;
}

// A zero-ended name of at most MOT_NAME_MAX characters inside the file.
bool check_name(const Reader& r, u32 at) {
  for (u32 i = 0; i <= MOT_NAME_MAX; i++) {
    if (at + i >= r.len) break;
    if (r.data[at + i] == 0) return i > 0;
  }
  *r.why = "a motion name is not ended inside the file";
  return false;
}

} // namespace

bool motset_check(const u8* file, u32 len, const char** why) {
  Reader r{file, len, why};
  if (len > DOLL_MOT_FILE_MAX) {
    *why = "larger than a motion buffer";
    return false;
  }
  if (!r.fits(0, 4 * MOT_DANCES, "shorter than its dance table")) return false;
  std::vector<u32> motions;
  for (int i = 0; i < MOT_DANCES; i++) {
    u32 dir = r.w32(4 * i);
    if (dir == 0) continue;
    if (dir < 4 * MOT_DANCES || !r.fits(dir, MOT_DIR_HEADER, "a directory runs past the end")) return false;
    s32 n = static_cast<s16>(r.w16(dir + 2));
    if (n < 0 || !r.fits(dir + MOT_DIR_HEADER, MOT_DIR_ENTRY * static_cast<u32>(n), "a directory's entries run past the end"))
      return false;
    for (s32 e = 0; e < n; e++) {
      u32 ent = dir + MOT_DIR_HEADER + MOT_DIR_ENTRY * static_cast<u32>(e);
      u32 name = r.w32(ent), motion = r.w32(ent + 4);
      if (name > len - dir || motion > len - dir) {
        *why = "a directory entry points past the end";
        return false;
      }
      if (!check_name(r, dir + name) || !check_motion(r, dir + motion)) return false;
      motions.push_back(dir + motion);
    }
  }
  std::sort(motions.begin(), motions.end());
  if (std::adjacent_find(motions.begin(), motions.end()) != motions.end()) {
    *why = "a motion is reached from two directory entries";
    return false;
  }
  return true;
}

s16 motset_channel(const u8* file, u32 body, s32 frame, bool step) {
  int s = le_get16(file + body);
  u32 k = body + le_get16(file + body + 2 + 2 * static_cast<u32>(frame >> 8));
  // The first key E at or after the frame, searched from the key after K;
  // S is the key before it.
  u32 e = k + 4;
  while (le_get16(file + e) < frame) e += 4;
  u32 st = e - 4;
  s32 st_time = le_get16(file + st), e_time = le_get16(file + e);
  s32 sd = static_cast<s16>(le_get16(file + st + 2)), ed = static_cast<s16>(le_get16(file + e + 2));
  if (step || sd == ed || frame == st_time) return static_cast<s16>(sd >> s);
  if (frame == e_time) return static_cast<s16>(ed >> s);
  s32 dt = static_cast<s16>(frame - st_time), span = static_cast<s16>(e_time - st_time);
  return static_cast<s16>(((ed - sd) >> s) * dt / span + (sd >> s));
}
