// Stand-in for the disc reader until it is built: no data pack, the reader
// always idle.
#include "core/file.h"

void file_read_init(FileReadWork*) {}
int file_read_wait() { return 1; }
void load_req_clear() {}
