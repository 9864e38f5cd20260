// Stand-in for the IOP boot and the mode-module location until they are
// built: the IOP needs no modules and no module is located.
#include "core/iop_boot.h"
#include "src/olmain/overlay.h"

struct sysBootRecord {
  int count;
};

const char* const sysIopImagePath = "cdrom0:\\DAZ70418\\MODULE\\IOPRP300.IMG;1";
const sysBootRecord sysBootList = {12};

int sysBootModules(const sysBootRecord*) { return 0x3020; }

void SetOverlayPos_init() {}
int SetOverlayPos_main() { return 1; }
