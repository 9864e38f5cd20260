// Four operations of the driver, each a step table on the interpreter:
// deleting a save folder with its files, listing a folder (a counting pass
// with the continue mode, then a pass into a buffer sized to the count),
// formatting a card, and reading one file of a save folder, whole or a
// byte range.
//
// Listings are outside input: a count larger than the room given is a card
// fault, and a listing stops counting at MCD_LIST_MAX entries.
#include "data/mcd.h"
#include "data/mcd_int.h"

#include <cstdio>  // snprintf
#include <cstdlib> // aligned_alloc, free
#include <cstring> // strcmp

namespace {

// Error maps (index = -result; -10 and below share the last entry).
const McErrorMap k_map_h = {0, -122, -124, -122, -119, -122, -122, -122, -122, -122, -127}; // read: list folder
// An open that answers -3 takes entry 3 and ends the read with -123, while the same -3 from the
// folder listing above gives -122, so each poll step has to pass the map of its own call.
const McErrorMap k_map_i = {0, -125, -124, -123, -119, -118, -122, -122, -122, -122, -127}; // read: open
const McErrorMap k_map_j = {0, -122, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // read: seek
const McErrorMap k_map_k = {0, -122, -124, -120, -122, -118, -122, -122, -122, -122, -127}; // read: read
const McErrorMap k_map_l = {0, -122, -124, -122, -122, -122, -122, -122, -122, -122, -127}; // read: close
const McErrorMap k_map_m = {0, -122, -124, -122, -119, -122, -122, -122, -122, -122, -127}; // listing: count
const McErrorMap k_map_n = {0, -125, -124, -119, -119, -122, -122, -122, -122, -122, -127}; // listing: fetch
const McErrorMap k_map_o = {0, -122, -124, -122, -119, -122, -122, -122, -122, -122, -127}; // delete: list path
const McErrorMap k_map_p = {0, -122, -124, -122, -119, -122, -122, -122, -122, -122, -127}; // delete: contents
const McErrorMap k_map_q = {0, -122, -124, -122, -122, -118, -122, -122, -122, -122, -127}; // delete: delete
// Entry 0 is 1 here and 0 in the other maps, because fmt_poll looks up a result of 0 as well as
// the negative ones.
const McErrorMap k_map_r = {1, -122, -122, -122, -122, -122, -122, -122, -122, -122, -122}; // format

// A result_code still 0 at the end means no step stored a code, and it is reported as MCD_OK. The
// caller may have passed no McResult, in which case nothing is written.
s32 finish_status(McOpContext* c) {
  if (c->result) c->result->status = c->result_code ? c->result_code : MCD_OK;
  return MCD_STEP_DONE;
}

s32 run() { return sysMcdRunSteps(sysMcdContext()); }

bool is_folder(const sceMcTblGetDir& e) { return (e.attr & MC_ATTR_SUBDIR) != 0; }

bool dot_entry(const sceMcTblGetDir& e) { return mcd_name_eq(e.name, ".") || mcd_name_eq(e.name, ".."); }

// Delete. Scratch: 0 entry count, 1 entry index.
s32 del_list(McOpContext* c) {
  // The caller's string is used directly, so it must stay valid while a refused start or a poll
  // can still bring the operation back to this step.
  return mcd_start_getdir(c, static_cast<const char*>(c->arg), c->dir_mode, MCD_LIST_ENTRIES, mcd_list_buffer());
}

s32 del_folder(McOpContext* c);

// Only the first match counts: its name with a slash in front becomes c->path for the deletes that
// follow. A folder goes on to have its contents listed; a plain file has none, so it jumps
// straight to del_folder, whose delete call serves both.
s32 del_list_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_o, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (r > MCD_LIST_ENTRIES) return mcd_finish_with(c, MCD_ERR_FAILED);
  if (r == 0) return mcd_finish_with(c, MCD_ERR_NOT_FOUND);
  const sceMcTblGetDir& e = mcd_list_buffer()[0];
  char name[32];
  mcd_copy_name(name, sizeof name, e.name, 32);
  std::snprintf(c->path, MCD_PATH, "/%s", name);
  if (!is_folder(e)) return mcd_jump_to(c, del_folder);
  return MCD_STEP_NEXT;
}

// A folder can be deleted only when it is empty, so its entries are listed and removed first. This
// listing overwrites the one from del_list in the shared buffer, which is why the name had to be
// saved in c->path before.
s32 del_contents(McOpContext* c) {
  std::snprintf(mcd_path2(), MCD_PATH2, "%s/*", c->path);
  return mcd_start_getdir(c, mcd_path2(), c->dir_mode, MCD_LIST_ENTRIES, mcd_list_buffer());
}

s32 del_contents_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_p, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (r > MCD_LIST_ENTRIES) return mcd_finish_with(c, MCD_ERR_FAILED);
  c->scratch[0] = r;
  return MCD_STEP_NEXT;
}

s32 del_index_reset(McOpContext* c) {
  c->scratch[1] = 0;
  return MCD_STEP_NEXT;
}

// Walks the listing taken by del_contents. The buffer is not refilled during the loop, so the
// index stays good while the files disappear from the card. With ".", ".." and "DATA" the index
// moves from 0 to 2, DATA is deleted, del_advance makes it 3, and 3 of 3 jumps to del_folder.
s32 del_next(McOpContext* c) {
  const sceMcTblGetDir* list = mcd_list_buffer();
  int i = c->scratch[1];
  while (i < c->scratch[0] && dot_entry(list[i])) i++;
  c->scratch[1] = i;
  if (i >= c->scratch[0]) return mcd_jump_to(c, del_folder);
  char name[32];
  mcd_copy_name(name, sizeof name, list[i].name, 32);
  std::snprintf(mcd_path2(), MCD_PATH2, "%s/%s", c->path, name);
  return MCD_STEP_NEXT;
}

s32 del_file(McOpContext* c) { return mcd_start_call(c, sceMcDelete(c->port, c->slot, mcd_path2())); }

s32 del_file_poll(McOpContext* c) {
  int r = 0;
  return mcd_poll_mapped(c, MC_FUNC_DELETE, k_map_q, &r);
}

s32 del_advance(McOpContext* c) {
  c->scratch[1]++;
  return mcd_jump_to(c, del_next);
}

s32 del_folder(McOpContext* c) {
  std::snprintf(mcd_path2(), MCD_PATH2, "%s", c->path);
  return mcd_start_call(c, sceMcDelete(c->port, c->slot, mcd_path2()));
}

s32 del_folder_poll(McOpContext* c) {
  int r = 0;
  return mcd_poll_mapped(c, MC_FUNC_DELETE, k_map_q, &r);
}

s32 del_finish(McOpContext* c) {
  // This is the size of the contents listing, dot entries included, so the example at del_next
  // reports 3 and not 1.
  if (c->result) c->result->value = c->scratch[0];
  return finish_status(c);
}

// Each poll step stands directly after its start step, because a poll returns -1 to have the call
// made again. Jump targets are searched by function, so del_next and del_folder may stand here
// only once.
const McStepFn k_delete[] = {mcd_step_info_start, mcd_step_info_check, mcd_step_nop,      mcd_step_nop,
                             del_list,            del_list_poll,       del_contents,      del_contents_poll,
                             del_index_reset,     del_next,            del_file,          del_file_poll,
                             del_advance,         del_folder,          del_folder_poll,   del_finish};
static_assert(sizeof k_delete / sizeof k_delete[0] == 16);

// Listing.
const char* pattern_of(const McOpContext* c) { return c->arg ? static_cast<const char*>(c->arg) : "/*"; }

s32 list_count(McOpContext* c) {
  return mcd_start_getdir(c, pattern_of(c), c->dir_mode, MCD_LIST_ENTRIES, mcd_list_buffer());
}

// A full round sets mode 1 and steps back to list_count, which then continues the same listing. A
// total that is an exact multiple of MCD_LIST_ENTRIES takes one more round, which answers 0 and
// ends the count.
s32 list_count_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_m, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (r > MCD_LIST_ENTRIES) return mcd_finish_with(c, MCD_ERR_FAILED);
  c->count += r;
  // The cap also limits what list_alloc reserves and what list_fetch asks for, however many
  // entries the card holds.
  if (c->count >= MCD_LIST_MAX) {
    c->count = MCD_LIST_MAX;
    c->dir_mode = 0;
    return MCD_STEP_NEXT;
  }
  if (r < MCD_LIST_ENTRIES) {
    c->dir_mode = 0;
    return MCD_STEP_NEXT;
  }
  c->dir_mode = 1;
  return -1;
}

s32 list_alloc(McOpContext* c) {
  // An empty listing is a success. It hands out the driver's own buffer without MCD_RESULT_OWNED,
  // so the caller must not free it.
  if (c->count == 0) {
    c->found = mcd_list_buffer();
    return mcd_finish_with(c, MCD_OK);
  }
  // An entry takes 64 bytes, which also makes the size a multiple of the alignment, as
  // aligned_alloc requires: 10 entries give 640 bytes.
  c->found = static_cast<sceMcTblGetDir*>(std::aligned_alloc(64, static_cast<size_t>(c->count) * 64));
  if (!c->found) {
    c->found = mcd_list_buffer();
    return mcd_finish_with(c, MCD_ERR_FAILED);
  }
  if (c->result) c->result->flags |= MCD_RESULT_OWNED;
  return MCD_STEP_NEXT;
}

s32 list_fetch(McOpContext* c) { return mcd_start_getdir(c, pattern_of(c), 0, c->count, c->found); }

// The second pass lists from the start again with room for exactly c->count entries. A different
// answer means the two passes do not agree, and the operation ends as failed; the buffer still
// goes through list_finish.
s32 list_fetch_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_n, &r);
  if (p != MCD_STEP_NEXT) return p;
  c->dir_mode = 0;
  if (r != c->count) return mcd_finish_with(c, MCD_ERR_FAILED);
  return MCD_STEP_NEXT;
}

// Reached after failures as well. An allocated buffer passes to the caller through the result,
// even when the fetch failed; with no result nobody else could free it, so it is freed here. The
// driver's own buffer must never reach free.
s32 list_finish(McOpContext* c) {
  if (c->result) {
    c->result->value = c->count;
    c->result->buffer = c->found ? c->found : mcd_list_buffer();
  } else if (c->found && c->found != mcd_list_buffer()) {
    std::free(c->found);
  }
  return finish_status(c);
}

const McStepFn k_list[] = {mcd_step_info_start, mcd_step_info_check, mcd_step_nop,    mcd_step_nop,
                           mcd_step_nop,        list_count,          list_count_poll, list_alloc,
                           list_fetch,          list_fetch_poll,     list_finish};
static_assert(sizeof k_list / sizeof k_list[0] == 11);

// Format.
s32 fmt_start(McOpContext* c) { return mcd_start_call(c, sceMcFormat(c->port, c->slot)); }

// Polls without the common completion rule, so it maps the result itself and simply advances to
// finish_status. A result of -12 is held to index 10 to stay inside the map.
s32 fmt_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll(c, MC_FUNC_FORMAT, &r);
  if (p != MCD_STEP_NEXT) return p;
  // GetInfo ran before the format, so the slot record still describes the card as it was and is
  // updated here.
  if (r == 0)
    if (McSlotInfo* rec = sysMcdFindSlot(c->port, c->slot)) rec->state = MCD_STATE_FORMATTED;
  c->result_code = r > 0 ? MCD_OK : k_map_r[-r > 10 ? 10 : -r];
  return MCD_STEP_NEXT;
}

// The plain mcd_step_info_check would refuse the very cards that need formatting.
const McStepFn k_format[] = {mcd_step_info_start, mcd_step_info_check_format, fmt_start, fmt_poll, finish_status};

// Read. Scratch: 0 files to read, 1 retry count, 2 the last read was short.
McReadRequest g_read;

s32 rd_list(McOpContext* c) { return mcd_start_getdir(c, c->path, c->dir_mode, 1, mcd_list_buffer()); }

s32 rd_list_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_GETDIR, k_map_h, &r);
  if (p != MCD_STEP_NEXT) return p;
  if (r != 1) return mcd_finish_with(c, MCD_ERR_NOT_FOUND);
  // When the name belongs to a plain file, the path is emptied and rd_open builds a path in the
  // root: "/SAVE/DATA" for a folder SAVE, but "/DATA" here.
  if (!is_folder(mcd_list_buffer()[0])) c->path[0] = '\0';
  return MCD_STEP_NEXT;
}

s32 rd_finish(McOpContext* c);

// Scratch 0 is 0 or 1. With 0 the operation succeeds after the folder check without opening a
// file; with 1 it ends here once rd_decide has raised count to 1.
s32 rd_more(McOpContext* c) {
  if (c->count >= c->scratch[0]) return mcd_jump_to(c, rd_finish);
  return MCD_STEP_NEXT;
}

s32 rd_retry_reset(McOpContext* c) {
  c->scratch[1] = 0;
  return MCD_STEP_NEXT;
}

s32 rd_open(McOpContext* c) {
  std::snprintf(mcd_path2(), MCD_PATH2, "%s/%s", c->path, c->file);
  return mcd_start_open(c, mcd_path2(), MC_RDONLY);
}

s32 rd_open_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_OPEN, k_map_i, &r);
  if (p != MCD_STEP_NEXT) return p;
  c->descriptor = r;
  return MCD_STEP_NEXT;
}

s32 rd_seek(McOpContext* c) {
  if (c->offset == 0) return MCD_STEP_NEXT;
  return mcd_start_call(c, sceMcSeek(c->descriptor, c->offset, 0));
}

// Must skip on the same condition as rd_seek: with offset 0 no seek was started, so there is no
// answer to wait for.
s32 rd_seek_poll(McOpContext* c) {
  if (c->offset == 0) return MCD_STEP_NEXT;
  int r = 0;
  return mcd_poll_mapped(c, MC_FUNC_SEEK, k_map_j, &r);
}

s32 rd_read(McOpContext* c) { return mcd_start_call(c, sceMcRead(c->descriptor, c->buffer, c->bytes)); }

// A short read is only noted here, so that the file is closed before rd_decide opens it again. A
// range that reaches past the end of the file is short every time and ends as MCD_ERR_BROKEN.
s32 rd_read_poll(McOpContext* c) {
  int r = 0;
  s32 p = mcd_poll_mapped(c, MC_FUNC_READ, k_map_k, &r);
  if (p != MCD_STEP_NEXT) return p;
  c->scratch[2] = r != c->bytes;
  if (c->scratch[2]) c->scratch[1]++;
  return MCD_STEP_NEXT;
}

s32 rd_close(McOpContext* c) { return mcd_start_call(c, sceMcClose(c->descriptor)); }

s32 rd_close_poll(McOpContext* c) {
  int r = 0;
  return mcd_poll_mapped(c, MC_FUNC_CLOSE, k_map_l, &r);
}

// A whole read counts the file read; a short one opens and reads again,
// four reads in all.
s32 rd_decide(McOpContext* c) {
  int n = c->scratch[1];
  if (!c->scratch[2]) {
    c->count++;
    return mcd_jump_to(c, rd_more);
  }
  // The count already includes the read just made: 1, 2 and 3 open again, 4 gives up. The target
  // must be rd_open and not rd_retry_reset, which would clear the count and retry without end.
  if (n <= 3) return mcd_jump_to(c, rd_open);
  return mcd_finish_with(c, MCD_ERR_BROKEN);
}

s32 rd_finish(McOpContext* c) { return finish_status(c); }

const McStepFn k_read[] = {mcd_step_info_start, mcd_step_info_check, mcd_step_nop,   mcd_step_nop,
                           rd_list,             rd_list_poll,        rd_more,        rd_retry_reset,
                           rd_open,             rd_open_poll,        rd_seek,        rd_seek_poll,
                           rd_read,             rd_read_poll,        rd_close,       rd_close_poll,
                           rd_decide,           rd_finish};
static_assert(sizeof k_read / sizeof k_read[0] == 18);

// Only value survives. The flags must be cleared because list_alloc just adds MCD_RESULT_OWNED to
// them. The buffer pointer is dropped too, so an owned buffer has to be freed before its result is
// used again.
void clear_result(McResult* r) {
  if (r) *r = McResult{0, r->value, nullptr, 0};
}

} // namespace

// Returns 1 when the operation was set up and 0 when it was refused; a refusal leaves the result
// untouched. The step count passed below must follow the table.
int sysMcdStartDelete(const char* path, u32 pair, McResult* result, u32 flags) {
  if (sysMcdOpRunning() || !path) return 0;
  clear_result(result);
  sysMcdSetupOp(run, k_delete, 16, pair, result, path, flags);
  return 1;
}

int sysMcdStartList(const char* pattern, u32 pair, McResult* result) {
  if (sysMcdOpRunning()) return 0;
  clear_result(result);
  sysMcdSetupOp(run, k_list, 11, pair, result, pattern, 0);
  return 1;
}

int sysMcdStartFormat(const void* arg, u32 pair, McResult* result, u32 flags) {
  if (sysMcdOpRunning()) return 0;
  clear_result(result);
  sysMcdSetupOp(run, k_format, 5, pair, result, arg, flags);
  return 1;
}

int sysMcdStartRead(const McReadRequest* req) {
  if (sysMcdOpRunning() || !req) return 0;
  // The context keeps a pointer to the request, and sysMcdReadFile passes one from its own stack,
  // hence the static copy. Only the struct is copied: the data buffer and the result must outlive
  // the operation.
  g_read = *req;
  clear_result(req->result);
  sysMcdSetupOp(run, k_read, 18, mcd_pair(req->port, req->slot), req->result, &g_read, req->flags);
  McOpContext* c = sysMcdContext();
  char folder[32];
  mcd_copy_name(folder, sizeof folder, req->folder, 32);
  std::snprintf(c->path, MCD_PATH, "/%s", folder);
  mcd_copy_name(c->file, sizeof c->file, req->file, 32);
  c->buffer = req->buffer;
  c->offset = req->offset;
  c->bytes = req->bytes;
  // There is room for one file name, so a larger number of files still reads one.
  c->scratch[0] = req->files > 0 ? 1 : 0;
  return 1;
}

int sysMcdReadFile(const McFolderEntry* folder, u32 pair, McResult* result, int index, void* buffer, s32 offset,
                   s32 size) {
  if (!folder) return 0;
  McReadRequest req = {};
  req.folder = folder->name;
  req.file = index >= 0 && index < folder->count ? folder->files[index].name : "";
  // The low half of the pair is the port and the high half the slot: 0x00010000 is port 0, slot 1.
  // A half of 0xFFFF turns into -1.
  req.port = static_cast<s16>(pair & 0xFFFF);
  req.slot = static_cast<s16>(pair >> 16);
  req.result = result;
  req.files = 1;
  req.buffer = buffer;
  req.offset = offset;
  req.bytes = size;
  return sysMcdStartRead(&req);
}

// Reads the whole file into the entry's own data buffer, which must hold size bytes. The index is
// checked before files is touched.
int sysMcdReadEntry(const McFolderEntry* folder, u32 pair, McResult* result, int index) {
  if (!folder) return 0;
  bool ok = index >= 0 && index < folder->count;
  return sysMcdReadFile(folder, pair, result, index, ok ? folder->files[index].data : nullptr, 0,
                        ok ? folder->files[index].size : 0);
}
