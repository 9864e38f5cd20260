// The table of the mode modules, in the order of the module table's rows.
#include "src/modules/modules.h"

#include "src/olmain/overlay.h" // OVL_ROWS

const OvlModuleDef* const mode_module_table[] = {
    &mod_info,    &mod_mg_run,  &mod_mg_coco,   &mod_lesson,   &mod_workout, &mod_records,
    &mod_options, &mod_endless, &mod_mg_camera, &mod_mg_block, &mod_mg_eat,
};
const int mode_module_count = sizeof mode_module_table / sizeof mode_module_table[0];
static_assert(sizeof mode_module_table / sizeof mode_module_table[0] == OVL_ROWS, "one module per row");
