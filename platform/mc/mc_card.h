// The card's image in a host folder, for the library's calls and the host
// tools.
//
//   FOLDER/.mcard   the format mark: the line "vorlante memory card", then
//                   one line "attr PATH HEX" for each entry whose attributes
//                   were set (PATH from the card's root, without a leading /)
//   FOLDER/NAME     the card's entries: a card folder is a host folder, a
//                   card file a host file
//
// A folder without the mark (or no folder at all) is an unformatted card.
// Host entries that are not card entries are not part of the card: names
// longer than 31 bytes, names that start with '.', names with bytes
// outside printable ASCII or a backslash, links and other kinds of file,
// and anything deeper than eight folders. The folder is outside input:
// every name, size and line is checked before it is used.
#pragma once

#include "platform/mc/mc.h"

#include <string>
#include <vector>

constexpr int MC_DEPTH_MAX = 8;
constexpr const char* MC_MARK_FILE = ".mcard";

struct McEntry {
  std::string name;
  bool dir = false;
  u64 size = 0;    // bytes of a file; entries of a folder ("." and ".." counted)
  u16 attr = 0;
  sceMcStDateTime create = {}, modify = {};
};

// A card name: 1 to 31 bytes of printable ASCII, no '/' or backslash, no
// leading '.' (so never "." or "..").
bool mc_name_ok(const std::string& name);
// A card path ("/A/B" or "A/B"; empty names between slashes are skipped)
// as its names; false when a name is not a card name, the path is longer
// than MC_PATH_MAX or deeper than MC_DEPTH_MAX. With `pattern` the last
// name may hold '*' and '?'; an empty last name is kept as "".
bool mc_split_path(const char* path, bool pattern, std::vector<std::string>* names);
std::string mc_join(const std::vector<std::string>& names); // "A/B"
// True when the pattern ('*' any run, '?' one byte) matches the name.
bool mc_match(const char* pattern, const char* name);

bool mc_card_formatted(const std::string& folder);
// Writes a fresh mark and removes every card entry. A folder that holds
// other files but no mark is not a card and is left alone (false).
bool mc_card_format(const std::string& folder, std::string* error);
// Removes the mark and every card entry.
void mc_card_erase(const std::string& folder);

// The entry at `names` (an empty list is the root folder); false when none.
bool mc_card_stat(const std::string& folder, const std::vector<std::string>& names, McEntry* out);
// The entries of a folder in card order: ".", "..", then by name (bytes);
// false when `names` is not a folder of the card.
bool mc_card_list(const std::string& folder, const std::vector<std::string>& names, std::vector<McEntry>* out);
// KB in use, the root folder's first cluster not counted.
u64 mc_card_used_kb(const std::string& folder);
// Free entries in the clusters of a folder (0 or 1: two entries a cluster).
int mc_card_free_entries(u64 entries);
// Clusters of a file of `bytes`, and of a folder of `entries`.
u64 mc_file_clusters(u64 bytes);
u64 mc_dir_clusters(u64 entries);

// Host paths of entries.
std::string mc_host_path(const std::string& folder, const std::vector<std::string>& names);
// Reads a whole card file; false when missing or unreadable.
bool mc_card_read(const std::string& folder, const std::vector<std::string>& names, std::vector<u8>* out);
// Replaces a card file all at once (a temporary file renamed over it).
bool mc_card_write(const std::string& folder, const std::vector<std::string>& names, const std::vector<u8>& data);
bool mc_card_mkdir(const std::string& folder, const std::vector<std::string>& names);
// Removes a file or an empty folder, and its attribute line.
bool mc_card_remove(const std::string& folder, const std::vector<std::string>& names);
// The attributes an entry has had set, or the defaults of its kind.
u16 mc_card_attr(const std::string& folder, const std::vector<std::string>& names, bool dir);
bool mc_card_set_attr(const std::string& folder, const std::vector<std::string>& names, u16 attr);
