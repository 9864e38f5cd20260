// What mktrain's two files share: the pictures of the training pack, each
// drawn for its role on the training screens.
#pragma once

#include "tools/pic/pic.h"

#include "platform/types.h"

#include <string>
#include <vector>

struct TrainPicture {
  std::vector<u8> tcb; // the picture file
  Pic view;            // what it shows, for the previews
};

// Picture i (0-35) of the pack; `font20` is the 20-dot font picture file
// that picture 34 carries.
TrainPicture train_picture(int i, const std::vector<u8>& font20);
