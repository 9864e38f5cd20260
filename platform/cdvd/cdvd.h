// libcdvd as the system calls it.
#pragma once

enum {
  SCECdINIT = 0x00, // initialise the library and the drive
  SCECdINoD = 0x01, // initialise without checking the drive
  SCECdEXIT = 0x05, // shut the library down
};

int sceCdInit(int mode);
