// pictool: the system's picture files from PNG files and back.
//
//   pictool topic IN.png OUT.tcb [--type 1..5]   PNG to picture (default 5, 8-bit)
//   pictool topng IN.tcb OUT.png [--palette N]   picture to PNG (palette N of a
//                                                4-bit picture with 256 colours)
//   pictool info IN.tcb                          prints the header
//
// Types: 1 16-bit, 2 24-bit, 3 32-bit colour, 4 4-bit, 5 8-bit indexed.
// Colours are reduced by median cut for the indexed types.
#include "host/cli.h"        // the command line
#include "render/tcb/tcb.h" // tcb_read, TCB_* types
#include "tools/pic/pic.h"   // PNG files, picture conversion

#include <cstdio> // printf, fprintf
#include <string>

namespace {

int to_picture(const char* in, const char* out, long type) {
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
  CLI::App app{"Converts between PNG files and the system's picture files.", "pictool"};
  cli_setup(app);
  app.require_subcommand(1);
  std::string in, out;
  long type = TCB_T8, palette = 0;
  CLI::App* topic = app.add_subcommand("topic", "a PNG file to a picture (colours reduced by median cut for "
                                                "the indexed types)");
  topic->add_option("IN", in, "the PNG file")->required();
  topic->add_option("OUT", out, "the picture to write")->required();
  cli_number(*topic, "--type", type, "1 16-bit, 2 24-bit, 3 32-bit colour, 4 4-bit, 5 8-bit indexed (default 5)",
             TCB_CT16, TCB_T8);
  CLI::App* topng = app.add_subcommand("topng", "a picture to a PNG file");
  topng->add_option("IN", in, "the picture")->required();
  topng->add_option("OUT", out, "the PNG file to write")->required();
  cli_number(*topng, "--palette", palette, "the palette of a 4-bit picture with 256 colours", 0, 15);
  CLI::App* info_cmd = app.add_subcommand("info", "prints a picture's header");
  info_cmd->add_option("IN", in, "the picture")->required();
  app.footer("pictool SUBCOMMAND --help lists what a subcommand takes.");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (topic->parsed()) return to_picture(in.c_str(), out.c_str(), type);
  if (topng->parsed()) return to_png(in.c_str(), out.c_str(), palette);
  return info(in.c_str());
}
