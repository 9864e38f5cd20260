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
#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "tools/lz/lz_encode.h" // encoders, whole-stream decoding
#include "tools/lz/pack_write.h" // writers

#include <cstdio>  // printf, fopen
#include <cstring> // strcmp
#include <string>  // paths
#include <vector>  // buffers

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: packtool compress a|b IN OUT\n"
               "       packtool decompress a|b IN OUT\n"
               "       packtool pack ot|ofs|file OUT IN...\n"
               "       packtool list ot|ofs|file PACK\n"
               "       packtool extract ot|ofs|file PACK DIR\n");
  return 2;
}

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

enum Kind { KIND_OT, KIND_OFS, KIND_FILE, KIND_NONE };

Kind kind_of(const char* s) {
  if (!std::strcmp(s, "ot")) return KIND_OT;
  if (!std::strcmp(s, "ofs")) return KIND_OFS;
  if (!std::strcmp(s, "file")) return KIND_FILE;
  return KIND_NONE;
}

int cmd_stream(bool compress, const char* fmt, const char* in, const char* out) {
  bool a = !std::strcmp(fmt, "a");
  if (!a && std::strcmp(fmt, "b")) return usage();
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

int cmd_pack(Kind kind, const char* out, int n, char** inputs) {
  PackItems items(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    if (!read_file(inputs[i], &items[static_cast<size_t>(i)])) return 1;
  std::vector<u8> pack = kind == KIND_OT ? ot_pack_write(items) : kind == KIND_OFS ? ofs_pack_write(items)
                                                                                    : file_pack_write(items);
  std::printf("%d items, %zu bytes\n", n, pack.size());
  return write_file(out, pack) ? 0 : 1;
}

// Walks the items of a pack; `visit` gets each decoded item. False on a
// damaged pack.
template <typename Visit>
bool walk(Kind kind, const std::vector<u8>& pack, Visit visit) {
  const u8* p = pack.data();
  u32 len = static_cast<u32>(pack.size());
  u32 count = 0;
  if (kind == KIND_OT && !ot_pack_count(p, len, &count)) return false;
  if (kind == KIND_OFS && !ofs_pack_count(p, len, &count)) return false;
  for (u32 i = 0;; i++) {
    PackItem item{};
    if (kind == KIND_FILE) {
      u32 offset = 0;
      int r = file_pack_record(p, len, i, &offset);
      if (r < 0) return false;
      if (r == 0) return true;
      if (!file_pack_item(len, offset, &item)) return false;
    } else {
      if (i >= count) return true;
      bool ok = kind == KIND_OT ? ot_pack_item(p, len, i, &item) : ofs_pack_item(p, len, i, &item);
      if (!ok) return false;
    }
    std::vector<u8> data;
    const char* error = "";
    bool ok = kind == KIND_OT ? lza_decode_all(p + item.offset, item.avail, &data, &error)
                              : lzb_decode_all(p + item.offset, item.avail, &data, &error);
    if (!ok) {
      std::fprintf(stderr, "packtool: item %u: %s\n", i, error);
      return false;
    }
    if (!visit(i, item, data)) return false;
  }
}

int cmd_list(Kind kind, const char* path) {
  std::vector<u8> pack;
  if (!read_file(path, &pack)) return 1;
  std::printf("item   offset  decoded\n");
  bool ok = walk(kind, pack, [&](u32 i, const PackItem& item, const std::vector<u8>& data) {
    std::printf("%4u %8u %8zu", i, item.offset, data.size());
    if (kind == KIND_OT && item.size != data.size()) std::printf("  (table says %u)", item.size);
    std::printf("\n");
    return true;
  });
  if (!ok) std::fprintf(stderr, "packtool: %s: damaged pack\n", path);
  return ok ? 0 : 1;
}

int cmd_extract(Kind kind, const char* path, const char* dir) {
  std::vector<u8> pack;
  if (!read_file(path, &pack)) return 1;
  bool ok = walk(kind, pack, [&](u32 i, const PackItem&, const std::vector<u8>& data) {
    char name[32];
    std::snprintf(name, sizeof name, "/item%04u.bin", i);
    return write_file(std::string(dir) + name, data);
  });
  if (!ok) std::fprintf(stderr, "packtool: %s: damaged pack\n", path);
  return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const char* cmd = argv[1];
  if ((!std::strcmp(cmd, "compress") || !std::strcmp(cmd, "decompress")) && argc == 5)
    return cmd_stream(cmd[0] == 'c', argv[2], argv[3], argv[4]);
  if (argc < 4) return usage();
  Kind kind = kind_of(argv[2]);
  if (kind == KIND_NONE) return usage();
  if (!std::strcmp(cmd, "pack")) return cmd_pack(kind, argv[3], argc - 4, argv + 4);
  if (!std::strcmp(cmd, "list") && argc == 4) return cmd_list(kind, argv[3]);
  if (!std::strcmp(cmd, "extract") && argc == 5) return cmd_extract(kind, argv[3], argv[4]);
  return usage();
}
