// The library's calls: the one pending call, its end after the latency,
// the card in each port with its insertions and swaps, open files kept in
// memory until their close, and the test controls.
//
// A call is checked and recorded when it starts and carried out when
// sceMcSync finds its time has come, against the card as it is then: a
// card pulled meanwhile makes it end with no card, a card swapped makes it
// end with MC_NEW_CARD. The first GetInfo after an insertion reports the
// new card; until then every other call ends with MC_NEW_CARD.
#include "platform/mc/mc.h"
#include "platform/mc/mc_card.h"

#include "platform/kernel/host_kernel.h" // host_vblank_count

#include <cstdlib> // getenv
#include <cstring> // memcpy, memset, strcmp
#include <deque>

namespace {

// Emulates an asynchronous memory card library on host folders. A public call checks its
// arguments, packs them into a Call and hands it to start, which keeps it as the one pending call
// in the shared state g. Nothing is carried out until sceMcSync sees the latency pass and runs
// finish, which sends the call to do_getinfo, do_file_call or do_card_call and yields the result.
// Buffers and output pointers must therefore stay valid until sceMcSync reports the end. Reads and
// writes work on a copy in memory, and a changed or new file reaches the folder only through a
// close.
constexpr int MAX_OPEN = 4;

// Whether a card is in the port is decided by present. Taking a card out leaves folder set, so the
// folder can still be asked for afterwards.
struct Card {
  std::string folder; // "" = no card in the port
  bool present = false;
  bool reported = false; // a GetInfo has reported this card since it went in
  int type = MC_TYPE_CARD;
  u32 capacity_kb = MC_CAPACITY_KB;
  int pull_at = -1;      // calls on the port until the card is pulled, -1 none
  // The last listing, for the continue mode.
  std::string list_pattern;
  int list_next = 0;
};

// The index in g.files is the descriptor the program holds. A lost file keeps its slot in use, so
// the number is not given to another file before the close.
struct OpenFile {
  bool used = false;
  int port = 0;
  std::vector<std::string> names;
  int mode = 0;
  bool created = false; // the file is new: it appears at its close
  bool dirty = false;
  bool lost = false;    // its card was pulled or formatted: only a close remains
  std::vector<u8> data;
  u64 committed = 0;    // size on the card when opened
  u32 pos = 0;
  std::string folder;   // the card it was opened on
};

// Holds everything a call needs until it ends. Names and the file info are copied, but the
// buffers, the table and the output fields are the caller's own pointers.
struct Call {
  int func = 0;
  int port = 0, slot = 0;
  std::string name;
  int mode = 0;
  int maxent = 0;
  int fd = -1;
  int offset = 0, origin = 0;
  void* buf = nullptr;
  const void* cbuf = nullptr;
  int size = 0;
  int* out_type = nullptr;
  int* out_free = nullptr;
  int* out_format = nullptr;
  sceMcTblGetDir* table = nullptr;
  sceMcTblGetDir info = {};
  unsigned valid = 0;
  std::string folder;   // the card the call was started on
  bool injected = false;
  int injected_result = 0;
};

struct Lib {
  Card card[MC_PORTS];
  OpenFile files[MAX_OPEN];
  bool pending = false;
  Call call;
  u64 started = 0;
  int latency = 1;
  // Frames added by hand on top of the vertical blank count. Tests and a waiting sceMcSync use
  // them to move the clock forward.
  u64 manual_frames = 0;
  int refuse_count = 0, refuse_code = MC_REFUSED_BUSY;
  // A result forced on a matching call: func 0 matches any function, and skip is the number of
  // matching calls let through first.
  struct Injection {
    int func, result, skip;
  };
  std::deque<Injection> injections;
  int short_count = 0;
  std::vector<HostMcCall> log;
};

Lib g;

u64 now() { return host_vblank_count() + g.manual_frames; }

bool port_ok(int port, int slot) { return port >= 0 && port < MC_PORTS && slot == 0; }

// Loses the files open on a port's card (not committed); their
// descriptors stay taken until they are closed.
void drop_files(int port) {
  for (OpenFile& f : g.files)
    if (f.used && f.port == port) {
      f.lost = true;
      f.data.clear();
    }
}

// The listing position goes with the card, so a continued listing cannot resume on another one.
void card_out(int port) {
  Card& c = g.card[port];
  c.present = false;
  c.reported = false;
  c.list_pattern.clear();
  drop_files(port);
}

void card_in(int port, const std::string& folder) {
  // Even the same folder is taken out first, so each insertion loses the open files and needs a
  // new GetInfo. An empty folder leaves the port without a card.
  card_out(port);
  Card& c = g.card[port];
  c.folder = folder;
  c.present = !folder.empty();
}

// Registers a call; the refusal or 0.
int start(const Call& call) {
  // Refusals are counted before the pending check, and a refused call leaves the pending call as
  // it was.
  if (g.refuse_count > 0) {
    g.refuse_count--;
    return g.refuse_code;
  }
  if (g.pending) return MC_REFUSED_BUSY;
  g.call = call;
  Card& c = g.card[call.port];
  // Recorded before the pull below, so card_state can compare it at the end. With no card at the
  // start it is empty, and a card inserted meanwhile counts as new.
  g.call.folder = c.present ? c.folder : "";
  // Only the first matching injection is looked at. While it still has calls to skip, later ones
  // for the same function wait behind it. With skip 2, two matching calls run normally and the
  // third gets the result.
  for (auto it = g.injections.begin(); it != g.injections.end(); ++it)
    if (it->func == 0 || it->func == call.func) {
      if (it->skip > 0) {
        it->skip--;
        break;
      }
      g.call.injected = true;
      g.call.injected_result = it->result;
      g.injections.erase(it);
      break;
    }
  // The test comes before the decrement, so 0 pulls the card at the next call on the port. With 2,
  // two calls leave it in and the third pulls it, which leaves the counter at -1, switched off.
  if (c.pull_at >= 0 && c.pull_at-- == 0) card_out(call.port);
  g.pending = true;
  g.started = now();
  return 0;
}

u64 free_kb(const Card& c) {
  u64 used = mc_card_used_kb(c.folder);
  // The sizes are unsigned, so a folder holding more than the capacity must give 0 here instead of
  // wrapping to a huge free space.
  return used >= c.capacity_kb ? 0 : c.capacity_kb - used;
}

// The card state a call meets when it ends: 0 to go on, else its result.
int card_state(const Call& call, bool format_call) {
  const Card& c = g.card[call.port];
  // The folder test finds a swap to a different card. The same folder inserted again passes it and
  // is caught by reported, which the insertion cleared.
  if (!c.present || c.folder != call.folder) return c.present ? MC_NEW_CARD : MC_NO_CARD;
  if (!c.reported) return MC_NEW_CARD;
  // A format is let through on an unformatted card, since it is the call that makes the card
  // usable.
  if (!format_call && !mc_card_formatted(c.folder)) return MC_UNFORMATTED;
  return 0;
}

// Looks at the card in the port at the end, without comparing it with the one at the start. The
// outputs are filled even when the result is MC_NEW_CARD or MC_UNFORMATTED. Those two come once
// per insertion; the next call returns MC_OK, and an unformatted card then shows only in a format
// output of 0.
int do_getinfo(Call& call) {
  Card& c = g.card[call.port];
  if (!c.present) {
    c.reported = false;
    if (call.out_type) *call.out_type = MC_TYPE_NONE;
    if (call.out_free) *call.out_free = 0;
    if (call.out_format) *call.out_format = 0;
    return MC_NO_CARD;
  }
  bool formatted = mc_card_formatted(c.folder);
  if (call.out_type) *call.out_type = c.type;
  if (call.out_free) {
    // An unformatted card has no free space. Types other than MC_TYPE_CARD get the figure in units
    // of 8 KB, rounded down: 100 KB gives 12.
    u64 kb = formatted ? free_kb(c) : 0;
    *call.out_free = static_cast<int>(c.type == MC_TYPE_CARD ? kb : kb / 8);
  }
  if (call.out_format) *call.out_format = formatted ? 1 : 0;
  if (c.reported) return MC_OK;
  c.reported = true;
  return formatted ? MC_NEW_CARD : MC_UNFORMATTED;
}

void fill_entry(const McEntry& e, sceMcTblGetDir* t) {
  std::memset(t, 0, sizeof *t);
  t->create = e.create;
  t->modify = e.modify;
  t->size = static_cast<u32>(e.size > 0xFFFFFFFFu ? 0xFFFFFFFFu : e.size);
  t->attr = e.attr;
  // No terminator is copied: a short name ends at the zero bytes left by the memset, and a longer
  // one is cut to 31 bytes.
  std::memcpy(t->name, e.name.data(), e.name.size() < 31 ? e.name.size() : 31);
}

int do_getdir(Call& call) {
  Card& c = g.card[call.port];
  std::vector<std::string> names;
  if (!mc_split_path(call.name.c_str(), true, &names)) return MC_NOT_FOUND;
  std::string pattern = names.back();
  names.pop_back();
  std::vector<McEntry> entries;
  if (!mc_card_list(c.folder, names, &entries)) return MC_NOT_FOUND;
  std::vector<const McEntry*> hits;
  bool wild = pattern.find_first_of("*?") != std::string::npos;
  for (const McEntry& e : entries) {
    if (pattern.empty()) break;
    // A wildcard may return the "." and ".." entries, but an exact name never picks them from the
    // listing.
    if (wild ? mc_match(pattern.c_str(), e.name.c_str()) : (e.name == pattern && e.name != "." && e.name != ".."))
      hits.push_back(&e);
  }
  // A name without a pattern lists the entry itself.
  if (!wild && !pattern.empty() && hits.empty()) {
    names.push_back(pattern);
    McEntry self;
    // hits points into entries, so clearing entries is only allowed because hits is empty here.
    entries.clear();
    if (mc_card_stat(c.folder, names, &self)) {
      entries.push_back(self);
      hits.push_back(&entries.back());
    }
  }
  // Mode 1 with the same name goes on where the last listing stopped. With five matches and maxent
  // 2, successive calls return 2, 2, 1 and then 0. The folder is read again each time, so
  // list_next is an index into the new list.
  int first = (call.mode == 1 && c.list_pattern == call.name) ? c.list_next : 0;
  int n = 0;
  // Without a table the entries are still counted and the position still moves.
  for (int i = first; i < static_cast<int>(hits.size()) && n < call.maxent; i++, n++)
    if (call.table) fill_entry(*hits[i], &call.table[n]);
  c.list_pattern = call.name;
  c.list_next = first + n;
  return n;
}

OpenFile* file_of(int fd) { return fd >= 0 && fd < MAX_OPEN && g.files[fd].used ? &g.files[fd] : nullptr; }

int do_open(Call& call) {
  Card& c = g.card[call.port];
  std::vector<std::string> names;
  if (!mc_split_path(call.name.c_str(), false, &names) || names.empty()) return MC_NOT_FOUND;
  std::vector<std::string> dir(names.begin(), names.end() - 1);
  McEntry parent, e;
  if (!mc_card_stat(c.folder, dir, &parent) || !parent.dir) return MC_NOT_FOUND;
  bool exists = mc_card_stat(c.folder, names, &e);
  if (exists && e.dir) return MC_DENIED;
  if (!exists && !(call.mode & MC_CREAT)) return MC_NOT_FOUND;
  bool write = call.mode & MC_WRONLY;
  // Protection only stops opening for writing; a protected file can still be read.
  if (exists && write && (e.attr & MC_ATTR_PROTECT)) return MC_DENIED;
  // A new entry needs a cluster of its folder when the folder has no free entry.
  if (!exists && mc_card_free_entries(parent.size) == 0 && free_kb(c) < 1) return MC_NO_SPACE;
  int fd = -1;
  for (int i = 0; i < MAX_OPEN && fd < 0; i++)
    if (!g.files[i].used) fd = i;
  if (fd < 0) return MC_TOO_MANY_OPEN;
  OpenFile& f = g.files[fd];
  f = OpenFile{};
  f.used = true;
  f.port = call.port;
  f.names = names;
  f.mode = call.mode;
  f.created = !exists;
  f.folder = c.folder;
  // An existing file keeps its contents even when opened with MC_CREAT. If it cannot be read, the
  // slot is given back so that the descriptor is not lost.
  if (exists && !mc_card_read(c.folder, names, &f.data)) {
    f = OpenFile{};
    return MC_DENIED;
  }
  f.committed = f.data.size();
  return fd;
}

// A descriptor's file on the card the call meets; null with the result.
OpenFile* file_for(const Call& call, int* result) {
  OpenFile* f = file_of(call.fd);
  if (!f) {
    *result = MC_BAD_DESCRIPTOR;
    return nullptr;
  }
  const Card& c = g.card[f->port];
  if (!c.present) {
    *result = MC_NO_CARD;
    return nullptr;
  }
  // A reinserted card also refuses its files until a GetInfo has reported it, and a lost file
  // stays refused after that.
  if (f->lost || c.folder != f->folder || !c.reported) {
    *result = MC_NEW_CARD;
    return nullptr;
  }
  return f;
}

int io_size(int size) {
  if (size <= 0) return 0;
  // A short transfer handles half the size, rounded down: 100 becomes 50 and 1 becomes 0. Requests
  // of size zero do not use up the count.
  if (g.short_count > 0) {
    g.short_count--;
    return size / 2;
  }
  return size;
}

int do_file_call(Call& call) {
  int r = 0;
  OpenFile* f = file_for(call, &r);
  if (!f) {
    // A close frees its slot even when the card is gone, or four such files would leave no
    // descriptor to open. A bad descriptor has no slot to free.
    if (call.func == MC_FUNC_CLOSE && r != MC_BAD_DESCRIPTOR) *file_of(call.fd) = OpenFile{};
    return r;
  }
  switch (call.func) {
    case MC_FUNC_SEEK: {
      s64 base = call.origin == 0 ? 0 : call.origin == 1 ? f->pos : static_cast<s64>(f->data.size());
      // The sum is made in 64 bits so that it cannot overflow before the range check. A position
      // past the end of the file is accepted.
      s64 to = base + call.offset;
      if (call.origin < 0 || call.origin > 2 || to < 0 || to > 0x7FFFFFFF) return MC_DENIED;
      f->pos = static_cast<u32>(to);
      return static_cast<int>(f->pos);
    }
    case MC_FUNC_READ: {
      if (!(f->mode & MC_RDONLY)) return MC_DENIED;
      int n = io_size(call.size);
      // A position past the end leaves 0 bytes instead of wrapping. With 10 bytes of data and
      // position 8, a read of 4 returns 2.
      u64 left = f->pos < f->data.size() ? f->data.size() - f->pos : 0;
      if (static_cast<u64>(n) > left) n = static_cast<int>(left);
      if (n > 0 && call.buf) std::memcpy(call.buf, f->data.data() + f->pos, n);
      f->pos += n;
      return n;
    }
    case MC_FUNC_WRITE: {
      if (!(f->mode & MC_WRONLY)) return MC_DENIED;
      int n = io_size(call.size);
      u64 end = static_cast<u64>(f->pos) + n;
      u64 have = f->data.size() > f->committed ? f->data.size() : f->committed;
      // Growth is measured from the size on the card, because free_kb cannot see bytes that are
      // only in memory. If the committed size takes 1 cluster and the new end 3, grow is 2 and
      // that much must be free, whatever earlier writes already added.
      u64 grow = mc_file_clusters(end > have ? end : have) - mc_file_clusters(f->committed);
      if (end > f->data.size() && grow > 0 && grow > free_kb(g.card[f->port])) return MC_NO_SPACE;
      // After a seek past the end, the gap is filled with zeros: 10 bytes of data, position 20 and
      // a write of 5 give 25 bytes, with 10 to 19 zero.
      if (end > f->data.size()) f->data.resize(end);
      if (n > 0 && call.cbuf) std::memcpy(f->data.data() + f->pos, call.cbuf, n);
      f->pos = static_cast<u32>(end);
      f->dirty = true;
      return n;
    }
    default: { // close
      // The copy lets the slot be freed before the card is written, so a failed close still
      // releases the descriptor. An existing file that was not written to is not stored again.
      OpenFile done = *f;
      *f = OpenFile{};
      if ((done.dirty || done.created) && !mc_card_write(done.folder, done.names, done.data)) return MC_DENIED;
      return MC_OK;
    }
  }
}

int do_card_call(Call& call) {
  Card& c = g.card[call.port];
  std::vector<std::string> names;
  switch (call.func) {
    case MC_FUNC_GETDIR:
      return do_getdir(call);
    case MC_FUNC_OPEN:
      return do_open(call);
    case MC_FUNC_MKDIR: {
      if (!mc_split_path(call.name.c_str(), false, &names) || names.empty()) return MC_NOT_FOUND;
      McEntry parent, e;
      std::vector<std::string> dir(names.begin(), names.end() - 1);
      if (!mc_card_stat(c.folder, dir, &parent) || !parent.dir) return MC_NOT_FOUND;
      // A name already taken, by a file or a folder, gives the same result as a missing parent.
      if (mc_card_stat(c.folder, names, &e)) return MC_NOT_FOUND;
      // The new folder needs one unit, and its parent one more when it has no free entry, so a
      // full parent needs 2.
      u64 need = 1 + (mc_card_free_entries(parent.size) == 0 ? 1 : 0);
      if (free_kb(c) < need) return MC_NO_SPACE;
      return mc_card_mkdir(c.folder, names) ? MC_OK : MC_DENIED;
    }
    case MC_FUNC_DELETE: {
      McEntry e;
      if (!mc_split_path(call.name.c_str(), false, &names) || names.empty()) return MC_NOT_FOUND;
      if (!mc_card_stat(c.folder, names, &e)) return MC_NOT_FOUND;
      if (e.attr & MC_ATTR_PROTECT) return MC_DENIED;
      // A folder's size is compared as an entry count here: up to 2 counts as empty, 3 does not.
      if (e.dir && e.size > 2) return MC_NOT_EMPTY;
      // A file still open loses what it had not yet committed.
      for (OpenFile& f : g.files)
        if (f.used && f.port == call.port && f.names == names) {
          // Without this mark, closing the file later would write it back to the card after its
          // deletion.
          f.lost = true;
          f.data.clear();
        }
      return mc_card_remove(c.folder, names) ? MC_OK : MC_DENIED;
    }
    case MC_FUNC_SETFILEINFO: {
      McEntry e;
      if (!mc_split_path(call.name.c_str(), false, &names) || names.empty()) return MC_NOT_FOUND;
      if (!mc_card_stat(c.folder, names, &e)) return MC_NOT_FOUND;
      if ((call.valid & MC_INFO_ATTR) && !mc_card_set_attr(c.folder, names, call.info.attr)) return MC_DENIED;
      return MC_OK;
    }
    case MC_FUNC_GETENTSPACE: {
      McEntry e;
      // An empty name list is accepted here, since the root folder can be asked for its free
      // entries too.
      if (!mc_split_path(call.name.c_str(), false, &names)) return MC_NOT_FOUND;
      if (!mc_card_stat(c.folder, names, &e) || !e.dir) return MC_NOT_FOUND;
      return mc_card_free_entries(e.size);
    }
    case MC_FUNC_FORMAT: {
      std::string error;
      // Open files are dropped before the format, so a later close cannot put old contents onto
      // the fresh card.
      drop_files(call.port);
      return mc_card_format(c.folder, &error) ? MC_OK : MC_DENIED;
    }
  }
  return MC_DENIED;
}

int finish(Call& call) {
  // An injected result replaces the work entirely: an injected close leaves its descriptor taken,
  // and an injected GetInfo does not mark the card as reported.
  if (call.injected) return call.injected_result;
  switch (call.func) {
    // GetInfo must not go through card_state, which turns away any card not yet reported;
    // otherwise no call could ever report it. File calls make their own checks in file_for.
    case MC_FUNC_GETINFO:
      return do_getinfo(call);
    case MC_FUNC_CLOSE:
    case MC_FUNC_SEEK:
    case MC_FUNC_READ:
    case MC_FUNC_WRITE:
      return do_file_call(call);
  }
  int state = card_state(call, call.func == MC_FUNC_FORMAT);
  if (state != 0) return state;
  return do_card_call(call);
}

Call card_call(int func, int port, int slot, const char* name) {
  Call c;
  c.func = func;
  c.port = port;
  c.slot = slot;
  if (name) c.name = name;
  return c;
}

bool name_ok(const char* name) { return name && std::strlen(name) <= MC_PATH_MAX; }

// A call on an open file: its port is the file's.
Call file_call(int func, int fd) {
  Call c;
  c.func = func;
  c.fd = fd;
  // The index is not checked here, so callers test the range first. A descriptor in range but
  // unused is still started, on port 0, and its error comes from sceMcSync.
  c.port = g.files[fd].used ? g.files[fd].port : 0;
  return c;
}

} // namespace

// Open files are discarded without being written, and each card needs a GetInfo again. The cards
// themselves stay in their ports.
int sceMcInit() {
  g.pending = false;
  for (OpenFile& f : g.files) f = OpenFile{};
  for (Card& c : g.card) c.reported = false;
  return 0;
}

int sceMcEnd() {
  // A call still pending is dropped without being carried out.
  g.pending = false;
  return 0;
}

int sceMcGetInfo(int port, int slot, int* type, int* free, int* format) {
  if (!port_ok(port, slot)) return MC_REFUSED_ARGS;
  Call c = card_call(MC_FUNC_GETINFO, port, slot, nullptr);
  c.out_type = type;
  c.out_free = free;
  c.out_format = format;
  return start(c);
}

int sceMcOpen(int port, int slot, const char* name, int mode) {
  if (!port_ok(port, slot) || !name_ok(name)) return MC_REFUSED_ARGS;
  Call c = card_call(MC_FUNC_OPEN, port, slot, name);
  c.mode = mode;
  return start(c);
}

int sceMcClose(int fd) {
  if (fd < 0 || fd >= MAX_OPEN) return MC_REFUSED_ARGS;
  return start(file_call(MC_FUNC_CLOSE, fd));
}

int sceMcSeek(int fd, int offset, int origin) {
  if (fd < 0 || fd >= MAX_OPEN) return MC_REFUSED_ARGS;
  Call c = file_call(MC_FUNC_SEEK, fd);
  c.offset = offset;
  c.origin = origin;
  return start(c);
}

int sceMcRead(int fd, void* buf, int size) {
  if (fd < 0 || fd >= MAX_OPEN || size < 0) return MC_REFUSED_ARGS;
  Call c = file_call(MC_FUNC_READ, fd);
  c.buf = buf;
  c.size = size;
  return start(c);
}

int sceMcWrite(int fd, const void* buf, int size) {
  if (fd < 0 || fd >= MAX_OPEN || size < 0) return MC_REFUSED_ARGS;
  Call c = file_call(MC_FUNC_WRITE, fd);
  c.cbuf = buf;
  c.size = size;
  return start(c);
}

int sceMcMkdir(int port, int slot, const char* name) {
  if (!port_ok(port, slot) || !name_ok(name)) return MC_REFUSED_ARGS;
  return start(card_call(MC_FUNC_MKDIR, port, slot, name));
}

int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxent, sceMcTblGetDir* table) {
  if (!port_ok(port, slot) || !name_ok(name) || maxent < 0) return MC_REFUSED_ARGS;
  Call c = card_call(MC_FUNC_GETDIR, port, slot, name);
  c.mode = static_cast<int>(mode);
  c.maxent = maxent;
  c.table = table;
  return start(c);
}

int sceMcSetFileInfo(int port, int slot, const char* name, const sceMcTblGetDir* info, unsigned valid) {
  if (!port_ok(port, slot) || !name_ok(name) || !info) return MC_REFUSED_ARGS;
  Call c = card_call(MC_FUNC_SETFILEINFO, port, slot, name);
  c.info = *info;
  c.valid = valid;
  return start(c);
}

int sceMcDelete(int port, int slot, const char* name) {
  if (!port_ok(port, slot) || !name_ok(name)) return MC_REFUSED_ARGS;
  return start(card_call(MC_FUNC_DELETE, port, slot, name));
}

int sceMcFormat(int port, int slot) {
  if (!port_ok(port, slot)) return MC_REFUSED_ARGS;
  return start(card_call(MC_FUNC_FORMAT, port, slot, nullptr));
}

int sceMcGetEntSpace(int port, int slot, const char* path) {
  if (!port_ok(port, slot) || !name_ok(path)) return MC_REFUSED_ARGS;
  return start(card_call(MC_FUNC_GETENTSPACE, port, slot, path));
}

int sceMcSync(int mode, int* cmd, int* result) {
  if (!g.pending) return MC_SYNC_IDLE;
  // With mode 0 the loop adds the missing frames and tests again: at latency 5 with 2 frames
  // passed it adds 3. Any other mode returns at once and leaves result untouched.
  for (;;) {
    u64 t = now();
    // A clock that went back (a new run) counts as time passed.
    if (t < g.started || t - g.started >= static_cast<u64>(g.latency)) break;
    if (mode != 0) {
      if (cmd) *cmd = g.call.func;
      return MC_SYNC_RUN;
    }
    // Waiting: the call's time is made to come at once.
    g.manual_frames += static_cast<u64>(g.latency) - (t - g.started);
  }
  Call call = g.call;
  g.pending = false;
  int r = finish(call);
  // Only calls that ended are logged; refused or dropped ones do not appear.
  g.log.push_back({call.port, call.func, r});
  if (cmd) *cmd = call.func;
  if (result) *result = r;
  return MC_SYNC_FINISH;
}

void host_mc_set_folder(int port, const std::string& folder) {
  if (port >= 0 && port < MC_PORTS) card_in(port, folder);
}

const std::string& host_mc_folder(int port) {
  // The function returns a reference, so the empty string for a bad port has to outlive the call.
  static const std::string none;
  return port >= 0 && port < MC_PORTS ? g.card[port].folder : none;
}

std::string host_mc_default_folder(int port) {
  std::string base;
  // An empty variable counts as unset. With only HOME set to /home/u, port 0 gives
  // /home/u/.local/share/vorlante/card0.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.local/share";
  else
    base = ".";
  return base + "/vorlante/card" + std::to_string(port);
}

void host_mc_insert(int port, const std::string& folder) { host_mc_set_folder(port, folder); }

void host_mc_remove(int port) {
  if (port >= 0 && port < MC_PORTS) card_out(port);
}

void host_mc_swap(int port, const std::string& folder) { host_mc_set_folder(port, folder); }

void host_mc_unformat(int port) {
  if (port < 0 || port >= MC_PORTS) return;
  mc_card_erase(g.card[port].folder);
  // Inserting the erased folder again loses the open files and makes the next GetInfo report the
  // card as new. A card that was out goes back in.
  card_in(port, g.card[port].folder);
}

void host_mc_set_capacity(int port, u32 kb) {
  if (port >= 0 && port < MC_PORTS) g.card[port].capacity_kb = kb;
}

void host_mc_set_type(int port, int type) {
  if (port >= 0 && port < MC_PORTS) g.card[port].type = type;
}

void host_mc_set_latency(int frames) { g.latency = frames < 0 ? 0 : frames; }

void host_mc_refuse(int count, int code) {
  g.refuse_count = count;
  g.refuse_code = code;
}

void host_mc_inject(int func, int result, int skip) { g.injections.push_back({func, result, skip}); }
void host_mc_short_io(int count) { g.short_count = count; }

void host_mc_pull_at_call(int port, int n) {
  if (port >= 0 && port < MC_PORTS) g.card[port].pull_at = n;
}

void host_mc_advance_frame() { g.manual_frames++; }
// The reference is to the live log, which grows with later calls and is emptied by host_mc_reset.
const std::vector<HostMcCall>& host_mc_calls() { return g.log; }

void host_mc_reset() {
  std::string folders[MC_PORTS];
  bool present[MC_PORTS];
  for (int p = 0; p < MC_PORTS; p++) {
    folders[p] = g.card[p].folder;
    present[p] = g.card[p].present;
  }
  g = Lib{};
  for (int p = 0; p < MC_PORTS; p++) card_in(p, present[p] ? folders[p] : "");
  // Card_in was given an empty folder for the ports whose card was out, so their folder names are
  // restored here. This must come after the insertions.
  for (int p = 0; p < MC_PORTS; p++) g.card[p].folder = folders[p];
}
