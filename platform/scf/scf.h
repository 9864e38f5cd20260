// libscf: the console's settings as the system reads them, and the
// conversion of the clock's time to local time.
#pragma once

#include "platform/cdvd/cdvd.h" // sceCdCLOCK
#include "platform/types.h"

enum {
  SCE_YYYYMMDD = 0,
  SCE_MMDDYYYY = 1,
  SCE_DDMMYYYY = 2,
};

int sceScfGetDateNotation();
int sceScfGetLanguage();
int sceScfGetAspect();
// Converts a clock record in place from the clock's time zone to the
// console's local time.
void sceScfGetLocalTimefromRTC(sceCdCLOCK* rtc);

// Host: the settings the console reports (default year/month/day, Japanese, 4:3).
void host_scf_set(int date_notation, int language, int aspect);
