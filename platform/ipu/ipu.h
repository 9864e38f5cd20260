// libipu as the system calls it: initialisation and reset of the movie decoder.
#pragma once

void sceIpuInit();
void sceIpuReset();
