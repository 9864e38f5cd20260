// Fuzz entry of the pad script: the bytes are a script's text. It is parsed
// and played as a port polls it, at fields that close in on the last one a
// command names and one past it, then from the start again; a controller
// that is not plugged in never holds a button.
#include "tests/support/fuzz.h"

#include "platform/pad/pad.h" // host_pad_script_parse

#include <string>

namespace {

bool play_script(const u8* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  HostPadScript* s = host_pad_script_parse(text, "fuzz.pad", &errors);
  if (!s) fuzz_broken("pad_script", "no script");
  const HostPadSource* src = host_pad_script_source(s);
  u64 last = host_pad_script_last_field(s);
  u64 field = 0;
  int polls = 0;
  for (;;) {
    HostPadInput in;
    src->poll(src->ctx, field, &in);
    if (!in.present && in.buttons) fuzz_broken("pad_script", "buttons held without a controller");
    if (field > last || ++polls > 4096) break;
    // Halfway to the last field, then field by field past it.
    u64 step = (last - field) / 2;
    field += step ? step : 1;
  }
  // A field before the last one polled starts the script again.
  HostPadInput again;
  src->poll(src->ctx, 0, &again);
  host_pad_script_free(s);
  return errors.empty();
}

FuzzBytes text(const char* s) { return FuzzBytes(s, s + std::string(s).size()); }

std::vector<FuzzCase> corpus() {
  return {
      {"every command",
       text("# a comment\n0 plug analog\n1 press UP circle\n2 tap START 5\n3 stick LX 0\n4 stick RY 255\n"
            "5 release all\n6 unplug\n7 plug analog-digital\n8 tap L1 R1 L3 R3\n1000000000 release UP\n"),
       FUZZ_READ},
      {"empty", text(""), FUZZ_READ},
      {"bad lines", text("x press UP\n10\n11 press JUMP\n12 stick LX 256\n13 tap UP 0\n14 plug robot\n15 unplug now\n"),
       FUZZ_REFUSED},
      {"numbers past their range", text("1000000001 press UP\n0 tap UP 1000001\n99999999999999 press UP\n"),
       FUZZ_REFUSED},
  };
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"pad_script", play_script, corpus, 4096, 3000}}; }
