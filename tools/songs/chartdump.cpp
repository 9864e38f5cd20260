// chartdump: prints a compiled chart as text, from the chart pack.
//   chartdump <chart pack> <dance number>
// The tempo map, the marks, then each step chart: one line a step, its
// beat and the arrows ("L D U R" per pad, '*' a freeze end).
#include "core/lz/lz.h"         // lzb_decode
#include "core/lz/pack.h"       // ofs_pack_item
#include "host/cli.h"           // the command line
#include "platform/hostio/host_file.h" // host_file_read
#include "tools/songs/chart_bin.h"

#include <cstdio> // printf

// Looks up one song in the chart pack, decompresses its item into memory, parses the whole chain
// and then prints the tempo map, the marks and the steps. Nothing reaches standard output before
// the parse succeeds; a failure at any stage before that writes a message to standard error and
// returns 1. Beats are stored in 1024ths and printed as decimals.
int main(int argc, char** argv) {
  CLI::App app{"Prints a compiled chart of the chart pack as text: the tempo map, the marks, then each step "
               "chart, one line a step with its beat and arrows.",
               "chartdump"};
  cli_setup(app);
  std::string pack_path;
  int dance = 0;
  app.add_option("PACK", pack_path, "the chart pack")->required();
  cli_number(app, "DANCE", dance, "the song's dance number", 1, 0xFFFF)->required();
  // A status of zero or more ends the program here; a negative one means carry on.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::vector<u8> pack;
  if (!host_file_read(pack_path, &pack)) {
    fprintf(stderr, "chartdump: cannot open %s\n", pack_path.c_str());
    return 1;
  }
  PackItem item;
  // Dance numbers start at 1 and items at 0; the option's lower bound keeps the subtraction from
  // wrapping.
  if (!ofs_pack_item(pack.data(), static_cast<u32>(pack.size()), static_cast<u32>(dance - 1), &item)) {
    fprintf(stderr, "chartdump: no item for dance number %d\n", dance);
    return 1;
  }
  // An item has to fit in 1 MiB once decompressed. The parser is later given the written length,
  // not the size of this buffer.
  std::vector<u8> data(1 << 20);
  LzDecoded d = lzb_decode(pack.data() + item.offset, item.avail, data.data(), static_cast<u32>(data.size()), nullptr);
  if (d.status != LZ_OK) {
    fprintf(stderr, "chartdump: the item does not decode: %s\n", lz_status_name(d.status));
    return 1;
  }
  ParsedItem p;
  std::string err;
  if (!chart_parse(data.data(), d.written, &p, &err)) {
    fprintf(stderr, "chartdump: %s\n", err.c_str());
    return 1;
  }
  printf("dance %d: %u bytes\ntempo map (time base %u):\n", dance, d.written, p.time_base);
  for (size_t i = 0; i < p.tempo_beat.size(); i++)
    printf("  beat %8.3f  time %u\n", p.tempo_beat[i] / 1024.0, p.tempo_time[i]);
  static const char* const k_marks[6] = {"?", "begin", "go", "finish", "END", "edit origin"};
  printf("events:\n");
  for (const ParsedEvent& e : p.events)
    printf("  beat %8.3f  %s\n", e.beat / 1024.0, e.group == CHART_EV_GROUP && e.code <= 5 ? k_marks[e.code] : "other");
  for (const ParsedChart& c : p.charts) {
    printf("steps 0x%04x (difficulty %d, class %d, %d panels), %zu entries:\n", c.param, c.param >> 8,
           (c.param >> 4) & 15, c.param & 15, c.steps.size());
    int panels = c.param & 15;
    // A pair chart's key says 4 panels, but its bytes hold both players' nibbles, so all eight
    // columns are printed.
    if ((c.param >> 4 & 15) == 2) panels = 8;
    for (const ParsedStep& s : c.steps) {
      char row[16];
      int k = 0;
      for (int b = 0; b < panels; b++) {
        if (b == 4) row[k++] = ' ';
        // Zero arrows mean a freeze end, whose panels are in the low byte of its word. Arrows of
        // 0x09 print as "L..R", while a freeze end on panel 1 of a single chart prints as ".*..".
        u8 mask = s.arrows ? s.arrows : static_cast<u8>(s.freeze & 0xFF);
        row[k++] = (mask >> b) & 1 ? (s.arrows ? "LDUR"[b % 4] : '*') : '.';
      }
      row[k] = 0;
      printf("  %9.3f  %s\n", s.beat / 1024.0, row);
    }
  }
  return 0;
}
