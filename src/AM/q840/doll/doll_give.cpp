// A slot filled from files already in memory, for the viewer, the
// benchmarks and the tests: what the loader leaves after reading and
// decoding a character pack and a motion set, with the same checks.
#include "src/AM/q840/doll/doll_draw.h"

#include "src/AM/q840/doll/doll_motion.h" // set_dance_motion_pack_tab

#include "platform/ee/ee.h" // ee_ptr
#include "platform/le.h"    // le_put32
#include "render/tex.h"     // tex_register

#include <cstdio>  // printf
#include <cstring> // memcpy

// Fills a slot in one call: all size and model checks come first, then the copies into the slot's
// areas, then the control fields, and last the setup calls that work from those fields. A refusal
// returns before anything is written, so the slot keeps what it had.
bool doll_slot_give(int pid, int chara, const u8* pic, u32 pic_len, const u8* model, u32 model_len, int set,
                    const u8* mset, u32 mset_len) {
  DANCER_CTRL_W_& c = *doll_ctrl();
  if (pid < 0 || pid >= DOLL_SLOTS || chara < 0 || chara >= DOLL_CHARAS || set < 0 || set >= DOLL_MOTSETS) return false;
  // The model starts at the next 16-byte boundary after the picture: a pic_len of 100 puts it at
  // 112.
  u32 model_at = (pic_len + 15) & ~15u;
  const char* why = nullptr;
  // The room left is found by subtraction, which cannot wrap because the first test has already
  // bounded model_at.
  if (model_at > DOLL_MDL_BYTES || model_len > DOLL_MDL_BYTES - model_at) why = "the picture and model do not fit a slot";
  else if (mset_len > DOLL_MOT_FILE_MAX) why = "the motion set does not fit its buffer";
  else if (!nmd_check(model, model_len, get_chara_lst_id(chara), &why)) {}
  if (why) {
    std::printf("dancer: character %d refused: %s\n", chara, why);
    return false;
  }
  u32 base = doll_mdl_addr(pid);
  std::memcpy(ee_ptr(base, pic_len), pic, pic_len);
  std::memcpy(ee_ptr(base + model_at, model_len), model, model_len);
  c.chr_id[pid] = static_cast<s8>(chara);
  // Marks the model as loaded, so ps2dancerLoadStep does not read this character again.
  c.nmd_loaded_id[pid] = static_cast<s8>(chara);
  c.tex_buff[pid] = base;
  c.tex_len[pid] = pic_len;
  c.nmd_buff[pid] = base + model_at;
  u32 buf = doll_mot_addr(pid);
  // The raw flag defers the content check to doll_motset_ready, which needs mot_len; a bad or
  // empty set therefore does not make this call fail.
  le_put32(ee_ptr(buf, 4), MOT_FLAG_RAW);
  std::memcpy(ee_ptr(buf + 4, mset_len), mset, mset_len);
  c.mot_len[pid] = mset_len;
  c.mot_loaded_id[pid][0] = static_cast<s8>(set);
  c.mot_id[pid] = static_cast<s8>(set);
  c.mot_adr[pid] = buf;
  c.chgstep[pid] = 0;
  c.chr_num = static_cast<s8>(ps2dancerGetEntryNum());
  set_dance_motion_pack_tab(pid);
  dancer_motion_setup(pid, set);
  dancer_model_setup(pid, chara);
  tex_register(base, DANCER_TEX_SLOT + pid, pic_len);
  std::memcpy(ee_ptr(DOLL_FLOOR_ADDR, tex_floor_bytes), tex_floor, tex_floor_bytes);
  tex_register(DOLL_FLOOR_ADDR, DANCER_FLOOR_SLOT, tex_floor_bytes);
  for (int p = 0; p < DOLL_SLOTS; p++)
    if (c.chr_id[p] < CHARA_NONE) ps2dancerAdjPos(p);
  return true;
}
