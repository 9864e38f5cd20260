// libmc as the system calls it.
#pragma once

int sceMcInit();
int sceMcEnd();
