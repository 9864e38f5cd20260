// The module data file's writer, for the content compiler and the tests.
#include "src/modules/common/mod_data.h"

#include "platform/le.h" // le_put32

namespace {

// Pads with zeros to the next multiple of 16: 33 bytes become 48, while 32 stay 32.
void align16(std::vector<u8>* out) { out->resize((out->size() + 15) / 16 * 16, 0); }

} // namespace

// Both tables are reserved as zeros and filled in while texts and pictures are appended behind
// them. One row "a", "b" and a 5-byte picture give strings = 40, texts at 48 and 50, the picture
// at 64 and a size of 80. On failure `*error` is set and `*out` is untouched.
bool mod_data_write(const ModDataDesc& desc, std::vector<u8>* out, std::string* error) {
  u32 langs = static_cast<u32>(desc.rows.size());
  if (langs != 1 && langs != MOD_DATA_LANGS) {
    *error = "a module's texts have 1 or 6 rows, not " + std::to_string(langs);
    return false;
  }
  u32 count = static_cast<u32>(desc.rows[0].size());
  for (const auto& row : desc.rows)
    if (row.size() != count) {
      *error = "every row of texts has the same number of strings";
      return false;
    }
  if (count > MOD_DATA_MAX_STRINGS || desc.picts.size() > MOD_DATA_MAX_PICTS) {
    *error = "too many strings or pictures";
    return false;
  }
  out->assign(MOD_DATA_HEADER, 0);
  u32 pict_table = static_cast<u32>(out->size());
  out->resize(out->size() + 8 * desc.picts.size(), 0);
  u32 strings = static_cast<u32>(out->size());
  out->resize(out->size() + 4 * langs * count, 0);
  for (u32 r = 0; r < langs; r++)
    for (u32 i = 0; i < count; i++) {
      // The current size is the offset of the string about to be appended. `out->data()` is
      // fetched anew for each write, since appending may move the buffer.
      le_put32(out->data() + strings + 4 * (r * count + i), static_cast<u32>(out->size()));
      const std::string& s = desc.rows[r][i];
      out->insert(out->end(), s.begin(), s.end());
      out->push_back(0);
    }
  for (size_t n = 0; n < desc.picts.size(); n++) {
    align16(out);
    le_put32(out->data() + pict_table + 8 * n, static_cast<u32>(out->size()));
    // The recorded size is the picture's own length, without the padding that follows it.
    le_put32(out->data() + pict_table + 8 * n + 4, static_cast<u32>(desc.picts[n].size()));
    out->insert(out->end(), desc.picts[n].begin(), desc.picts[n].end());
  }
  align16(out);
  // The header goes in last because the file's size is final only after the closing padding.
  le_put32(out->data(), MOD_DATA_MAGIC);
  le_put32(out->data() + 4, static_cast<u32>(out->size()));
  le_put32(out->data() + 8, langs);
  le_put32(out->data() + 12, count);
  le_put32(out->data() + 16, strings);
  le_put32(out->data() + 20, static_cast<u32>(desc.picts.size()));
  le_put32(out->data() + 24, pict_table);
  return true;
}
