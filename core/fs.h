// The file server: the drive's start-up, the vertical-blank-end handler that
// paces the disc-stream reader, the position of the data pack, the device
// and folder names, and a bounded string append for the card layers.
#pragma once

#include "platform/types.h"

#include <cstddef> // size_t

// The configuration words the server start hands to fs_server_init.
struct FsConfig {
  s32 media_setting; // by the media table: CD 6, DVD 1, other 7
  s32 first;         // 0
  s32 second;        // 1
};

struct FsWork {
  s32 media_setting;
  s32 first;
  s32 second;
  const char* device;    // device prefix ("" in this system)
  const char* folder;    // the disc folder ("\DAZ70418")
  s32 option[3];         // set to 1, 1, 0 by the disc reader
  s32 handshake_sema[2]; // interrupt handshake: a signal on the first is passed to the second
  s32 intc_handler;      // the vertical-blank-end handler's id
  s32 loader_priority;
  s32 request_sema;      // the loader thread waits here
  s32 lock_sema;         // admits one holder
  s32 loader_thread;
  s32 host_mode;         // 1 = files from a host device
  const char* pack_name;
  u32 pack_sector;       // first sector of the data pack
  s32 countdown;         // frames; decremented by the handler while non-zero
};

// The server start for the disc reader: drive, stream reader, the disc
// library's callback thread and the loader thread.
void fs_start(int mode, int media);
// The short drive start of the IOP boot; 1 when the drive took the media.
int fs_drive_start(int mode, int media);
// Starts the drive, repeating from the top until it ends well.
void fs_drive_init(int mode, int media);
void fs_server_init(const FsConfig* config, int priority);
// The handler run at the end of every vertical blank (interrupt context).
int fs_vblank_end(int cause);

void fs_set_pack(const char* name, u32 first_sector);
u32 fs_pack_sector();
void fs_set_device(const char* prefix, const char* folder);
// The three option words; each setter returns the old value.
s32 fs_set_option0(s32 value);
s32 fs_set_option1(s32 value);
s32 fs_set_option2(s32 value);
void fs_set_host_mode(int flag);
FsWork* fs_work();

// Appends `src` to the string in `dst` (a buffer of `capacity` bytes),
// cutting it so the result and its terminator fit; returns dst.
char* sysStrAppend(char* dst, size_t capacity, const char* src);
