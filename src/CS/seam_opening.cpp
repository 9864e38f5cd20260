// Stand-ins for the edit library's boot load: the library is never there.
// The library's card side (edit/edit_card.h) takes a bank buffer and the
// message block; the edit-library row still has to be moved onto it.
#include "src/CS/opening.h"

// A missing library: the edit-library row shows its message.
int opening_edit_lib_check(int) { return 1; }
int opening_edit_load_folder() { return 1; }
