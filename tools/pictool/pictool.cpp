// pictool: the system's picture files from PNG files and back.
//
//   pictool topic IN.png OUT.tcb [--type 1..5]   PNG to picture (default 5, 8-bit)
//   pictool topng IN.tcb OUT.png [--palette N]   picture to PNG (palette N of a
//                                                4-bit picture with 256 colours)
//   pictool info IN.tcb                          prints the header
//
// Types: 1 16-bit, 2 24-bit, 3 32-bit colour, 4 4-bit, 5 8-bit indexed.
// Colours are reduced by median cut for the indexed types.
#include "render/tcb/tcb.h" // tcb_read, TCB_* types
#include "tools/pic/pic.h"   // PNG files, picture conversion

#include <cstdio>  // printf, fprintf
#include <cstdlib> // strtol
#include <cstring> // strcmp
#include <string>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pictool topic IN.png OUT.tcb [--type 1..5]\n"
               "       pictool topng IN.tcb OUT.png [--palette N]\n"
               "       pictool info IN.tcb\n");
  return 2;
}

// The value of option `name` among argv[from..], or `fallback`.
long option(int argc, char** argv, int from, const char* name, long fallback) {
  for (int i = from; i + 1 < argc; i++)
    if (!std::strcmp(argv[i], name)) return std::strtol(argv[i + 1], nullptr, 10);
  return fallback;
}

int to_picture(const char* in, const char* out, long type) {
  if (type < TCB_CT16 || type > TCB_T8) return usage();
  Pic p;
  std::string error;
  if (!pic_png_read(in, &p, &error)) {
    std::fprintf(stderr, "pictool: %s\n", error.c_str());
    return 1;
  }
  std::vector<u8> data = pic_tcb_from(p, static_cast<u32>(type));
  if (data.empty()) {
    std::fprintf(stderr, "pictool: %s: %d by %d does not make a picture of type %ld\n", in, p.w, p.h, type);
    return 1;
  }
  if (!pic_file_write(out, data)) {
    std::fprintf(stderr, "pictool: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int to_png(const char* in, const char* out, long palette) {
  std::vector<u8> data;
  if (!pic_file_read(in, &data)) {
    std::fprintf(stderr, "pictool: cannot read %s\n", in);
    return 1;
  }
  Pic p;
  std::string error;
  if (!pic_tcb_decode(data.data(), static_cast<u32>(data.size()), static_cast<int>(palette), &p, &error)) {
    std::fprintf(stderr, "pictool: %s: %s\n", in, error.c_str());
    return 1;
  }
  if (!pic_png_write(out, p, &error)) {
    std::fprintf(stderr, "pictool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int info(const char* in) {
  std::vector<u8> data;
  if (!pic_file_read(in, &data)) {
    std::fprintf(stderr, "pictool: cannot read %s\n", in);
    return 1;
  }
  TcbInfo i;
  TcbStatus st = tcb_read(data.data(), static_cast<u32>(data.size()), &i);
  if (st != TCB_OK) {
    std::fprintf(stderr, "pictool: %s: %s\n", in, tcb_status_name(st));
    return 1;
  }
  std::printf("%s: type %u, %u by %u, %u colours, image %u bytes, CLUT %u bytes, file %zu bytes\n", in, i.type, i.w,
              i.h, i.colors, i.image_bytes, i.clut_bytes, data.size());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && !std::strcmp(argv[1], "topic"))
    return to_picture(argv[2], argv[3], option(argc, argv, 4, "--type", TCB_T8));
  if (argc >= 4 && !std::strcmp(argv[1], "topng"))
    return to_png(argv[2], argv[3], option(argc, argv, 4, "--palette", 0));
  if (argc == 3 && !std::strcmp(argv[1], "info")) return info(argv[2]);
  return usage();
}
