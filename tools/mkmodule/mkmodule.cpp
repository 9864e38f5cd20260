// mkmodule: writes the mode-module images from their manifest.
//
//   mkmodule --manifest FILE --out DIR
//
// Each line of the manifest (`#` starts a comment) makes one image:
//   image FILE MODULE FUNCTIONS ZERO-BYTES [INITIALISER...]
// FILE is the image's name in DIR, MODULE the compiled-in module it names,
// FUNCTIONS how many functions the image's table has, ZERO-BYTES the zero
// area cleared after it, and the initialisers the numbers of the functions
// its initialiser list calls, in order. Every image is linked at the shared
// load address, and an image whose size and zero area would not fit the
// load area is refused; then nothing is written. An image whose bytes did
// not change is left alone.
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "platform/modules/modules.h"   // the image layout and writer
#include "src/olmain/overlay.h"         // the load area

#include <cstdio>     // fprintf
#include <cstdlib>    // exit, strtoul
#include <filesystem> // the output folder
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Image {
  std::string file;
  OvlImageDesc desc;
  int line;
};

std::string g_manifest;

[[noreturn]] void fail(int line, const std::string& message) {
  if (line > 0)
    std::fprintf(stderr, "mkmodule: %s:%d: %s\n", g_manifest.c_str(), line, message.c_str());
  else
    std::fprintf(stderr, "mkmodule: %s\n", message.c_str());
  std::exit(1);
}

u32 number(const std::string& text, int line, const char* what) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    fail(line, std::string("the ") + what + " \"" + text + "\" is not a number");
  return static_cast<u32>(std::strtoul(text.c_str(), nullptr, 10));
}

bool file_name_ok(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

std::vector<Image> read_manifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(0, "cannot read the manifest " + path);
  std::vector<Image> images;
  std::set<std::string> files;
  std::string text;
  for (int line = 1; std::getline(in, text); line++) {
    if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w[0] != "image" || w.size() < 5) fail(line, "expected \"image FILE MODULE FUNCTIONS ZERO-BYTES [INITIALISER...]\"");
    Image img{w[1], {w[2], OVL_LOAD_ADDR, number(w[3], line, "function count"), {}, number(w[4], line, "zero area")},
              line};
    if (!file_name_ok(img.file)) fail(line, "\"" + img.file + "\" is not a file name");
    if (!files.insert(img.file).second) fail(line, "\"" + img.file + "\" is made twice");
    for (size_t i = 5; i < w.size(); i++) img.desc.inits.push_back(number(w[i], line, "initialiser"));
    images.push_back(img);
  }
  return images;
}

bool same_bytes(const fs::path& p, const std::vector<u8>& bytes) {
  std::vector<u8> old;
  return host_file_read(p.string(), &old) && old == bytes;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the mode-module images from their manifest.", "mkmodule"};
  cli_setup(app);
  std::string manifest, out;
  app.add_option("--manifest", manifest, "the manifest")->type_name("FILE")->required();
  app.add_option("--out", out, "the folder of the images")->type_name("DIR")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  g_manifest = fs::path(manifest).filename().string();
  std::vector<Image> images = read_manifest(manifest);

  std::vector<std::vector<u8>> bytes(images.size());
  const u32 area = OVL_LOAD_END - OVL_LOAD_ADDR;
  for (size_t i = 0; i < images.size(); i++) {
    std::string error;
    if (!ovl_image_write(images[i].desc, &bytes[i], &error)) fail(images[i].line, error);
    u64 need = bytes[i].size() + static_cast<u64>(images[i].desc.zero_size);
    if (need > area)
      fail(images[i].line, images[i].file + " needs " + std::to_string(need) + " bytes with its zero area; the load area holds " +
                               std::to_string(area));
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  for (size_t i = 0; i < images.size(); i++) {
    fs::path p = fs::path(out) / images[i].file;
    if (!same_bytes(p, bytes[i]) && !host_file_write(p.string(), bytes[i])) fail(0, "cannot write " + p.string());
  }
  std::printf("mkmodule: %zu images\n", images.size());
  return 0;
}
