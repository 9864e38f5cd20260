// mcard: a memory-card folder seen through the game's own card driver.
//
//   mcard [--trace] info CARD
//   mcard [--trace] list CARD [FOLDER | PATTERN]
//   mcard [--trace] read CARD FOLDER FILE [--out FILE]
//   mcard [--trace] delete CARD FOLDER
//   mcard [--trace] format CARD
//
// CARD is the host folder that stands for the card (as --card0 gives the
// game). Each command puts the card in slot 1, starts the driver's
// operation and steps the driver frame by frame until it reports; --trace
// prints every libmc call as it ends, with its frame. The exit status is 0
// when the operation succeeded, 1 when the driver reported a failure, 2 for
// a wrong command line.
#include "host/cli.h"         // the command line
#include "data/mcd.h"        // the driver
#include "platform/mc/mc.h"  // the card library and its host folder

#include <cstdio>  // printf, fprintf, fwrite
#include <cstring> // strcmp, strnlen
#include <string>
#include <vector>

namespace {

constexpr int MAX_FRAMES = 100000;
constexpr u32 PAIR = mcd_pair(0, 0);


bool g_trace = false;
int g_frames = 0;
size_t g_calls_seen = 0;

const char* code_name(s32 code) {
  switch (code) {
    case MCD_OK: return "done";
    case MCD_ERR_ACCESS: return "the card refused the access";
    case MCD_ERR_NOT_FOUND: return "no such folder or file";
    case MCD_ERR_BROKEN: return "the folder lacks a file, or a file would not read whole";
    case MCD_ERR_EXISTS: return "the folder exists";
    case MCD_ERR_FAILED: return "the card failed";
    case MCD_ERR_NO_SPACE: return "not enough free space";
    case MCD_ERR_UNFORMATTED: return "the card is not formatted";
    case MCD_ERR_CHANGED: return "the card was changed";
    case MCD_ERR_POCKET: return "a pocket-device card";
    case MCD_ERR_NO_CARD: return "no card";
  }
  return "unknown result";
}

const char* func_name(int f) {
  switch (f) {
    case MC_FUNC_GETINFO: return "GetInfo";
    case MC_FUNC_OPEN: return "Open";
    case MC_FUNC_CLOSE: return "Close";
    case MC_FUNC_SEEK: return "Seek";
    case MC_FUNC_READ: return "Read";
    case MC_FUNC_WRITE: return "Write";
    case MC_FUNC_MKDIR: return "Mkdir";
    case MC_FUNC_GETDIR: return "GetDir";
    case MC_FUNC_SETFILEINFO: return "SetFileInfo";
    case MC_FUNC_DELETE: return "Delete";
    case MC_FUNC_FORMAT: return "Format";
    case MC_FUNC_GETENTSPACE: return "GetEntSpace";
  }
  return "?";
}

// Steps the driver until the result is in; its status.
s32 step(McResult* r) {
  while (r->status == 0 && g_frames < MAX_FRAMES) {
    sysMcdUpdate();
    host_mc_advance_frame();
    g_frames++;
    const std::vector<HostMcCall>& calls = host_mc_calls();
    for (; g_trace && g_calls_seen < calls.size(); g_calls_seen++)
      std::fprintf(stderr, "frame %5d: %s -> %d\n", g_frames, func_name(calls[g_calls_seen].func),
                   calls[g_calls_seen].result);
  }
  return r->status;
}

int report(s32 status) {
  if (status == MCD_OK) return 0;
  std::fprintf(stderr, "mcard: %s (%d)\n", code_name(status), status);
  return 1;
}

std::string name_of(const sceMcTblGetDir& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

void print_entry(const sceMcTblGetDir& e) {
  bool dir = e.attr & MC_ATTR_SUBDIR;
  const sceMcStDateTime& m = e.modify;
  std::printf("%-32s %s %10u %s  %04u-%02u-%02u %02u:%02u:%02u  attr %04X\n", (name_of(e) + (dir ? "/" : "")).c_str(),
              dir ? "folder" : "file  ", e.size, dir ? "entries" : "bytes  ", m.year, m.month, m.day, m.hour, m.min,
              m.sec, e.attr);
}

int cmd_info() {
  McResult r = {};
  sysMcdStartCardInfo(PAIR, &r);
  step(&r);
  const McSlotInfo* s = static_cast<const McSlotInfo*>(r.buffer);
  if (!s) return report(MCD_ERR_FAILED);
  static const char* const types[4] = {"none", "older console", "8 MB card", "pocket device"};
  std::printf("type %d (%s)\n", s->type, s->type >= 0 && s->type < 4 ? types[s->type] : "?");
  std::printf("state %s\n", s->state == MCD_STATE_FORMATTED    ? "formatted"
                            : s->state == MCD_STATE_UNFORMATTED ? "not formatted"
                                                                : "no card");
  if (s->state == MCD_STATE_FORMATTED) std::printf("free %u KB\n", s->free);
  return s->state == MCD_STATE_NONE ? report(MCD_ERR_NO_CARD) : 0;
}

int cmd_list(const std::string& what) {
  std::string pattern = what.empty() ? "/*" : what;
  if (pattern.find_first_of("*?") == std::string::npos) pattern = (pattern[0] == '/' ? "" : "/") + pattern + "/*";
  McResult r = {};
  sysMcdStartList(pattern.c_str(), PAIR, &r);
  s32 status = step(&r);
  if (status == MCD_OK) {
    const sceMcTblGetDir* e = static_cast<const sceMcTblGetDir*>(r.buffer);
    for (int i = 0; i < r.value; i++) print_entry(e[i]);
  }
  sysMcdFreeResultBuffer(&r);
  return report(status);
}

int cmd_read(const std::string& folder, const std::string& file, const std::string& out) {
  // The file's size from its folder's listing, then the read.
  McResult r = {};
  std::string pattern = "/" + folder + "/" + file;
  sysMcdStartList(pattern.c_str(), PAIR, &r);
  s32 status = step(&r);
  u32 size = 0;
  bool found = false;
  if (status == MCD_OK && r.value == 1) {
    const sceMcTblGetDir& e = static_cast<const sceMcTblGetDir*>(r.buffer)[0];
    found = !(e.attr & MC_ATTR_SUBDIR);
    size = e.size;
  }
  sysMcdFreeResultBuffer(&r);
  if (status != MCD_OK) return report(status);
  if (!found) return report(MCD_ERR_NOT_FOUND);
  std::vector<u8> data(size ? size : 1);
  McReadRequest req = {folder.c_str(), file.c_str(), 0, 0, 0, &r, 1, data.data(), 0, static_cast<s32>(size), 0};
  sysMcdStartRead(&req);
  status = step(&r);
  if (status != MCD_OK) return report(status);
  FILE* f = out.empty() ? stdout : std::fopen(out.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "mcard: cannot write %s\n", out.c_str());
    return 1;
  }
  bool ok = std::fwrite(data.data(), 1, size, f) == size;
  if (f != stdout) ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "mcard: cannot write %s\n", out.empty() ? "the output" : out.c_str());
  return ok ? 0 : 1;
}

int cmd_delete(const std::string& folder) {
  McResult r = {};
  sysMcdStartDelete(folder.c_str(), PAIR, &r, 0);
  return report(step(&r));
}

int cmd_format() {
  McResult r = {};
  sysMcdStartFormat(nullptr, PAIR, &r, 0);
  return report(step(&r));
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reads and changes a memory card folder through the card driver, stepping it frame by frame.",
               "mcard"};
  cli_setup(app);
  app.require_subcommand(1);
  app.fallthrough(); // --trace may stand after the command too
  app.add_flag("--trace", g_trace, "print each card call as it ends");
  std::string card, folder, file, pattern, out;
  auto add = [&](const char* name, const char* what) {
    CLI::App* sub = app.add_subcommand(name, what);
    sub->add_option("CARD", card, "the card's folder")->required();
    return sub;
  };
  CLI::App* info = add("info", "the card's type, format and free space");
  CLI::App* list = add("list", "the entries of the root, of a folder, or that a pattern matches");
  list->add_option("WHERE", pattern, "a folder, or a pattern with * and ? (e.g. /BISLPM*)");
  CLI::App* read = add("read", "a file of a save folder, to stdout or to --out");
  read->add_option("FOLDER", folder, "the save folder")->required();
  read->add_option("FILE", file, "the file")->required();
  read->add_option("--out", out, "write the file here instead of stdout")->type_name("FILE");
  CLI::App* del = add("delete", "a save folder with its files");
  del->add_option("FOLDER", folder, "the save folder")->required();
  add("format", "formats the card (all its data is lost)");
  app.footer("mcard COMMAND --help lists what a command takes.");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (read->parsed() && read->count("--out") && out.empty()) return cli_refuse(app, "--out needs a file");

  host_mc_set_folder(0, card);
  host_mc_set_folder(1, "");
  host_mc_set_latency(1);
  sysMcdInit(1, 0);
  if (info->parsed()) return cmd_info();
  if (list->parsed()) return cmd_list(pattern);
  if (read->parsed()) return cmd_read(folder, file, out);
  if (del->parsed()) return cmd_delete(folder);
  return cmd_format();
}
