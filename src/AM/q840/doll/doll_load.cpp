// Loading the entered dancers: the plan of which motion buffer each slot
// uses, the step machine that reads the motion sets and the character packs
// (from single disc files, or copied from the doll pack in pack mode) and
// decodes each pack on the worker thread, the setup after loading, the
// character change of the character select, and the doll pack read.
//
// Every file is outside input: a read must fit the buffer it lands in, the
// doll pack's offsets are checked before an item is taken from it, a
// decoded pack must hold its picture and a model that fits the drawing's
// bounds, and a motion set is checked whole before its first use. A refused
// file prints a line; its slot then shows no model, or dances in its rest
// pose, and the other slots go on.
#include "src/AM/q840/doll/doll_int.h"

#include "core/file.h"                // file_read, file_read_wait, disc_file
#include "core/filepack.h"            // SetDecodeFilepackData, filepack_result
#include "core/thread.h"              // bgload_request, bgload_run
#include "platform/ee/ee.h"           // ee_ptr, ee_range_ok
#include "platform/le.h"              // le_put32
#include "render/tex.h"               // tex_register
#include "src/AM/q840/play/game_w.h"  // g_game_w: the beginner animation flags
#include "core/util.h"                // rand_next

#include <cstdio>  // printf
#include <cstring> // memcpy

namespace {

DANCER_CTRL_W_& C() { return *doll_ctrl(); }

bool slot_used(int p) { return C().chr_id[p] < CHARA_NONE; }

// The bytes a disc file takes when read whole, or 0 when the disc has no such file.
u32 file_bytes(const DiscFileEntry* e) { return e ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0; }

// Doll pack item k, when the pack was read and its table checked.
bool pack_item(u32 k, DollPackItem* item) {
  if (!C().pdata_ok) return false;
  *item = doll_pack_item(ee_ptr(C().pdataaddr, C().pdata_len), k);
  return true;
}

// The motion buffers: a set already planned for another slot is shared,
// otherwise the first free buffer from a start that moves on every call,
// so a set loaded earlier survives in another buffer as long as possible.
int get_free_motbuf(int mot_id) {
  static int counter;
  counter++;
  for (int m = 0; m < DOLL_SLOTS; m++)
    if (C().mot_loaded_id[m][1] == mot_id) return m;
  for (int i = 0; i < DOLL_SLOTS; i++) {
    int m = (counter + i) % DOLL_SLOTS;
    if (C().mot_loaded_id[m][1] == MOT_REQ_FREE) return m;
  }
  return 0; // three slots and three buffers always leave one
}

void shape_mot_id() {
  int g1 = 0, g2 = 0;
  for (int p = 0; p < DOLL_SLOTS; p++) {
    if (!slot_used(p)) continue;
    (C().chr_id[p] < CHARA_GROUP2_FIRST ? g1 : g2)++;
  }
  if (!(g1 > 0 && g2 > 0)) C().unison = static_cast<s8>(rand_next() % 7);
}

// Starts the load of motion set `set` into buffer m: 2 copied from the doll
// pack, 1 a disc read started, 0 the reader refused it for now, -1 refused.
int motion_start(int m, int set) {
  u32 dst = doll_mot_addr(m) + 4;
  DollPackItem item;
  if (C().playmode >= 3 && set == 0 && pack_item(0, &item)) {
    std::memcpy(ee_ptr(dst, item.size), ee_ptr(C().pdataaddr + item.offset, item.size), item.size);
    C().mot_len[m] = item.size;
    return 2;
  }
  const DiscFileEntry* e = set >= 0 && set < DOLL_MOTSETS ? get_mdt_name(set) : nullptr;
  u32 bytes = file_bytes(e);
  if (bytes == 0 || bytes > DOLL_MOT_FILE_MAX) {
    std::printf("dancer: motion set %d refused: %s\n", set, bytes ? "its file is larger than a motion buffer" : "no such file");
    C().mot_len[m] = 0;
    return -1;
  }
  if (!file_read(e, dst)) return 0;
  C().mot_len[m] = bytes;
  return 1;
}

// Starts the load of character c's pack into the read buffer: as motion_start.
int chara_start(int c) {
  DollPackItem item;
  if (C().playmode >= 3 && pack_item(static_cast<u32>(c) + 1, &item)) {
    std::memcpy(ee_ptr(C().readaddr, item.size), ee_ptr(C().pdataaddr + item.offset, item.size), item.size);
    C().read_len = item.size;
    return 2;
  }
  const DiscFileEntry* e = get_cdt_name(c);
  u32 bytes = file_bytes(e);
  if (bytes == 0 || bytes > DOLL_READ_BYTES) {
    std::printf("dancer: character %d refused: %s\n", c, bytes ? "its pack is larger than the read buffer" : "no such file");
    return -1;
  }
  if (!file_read(e, C().readaddr)) return 0;
  C().read_len = bytes;
  return 1;
}

// Hands the character pack in the read buffer to the decoder on the worker thread.
void decode_start(int pid) {
  SetDecodeFilepackData(C().readaddr, C().read_len, doll_mdl_addr(pid), DOLL_MDL_BYTES, C().tblFilepack, 2, 2);
  bgload_request(DecodeFilepackData_Th, -1);
}

// After the decode: the slot's picture and model, or none when the pack is refused.
void decode_end(int pid) {
  int c = C().chr_id[pid];
  const _tag_cFilepackData* t = C().tblFilepack;
  const char* why = nullptr;
  if (filepack_result() != 2) why = "it does not hold a picture and a model";
  else if (!nmd_check(ee_ptr(t[1].address, t[1].size), t[1].size, get_chara_lst_id(c), &why)) {}
  if (why) {
    std::printf("dancer: character %d refused: %s\n", c, why);
    C().tex_buff[pid] = C().nmd_buff[pid] = 0;
    return;
  }
  C().nmd_buff[pid] = t[1].address;
  C().tex_buff[pid] = t[0].address;
  C().tex_len[pid] = t[0].size;
}

// The picture of a slot's character in its texture slot.
void register_texture(int pid) {
  if (C().tex_buff[pid] == 0) return;
  tex_register(C().tex_buff[pid], DANCER_TEX_SLOT + pid, C().tex_len[pid]);
}

void model_setup(int pid) {
  int c = C().chr_id[pid];
  if (C().nmd_loaded_id[pid] == c) return;
  C().nmd_loaded_id[pid] = static_cast<s8>(c);
  dancer_model_setup(pid, c);
  if (C().nmd_buff[pid] == 0) return;
  ps2dancerAdjPos(pid);
}

} // namespace

const DiscFileEntry* get_cdt_name(int chara) { return disc_file(DOLL_CHARA_FILE0 + static_cast<u32>(chara)); }
const DiscFileEntry* get_mdt_name(int motion) { return disc_file(DOLL_MOT_FILE0 + static_cast<u32>(motion)); }

int doll_motbuf_of(int pid) {
  u32 a = C().mot_adr[pid];
  for (int m = 0; m < DOLL_SLOTS; m++)
    if (a != 0 && a == doll_mot_addr(m)) return m;
  return -1;
}

int doll_motset_ready(int m) {
  u32 buf = doll_mot_addr(m);
  u32 flag = le_get32(ee_ptr(buf, 4));
  if (flag == MOT_FLAG_RAW) {
    const char* why = "its file was refused";
    u32 len = C().mot_len[m];
    bool ok = len > 0 && motset_check(ee_ptr(buf + 4, len), len, &why);
    if (!ok) std::printf("dancer: motion set %d refused: %s\n", C().mot_loaded_id[m][0], why);
    flag = ok ? MOT_FLAG_READY : MOT_FLAG_REFUSED;
    le_put32(ee_ptr(buf, 4), flag);
  }
  return flag == MOT_FLAG_READY;
}

void ps2dancerLoadInit(u32 readtmpaddr) {
  if (ps2dancerGetEntryNum() == 0) return;
  // The data block shares its memory with the beginner mode's background
  // animations: loading dancers spoils those.
  g_game_w.anime1_load_flg = 0;
  g_game_w.anime2_load_flg = 0;
  if (C().data_buf_broken) {
    for (int m = 0; m < DOLL_SLOTS; m++) {
      C().nmd_loaded_id[m] = CHARA_NONE;
      C().mot_loaded_id[m][0] = MOT_NONE;
      le_put32(ee_ptr(doll_mot_addr(m) + 4, 4), 0);
    }
    C().data_buf_broken = 0;
  }
  C().readaddr = (readtmpaddr + 15) & ~15u;
  ee_ptr(C().readaddr, DOLL_READ_BYTES); // the read buffer lies in main memory
  C().loadstep = 0;
  for (int p = 0; p < DOLL_SLOTS; p++) C().chgstep[p] = 0;
  shape_mot_id();
  for (int m = 0; m < DOLL_SLOTS; m++) C().mot_loaded_id[m][1] = MOT_REQ_FREE;
  for (int p = 0; p < DOLL_SLOTS; p++) C().mot_adr[p] = 0;
  for (int p = 0; p < DOLL_SLOTS; p++) {
    if (!slot_used(p)) continue;
    // A buffer is kept only when a load put its set there: its length says so.
    for (int m = 0; m < DOLL_SLOTS; m++)
      if (C().mot_loaded_id[m][0] == C().mot_id[p] && C().mot_len[m] > 0) {
        C().mot_adr[p] = doll_mot_addr(m);
        C().mot_loaded_id[m][1] = MOT_REQ_KEPT;
        break;
      }
  }
  for (int p = 0; p < DOLL_SLOTS; p++) {
    if (!slot_used(p) || C().mot_adr[p] != 0) continue;
    int m = get_free_motbuf(C().mot_id[p]);
    C().mot_loaded_id[m][1] = C().mot_id[p];
    C().mot_adr[p] = doll_mot_addr(m);
  }
}

int ps2dancerLoadStep() {
  if (ps2dancerGetEntryNum() == 0) return 1;
  DANCER_CTRL_W_& c = C();
  for (;;) {
    switch (c.loadstep) {
      case 0:
        c.loadmid = c.loadpid = 0;
        c.loadstep = 1;
        continue;
      case 1:
        if (c.mot_loaded_id[c.loadmid][1] < MOT_NONE) {
          c.loadstep = 2;
        } else if (++c.loadmid >= DOLL_SLOTS) {
          c.loadstep = 16;
        }
        return 0;
      case 2: {
        int r = motion_start(c.loadmid, c.mot_loaded_id[c.loadmid][1]);
        if (r == 1) c.loadstep = 3;
        else if (r == 2) c.loadstep = 4;
        else if (r < 0) {
          // Refused: the buffer holds no set, and its dancers keep their rest pose.
          le_put32(ee_ptr(doll_mot_addr(c.loadmid), 4), MOT_FLAG_REFUSED);
          c.mot_loaded_id[c.loadmid][0] = MOT_NONE;
          c.loadstep = ++c.loadmid < DOLL_SLOTS ? 1 : 16;
        }
        return 0;
      }
      case 3:
        if (file_read_wait() == 1) c.loadstep = 4;
        return 0;
      case 4:
        le_put32(ee_ptr(doll_mot_addr(c.loadmid), 4), MOT_FLAG_RAW);
        c.mot_loaded_id[c.loadmid][0] = c.mot_loaded_id[c.loadmid][1];
        c.loadstep = ++c.loadmid < DOLL_SLOTS ? 1 : 16;
        return 0;
      case 16:
        if (c.loadpid >= DOLL_SLOTS) return 1;
        if (slot_used(c.loadpid) && c.nmd_loaded_id[c.loadpid] != c.chr_id[c.loadpid]) c.loadstep = 17;
        else c.loadpid++;
        return 0;
      case 17: {
        int r = chara_start(c.chr_id[c.loadpid]);
        if (r == 1) c.loadstep = 18;
        else if (r == 2) c.loadstep = 19;
        else if (r < 0) {
          c.tex_buff[c.loadpid] = c.nmd_buff[c.loadpid] = 0;
          c.loadpid++;
          c.loadstep = 16;
        }
        return 0;
      }
      case 18:
        if (file_read_wait() == 1) c.loadstep = 19;
        return 0;
      case 19:
        decode_start(c.loadpid);
        c.loadstep = 20;
        return 0;
      case 20:
        if (bgload_run()) {
          decode_end(c.loadpid);
          c.loadpid++;
          c.loadstep = 16;
        }
        return 0;
      default:
        c.loadstep = 16;
        return 0;
    }
  }
}

void ps2dancerSetup() {
  for (int p = 0; p < DOLL_SLOTS; p++) {
    if (!slot_used(p)) continue;
    set_dance_motion_pack_tab(p);
    dancer_motion_setup(p, C().mot_id[p]);
    model_setup(p);
    register_texture(p);
  }
  // The floor's picture is part of the program: copied to its area, then registered.
  std::memcpy(ee_ptr(DOLL_FLOOR_ADDR, tex_floor_bytes), tex_floor, tex_floor_bytes);
  tex_register(DOLL_FLOOR_ADDR, DANCER_FLOOR_SLOT, tex_floor_bytes);
}

void ps2dancerChange(int pid, int chara) {
  if (pid < 0 || pid >= DOLL_SLOTS) return;
  for (int p = 0; p < DOLL_SLOTS; p++)
    if (C().chgstep[p] != 0) return;
  if (chara < 0 || chara >= CHARA_NONE || C().nmd_loaded_id[pid] == chara) return;
  C().chr_id[pid] = static_cast<s8>(chara);
  C().chgstep[pid] = 1;
}

int ps2dancerChangeStep(int pid) {
  DANCER_CTRL_W_& c = C();
  if (pid < 0 || pid >= DOLL_SLOTS) return 0;
  if (c.chgstep[pid] == 1) {
    DollPackItem item;
    if (!pack_item(static_cast<u32>(c.chr_id[pid]) + 1, &item)) {
      // No checked doll pack in memory: the change cannot be made.
      std::printf("dancer: character %d refused: the doll pack is not in memory\n", c.chr_id[pid]);
      c.chgstep[pid] = 0;
      return 0;
    }
    std::memcpy(ee_ptr(c.readaddr, item.size), ee_ptr(c.pdataaddr + item.offset, item.size), item.size);
    c.read_len = item.size;
    decode_start(pid);
    c.chgstep[pid] = 2;
  }
  if (c.chgstep[pid] == 2 && bgload_run()) {
    decode_end(pid);
    c.chgstep[pid] = 0;
    model_setup(pid);
    register_texture(pid);
    return 1;
  }
  return 0;
}

void ps2dancerPdataLoadInit(u32 pdataaddr) {
  C().pdataaddr = (pdataaddr + 15) & ~15u;
  C().ploadstep = 0;
  C().pdata_ok = 0;
  C().pdata_len = 0;
}

int ps2dancerPdataLoadStep() {
  DANCER_CTRL_W_& c = C();
  if (c.ploadstep == 0) {
    const DiscFileEntry* e = disc_file(DOLL_PACK_FILE);
    u32 bytes = file_bytes(e);
    if (bytes == 0 || bytes > DOLL_PACK_SECTORS * DISC_SECTOR_SIZE || !ee_range_ok(c.pdataaddr, bytes)) {
      std::printf("dancer: doll pack refused: %s\n", bytes ? "it is larger than its area" : "no such file");
      c.ploadstep = 2;
      return 1;
    }
    if (file_read(e, c.pdataaddr)) {
      c.pdata_len = bytes;
      c.ploadstep = 1;
    }
    return 0;
  }
  if (c.ploadstep == 1) {
    if (file_read_wait() != 1) return 0;
    const char* why = nullptr;
    c.pdata_ok = doll_pack_check(ee_ptr(c.pdataaddr, c.pdata_len), c.pdata_len, DOLL_READ_BYTES, &why) ? 1 : 0;
    if (!c.pdata_ok) std::printf("dancer: doll pack refused: %s\n", why);
    c.ploadstep = 2;
  }
  return 1;
}
