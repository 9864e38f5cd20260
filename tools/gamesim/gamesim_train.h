// gamesim --train: the training mode as the mode menu enters it.
#pragma once

// One field of the mode; `first` on the field that enters it. False once
// the mode has ended.
bool gamesim_train_step(long long frame, bool first);
