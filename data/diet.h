// The workout records as the save data's defaults call them.
#pragma once

// Resets player p's workout record to its defaults.
void diet_set_default(int player);
