// The disc folder's layout, shared by the library's files: where each file
// of the folder lies on the disc, and the sector reader over it.
#pragma once

#include "platform/types.h"

#include <string> // paths
#include <vector> // the layout

struct CdvdFile {
  std::string key;  // the disc path, upper-cased, components joined by '\'
  std::string host; // the host path
  std::string name; // the last component as the folder spells it
  u32 lsn;          // first sector
  u32 size;         // bytes
};

// The layout of the current folder, built on first use after a change of
// folder or a library start; empty when there is no disc.
const std::vector<CdvdFile>& cdvd_layout();
void cdvd_layout_forget();
bool cdvd_disc_present();
// The disc path in the layout's key form.
std::string cdvd_key(const char* disc_path);
// Copies `count` sectors from `lsn` into `out`; SCECdErNO, SCECdErEOM when
// the range reaches past the end of the disc, SCECdErREAD when a file of the
// folder cannot be read.
int cdvd_read_sectors(u32 lsn, u32 count, u8* out);
// Clears the count of bytes host_cdvd_read_part has read.
void cdvd_part_bytes_clear();
