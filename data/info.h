// The information releases as the save data's defaults call them.
#pragma once

// Releases information text n (a hook that records nothing).
void info_release(int text);
