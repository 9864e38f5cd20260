// The console settings, fixed for a run by the host.
#include "platform/scf/scf.h"

namespace {

int g_date_notation = SCE_YYYYMMDD;
int g_language = 0;
int g_aspect = 0;

} // namespace

int sceScfGetDateNotation() { return g_date_notation; }
int sceScfGetLanguage() { return g_language; }
int sceScfGetAspect() { return g_aspect; }

void host_scf_set(int date_notation, int language, int aspect) {
  g_date_notation = date_notation;
  g_language = language;
  g_aspect = aspect;
}
