// The mode modules compiled into the program, by the names their images
// give: the host hands this table to the module platform.
#pragma once

#include "platform/modules/modules.h" // OvlModuleDef

extern const OvlModuleDef mod_info, mod_mg_run, mod_mg_coco, mod_lesson, mod_workout, mod_records, mod_options,
    mod_endless, mod_mg_camera, mod_mg_block, mod_mg_eat;

extern const OvlModuleDef* const mode_module_table[];
extern const int mode_module_count;
