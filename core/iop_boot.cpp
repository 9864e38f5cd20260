// The IOP boot: the reboot with the replacement image from the disc folder,
// the eleven modules in list order, then the timers and unit resets the
// flag word asks for.
//
// Every IOP step is repeated until it succeeds, without a limit: a module
// missing from the disc holds the start-up here (the platform says why).
#include "core/iop_boot.h"

#include "core/fs.h"               // fs_drive_start, fs_set_host_mode
#include "platform/cdvd/cdvd.h"    // SCECdINIT, media codes
#include "platform/dev/dev.h"      // unit resets
#include "platform/dma/dma.h"      // sceDmaReset
#include "platform/iop/iop.h"      // reboot and module loading
#include "platform/sif/sif.h"      // sceSifInitRpc
#include "platform/timer/timer.h"  // T0_MODE, T1_MODE

namespace {

#define MODULE_DIR "cdrom0:\\DAZ70418\\MODULE\\"

const char* const k_boot_paths[] = {
    MODULE_DIR "IOPRP300.IMG;1", MODULE_DIR "SIO2MAN.IRX;1", MODULE_DIR "MCMAN.IRX;1",
    MODULE_DIR "MCSERV.IRX;1",   MODULE_DIR "PADMAN.IRX;1",  MODULE_DIR "LIBSD.IRX;1",
    MODULE_DIR "SDRDRV.IRX;1",   MODULE_DIR "USBD.IRX;1",    MODULE_DIR "EYETOY.IRX;1",
    MODULE_DIR "SDSTR3.IRX;1",   MODULE_DIR "LIBSMF2.IRX;1", MODULE_DIR "SD_CALL.IRX;1",
};

#undef MODULE_DIR

constexpr u32 TIMER0_MODE_HBLANK = TMODE_CUE | TMODE_CLKS_HBLANK << TMODE_CLKS_SHIFT;      // 0x83
constexpr u32 TIMER1_MODE_BUS256 = TMODE_CUE | TMODE_CLKS_BUSCLK_256 << TMODE_CLKS_SHIFT; // 0x82
static_assert(TIMER0_MODE_HBLANK == 0x83 && TIMER1_MODE_BUS256 == 0x82);

} // namespace

const sysBootRecord sysBootList = {k_boot_paths, 12, 0x7F};
const char* const sysIopImagePath = k_boot_paths[0];

int sysBootModules(const sysBootRecord* record) {
  const char* const* path = record->paths;
  int count = record->count;
  int media = record->flags & BOOT_MEDIA_DVD ? SCECdDVD : SCECdCD;
  sceSifInitRpc(0);
  fs_drive_start(SCECdINIT, media);
  if (record->flags & BOOT_IOP_IMAGE && count > 0) {
    while (!sceSifRebootIop(path[0])) {
    }
    while (!sceSifSyncIop()) {
    }
    sceSifInitRpc(0);
    sceSifInitIopHeap();
    sceSifLoadFileReset();
    fs_drive_start(SCECdINIT, media);
    sceFsReset();
    path++;
    count--;
  }
  for (int i = 0; i < count; i++)
    while (sceSifLoadModule(path[i], 0, "") < 0) {
    }
  fs_set_host_mode(0);
  if (record->flags & BOOT_TIMER0_HBLANK) timer_reg_write(T0_MODE, TIMER0_MODE_HBLANK);
  if (record->flags & BOOT_TIMER1_BUS256) timer_reg_write(T1_MODE, TIMER1_MODE_BUS256);
  if (record->flags & BOOT_RESET_VU0) sceDevVu0Reset();
  if (record->flags & BOOT_RESET_VU1) sceDevVu1Reset();
  if (record->flags & BOOT_RESET_GS_PATH) {
    sceDevVif1Reset();
    sceDevVu1Reset();
    sceDevGifReset();
  }
  if (record->flags & BOOT_RESET_DMA) sceDmaReset(1);
  return 0x3020;
}
