// The console-settings record and the date notation.
#include "src/sys/sys_demo.h"

#include "platform/scf/scf.h" // sceScfGetDateNotation

_tag_SYS_SCF_WORK* pscf;

void sysInitScf(_tag_SYS_SCF_WORK* work) {
  pscf = work;
  pscf->date_notation = sceScfGetDateNotation();
  pscf->language = 0;
}

int sysGetDateNotation() { return pscf->date_notation; }
