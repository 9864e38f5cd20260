// gs_replay: feeds a file of gs_record through the GS alone, from power-on,
// a number of rounds, and prints the processor time of each round, the
// time a field and a digest of local memory at the end. The GS it links is
// the build's own or, built as a project of its own (CMakeLists.txt), the
// GS sources of any checkout, so the same recorded work can be timed
// through the GS of two commits side by side; equal digests show that both
// drew the same memory.
//
// Uses only the GS's outside calls, which every version of it has had:
// host_gs_reset, gs_gif_write, gs_reg_write, gs_priv_write, host_gs_vram.
#include "bench/gsreplay/gsr_format.h"

#include "platform/gs/gs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// What a GS takes from outside itself, for GS sources built alone: the
// field shown (CSR bit 13) for the GS of today, and the CSR for older
// ones. A build with the platform's own definitions uses those.
__attribute__((weak)) int host_field_odd() { return 0; }
__attribute__((weak)) u64 gs_csr_read() { return 0; }

namespace {

struct Record {
  GsrHead head;
  size_t data; // offset of a GIF record's quadwords in the file
};

struct Recording {
  std::vector<u8> bytes;
  std::vector<Record> records;
  long fields = 0;
};

// Reads and checks the whole file: every record's head must be whole and
// every GIF record's quadwords must lie inside the file.
bool read_recording(const char* path, Recording* r, std::string* error) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    *error = std::string("cannot read ") + path + ": " + std::strerror(errno);
    return false;
  }
  u8 buf[1 << 16];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) r->bytes.insert(r->bytes.end(), buf, buf + got);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    *error = std::string("cannot read ") + path;
    return false;
  }
  const std::vector<u8>& b = r->bytes;
  if (b.size() < sizeof GSR_MARK || std::memcmp(b.data(), GSR_MARK, sizeof GSR_MARK) != 0) {
    *error = std::string(path) + " is not a recording of gs_record";
    return false;
  }
  size_t at = sizeof GSR_MARK;
  while (at < b.size()) {
    if (b.size() - at < sizeof(GsrHead)) {
      *error = std::string(path) + ": the last record is cut short";
      return false;
    }
    Record rec{};
    std::memcpy(&rec.head, b.data() + at, sizeof(GsrHead));
    at += sizeof(GsrHead);
    rec.data = at;
    switch (rec.head.kind) {
    case GSR_GIF: {
      size_t bytes = static_cast<size_t>(rec.head.a) * 16;
      if (b.size() - at < bytes) {
        *error = std::string(path) + ": a GIF record runs past the end of the file";
        return false;
      }
      at += bytes;
      break;
    }
    case GSR_PRIV:
      if (rec.head.a > GS_SIGLBLID || (rec.head.a & 15)) {
        *error = std::string(path) + ": a privileged register offset is out of range";
        return false;
      }
      break;
    case GSR_REG:
      if (rec.head.a >= GS_REG_COUNT) {
        *error = std::string(path) + ": a general register number is out of range";
        return false;
      }
      break;
    case GSR_FIELD:
      r->fields++;
      break;
    default:
      *error = std::string(path) + ": a record of unknown kind";
      return false;
    }
    r->records.push_back(rec);
  }
  return true;
}

// Replays the first `fields` fields (all with a negative count).
void replay(const Recording& r, long fields) {
  host_gs_reset();
  long seen = 0;
  for (const Record& rec : r.records) {
    const GsrHead& h = rec.head;
    if (h.kind == GSR_GIF) gs_gif_write(r.bytes.data() + rec.data, h.a);
    else if (h.kind == GSR_PRIV) gs_priv_write(static_cast<GsPrivReg>(h.a), h.b);
    else if (h.kind == GSR_REG) gs_reg_write(h.a, h.b);
    else if (++seen == fields) break;
  }
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

u64 digest() {
  const u8* m = host_gs_vram();
  u64 h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < (4u << 20); i++) h = (h ^ m[i]) * 0x100000001b3ull;
  return h;
}

const char* k_usage =
    "Usage: gs_replay [--rounds N] [--fields N] FILE\n"
    "Feeds a recording of gs_record through this build's GS from power-on\n"
    "and prints the processor time of each round, the median and the best\n"
    "round's time a field, and a digest of local memory at the end.\n"
    "  --rounds N   rounds to time, 1 to 1000 (default 3)\n"
    "  --fields N   replay only the first N fields, 1 or more (default all)\n"
    "  --help       this text\n"
    "  --version    the version\n";

bool whole(const std::string& s, long lo, long hi, long* out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  long v = std::strtol(s.c_str(), nullptr, 10);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

} // namespace

int main(int argc, char** argv) {
  long rounds = 3, fields = -1;
  std::string path;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (gsr_help_or_version(a, "gs_replay", k_usage, GSR_VERSION)) return 0;
    std::string name = a, value;
    bool has_value = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq), value = a.substr(eq + 1), has_value = true;
    }
    if (name == "--rounds" || name == "--fields") {
      if (!has_value) {
        if (i + 1 >= argc) {
          std::fprintf(stderr, "gs_replay: %s needs a number\n", name.c_str());
          return 2;
        }
        value = argv[++i];
      }
      long* dst = name == "--rounds" ? &rounds : &fields;
      if (!whole(value, 1, name == "--rounds" ? 1000 : 100000000, dst)) {
        std::fprintf(stderr, "gs_replay: %s is a whole number in range, not \"%s\"\n", name.c_str(),
                     value.c_str());
        return 2;
      }
      continue;
    }
    if (a.rfind("-", 0) == 0 && a != "-") {
      std::fprintf(stderr, "gs_replay: unknown option %s\n", a.c_str());
      return 2;
    }
    if (!path.empty()) {
      std::fprintf(stderr, "gs_replay: one recording only, not also %s\n", a.c_str());
      return 2;
    }
    path = a;
  }
  if (path.empty()) {
    std::fprintf(stderr, "gs_replay: a recording is required (gs_replay --help)\n");
    return 2;
  }
  Recording r;
  std::string error;
  if (!read_recording(path.c_str(), &r, &error)) {
    std::fprintf(stderr, "gs_replay: %s\n", error.c_str());
    return 1;
  }
  long n = fields < 0 || fields > r.fields ? r.fields : fields;
  if (n == 0) {
    std::fprintf(stderr, "gs_replay: %s holds no whole field\n", path.c_str());
    return 1;
  }
  std::vector<double> times;
  for (long k = 0; k < rounds; k++) {
    double t0 = cpu_seconds();
    replay(r, n);
    times.push_back(cpu_seconds() - t0);
    std::printf("round %ld: %.3f s\n", k + 1, times.back());
  }
  std::sort(times.begin(), times.end());
  double med = times[times.size() / 2], best = times.front();
  std::printf("fields %ld, median %.3f s (%.4f ms a field, %.0f fields/s), best %.3f s (%.4f ms a field), "
              "memory %016llx\n",
              n, med, med * 1e3 / static_cast<double>(n), static_cast<double>(n) / med, best,
              best * 1e3 / static_cast<double>(n), static_cast<unsigned long long>(digest()));
  return 0;
}
