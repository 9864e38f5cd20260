// The 3D dancers as the save data's defaults call them.
#pragma once

// Marks the starting characters available in SaveData.HideDoll.
void ps2dancerInitHide();
