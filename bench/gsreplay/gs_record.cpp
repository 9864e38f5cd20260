// gs_record: the whole program (the same host and game as vorlante) with
// the GS's input written to a file as it runs: every GIF write, general
// and privileged register write from outside the GS, and a mark at each
// vertical blank. gs_replay feeds such a file through a GS alone, so one
// run's drawing can be timed through the GS of any commit.
//
// The link wraps the GS's entry points (--wrap), so the GS and the game
// are the ones vorlante has; the recorder only sees the calls go by. Calls
// the GS makes into itself (a GIF packet's register writes) are not
// recorded: the replay makes them again.
#include "bench/gsreplay/gsr_format.h"

#include "platform/gs/gs.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

int vorlante_main(int argc, char** argv); // host/main.cpp, built here under that name

// The GS's own definitions (the linker's names for them) and the host's
// vertical blank.
void real_gif_write(const u8* data, u32 qwc) __asm__("__real__Z12gs_gif_writePKhj");
void real_priv_write(GsPrivReg reg, u64 value) __asm__("__real__Z13gs_priv_write9GsPrivRegm");
void real_reg_write(u32 reg, u64 value) __asm__("__real__Z12gs_reg_writejm");
void real_vblank(unsigned long long count, int aspect) __asm__("__real__Z17host_video_vblankyi");
void wrap_gif_write(const u8* data, u32 qwc) __asm__("__wrap__Z12gs_gif_writePKhj");
void wrap_priv_write(GsPrivReg reg, u64 value) __asm__("__wrap__Z13gs_priv_write9GsPrivRegm");
void wrap_reg_write(u32 reg, u64 value) __asm__("__wrap__Z12gs_reg_writejm");
void wrap_vblank(unsigned long long count, int aspect) __asm__("__wrap__Z17host_video_vblankyi");

namespace {

std::mutex g_lock;
FILE* g_out = nullptr;
bool g_failed = false;
thread_local int g_depth = 0; // > 0 while the GS runs a call from outside

void put(GsrKind kind, uint32_t a, uint64_t b, const void* data, size_t bytes) {
  if (!g_out) return;
  GsrHead h{kind, a, b};
  if (std::fwrite(&h, sizeof h, 1, g_out) != 1 || (bytes && std::fwrite(data, 1, bytes, g_out) != bytes))
    g_failed = true;
}

// Runs fn as a call from outside the GS, recorded first when it is one.
template <class Fn>
void outside(GsrKind kind, uint32_t a, uint64_t b, const void* data, size_t bytes, Fn fn) {
  if (g_depth == 0) {
    std::lock_guard<std::mutex> lk(g_lock);
    put(kind, a, b, data, bytes);
  }
  g_depth++;
  fn();
  g_depth--;
}

const char* k_usage =
    "Usage: gs_record --out FILE [vorlante's options]\n"
    "Runs the program as vorlante does and writes the GS's input to FILE\n"
    "(GIF data, register writes, one mark a field) for gs_replay.\n"
    "  --out FILE   the file to write (required)\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "Every other option goes to the program (vorlante --help lists them).\n";

} // namespace

void wrap_gif_write(const u8* data, u32 qwc) {
  outside(GSR_GIF, qwc, 0, data, static_cast<size_t>(qwc) * 16, [&] { real_gif_write(data, qwc); });
}
void wrap_priv_write(GsPrivReg reg, u64 value) {
  outside(GSR_PRIV, reg, value, nullptr, 0, [&] { real_priv_write(reg, value); });
}
void wrap_reg_write(u32 reg, u64 value) {
  outside(GSR_REG, reg, value, nullptr, 0, [&] { real_reg_write(reg, value); });
}
void wrap_vblank(unsigned long long count, int aspect) {
  {
    std::lock_guard<std::mutex> lk(g_lock);
    put(GSR_FIELD, static_cast<uint32_t>(count), 0, nullptr, 0);
  }
  real_vblank(count, aspect);
}

int main(int argc, char** argv) {
  std::string out;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (gsr_help_or_version(a, "gs_record", k_usage, GSR_VERSION)) return 0;
    if (a == "--out" || a.rfind("--out=", 0) == 0) {
      if (a == "--out" && i + 1 >= argc) {
        std::fprintf(stderr, "gs_record: --out needs a file\n");
        return 2;
      }
      out = a == "--out" ? argv[++i] : a.substr(6);
      continue;
    }
    rest.push_back(argv[i]);
  }
  if (out.empty()) {
    std::fprintf(stderr, "gs_record: --out FILE is required\n");
    return 2;
  }
  g_out = std::fopen(out.c_str(), "wb");
  if (!g_out || std::fwrite(GSR_MARK, sizeof GSR_MARK, 1, g_out) != 1) {
    std::fprintf(stderr, "gs_record: cannot write %s\n", out.c_str());
    return 1;
  }
  rest.push_back(nullptr);
  int status = vorlante_main(static_cast<int>(rest.size()) - 1, rest.data());
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if (std::fclose(g_out) != 0) g_failed = true;
    g_out = nullptr;
  }
  if (g_failed) {
    std::fprintf(stderr, "gs_record: writing %s failed\n", out.c_str());
    return 1;
  }
  return status;
}
