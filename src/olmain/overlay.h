// The mode-module loader as the boot task calls it: locating the modules.
#pragma once

void SetOverlayPos_init();
// 1 when every module has been located.
int SetOverlayPos_main();
