// libcdvd as the system calls it.
//
// The disc is a host folder. Paths on the disc are written with
// backslashes from the root ("\DAZ70418\SD.BIN;1"); names match without
// regard to case and without the ";1" version suffix.
#pragma once

#include "platform/types.h"

#include <string> // host paths
#include <vector> // whole-file reads

enum {
  SCECdINIT = 0x00, // initialise the library and the drive
  SCECdINoD = 0x01, // initialise without checking the drive
  SCECdEXIT = 0x05, // shut the library down
};

int sceCdInit(int mode);

// Host: the folder that stands for the disc.
void host_cdvd_set_root(const std::string& folder);
const std::string& host_cdvd_root();
// Host: the host path of a disc path, or "" when no such file is on the disc.
std::string host_cdvd_find(const char* disc_path);
// Host: reads a whole file of the disc; false when it is missing or unreadable.
bool host_cdvd_read_whole(const char* disc_path, std::vector<u8>* out);
