// chartdump: prints a compiled chart as text, from the chart pack.
//   chartdump <chart pack> <dance number>
// The tempo map, the marks, then each step chart: one line a step, its
// beat and the arrows ("L D U R" per pad, '*' a freeze end).
#include "core/lz/lz.h"         // lzb_decode
#include "core/lz/pack.h"       // ofs_pack_item
#include "platform/hostio/host_file.h" // host_file_read
#include "tools/songs/chart_bin.h"

#include <cstdio>  // printf
#include <cstdlib> // atoi

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: chartdump <chart pack> <dance number>\n");
    return 2;
  }
  std::vector<u8> pack;
  if (!host_file_read(argv[1], &pack)) {
    fprintf(stderr, "chartdump: cannot open %s\n", argv[1]);
    return 1;
  }
  int dance = atoi(argv[2]);
  PackItem item;
  if (dance < 1 || !ofs_pack_item(pack.data(), static_cast<u32>(pack.size()), static_cast<u32>(dance - 1), &item)) {
    fprintf(stderr, "chartdump: no item for dance number %s\n", argv[2]);
    return 1;
  }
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
    if ((c.param >> 4 & 15) == 2) panels = 8;
    for (const ParsedStep& s : c.steps) {
      char row[16];
      int k = 0;
      for (int b = 0; b < panels; b++) {
        if (b == 4) row[k++] = ' ';
        u8 mask = s.arrows ? s.arrows : static_cast<u8>(s.freeze & 0xFF);
        row[k++] = (mask >> b) & 1 ? (s.arrows ? "LDUR"[b % 4] : '*') : '.';
      }
      row[k] = 0;
      printf("  %9.3f  %s\n", s.beat / 1024.0, row);
    }
  }
  return 0;
}
