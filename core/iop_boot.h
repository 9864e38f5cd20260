// IOP boot and module loading.
#pragma once

struct sysBootRecord;

// The path of the replacement IOP image (the module list's first row).
extern const char* const sysIopImagePath;
int sysBootModules(const sysBootRecord* record);
extern const sysBootRecord sysBootList;
