// What feeds each controller port: the --pad options' sources, joined into
// one source per port, and the log of motor output.
//
// Needs the keyboard, SDL and script back ends. A port fed by several
// sources sees one controller: plugged in while any of them is, analog when
// an analog one is there (its sticks win), with the buttons of all.
#include "host/pad_host.h"

#include <cctype> // isdigit
#include <cstdio> // fprintf
#include <vector> // script errors

namespace {

// Option text becomes a HostPadPortSpec in host_pad_parse_source, and host_pad_setup turns the
// specs into g_host.feeds, one feed per port. A feed lists its member sources and offers one
// joined source whose ctx points back at the feed, so polls and motor calls reach the members
// through it. Those pointers rely on g_host staying in place. host_pad_shutdown detaches the
// joined sources before it frees what they use.
struct PortFeed {
  const HostPadSource* members[3]; // keyboard, gamepad, script
  int count;
  HostPadScript* script;
  HostPadSource source;
  int port;
};

struct HostPadWork {
  PortFeed feeds[PAD_PORTS];
  bool sdl_started;
};

HostPadWork g_host;

// The first present member sets kind and sticks, and the first analog one after a digital one
// replaces them. With a digital keyboard and then an analog gamepad, the gamepad's sticks stay; of
// two analog members, the earlier wins.
void feed_poll(void* ctx, u64 field, HostPadInput* in) {
  PortFeed* f = static_cast<PortFeed*>(ctx);
  *in = HostPadInput{};
  bool analog = false;
  for (int i = 0; i < f->count; i++) {
    HostPadInput m;
    f->members[i]->poll(f->members[i]->ctx, field, &m);
    if (!m.present) continue;
    if (!in->present || (m.kind != HOST_PAD_DIGITAL && !analog)) {
      in->kind = m.kind;
      for (int k = 0; k < 4; k++) in->stick[k] = m.stick[k];
      analog = m.kind != HOST_PAD_DIGITAL;
    }
    in->present = true;
    in->buttons |= m.buttons;
  }
}

void feed_motors(void* ctx, int small, int large) {
  PortFeed* f = static_cast<PortFeed*>(ctx);
  std::fprintf(stderr, "host: pad %d motors small %d large %d\n", f->port + 1, small, large);
  for (int i = 0; i < f->count; i++)
    if (f->members[i]->motors) f->members[i]->motors(f->members[i]->ctx, small, large);
}

bool parse_part(const std::string& part, HostPadPortSpec* out, std::string* error) {
  if (part == "keyboard") {
    out->keyboard = true;
  } else if (part == "gamepad") {
    out->gamepad = true;
  } else if (part.rfind("gamepad:", 0) == 0) {
    std::string n = part.substr(8);
    // Two digits at most keep stoi from overflowing. "08" passes as 8, while "" and "123" give 0
    // and fail the range test.
    bool digits = !n.empty() && n.size() <= 2;
    for (char c : n) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    int v = digits ? std::stoi(n) : 0;
    if (v < 1 || v > 8) {
      *error = "gamepad:N takes N from 1 to 8, not \"" + n + "\"";
      return false;
    }
    out->gamepad = true;
    // N from 1 to 8 becomes index 0 to 7, the range host_pad_sdl_source accepts.
    out->gamepad_index = v - 1;
  } else if (part.rfind("script:", 0) == 0 && part.size() > 7) {
    out->script = part.substr(7);
  } else if (part != "none") {
    *error = "a pad source is keyboard, gamepad[:N], script:FILE or none, not \"" + part + "\"";
    return false;
  }
  return true;
}

} // namespace

bool host_pad_parse_source(const std::string& text, HostPadPortSpec* out, std::string* error) {
  // Parsing into a local leaves out untouched on failure. given is set even for "none", which
  // keeps host_pad_setup from applying the default.
  HostPadPortSpec spec;
  spec.given = true;
  size_t start = 0;
  for (;;) {
    // "keyboard+script:a+b" splits at 8 into "keyboard" and, from 9 on, "script:a+b".
    size_t plus = text.find('+', start);
    // A script's file name may hold '+': it takes the rest.
    if (text.compare(start, 7, "script:") == 0) plus = std::string::npos;
    std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (!parse_part(part, &spec, error)) return false;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  *out = spec;
  return true;
}

bool host_pad_setup(const HostPadPortSpec specs[2], bool headless, std::string* error) {
  std::string errors;
  for (int p = 0; p < PAD_PORTS; p++) {
    HostPadPortSpec spec = specs[p];
    // By default port 0 follows the first SDL device and port 1 the second.
    if (!spec.given && !headless) {
      spec.keyboard = true;
      spec.gamepad = true;
      spec.gamepad_index = p;
    }
    PortFeed& f = g_host.feeds[p];
    f = PortFeed{};
    f.port = p;
    if (spec.keyboard) f.members[f.count++] = host_pad_keyboard_source(p);
    if (spec.gamepad) {
      std::string sdl_error;
      // SDL starts once, for the first port that wants it. A failure is only logged, and the next
      // such port tries again.
      if (!g_host.sdl_started && host_pad_sdl_init(&sdl_error)) g_host.sdl_started = true;
      if (g_host.sdl_started)
        f.members[f.count++] = host_pad_sdl_source(spec.gamepad_index);
      else
        std::fprintf(stderr, "host: %s\n", sdl_error.c_str());
    }
    if (!spec.script.empty()) {
      std::vector<std::string> script_errors;
      f.script = host_pad_script_load(spec.script, &script_errors);
      for (const std::string& e : script_errors) errors += (errors.empty() ? "" : "\n") + e;
      f.members[f.count++] = host_pad_script_source(f.script);
    }
    f.source = HostPadSource{feed_poll, feed_motors, &f};
    host_pad_set_source(p, f.count ? &f.source : nullptr);
  }
  // Both ports are set up before this test, so one call reports the script errors of both.
  if (!errors.empty()) {
    *error = errors;
    return false;
  }
  return true;
}

void host_pad_shutdown() {
  for (int p = 0; p < PAD_PORTS; p++) {
    // Detach first: the port's source reaches the script and the feed cleared below.
    host_pad_set_source(p, nullptr);
    PortFeed& f = g_host.feeds[p];
    if (f.script) host_pad_script_free(f.script);
    f = PortFeed{};
  }
  if (g_host.sdl_started) host_pad_sdl_quit();
  g_host.sdl_started = false;
}
