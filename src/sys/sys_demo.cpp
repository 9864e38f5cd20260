// The demo work record, its getters and setters, the exit reasons, and the
// launcher's argument reader and restart.
#include "src/sys/sys_demo.h"

#include "platform/cdvd/cdvd.h"         // sceCdSearchFile
#include "platform/graph/graph.h"       // sceGsSyncV: one vertical blank between searches
#include "platform/gs/gs.h"             // display blanking
#include "platform/launcher/launcher.h" // LoadExecPS2

#include <cerrno>  // strtol range errors
#include <cstdio>  // printf, snprintf
#include <cctype>  // toupper
#include <cstdlib> // strtol
#include <cstring> // memset
#include <string>  // the argument vector handed on
#include <vector>

// Carries a launcher's settings through one run of the program and hands control back at the end.
// The argument reader turns the launcher's strings into 16-bit values, and a caller-owned record,
// installed by sysDemoSet, then holds the settings, counters and requests. The getters, setters
// and counters go through this one pointer without a null test, so sysDemoSet must run before
// them. The exit takes its arguments from a separately kept argc and argv, not from the record.
_tag_SYS_DEMO_WORK* pdemo;

namespace {

// Indexed directly by exit reason, so the order must follow the enum values 0 to 5.
const char* const k_why_names[] = {
    "ATTRACT_INTERRUPTED",         "ATTRACT_COMPLETE",         "PLAYABLE_INACTIVITY_TIMEOUT",
    "PLAYABLE_GAMEPLAY_TIMEOUT",   "PLAYABLE_COMPLETE",        "PLAYABLE_QUIT",
};

const char* const k_launcher_path = "cdrom0:\\SCE_DD\\SCE_DD.ELF;1";
// The longest disc path the data-pack search takes (longer ones are cut).
constexpr size_t DEMO_PATH_MAX = 64;

// Borrowed, not copied: the strings must stay valid until demo_end reads them. If nothing was
// kept, the count is zero and the launcher starts with no arguments.
int g_argc;
char** g_argv;

// A launcher value: decimal, clamped into the 16-bit field.
u16 read_value(int argc, char** argv, int index) {
  if (index >= argc || !argv[index]) return 0;
  // strtol sets errno only on failure, so an older ERANGE would otherwise turn a good value into
  // 65535.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(argv[index], &end, 10);
  // No digits were consumed. Trailing text is accepted: "12abc" gives 12, "abc" gives 0, "-5"
  // gives 0 and "70000" gives 65535.
  if (end == argv[index]) return 0;
  if (v < 0) return 0;
  if (v > 0xFFFF || errno == ERANGE) return 0xFFFF;
  return static_cast<u16>(v);
}

} // namespace

void demo_start(int argc, char** argv, u16* language, u16* aspect, u16* playmode, u16* to_inactive,
                u16* to_gameplay, u16* mediatype, u16* master_vol_scale) {
  *language = read_value(argc, argv, 1);
  *aspect = read_value(argc, argv, 2);
  *playmode = read_value(argc, argv, 3);
  *to_inactive = read_value(argc, argv, 4);
  *to_gameplay = read_value(argc, argv, 5);
  *mediatype = read_value(argc, argv, 6);
  *master_vol_scale = read_value(argc, argv, 7);
}

void demo_keep_args(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

void demo_end(int reason) {
  gs_priv_write(GS_PMODE, 0);
  gs_priv_write(GS_BGCOLOR, 0);
  // A fresh argument vector: the caller's strings stay as they were.
  std::vector<std::string> args;
  for (int i = 0; i < g_argc; i++) args.emplace_back(g_argv[i] ? g_argv[i] : "");
  // With a shorter argument list the reason has no slot and is dropped.
  if (g_argc >= LAUNCHER_ARGC) {
    // Twelve bytes hold the longest 32-bit value, "-2147483648", with its terminator.
    char digit[12];
    std::snprintf(digit, sizeof digit, "%d", reason);
    args[LAUNCHER_REASON_ARG] = digit;
  }
  // Pointers are taken only once the strings are final, since growing the vector or replacing a
  // string could move its characters. The closing null is not part of the count passed on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  LoadExecPS2(k_launcher_path, static_cast<int>(args.size()), argv.data());
}

// The caller fills mode and the launcher values first, because they are read here. The exit reason
// is left as the caller set it.
void sysDemoSet(_tag_SYS_DEMO_WORK* work) {
  pdemo = work;
  pdemo->inactive_flag = 0;
  pdemo->inactive_counter = 0;
  pdemo->gameplay_flag = 0;
  pdemo->gameplay_counter = 0;
  pdemo->end_screen_request = 0;
  pdemo->main_loop_break_request = 0;
  std::memset(&pdemo->cdl_file, 0, sizeof pdemo->cdl_file);
  // Only the inactivity limit gets a default in launcher mode; a gameplay limit of 0 stays 0.
  if (pdemo->to_inactive == 0) pdemo->to_inactive = 60;
  if (pdemo->mode != 1) {
    pdemo->language = 0;
    pdemo->aspect = 0;
    pdemo->to_inactive = 60;
    pdemo->to_gameplay = 240;
    pdemo->playmode = 0;
  }
}

int sysDemoGetLanguage() { return pdemo->language; }
int sysDemoGetAspect() { return pdemo->aspect; }
int sysDemoGetPlaymode() { return pdemo->playmode; }
int sysDemoGetToInactive() { return pdemo->to_inactive; }
int sysDemoGetToGameplay() { return pdemo->to_gameplay; }
int sysDemoGetWhy() { return pdemo->why; }
int sysDemoGetEndScreenRequest() { return pdemo->end_screen_request; }
int sysDemoGetMainLoopBreakRequest() { return pdemo->main_loop_break_request; }
int sysDemoGetInactiveCounter() { return pdemo->inactive_counter; }
int sysDemoGetGameplayCounter() { return pdemo->gameplay_counter; }
u32 sysDemoGetDataFileSect() { return pdemo->cdl_file.lsn; }
u32 sysDemoGetDataFileSize() { return pdemo->cdl_file.size; }
void sysDemoSetEndScreenRequest(int value) { pdemo->end_screen_request = value; }
void sysDemoSetMainLoopBreakRequest(int value) { pdemo->main_loop_break_request = value; }
void sysDemoSetInactiveCounter(int value) { pdemo->inactive_counter = value; }

// The range test keeps DEMO_WHY_NONE (-1) from indexing the table; it prints as UNKNOWN.
const char* sysDemoWhyName(int reason) {
  if (reason < 0 || reason > DEMO_PLAYABLE_QUIT) return "UNKNOWN";
  return k_why_names[reason];
}

void sysDemoSetWhy(int reason) {
  std::printf("--set reason:%s(%d)\n", sysDemoWhyName(reason), reason);
  pdemo->why = reason;
}

// Starting only raises the flag. The count continues from its present value, and each later
// count-up call adds one.
void sysDemoStartCountUpInactive() { pdemo->inactive_flag = 1; }
void sysDemoStartCountUpGameplay() { pdemo->gameplay_flag = 1; }

void sysDemoCountUpInactive() {
  if (pdemo->inactive_flag == 1) pdemo->inactive_counter++;
}

void sysDemoCountUpGameplay() {
  if (pdemo->gameplay_flag == 1) pdemo->gameplay_counter++;
}

void sysDemoSearchDataFile(const char* path) {
  char name[DEMO_PATH_MAX];
  size_t n = 0;
  // Stops at 63 characters to leave room for the terminator. The unsigned cast keeps negative char
  // values out of toupper, where they are undefined.
  for (; path[n] && n < sizeof name - 1; n++)
    name[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[n])));
  name[n] = '\0';
  // The system cannot run without its pack: it searches until the disc
  // answers, and says once why it waits.
  bool told = false;
  while (sceCdSearchFile(&pdemo->cdl_file, name) != 1) {
    if (!told) std::printf("%s: no such file on the disc; searching again every frame\n", name);
    told = true;
    sceGsSyncV(0);
  }
  std::printf("%s lsn:%d\n", name, static_cast<int>(pdemo->cdl_file.lsn));
}
