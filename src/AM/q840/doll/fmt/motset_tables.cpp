// The dance tables every motion set follows: the dance names of the file's
// offset table, the dances of each set, and the letter chains of each dance.
#include "src/AM/q840/doll/fmt/doll_fmt.h"

// These tables tie the dances together by name. A name's index here is also its slot in a motion
// set file's offset table, so "jazz2" at index 6 has its directory offset at byte 24. The other
// tables list dances in their own orders and repeat these spellings, so rows are matched by name
// and not by index.
const char* const motset_dance_name[20] = {"normal", "capoera1", "hiphop1", "hiphop2", "hopping1", "jazz1", "jazz2",
                                      "lock1",  "mhouse1",  "n31",     "sino_",   "soul1",    "soul2", "thouse2",
                                      "thouse3", "y11",     "y31",     "",        "",         ""};

// Neighbouring chains share a letter: the last letter of one opens the next, as in "abcde",
// "efghi", "ijklm". Dances with fewer than four chains are padded with "" at the end.
const MotsetChain motset_dance_con[MOTSET_CHAINS] = {
    {"normal", {"dummy", "dummy", "dummy", "dummy"}},
    {"hopping1", {"abcde", "efghi", "ijklm", ""}},
    {"y31", {"abc", "cdef", "fghijk", "klm"}},
    {"n31", {"abcde", "ef", "fghijklm", ""}},
    {"mhouse1", {"abcde", "efghi", "ijklm", ""}},
    {"jazz1", {"abcde", "efg", "ghijk", "klm"}},
    {"jazz2", {"abcde", "ef", "fghijklm", ""}},
    {"sino_", {"abcd", "defgh", "hijklm", ""}},
    {"lock1", {"abc", "cdef", "fghijk", "klm"}},
    {"thouse3", {"abcdefg", "ghijklm", "", ""}},
    {"thouse2", {"abcdef", "fgh", "hijklm", ""}},
    {"soul1", {"abcd", "defgh", "hijk", "klm"}},
    {"hiphop2", {"abcd", "defg", "ghi", "ijklm"}},
    {"soul2", {"abcd", "defg", "ghi", "ijklm"}},
    {"hiphop1", {"abcde", "efghi", "ijkln", ""}},
    {"capoera1", {"abcde", "efghijk", "klm", ""}},
    {"y11", {"abcdef", "fghi", "ijklm", ""}},
};

// Row s belongs to motion set s.
const char* const motset_dset[8][5] = {
    {"normal", "jazz2", "jazz1", "hiphop1", "lock1"},    {"normal", "lock1", "hiphop1", "hiphop2", "mhouse1"},
    {"normal", "y11", "y31", "hiphop2", "mhouse1"},      {"normal", "thouse2", "thouse3", "hopping1", "capoera1"},
    {"normal", "sino_", "mhouse1", "hopping1", "hiphop2"}, {"normal", "jazz2", "jazz1", "soul2", "n31"},
    {"normal", "thouse2", "thouse3", "hiphop1", "mhouse1"}, {"normal", "sino_", "n31", "mhouse1", "soul1"},
};


// The numbers have gaps, so an index does not give the name's digit.
const char* const motset_normal_name[9] = {"normal_00", "normal_m1", "normal_m3", "normal_m4", "normal_m5",
                                           "normal_f2", "normal_f3", "normal_f4", "normal_f5"};
