// The clip catalogue the content build writes (content/movies): the song
// clip codes, the common, extra and special clip names, and the pack file
// of every clip label.
//
// Labels: 0-687 song clips (the index of the code in movie_code_table),
// 688-697 the common clips, 698-836 the extra clips, which have no files.
#pragma once

#include "core/disc_entry.h" // DiscFileEntry
#include "platform/types.h"

constexpr int MOVIE_CODES = 688;   // song clip codes; the entry after them is null
constexpr int MOVIE_LABELS = 701;  // labels with a file position (698-700 have none)
constexpr int MOVIE_LABEL_COMMON = 688;
constexpr int MOVIE_LABEL_EXTRA = 698;
constexpr int BK_COMMON_CLIPS = 10;
constexpr int BK_EXTRA_CLIPS = 139;

extern const char* const movie_code_table[MOVIE_CODES + 1];
extern const char* const bk_common_clip_names[BK_COMMON_CLIPS];
extern const char* const bk_extra_clip_names[BK_EXTRA_CLIPS];
extern const u16 movie_file_number[MOVIE_LABELS];
extern const int movie_song_clip_count;

// movie_file.cpp: the file of a label, null for a label outside
// 0..697 or without a file in the pack.
const DiscFileEntry* movie_file(int label);
