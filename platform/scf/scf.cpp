// The console settings, fixed for a run by the host, and the clock's
// conversion to local time.
#include "platform/scf/scf.h"

namespace {

int g_date_notation = SCE_YYYYMMDD;
int g_language = 0;
int g_aspect = 0;

} // namespace

int sceScfGetDateNotation() { return g_date_notation; }
int sceScfGetLanguage() { return g_language; }
int sceScfGetAspect() { return g_aspect; }

// The stand-in clock keeps the host's local time (platform/cdvd), so the
// console's zone is the clock's own and the record is already local.
void sceScfGetLocalTimefromRTC(sceCdCLOCK*) {}

void host_scf_set(int date_notation, int language, int aspect) {
  g_date_notation = date_notation;
  g_language = language;
  g_aspect = aspect;
}
