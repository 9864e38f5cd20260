// The SIF command and remote-procedure-call layer as the system calls it.
#pragma once

void sceSifInitRpc(unsigned int mode);
void sceSifExitCmd();
