// Fuzz entry of the song source: the bytes are a source's text. A source
// that parses is compiled into its chart-pack item, which must read back as
// a well-formed chart.
#include "tests/support/fuzz.h"

#include "tools/songs/chart.h"     // song_source_parse
#include "tools/songs/chart_bin.h" // chart_compile, chart_parse

#include <string>

namespace {

// Checks that the song source parser either refuses a text with a message or accepts one whose
// compiled chart item can be read back. Arbitrary bytes go through the parser, and what it accepts
// goes on through chart_compile and chart_parse; a broken promise is reported with fuzz_broken.
// The corpus supplies starting texts, each marked with the outcome it must have, and fuzz_entries
// hands both to the fuzz driver.
bool parse_source(const u8* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  SongSource s;
  std::string err;
  if (!song_source_parse(text, &s, &err)) {
    if (err.empty()) fuzz_broken("song_source", "refused without a message");
    return false;
  }
  std::vector<u8> item = chart_compile(s);
  ParsedItem back;
  if (!chart_parse(item.data(), item.size(), &back, &err)) fuzz_broken("song_source", "its chart does not read back");
  return true;
}

FuzzBytes text(const std::string& s) { return FuzzBytes(s.begin(), s.end()); }

// A complete head, so that a case built on it is refused for its chart block and not for a missing
// line.
const char* const k_head =
    "# Small / Test\nname smal\ntitle Small\nartist Test\ngenre eurobeat\nseed 7\nkey A minor\nmeter 4\n"
    "tempo 140\ntempo 150 from bar 3\nform intro 2, verse 2, end 1\ngo bar 2\ndance 5\nalbum 1\norder 2\n"
    "verm 100\nhide 0\nadjust 0\nspecial 0x00000000\npreview 0x00000000\nset 0\n";

std::vector<FuzzCase> corpus() {
  // The 2 starts a freeze on the first arrow, and the 3 in the next bar ends it while the fourth
  // arrow is stepped.
  std::string single = std::string(k_head) + "chart single basic\nbar 2\n1000\n0100\n2000\n0000\nbar 3\n3001\n0000\n0010\n0000\nend\n";
  std::string doubles = std::string(k_head) +
                        "chart double expert\nbar 2\n1000 0001\n0000 0000\n0100 0010\n0000 0000\nend\n"
                        "chart pair basic\nbar 4\n1000 1000\n0000 0000\n0000 0000\n0001 0001\nend\n";
  // The refused numbers sit at type limits: 9223372036854775807 is the largest signed 64-bit
  // value, and two sections of 2147483647 bars add up to more than a 32-bit int holds.
  return {{"one chart, a freeze", text(single), FUZZ_READ},
          {"double and pair charts", text(doubles), FUZZ_READ},
          {"no head", text("chart single basic\nbar 1\n1000\nend\n"), FUZZ_REFUSED},
          {"a go bar after the end, with words behind its number",
           text("name smal\ntempo 140\nform intro 2, verse 2, end 1\ngo bar  12cial 0x0\n"), FUZZ_REFUSED},
          {"a bar number past every song",
           text(std::string(k_head) + "chart single basic\nbar 9223372036854775807\n1000\n0\n0\n0\nend\n"), FUZZ_REFUSED},
          {"a form longer than an int counts",
           text("name smal\ntempo 140\nform intro 2147483647, intro 2147483647, end 1\n"), FUZZ_REFUSED},
          {"bar of five rows", text(std::string(k_head) + "chart single basic\nbar 2\n1000\n0\n0\n0\n0\nend\n"),
           FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"song_source", parse_source, corpus, 8192, 2000}}; }
