// The card access layer: one job per port, the sub-operations the machines
// share (card info, folder listing, space check, the result-area listing
// and space check, attributes), the machines of the load, save,
// listing/space-check and delete accesses, and the integrity value.
//
// Needs the driver (data/mcd.h), libmc for the layer's own listing and
// attribute calls, and the busy word. A load reads into a buffer of its own
// and copies the bytes to their destination only once the whole read has
// succeeded, so a read that fails part-way leaves the destination as it was.
#include "data/sysmc.h"

#include "core/busy.h" // BUSY_CARD

#include <cstdio>  // printf, snprintf
#include <cstdlib> // malloc, free
#include <cstring> // memcpy, memset

namespace {

// The addends of the integrity value by its two low bits.
constexpr u32 k_sum_addend[4] = {0x4B4D4231u, 0x564F524Cu, 0x414E5445u, 0x2E534156u};
// Attribute words the save gives the folder and its data file.
constexpr u16 ATTR_FOLDER = 0x1007;
constexpr u16 ATTR_DATA = 0x1003;
// Frames the format's status stays after a failed format.
constexpr int FORMAT_PAUSE = 31;
// The largest file a load reads (the card holds 8 MB).
constexpr s32 READ_MAX = 8 * 1024 * 1024;

// One job per port. sysMCStartAccess hands out a pointer into job, so a handle kept after
// sysMCEndAccess would point at whatever access next takes that port.
struct LayerWork {
  s32 ports;
  s32 busy[2];
  sysMCJob job[2];
  sceMcTblGetDir info; // the file information of the attribute change
} g;

// Sub-operation outcomes the states pass in.
constexpr int A = 1, B = 2, C = 3;

u32 pair_of(const sysMCJob* j) { return mcd_pair(j->port, j->slot); }

// Sets the state and the status that state shows.
void go(sysMCJob* j, int step, int status = -1) {
  // With the default status of -1 the caller goes on seeing the old status. A load moving from
  // step 2 to 3, for instance, still shows SYSMC_ST_CHECKING.
  j->step = step;
  j->frames = 0;
  if (status >= 0) j->status = status;
}

// A question: 0 until proceed, then 1 for yes and 2 for no.
int question(sysMCJob* j) {
  // Taking the proceed flag down here makes one press serve one question; left up, it would answer
  // the next question too.
  if (!j->proceed) return 0;
  j->proceed = 0;
  return j->answer == 1 ? 1 : 2;
}

bool notice(sysMCJob* j) {
  if (!j->proceed) return false;
  j->proceed = 0;
  return true;
}

// Polls the driver. A non-zero status ends the sub-operation: op_started drops so that the next
// one can start, and op_result keeps the driver's code for the caller's decision and for
// sysMCGetDriverResult.
int op_done(sysMCJob* j) {
  s32 s = sysMcdResultStatus(&j->result);
  if (s == 0) return 0;
  j->op_started = 0;
  j->op_result = s;
  return 1;
}

// A: no usable card or the query failed, B: a card that is not formatted, C: formatted. As in the
// other driver sub-operations, a refused start leaves op_started at 0, so the start is tried again
// on the next call.
int sub_card_info(sysMCJob* j) {
  if (!j->op_started) {
    if (sysMcdStartCardInfo(pair_of(j), &j->result)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  const McSlotInfo* rec = j->op_result == MCD_OK ? static_cast<const McSlotInfo*>(j->result.buffer) : nullptr;
  if (!rec || rec->type != MC_TYPE_CARD) return A;
  return rec->state != MCD_STATE_FORMATTED ? B : C;
}

// The path is built in the job, not on the stack, because the operation that uses it runs on over
// later frames.
void build_path(sysMCJob* j, const char* pattern) {
  char dir[MCD_FILE_NAME];
  mcd_copy_name(dir, sizeof dir, j->dir_name, MCD_FILE_NAME);
  std::snprintf(j->path, sizeof j->path, pattern, dir);
  j->path_ready = 1;
}

int sub_folder_list(sysMCJob* j) {
  if (!j->op_started) {
    build_path(j, "/%s/*");
    if (sysMcdStartList(j->path, pair_of(j), &j->result)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  // A: the folder was listed, B: it does not exist, C: any other error.
  int outcome = j->op_result == MCD_OK ? A : j->op_result == MCD_ERR_NOT_FOUND ? B : C;
  if (outcome == A) {
    const sceMcTblGetDir* list = static_cast<const sceMcTblGetDir*>(j->result.buffer);
    int n = j->result.value;
    // files_ok needs each expected file present under its name, with the exact size and not as a
    // subfolder. An empty file table gives 0. Extra files in the folder do not matter.
    bool all = j->file_num > 0 && j->file_entry;
    for (int f = 0; f < j->file_num && all; f++) {
      bool hit = false;
      for (int i = 0; i < n && list && !hit; i++)
        hit = mcd_name_eq(list[i].name, j->file_entry[f].name) &&
              static_cast<s64>(list[i].size) == static_cast<s64>(j->file_entry[f].size) &&
              !(list[i].attr & MC_ATTR_SUBDIR);
      all = hit;
    }
    j->files_ok = all ? 1 : 0;
  }
  // Done for every outcome, and only after the comparison above, since list points into this
  // buffer.
  sysMcdFreeResultBuffer(&j->result);
  return outcome;
}

int sub_space(sysMCJob* j) {
  if (!j->op_started) {
    if (sysMcdStartSpaceCheck(&j->folder, pair_of(j), &j->result)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  return j->op_result == MCD_OK ? A : j->op_result == MCD_ERR_NO_SPACE ? B : C;
}

// A full card and a failed check both return B. The caller tells them apart by need_kb, which
// holds the driver's value for a full card and 0 after another error.
int sub_space_result(sysMCJob* j) {
  if (!j->result_p) return B;
  int r = sub_space(j);
  if (r == 0) return 0;
  SysMcSpaceResult* out = static_cast<SysMcSpaceResult*>(j->result_p);
  out->fits = r == A ? 1 : 0;
  out->need_kb = (j->op_result == MCD_OK || j->op_result == MCD_ERR_NO_SPACE) ? j->result.value : 0;
  return r == A ? A : B;
}

// Calls libmc directly, so op_started here means that a libmc call is pending, not a driver
// operation.
int sub_list_result(sysMCJob* j) {
  if (!j->result_p) return B;
  SysMcDirResult* out = static_cast<SysMcDirResult*>(j->result_p);
  if (!j->op_started) {
    // The root pattern has no %s; snprintf ignores the spare folder name.
    build_path(j, j->access_type == SYSMC_LIST_FOLDER ? "/%s/*" : "/*");
    out->entries = out->table;
    int r = sceMcGetDir(j->port, j->slot, j->path, 0, SYSMC_DIR_MAX, out->table);
    if (r == 0) {
      j->op_started = 1;
      return 0;
    }
    // Codes from -99 to -1 count as failure; any other non-zero code means trying again next
    // frame.
    return (r >= -99 && r <= -1) ? B : 0;
  }
  int cmd = 0, res = 0;
  // Mode 1 polls without waiting, so the frame is not held up while the card works.
  int s = sceMcSync(1, &cmd, &res);
  if (s == MC_SYNC_RUN) return 0;
  j->op_started = 0;
  if (s != MC_SYNC_FINISH || cmd != MC_FUNC_GETDIR || res < 0) return B;
  // The count is capped so that a reader looping over the entries stays inside the table.
  out->count = res > SYSMC_DIR_MAX ? SYSMC_DIR_MAX : res;
  return A;
}

// Two attribute changes: the folder, then its data file.
int sub_attributes(sysMCJob* j) {
  // op_started serves as a four-step counter here: 0 starts the folder change, 1 waits for it, 2
  // starts the file change, 3 waits for that.
  int sub = j->op_started;
  if (sub == 0 || sub == 2) {
    char dir[MCD_FILE_NAME];
    mcd_copy_name(dir, sizeof dir, j->dir_name, MCD_FILE_NAME);
    // The data file bears the name of its folder, so a folder ABC gives "/ABC" first and
    // "/ABC/ABC" second.
    if (sub == 0)
      std::snprintf(j->path, sizeof j->path, "/%s", dir);
    else
      std::snprintf(j->path, sizeof j->path, "/%s/%s", dir, dir);
    std::memset(&g.info, 0, 24);
    g.info.attr = sub == 0 ? ATTR_FOLDER : ATTR_DATA;
    int r = sceMcSetFileInfo(j->port, j->slot, j->path, &g.info, MC_INFO_ATTR);
    if (r == 0) {
      j->op_started = sub + 1;
      return 0;
    }
    if (sub == 0 && r >= -99 && r <= -1) {
      j->op_started = 0;
      return B;
    }
    return 0;
  }
  int cmd = 0, res = 0;
  int s = sceMcSync(1, &cmd, &res);
  if (s == MC_SYNC_RUN) return 0;
  // A failed change resets the counter, so a later attempt begins with the folder again.
  if (s != MC_SYNC_FINISH || cmd != MC_FUNC_SETFILEINFO || res != 0) {
    j->op_started = 0;
    return B;
  }
  if (sub == 1) {
    j->op_started = 2;
    return 0;
  }
  j->op_started = 0;
  return A;
}

// The load's read: the data file (or its range) into the job's own
// buffer, copied to its destination on success. A: read, B: failed.
int sub_read(sysMCJob* j) {
  if (!j->op_started) {
    // For data type 0 the table holds one entry, then the icon files, then the data files. With 2
    // icon files, file_id 1 is index 2 + 1 + 1 = 4. Other types use entry 0.
    int index = j->data_type == 0 ? j->icon_file_num + 1 + j->file_id : 0;
    if (index < 0 || index >= j->file_num) return B;
    const sysMCFileEntry& e = j->file_entry[index];
    // An ex_load takes its own size, offset and destination; otherwise the whole file goes to the
    // entry's data pointer.
    s32 bytes = j->ex_load ? j->size : e.size;
    s32 offset = j->ex_load ? j->offset : 0;
    if (bytes < 0 || bytes > READ_MAX || offset < 0) return B;
    // If the driver refuses the start, this block runs again next frame, so the earlier buffer
    // must be released first.
    std::free(j->scratch);
    // At least one byte is requested because malloc(0) may return null, which would look like a
    // failure for an empty file.
    j->scratch = static_cast<u8*>(std::malloc(bytes > 0 ? bytes : 1));
    j->scratch_bytes = bytes;
    if (!j->scratch) return B;
    if (sysMcdReadFile(&j->folder, pair_of(j), &j->result, index, j->scratch, offset, bytes)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  int outcome = B;
  if (j->op_result == MCD_OK) {
    int index = j->data_type == 0 ? j->icon_file_num + 1 + j->file_id : 0;
    void* dst = j->ex_load ? j->load_addr : j->file_entry[index].data;
    if (dst && j->scratch_bytes > 0) std::memcpy(dst, j->scratch, j->scratch_bytes);
    outcome = A;
  }
  std::free(j->scratch);
  j->scratch = nullptr;
  return outcome;
}

int sub_save(sysMCJob* j) {
  if (!j->op_started) {
    // The two values differ only in bit 0x04, set when the listing found all expected files with
    // matching sizes.
    u32 flags = j->files_ok_copy ? 0x16 : 0x12;
    if (sysMcdStartSave(&j->folder, pair_of(j), &j->result, flags)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  return j->op_result == MCD_OK ? A : B;
}

int sub_format(sysMCJob* j) {
  if (!j->op_started) {
    if (sysMcdStartFormat(nullptr, pair_of(j), &j->result, 0)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  return j->op_result == MCD_OK ? A : B;
}

int sub_delete(sysMCJob* j) {
  if (!j->op_started) {
    build_path(j, "%s");
    if (sysMcdStartDelete(j->path, pair_of(j), &j->result, 0)) j->op_started = 1;
    return 0;
  }
  if (!op_done(j)) return 0;
  return j->op_result == MCD_OK ? A : B;
}

// Load (types 0-2).
int run_load(sysMCJob* j) {
  // Steps 2 to 4 check card, folder and space, 12 and 13 verify and read, and the rest hold a
  // question or notice. Each restart goes back to step 2, so nothing learned about an earlier card
  // is reused.
  int r;
  switch (j->step) {
    case 1:
      if ((r = question(j))) r == 1 ? go(j, 2, SYSMC_ST_CHECKING) : go(j, 17, SYSMC_ST_LOAD_STOPPED);
      return 0;
    case 2:
      if ((r = sub_card_info(j))) {
        if (r == A) go(j, 7, SYSMC_ST_NO_CARD_STOP_YN);
        else if (r == B) go(j, 8, SYSMC_ST_UNFORMAT_STOP_YN);
        else go(j, 3);
      }
      return 0;
    case 3:
      if ((r = sub_folder_list(j))) {
        // Without a folder, only SYSMC_LOAD_OR_SPACE goes on to check that the data could be
        // created; the other loads report no data at once.
        if (r == A) go(j, 12);
        else if (r == B) j->access_type == SYSMC_LOAD_OR_SPACE ? go(j, 4) : go(j, 5, SYSMC_ST_NO_DATA);
        else go(j, 6, SYSMC_ST_CHECK_RETRY_YN);
      }
      return 0;
    case 4:
      if ((r = sub_space(j))) {
        if (r == A) go(j, 5, SYSMC_ST_NO_DATA);
        else if (r == B) go(j, 9, SYSMC_ST_NO_SPACE_STOP_YN);
        else go(j, 6, SYSMC_ST_CHECK_RETRY_YN);
      }
      return 0;
    case 5:
    case 16:
    case 17:
      if (notice(j)) go(j, 18);
      return 0;
    case 6:
      // A no does not end the load yet: step 11 first asks whether to stop.
      if ((r = question(j))) r == 1 ? go(j, 2, SYSMC_ST_CHECKING) : go(j, 11, SYSMC_ST_CHECK_STOP_YN);
      return 0;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      // These questions ask whether to stop, so yes ends the load and no starts the check over.
      if ((r = question(j))) r == 1 ? go(j, 17, SYSMC_ST_LOAD_STOPPED) : go(j, 2, SYSMC_ST_CHECKING);
      return 0;
    case 12:
      // Files that are missing or differ in size are reported as damaged without being read.
      j->files_ok ? go(j, 13, SYSMC_ST_LOADING) : go(j, 10, SYSMC_ST_DAMAGED_STOP_YN);
      return 0;
    case 13:
      if ((r = sub_read(j))) r == A ? go(j, 16, SYSMC_ST_LOADED) : go(j, 15, SYSMC_ST_LOAD_RETRY_YN);
      return 0;
    case 15:
      if ((r = question(j))) r == 1 ? go(j, 2, SYSMC_ST_CHECKING) : go(j, 17, SYSMC_ST_LOAD_STOPPED);
      return 0;
    case 18:
      return 1;
  }
  return 0;
}

// Consent to format or overwrite holds for one card only, so a removal withdraws both before the
// new check.
void save_enter_check(sysMCJob* j) {
  if (j->card_changed) {
    j->card_changed = 0;
    j->format_ok = 0;
    j->overwrite_ok = 0;
  }
  go(j, 2, SYSMC_ST_CHECKING);
}

// After a removal an asking save returns to its first question. card_changed stays set until the
// yes there leads into save_enter_check.
void save_restart(sysMCJob* j) {
  if (j->card_changed && j->access_type == SYSMC_SAVE_ASK)
    go(j, 1, SYSMC_ST_SAVE_YN);
  else
    save_enter_check(j);
}

// Save (types 3, 4).
int run_save(sysMCJob* j) {
  int r;
  switch (j->step) {
    case 1:
      if ((r = question(j))) r == 1 ? save_enter_check(j) : go(j, 21, SYSMC_ST_SAVE_STOPPED);
      return 0;
    case 2:
      if ((r = sub_card_info(j))) {
        if (r == A) go(j, 6, SYSMC_ST_NO_CARD_STOP_YN);
        else if (r == B) go(j, 9);
        else {
          // The listing writes files_ok only when the folder exists, so without this a result from
          // an earlier pass would survive a missing folder.
          j->files_ok = 0;
          go(j, 3);
        }
      }
      return 0;
    case 3:
      // A missing folder is no obstacle to a save; only a failed listing stops it.
      if ((r = sub_folder_list(j))) r == C ? go(j, 5, SYSMC_ST_CHECK_RETRY_YN) : go(j, 4);
      return 0;
    case 4:
      if ((r = sub_space(j))) {
        if (r == A) go(j, 15);
        else if (r == B) go(j, 7, SYSMC_ST_NO_SPACE_STOP_YN);
        else go(j, 5, SYSMC_ST_CHECK_RETRY_YN);
      }
      return 0;
    case 5:
      if ((r = question(j))) r == 1 ? save_restart(j) : go(j, 8, SYSMC_ST_CHECK_STOP_YN);
      return 0;
    case 6:
    case 7:
    case 8:
      if ((r = question(j))) r == 1 ? go(j, 21, SYSMC_ST_SAVE_STOPPED) : save_restart(j);
      return 0;
    case 9:
      j->format_ok ? go(j, 11, SYSMC_ST_FORMATTING) : go(j, 10, SYSMC_ST_FORMAT_YN);
      return 0;
    case 10:
      // The question was about the card that has been removed, so it is dropped before an answer
      // can count for another one.
      if (j->card_changed) {
        go(j, 6, SYSMC_ST_NO_CARD_STOP_YN);
        return 0;
      }
      if ((r = question(j))) {
        // A yes does not format directly. The card is checked again, and if it is still
        // unformatted the path is 10, 2, 9, 11.
        j->format_ok = r == 1;
        r == 1 ? save_restart(j) : go(j, 13, SYSMC_ST_FORMAT_STOP_YN);
      }
      return 0;
    case 11:
      if ((r = sub_format(j))) r == A ? save_enter_check(j) : go(j, 24);
      return 0;
    case 24:
      // go() set frames to 0, so calls 1 to 31 return here and call 32 moves on. A removal noted
      // meanwhile decides which question follows.
      if (++j->frames <= FORMAT_PAUSE) return 0;
      j->card_changed ? go(j, 14, SYSMC_ST_FORMAT_OUT_STOP_YN) : go(j, 12, SYSMC_ST_FORMAT_RETRY_YN);
      return 0;
    case 12:
      if (j->card_changed) {
        go(j, 14, SYSMC_ST_FORMAT_OUT_STOP_YN);
        return 0;
      }
      if ((r = question(j))) {
        j->format_ok = r == 1;
        r == 1 ? save_restart(j) : go(j, 13, SYSMC_ST_FORMAT_STOP_YN);
      }
      return 0;
    case 13:
    case 14:
      if ((r = question(j))) {
        if (r == 1) {
          go(j, 21, SYSMC_ST_SAVE_STOPPED);
        } else {
          // Consent is withdrawn, so an unformatted card leads to the format question again.
          j->format_ok = 0;
          save_restart(j);
        }
      }
      return 0;
    case 15:
      j->files_ok_copy = j->files_ok;
      // Only an asking save with a complete set of matching files on the card asks before
      // overwriting. overwrite_ok keeps the restarted check from asking twice.
      if (j->access_type == SYSMC_SAVE_ASK && j->files_ok && !j->overwrite_ok)
        go(j, 16, SYSMC_ST_OVERWRITE_YN);
      else
        go(j, 17, SYSMC_ST_SAVING);
      return 0;
    case 17:
      if ((r = sub_save(j))) {
        // Data type 0 is finished here; other types still need the attributes of folder and data
        // file set.
        if (r == B) go(j, 19, SYSMC_ST_SAVE_RETRY_YN);
        else if (j->data_type == 0) go(j, 20, SYSMC_ST_SAVED);
        else go(j, 18);
      }
      return 0;
    case 18:
      if ((r = sub_attributes(j))) r == A ? go(j, 20, SYSMC_ST_SAVED) : go(j, 19, SYSMC_ST_SAVE_RETRY_YN);
      return 0;
    case 16: // overwrite?
    case 19: // retry?
      if ((r = question(j))) {
        if (r == 1) {
          // The yes is remembered because the save runs through all checks again: 2, 3, 4, 15,
          // then 17 without stopping at 16.
          j->overwrite_ok = 1;
          save_restart(j);
        } else {
          go(j, 21, SYSMC_ST_SAVE_STOPPED);
        }
      }
      return 0;
    case 20:
    case 21:
      if (notice(j)) go(j, 22);
      return 0;
    case 22:
      return 1;
  }
  return 0;
}

// Space check (type 7) and listings (types 5, 6).
int run_query(sysMCJob* j) {
  int r;
  switch (j->step) {
    case 1:
      if ((r = sub_card_info(j))) {
        if (r == A) go(j, 3, SYSMC_ST_NO_CARD);
        else if (r == B) go(j, 4, SYSMC_ST_UNFORMATTED);
        else go(j, 2);
      }
      return 0;
    case 2:
      r = j->access_type == SYSMC_SPACE ? sub_space_result(j) : sub_list_result(j);
      // Success goes straight to the end with the status still at SYSMC_ST_CHECKING; the answer is
      // in the caller's result area.
      if (r) r == A ? go(j, 6) : go(j, 5, SYSMC_ST_CHECK_FAILED);
      return 0;
    case 3:
    case 4:
    case 5:
      if (notice(j)) go(j, 6);
      return 0;
    case 6:
      return 1;
  }
  return 0;
}

// Delete (type 8).
int run_delete(sysMCJob* j) {
  int r;
  switch (j->step) {
    case 1:
      // No card check comes first; an error from the driver becomes SYSMC_ST_DELETE_FAILED.
      if ((r = question(j))) r == 1 ? go(j, 2, SYSMC_ST_DELETING) : go(j, 5, SYSMC_ST_DELETE_STOPPED);
      return 0;
    case 2:
      if ((r = sub_delete(j))) r == A ? go(j, 3, SYSMC_ST_DELETED) : go(j, 4, SYSMC_ST_DELETE_FAILED);
      return 0;
    case 3:
    case 4:
    case 5:
      if (notice(j)) go(j, 6);
      return 0;
    case 6:
      return 1;
  }
  return 0;
}

} // namespace

// XORs the 32-bit words, then adds the constant picked by the low two bits, wrapping on overflow.
// Words 1 and 2 give 3, so k_sum_addend[3] is added. Bytes past the last whole word are left out:
// 10 bytes count as 2 words.
u32 sysMCCheckSum(const u32* data, s32 bytes) {
  u32 x = 0;
  for (s32 i = 0; i < bytes / 4; i++) x ^= data[i];
  return x + k_sum_addend[x & 3];
}

void sysMCInit(int ports) {
  g.ports = ports < 3 ? ports : 2;
  std::memset(&g.info, 0, 24);
  sysMcdInit(g.ports, 0);
}

// Returns null for a bad port or one whose access has not ended. The folder name, file table and
// result area are kept as pointers, so the caller must keep them alive until sysMCEndAccess.
sysMCJob* sysMCStartAccess(const sysMCAccessParam* p) {
  if (!p || p->port < 0 || p->port > 1 || g.busy[p->port]) {
    std::printf("**** sysMCStartAccess() == NULL\n");
    return nullptr;
  }
  g.busy[p->port] = 1;
  sysMCJob* j = &g.job[p->port];
  // Must come before the job is cleared, or the pointer to the buffer would be lost.
  std::free(j->scratch);
  *j = sysMCJob{};
  j->access_type = p->access_type;
  j->data_type = p->data_type;
  j->port = static_cast<s16>(p->port);
  j->slot = 0;
  // Without a table the count is forced to 0, which keeps the loops and index checks from touching
  // a null pointer.
  j->file_num = p->file_entry ? p->file_num : 0;
  j->icon_file_num = p->icon_file_num;
  j->dir_name = p->dir_name ? p->dir_name : "";
  j->file_entry = p->file_entry;
  j->check_sum_buf = p->check_sum_buf;
  j->check_sum_size = p->check_sum_size;
  j->check_sum_val_p = p->check_sum_val_p;
  j->result_p = p->result_p;
  j->file_id = p->file_id;
  j->ex_load = p->ex_load;
  j->offset = p->offset;
  j->size = p->size;
  j->load_addr = p->load_addr;
  // Step 1 is the opening question of the asking types and of delete, so plain loads and saves
  // skip to 2. For queries step 1 is already the card check.
  int first = 1;
  switch (p->access_type) {
    case SYSMC_LOAD_ASK: j->status = SYSMC_ST_LOAD_YN; break;
    case SYSMC_LOAD:
    case SYSMC_LOAD_OR_SPACE:
    case SYSMC_SAVE: first = 2; j->status = SYSMC_ST_CHECKING; break;
    case SYSMC_SAVE_ASK: j->status = SYSMC_ST_SAVE_YN; break;
    case SYSMC_DELETE: j->status = SYSMC_ST_DELETE_YN; break;
    default: j->status = SYSMC_ST_CHECKING; break;
  }
  j->step = first;
  bool save = p->access_type == SYSMC_SAVE_ASK || p->access_type == SYSMC_SAVE;
  // Computed once, at the start: data changed after this call would no longer match the stored
  // value, even if the save is retried.
  if (save && j->check_sum_buf && j->check_sum_val_p)
    *j->check_sum_val_p = sysMCCheckSum(j->check_sum_buf, j->check_sum_size);
  sysMcdSetMonitorSlot(pair_of(j));
  sysMcdSetMonitor(1);
  sysMcdSetFolderEntry(&j->folder, j->dir_name, j->file_entry, j->file_num);
  busy_set(busy_get() | BUSY_CARD);
  return j;
}

int sysMCExecAccess(sysMCJob* j) {
  if (!j) return 1;
  // The removal is latched in the job, so a step reached many frames later can still act on it.
  if (sysMcdTakeChanged(pair_of(j)) == MCD_CHANGE_REMOVED) j->card_changed = 1;
  switch (j->access_type) {
    case SYSMC_LOAD_ASK:
    case SYSMC_LOAD:
    case SYSMC_LOAD_OR_SPACE:
      return run_load(j);
    case SYSMC_SAVE_ASK:
    case SYSMC_SAVE:
      return run_save(j);
    case SYSMC_LIST_FOLDER:
    case SYSMC_LIST_ROOT:
    case SYSMC_SPACE:
      return run_query(j);
    case SYSMC_DELETE:
      return run_delete(j);
  }
  return 0;
}

s32 sysMCGetStatus(const sysMCJob* j) { return j ? j->status : -1; }
// The answer is not cleared between questions, so set it before each sysMCProceed that answers
// one; a notice needs only the proceed.
void sysMCSetAnswer(sysMCJob* j, int answer) {
  if (j) j->answer = answer == 1 ? 1 : 0;
}
void sysMCProceed(sysMCJob* j) {
  if (j) j->proceed = 1;
}
s32 sysMCIsCardChanged(const sysMCJob* j) { return j ? j->card_changed : 0; }

// op_result is left alone, so sysMCGetDriverResult still gives the last code until the port's next
// start.
void sysMCEndAccess(sysMCJob* j) {
  if (!j) return;
  j->format_ok = 0;
  j->overwrite_ok = 0;
  j->card_changed = 0;
  std::free(j->scratch);
  j->scratch = nullptr;
  if (j->port >= 0 && j->port < 2) g.busy[j->port] = 0;
  // The busy bit and the monitor are shared by both ports, so ending port 0 leaves them on while
  // port 1 is in use.
  if (!g.busy[0] && !g.busy[1]) {
    busy_set(busy_get() & ~static_cast<u32>(BUSY_CARD));
    sysMcdSetMonitor(0);
  }
}

s32 sysMCGetDriverResult(int port) { return port >= 0 && port < 2 ? g.job[port].op_result : 0; }

s32 sysMCCalcNeedKB(const sysMCJob* j) {
  if (!j) return 0;
  // Two KB, plus half a KB per file rounded up, plus each size rounded up to whole KB. Three files
  // of 964, 1024 and 1025 bytes need 2 + 2 + 1 + 1 + 2 = 8.
  s64 kb = 2 + (j->file_num + 1) / 2;
  for (int i = 0; i < j->file_num; i++) {
    s64 size = j->file_entry[i].size;
    if (size > 0) kb += (size + 1023) / 1024;
  }
  // The sum is kept in 64 bits and capped, so huge sizes cannot turn it negative.
  return static_cast<s32>(kb > 0x7FFFFFFF ? 0x7FFFFFFF : kb);
}
