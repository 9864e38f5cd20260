// The I/O processor's boot and module loading as the system calls them:
// the reboot with a replacement image from the disc, the services the main
// processor binds again afterwards, and the loading of IOP modules.
//
// The image and the modules are small files on the disc that name what
// they stand for; the modules themselves are compiled into the platform. A
// file's first line is IOP_IMAGE_TAG or IOP_MODULE_TAG followed by the name,
// e.g. "IOP module SDSTR3". Loading a module reads its file from the disc,
// checks the name against the modules the platform has, and starts the
// module (registers its SIF server, where it has one). A file that is
// missing or names nothing the platform knows is refused; the host prints
// why once per path and the caller is free to try again, as it would on
// the console. Every call takes IOP time on the timeline, so a caller that
// repeats a refused call lets the clock run.
#pragma once

#include "platform/types.h"

#include <string> // host: the loaded modules' names
#include <vector>

constexpr const char* IOP_IMAGE_TAG = "IOP image ";
constexpr const char* IOP_MODULE_TAG = "IOP module ";
constexpr int IOP_NAME_MAX = 15; // longest name a file may give

// Starts a reboot of the IOP with the image at `path` ("cdrom0:\...");
// 1 when it was started, 0 when refused (no such file, not an image).
// Every module loaded before is gone once the reboot has started.
int sceSifRebootIop(const char* path);
// 1 once the IOP has finished its reboot (or none is under way), else 0.
int sceSifSyncIop();
// Binds the IOP heap service again after a reboot; 0 on success, -1 while
// the IOP is still rebooting.
int sceSifInitIopHeap();
// Resets the module-loading client after a reboot.
void sceSifLoadFileReset();
// Resets the file I/O layer after a reboot; 0.
int sceFsReset();
// Loads and starts the module at `path` with `args` (`arg_len` bytes);
// the module's id (1 and up), or a negative code when refused.
int sceSifLoadModule(const char* path, int arg_len, const char* args);

enum {
  IOP_ERR_NO_FILE = -203,   // the file is not on the disc, or the device is not the disc
  IOP_ERR_NOT_MODULE = -204, // the file names no module the platform has
  IOP_ERR_BUSY = -205,      // the IOP is rebooting
  IOP_ERR_RESIDENT = -206,  // the module is loaded already
};

// Host: the name the first line of an image or module file gives after
// `tag` (`len` bytes of the file from its start, at most the tag, the name
// and its line end); "" and a reason when the line is not of that kind.
std::string host_iop_file_name(const u8* line, size_t len, const char* tag, std::string* why);
// Host: back to power-on (no module loaded, no reboot under way, nothing
// reported yet).
void host_iop_reset();
// Host: the names of the modules loaded since the last reboot, in order.
const std::vector<std::string>& host_iop_modules();
// Host: the number of reboots since host_iop_reset.
int host_iop_reboots();
