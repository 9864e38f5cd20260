// The clip labels' files: the catalogue's pack numbers looked up in the
// data pack's entry table.
#include "src/AM/q840/disp/movie_catalogue.h"

#include "core/file.h" // disc_file

const DiscFileEntry* movie_file(int label) {
  if (label < 0 || label >= MOVIE_LABEL_EXTRA) return nullptr;
  u16 n = movie_file_number[label];
  return n ? disc_file(n) : nullptr;
}
