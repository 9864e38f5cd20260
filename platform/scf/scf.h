// libscf: the console's settings as the system reads them.
#pragma once

#include "platform/types.h"

enum {
  SCE_YYYYMMDD = 0,
  SCE_MMDDYYYY = 1,
  SCE_DDMMYYYY = 2,
};

int sceScfGetDateNotation();
int sceScfGetLanguage();
int sceScfGetAspect();

// Host: the settings the console reports (default year/month/day, Japanese, 4:3).
void host_scf_set(int date_notation, int language, int aspect);
