// packtool: compresses and decompresses single LZ streams, builds the three
// packs from files, lists them and extracts their items.
//
//   packtool compress a|b IN OUT
//   packtool decompress a|b IN OUT
//   packtool pack ot|ofs|file OUT IN...
//   packtool list ot|ofs|file PACK
//   packtool extract ot|ofs|file PACK DIR
//
// Format a is LZ-A (offset-table packs, `ot`), b is LZ-B (offset packs,
// `ofs`, and file packs, `file`).
#include "core/lz/pack.h"       // readers
#include "host/cli.h"           // the command line
#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "tools/lz/lz_encode.h" // encoders, whole-stream decoding
#include "tools/lz/pack_write.h" // writers

#include <cstdio>  // printf, fopen
#include <string>  // paths
#include <vector>  // buffers

namespace {

// Converts between plain files, single LZ streams and packs of them. main binds the command line
// to one set of variables, runs the command that was parsed and returns its exit code, 0 for
// success and 1 for failure. Packing collects its inputs and calls the writer for the kind, while
// listing and extracting share walk, which finds and decodes each item and passes it to a visitor.
// The file helpers print their own errors, so callers only pass the failure on.
bool read_file(const char* path, std::vector<u8>* out) {
  if (host_file_read(path, out)) return true;
  std::fprintf(stderr, "packtool: cannot read %s\n", path);
  return false;
}

bool write_file(const std::string& path, const std::vector<u8>& data) {
  if (host_file_write(path, data)) return true;
  std::fprintf(stderr, "packtool: cannot write %s\n", path.c_str());
  return false;
}

enum Kind { KIND_OT, KIND_OFS, KIND_FILE };

// When `a` is false the format is LZ-B. A stream that fails to decode returns before the output is
// touched.
int cmd_stream(bool compress, bool a, const char* in, const char* out) {
  std::vector<u8> data, result;
  if (!read_file(in, &data)) return 1;
  if (compress) {
    result = a ? lza_encode(data) : lzb_encode(data);
    std::printf("%zu -> %zu bytes\n", data.size(), result.size());
  } else {
    const char* error = "";
    bool ok = a ? lza_decode_all(data.data(), data.size(), &result, &error)
                : lzb_decode_all(data.data(), data.size(), &result, &error);
    if (!ok) {
      std::fprintf(stderr, "packtool: %s: %s\n", in, error);
      return 1;
    }
  }
  return write_file(out, result) ? 0 : 1;
}

// All inputs are read before anything is written, so one unreadable file means no pack. The order
// of the inputs is the order of the items handed to the writer.
int cmd_pack(Kind kind, const char* out, const std::vector<std::string>& inputs) {
  size_t n = inputs.size();
  PackItems items(n);
  for (size_t i = 0; i < n; i++)
    if (!read_file(inputs[i].c_str(), &items[i])) return 1;
  std::vector<u8> pack = kind == KIND_OT ? ot_pack_write(items) : kind == KIND_OFS ? ofs_pack_write(items)
                                                                                    : file_pack_write(items);
  std::printf("%zu items, %zu bytes\n", n, pack.size());
  return write_file(out, pack) ? 0 : 1;
}

// Walks the items of a pack; `visit` gets each decoded item. False on a
// damaged pack.
template <typename Visit>
bool walk(Kind kind, const std::vector<u8>& pack, Visit visit) {
  // Item offsets count from the start of the pack.
  const u8* p = pack.data();
  u32 len = static_cast<u32>(pack.size());
  // Only the ot and ofs kinds set the count; for a file pack it stays 0 and the loop does not look
  // at it.
  u32 count = 0;
  if (kind == KIND_OT && !ot_pack_count(p, len, &count)) return false;
  if (kind == KIND_OFS && !ofs_pack_count(p, len, &count)) return false;
  // The loop has no condition because the end depends on the kind: a file pack ends when its
  // record lookup returns 0, the others when i reaches count.
  for (u32 i = 0;; i++) {
    PackItem item{};
    if (kind == KIND_FILE) {
      u32 offset = 0;
      // Negative means damage, 0 the end of the records, and a positive result leaves the item's
      // place in offset.
      int r = file_pack_record(p, len, i, &offset);
      if (r < 0) return false;
      if (r == 0) return true;
      if (!file_pack_item(len, offset, &item)) return false;
    } else {
      // A count of 0 ends here at once, so an empty pack succeeds without a visit.
      if (i >= count) return true;
      bool ok = kind == KIND_OT ? ot_pack_item(p, len, i, &item) : ofs_pack_item(p, len, i, &item);
      if (!ok) return false;
    }
    std::vector<u8> data;
    const char* error = "";
    // The kind fixes the format: ot items are LZ-A, ofs and file items LZ-B. item.avail is the
    // number of input bytes the decoder is given.
    bool ok = kind == KIND_OT ? lza_decode_all(p + item.offset, item.avail, &data, &error)
                              : lzb_decode_all(p + item.offset, item.avail, &data, &error);
    if (!ok) {
      std::fprintf(stderr, "packtool: item %u: %s\n", i, error);
      return false;
    }
    // A visitor stops the walk by returning false, and walk then returns false too.
    if (!visit(i, item, data)) return false;
  }
}

int cmd_list(Kind kind, const char* path) {
  std::vector<u8> pack;
  if (!read_file(path, &pack)) return 1;
  std::printf("item   offset  decoded\n");
  // Rows are printed as the items decode, so those before a damaged item are already out when the
  // walk fails. The size shown is that of the decoded data, not a stored figure.
  bool ok = walk(kind, pack, [&](u32 i, const PackItem& item, const std::vector<u8>& data) {
    std::printf("%4u %8u %8zu", i, item.offset, data.size());
    // The stored size is compared for ot packs only. If the table holds 4096 and the item decodes
    // to 4000 bytes, the row shows 4000 and adds the 4096.
    if (kind == KIND_OT && item.size != data.size()) std::printf("  (table says %u)", item.size);
    std::printf("\n");
    return true;
  });
  if (!ok) std::fprintf(stderr, "packtool: %s: damaged pack\n", path);
  return ok ? 0 : 1;
}

// Items are written one by one during the walk, so files from before a failure stay in the folder.
int cmd_extract(Kind kind, const char* path, const char* dir) {
  std::vector<u8> pack;
  if (!read_file(path, &pack)) return 1;
  bool ok = walk(kind, pack, [&](u32 i, const PackItem&, const std::vector<u8>& data) {
    char name[32];
    // Four digits are a minimum: item 7 gives item0007.bin and item 12345 gives item12345.bin.
    // Even a ten-digit index fits the 32 bytes.
    std::snprintf(name, sizeof name, "/item%04u.bin", i);
    return write_file(std::string(dir) + name, data);
  });
  if (!ok) std::fprintf(stderr, "packtool: %s: damaged pack\n", path);
  return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compresses and decompresses single LZ streams, builds the three packs from files, lists them "
               "and extracts their items. Format a is LZ-A (offset-table packs, ot), b is LZ-B (offset "
               "packs, ofs, and file packs, file).",
               "packtool"};
  cli_setup(app);
  app.require_subcommand(1);
  const std::vector<std::pair<std::string, Kind>> kinds = {{"ot", KIND_OT}, {"ofs", KIND_OFS}, {"file", KIND_FILE}};
  const std::vector<std::pair<std::string, bool>> formats = {{"a", true}, {"b", false}};
  // The options store into these variables during cli_parse, so they must outlive it. Subcommands
  // can share them because exactly one is parsed.
  bool lza = false;
  Kind kind = KIND_OT;
  std::string in, out, pack, dir;
  std::vector<std::string> inputs;
  CLI::App* stream[2];
  // Index 0 is compress and 1 is decompress; the dispatch after parsing relies on the same order.
  for (int c = 0; c < 2; c++) {
    stream[c] = app.add_subcommand(c ? "decompress" : "compress",
                                   c ? "decodes one LZ stream" : "encodes a file as one LZ stream");
    cli_choice(*stream[c], "FORMAT", lza, "a (LZ-A) or b (LZ-B)", formats)->required();
    stream[c]->add_option("IN", in, "the file to read")->required();
    stream[c]->add_option("OUT", out, "the file to write")->required();
  }
  auto add_kind = [&](CLI::App* sub) {
    cli_choice(*sub, "KIND", kind, "the pack's kind: ot, ofs or file", kinds)->required();
  };
  CLI::App* pack_cmd = app.add_subcommand("pack", "builds a pack of the files, in order");
  add_kind(pack_cmd);
  pack_cmd->add_option("OUT", out, "the pack to write")->required();
  pack_cmd->add_option("IN", inputs, "the items' files")->required();
  CLI::App* list_cmd = app.add_subcommand("list", "lists a pack's items");
  add_kind(list_cmd);
  list_cmd->add_option("PACK", pack, "the pack")->required();
  CLI::App* extract_cmd = app.add_subcommand("extract", "writes each item as DIR/itemNNNN.bin");
  add_kind(extract_cmd);
  extract_cmd->add_option("PACK", pack, "the pack")->required();
  extract_cmd->add_option("DIR", dir, "the folder to write into")->required();
  app.footer("packtool SUBCOMMAND --help lists what a subcommand takes.");
  // A negative result means carry on; any other is the exit code.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  for (int c = 0; c < 2; c++)
    if (stream[c]->parsed()) return cmd_stream(c == 0, lza, in.c_str(), out.c_str());
  if (pack_cmd->parsed()) return cmd_pack(kind, out.c_str(), inputs);
  if (list_cmd->parsed()) return cmd_list(kind, pack.c_str());
  // A subcommand is required and the others are ruled out above, so this is extract.
  return cmd_extract(kind, pack.c_str(), dir.c_str());
}
