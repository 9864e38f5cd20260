// The camera for the mini-games that are played with the hands: the game
// starts the camera itself and ends it when it leaves, shows the live
// picture behind its own drawing, and reads hand motion in marked zones.
#pragma once

#include "src/modules/common/mod_screen.h" // ModColour

// The zones, in screen units (x -320..320, y -240..240 of the picture).
enum { MOD_ZONE_LEFT, MOD_ZONE_RIGHT, MOD_ZONE_TOP, MOD_ZONES };

void mod_camera_start();
void mod_camera_end(); // asks the camera to stop (request code 4)
bool mod_camera_running();
// 1 when the camera sees a hand moving in the zone this frame.
bool mod_camera_zone(int zone);
// The backdrop: a light wash over the live picture while the camera runs,
// else the module's gradient.
void mod_camera_backdrop(ModColour top, ModColour bottom);
// The marked zones (those in `mask`, bit per zone), lit while a hand moves
// in them.
void mod_camera_zones_draw(u32 mask);
