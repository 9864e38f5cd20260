// The disc reader as the rest of the system calls it.
#pragma once

#include "platform/types.h"

struct FileReadWork;

void file_read_init(FileReadWork* work);
// 1 when the reader is idle.
int file_read_wait();
void load_req_clear();
