// The IOP's reboot and its module loading: each file is looked up on the
// disc and its first line read (a file larger than IOP memory is refused
// unread); the name it gives picks one of the modules compiled into the
// platform, whose start function runs (where it has one). A module file
// must give the name it is filed under, so a misnamed file is reported as
// itself rather than as the module it names.
//
// Needs the disc folder (platform/cdvd), the SIF server list and the
// timeline. Modules without a start function keep no state of their own
// on the host: the libraries they serve work without them.
#include "platform/iop/iop.h"

#include "platform/cdvd/cdvd.h"          // host_cdvd_file_size, host_cdvd_read_part
#include "platform/iop/iop_mem.h"        // host_iop_mem_reset: a reboot clears IOP memory
#include "platform/iop/sound_driver.h"   // sdrdrv_module_start
#include "platform/iop/stream_module.h"  // sdstr3_module_start
#include "platform/kernel/host_kernel.h" // timeline, host_kernel_wait_event
#include "platform/sif/sif.h"            // host_sif_unregister_all

#include <cctype>  // toupper
#include <cstdio>  // fprintf
#include <cstring> // strlen, strncmp
#include <set>     // paths already reported

namespace {

// How long the IOP takes: a reboot, and one module load (or a refusal).
constexpr s64 IOP_REBOOT_NS = 200000000;
constexpr s64 IOP_CALL_NS = 4000000;
constexpr int IOP_EVENT_PRIORITY = 12;
constexpr const char* DISC_DEVICE = "cdrom0:";

struct ModuleRow {
  const char* name;
  int (*start)(); // null: nothing to start on the host
};

const ModuleRow k_modules[] = {
    {"SIO2MAN", nullptr}, {"MCMAN", nullptr}, {"MCSERV", nullptr},  {"PADMAN", nullptr},
    {"LIBSD", nullptr},   {"SDRDRV", sdrdrv_module_start}, {"USBD", nullptr},   {"EYETOY", nullptr},
    {"SDSTR3", sdstr3_module_start},            {"LIBSMF2", nullptr}, {"SD_CALL", nullptr},
};

struct IopWork {
  bool rebooting;
  s64 reboot_done; // time the reboot ends
  int reboots;
  std::vector<std::string> loaded;
  std::set<std::string> reported; // paths whose refusal was printed
} g;

void wake_nop(void*) {}

// The caller's thread waits until `when` on the timeline.
void wait_until(s64 when) {
  host_event_schedule(when, IOP_EVENT_PRIORITY, "iop", wake_nop, nullptr);
  while (host_time_now() < when) host_kernel_wait_event();
}

void report_once(const char* path, const std::string& why) {
  if (!g.reported.insert(path).second) return;
  std::fprintf(stderr, "iop: %s: %s; the system tries again\n", path, why.c_str());
}

// The name the file at `path` gives after `tag`; "" and a reason when the
// file is missing, from another device or not of that kind.
std::string named_in_file(const char* path, const char* tag, std::string* why) {
  size_t dev = std::strlen(DISC_DEVICE);
  bool on_disc = std::strlen(path) > dev;
  for (size_t i = 0; on_disc && i < dev; i++)
    on_disc = std::toupper(static_cast<unsigned char>(path[i])) ==
              std::toupper(static_cast<unsigned char>(DISC_DEVICE[i]));
  if (!on_disc) {
    *why = "only the disc (cdrom0:) holds IOP files here";
    return "";
  }
  u64 size = 0;
  if (!host_cdvd_file_size(path + dev, &size)) {
    *why = "no such file on the disc";
    return "";
  }
  if (size > IOP_RAM_SIZE) {
    *why = "the file is " + std::to_string(size) + " bytes; IOP memory holds " + std::to_string(IOP_RAM_SIZE);
    return "";
  }
  // The first line: the tag, the name and its end.
  size_t tag_len = std::strlen(tag);
  std::vector<u8> bytes;
  if (!host_cdvd_read_part(path + dev, 0, tag_len + IOP_NAME_MAX + 2, &bytes)) {
    *why = "the file cannot be read";
    return "";
  }
  return host_iop_file_name(bytes.data(), bytes.size(), tag, why);
}

// The module a path files: its last component up to the extension, in
// capitals ("cdrom0:\DAZ70418\MODULE\SDRDRV.IRX;1" files SDRDRV).
std::string filed_name(const char* path) {
  std::string p = path;
  size_t from = p.find_last_of("\\/:");
  p = from == std::string::npos ? p : p.substr(from + 1);
  p = p.substr(0, p.find_first_of(".;"));
  for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return p;
}

} // namespace

std::string host_iop_file_name(const u8* line, size_t len, const char* tag, std::string* why) {
  size_t tag_len = std::strlen(tag);
  if (len < tag_len || std::strncmp(reinterpret_cast<const char*>(line), tag, tag_len) != 0) {
    *why = std::string("the file does not begin with \"") + tag + "\"";
    return "";
  }
  std::string name;
  for (size_t i = tag_len; i < len && line[i] != '\n' && line[i] != '\r'; i++) {
    char c = static_cast<char>(line[i]);
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok || name.size() == IOP_NAME_MAX) {
      *why = "the name in the file is not 1 to 15 capitals, digits or '_'";
      return "";
    }
    name += c;
  }
  if (name.empty()) *why = "the file names nothing";
  return name;
}

int sceSifRebootIop(const char* path) {
  std::string why;
  std::string image = named_in_file(path, IOP_IMAGE_TAG, &why);
  if (image.empty()) {
    report_once(path, why);
    wait_until(host_time_now() + IOP_CALL_NS);
    return 0;
  }
  host_sif_unregister_all();
  host_iop_mem_reset();
  g.loaded.clear();
  g.rebooting = true;
  g.reboots++;
  g.reboot_done = host_time_now() + IOP_REBOOT_NS;
  host_event_schedule(g.reboot_done, IOP_EVENT_PRIORITY, "iop-reboot", wake_nop, nullptr);
  return 1;
}

int sceSifSyncIop() {
  if (!g.rebooting) return 1;
  if (host_time_now() >= g.reboot_done) {
    g.rebooting = false;
    return 1;
  }
  // The poll of the sub-bus takes time: the caller's loop lets the clock run.
  host_kernel_wait_event();
  return 0;
}

int sceSifInitIopHeap() { return sceSifSyncIop() == 1 ? 0 : -1; }

void sceSifLoadFileReset() {}

int sceFsReset() { return 0; }

int sceSifLoadModule(const char* path, int, const char*) {
  wait_until(host_time_now() + IOP_CALL_NS);
  if (sceSifSyncIop() != 1) return IOP_ERR_BUSY;
  std::string why;
  std::string name = named_in_file(path, IOP_MODULE_TAG, &why);
  if (name.empty()) {
    report_once(path, why);
    return IOP_ERR_NO_FILE;
  }
  const ModuleRow* row = nullptr;
  for (const ModuleRow& r : k_modules)
    if (name == r.name) row = &r;
  if (!row) {
    report_once(path, "the file names \"" + name + "\", a module the IOP does not have");
    return IOP_ERR_NOT_MODULE;
  }
  if (name != filed_name(path)) {
    report_once(path, "the file names \"" + name + "\", not the module it is filed as");
    return IOP_ERR_NOT_MODULE;
  }
  for (const std::string& n : g.loaded)
    if (n == name) {
      report_once(path, "the module " + name + " is loaded already");
      return IOP_ERR_RESIDENT;
    }
  if (row->start) row->start();
  g.loaded.push_back(name);
  return static_cast<int>(g.loaded.size());
}

void host_iop_reset() { g = IopWork{}; }

const std::vector<std::string>& host_iop_modules() { return g.loaded; }

int host_iop_reboots() { return g.reboots; }
