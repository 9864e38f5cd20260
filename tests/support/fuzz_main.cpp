// One libFuzzer program: FUZZ_ENTRY_NAME names the entry of the linked fuzz
// library it runs. At start it writes the entry's corpus into the corpus
// folder it is given (the first argument that is not a flag or a file), so every run
// starts from the valid seeds and the inputs that once broke the reader, and
// it caps the input length at the entry's own unless -max_len is given.
#include "tests/support/fuzz.h"

#include <cctype>     // isalnum
#include <cstring>    // strncmp
#include <filesystem> // the corpus folder
#include <fstream>    // corpus files
#include <string>

namespace {

const FuzzEntry* g_entry;

const FuzzEntry* find_entry() {
  static std::vector<FuzzEntry> entries = fuzz_entries();
  for (const FuzzEntry& e : entries)
    if (std::string(e.name) == FUZZ_ENTRY_NAME) return &e;
  return nullptr;
}

void write_corpus(const FuzzEntry& e, const std::string& dir) {
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const FuzzCase& c : e.corpus()) {
    std::string name = "seed-" + std::to_string(n++) + "-";
    for (const char* p = c.name; *p; p++) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_entry = find_entry();
  if (!g_entry) {
    std::fprintf(stderr, "fuzz: no entry named %s in this program\n", FUZZ_ENTRY_NAME);
    std::exit(2);
  }
  bool has_max_len = false, corpus_written = false;
  for (int i = 1; i < *argc; i++) {
    const char* a = (*argv)[i];
    if (std::strncmp(a, "-max_len=", 9) == 0) has_max_len = true;
    // A file given instead is an input to run once (a crash to replay).
    if (a[0] != '-' && !corpus_written && !std::filesystem::is_regular_file(a)) {
      write_corpus(*g_entry, a);
      corpus_written = true;
    }
  }
  if (!has_max_len) {
    static std::string flag = "-max_len=" + std::to_string(g_entry->max_len);
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_entry->run(data, size);
  return 0;
}
