// camtrace: runs the camera system on the synthetic camera over a camera
// script on the virtual clock, with requests at chosen frames, and prints,
// frame by frame, the field the camera saw, the status, the step and sub-step, the ring index, the
// alpha, the screens' cross-fade alpha and the strike of each hit area;
// on request it draws each frame through the GS stand-in as a PNG.
//
//   camtrace [--frames N] [--do FIELD:ACTION]... [--area X,Y,W,H]...
//            [--circle X,Y,R]... [--bright N] [--ring N]
//            [--filter KIND [--strength N] [--grey]]
//            [--shots DIR] [--every N] [SCRIPT]
//
// --filter puts screen 0 on a filter kind (0..14) from field 0, with the
// kind's strength (passes, delay or cell size; by default one that shows
// the kind: 2 passes, a delay of 3, cells of 8) and grey or colour.
//
// Actions: start, stop, end, destroy (the request words 1, 3, 4, 5), check
// (motion checks on), report (camera loss flagged), nofade, hide, show,
// window:X,Y,W,H, move:X,Y,W,H, split:N, nosplit, wipe:TYPE:SPEED:R,G,B,
// dual (two screens, before the start), flip:SECONDS (cross-fade),
// filter:SCREEN:KIND:PACK:COUNT, frost:SPEED (a frost pane over the picture,
// started, regrowing at SPEED), frostend (its code 3), fluct (a snapshot
// that grows and fades; the effect is installed at its first use). The
// system is started (EyeSystemInit) at
// field 0 and the start request is written once it is steady, unless a
// --do names another start.
#include "host/cli.h" // the command line
#include "host/png.h" // host_png_write

#include "data/savedata.h"               // SaveData.eyetoy_option
#include "platform/eyetoy/eyetoy.h"      // the synthetic camera
#include "platform/graph/graph.h"        // sceGsSyncV
#include "platform/gs/gs.h"              // GS_PICTURE_W
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "render/tex.h"                  // tex_clear_all, tex_frame_reset
#include "src/eyetoy/eye_eff.h"          // the frost and fluct effects
#include "src/eyetoy/eye_ref.h"          // the camera system
#include "tools/specdump/spec_draw.h"    // drawing through the GS

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h> // mkdir
#include <vector>

namespace {

struct Action {
  long long field;
  std::string what;
  std::vector<int> n; // its numbers
  float f = 0;
};

struct Trace {
  long long frames = 300;
  std::vector<Action> actions;
  std::vector<std::vector<int>> areas, circles;
  std::string shots;
  long long every = 1;
  std::string script;
  int status = 0;
  bool auto_start = true;
  int bright = 128; // the saved brightness the camera is opened with
  int ring = 0;      // frames in the ring (0: the camera's default)
  int filter = -1;
  int strength = -1;
  bool grey = false;
};

// A strength that shows what the kind does.
int default_strength(int kind) {
  switch (kind) {
    case 2:
    case 4: return 2;
    case 9:
    case 10: return 3;
    case 11: return 8;
    default: return 0;
  }
}

Trace g_t;
_EYEEFF_W* g_frost = nullptr; // the effects, once installed
_EYEEFF_W* g_fluct = nullptr;

// FIELD:NAME[:ARGS], ARGS numbers split by ':' or ','.
bool parse_action(const std::string& s, Action* a, std::string* why) {
  size_t c = s.find(':');
  if (c == std::string::npos) {
    *why = "--do is FIELD:ACTION, not \"" + s + "\"";
    return false;
  }
  try {
    size_t used;
    a->field = std::stoll(s.substr(0, c), &used);
    if (used != c || a->field < 0 || a->field > 1000000) throw std::invalid_argument("field");
  } catch (const std::exception&) {
    *why = "--do: \"" + s.substr(0, c) + "\" is not a field (0..1000000)";
    return false;
  }
  std::string rest = s.substr(c + 1);
  size_t k = rest.find(':');
  a->what = rest.substr(0, k);
  std::string args = k == std::string::npos ? "" : rest.substr(k + 1);
  for (char& ch : args)
    if (ch == ',' || ch == ':') ch = ' ';
  std::istringstream ws(args);
  static const struct {
    const char* name;
    int count; // numbers; -1 one float
  } k_actions[] = {{"start", 0}, {"stop", 0},   {"end", 0},    {"destroy", 0}, {"check", 0}, {"report", 0},
                   {"nofade", 0}, {"hide", 0},   {"show", 0},   {"window", 4},  {"move", 4},  {"split", 1},
                   {"nosplit", 0}, {"wipe", 5},  {"dual", 0},   {"flip", -1},   {"filter", 4},
                   {"frost", 1},  {"frostend", 0}, {"fluct", 0}};
  for (const auto& d : k_actions) {
    if (a->what != d.name) continue;
    if (d.count < 0) {
      if (!(ws >> a->f) || a->f < 0 || a->f > 60) {
        *why = "--do " + a->what + " takes a time in seconds (0..60)";
        return false;
      }
    } else {
      for (std::string w; ws >> w;) {
        try {
          size_t used;
          long v = std::stol(w, &used);
          if (used != w.size() || v < -32768 || v > 32767) throw std::invalid_argument("n");
          a->n.push_back(static_cast<int>(v));
        } catch (const std::exception&) {
          *why = "--do " + a->what + ": \"" + w + "\" is not a number (-32768..32767)";
          return false;
        }
      }
      if (static_cast<int>(a->n.size()) != d.count) {
        *why = "--do " + a->what + " takes " + std::to_string(d.count) + " numbers";
        return false;
      }
    }
    return true;
  }
  *why = "--do: unknown action \"" + a->what + "\"";
  return false;
}

bool parse_numbers(const std::string& s, size_t count, std::vector<int>* out) {
  std::string t = s;
  for (char& ch : t)
    if (ch == ',') ch = ' ';
  std::istringstream ws(t);
  for (long v; ws >> v;) {
    if (v < -1000 || v > 1000) return false;
    out->push_back(static_cast<int>(v));
  }
  return ws.eof() && out->size() == count;
}

void act(const Action& a) {
  _EYETOY_W& w = *EYETOYW;
  const std::vector<int>& n = a.n;
  if (a.what == "start") w.code = EYE_CODE_START;
  else if (a.what == "stop") w.code = EYE_CODE_STOP;
  else if (a.what == "end") w.code = EYE_CODE_END;
  else if (a.what == "destroy") w.code = EYE_CODE_DESTROY;
  else if (a.what == "check") w.di_flg |= EYE_DI_CHECK | EYE_DI_KEEP;
  else if (a.what == "report") w.di_flg |= EYE_DI_REPORT;
  else if (a.what == "nofade") w.di_flg |= EYE_DI_NOFADE;
  else if (a.what == "hide") w.di_flg |= EYE_DI_HIDE;
  else if (a.what == "show") w.di_flg &= ~EYE_DI_HIDE;
  else if (a.what == "window")
    EyeRefSetOneWindow(static_cast<s16>(n[0]), static_cast<s16>(n[1]), static_cast<s16>(n[2]), static_cast<s16>(n[3]));
  else if (a.what == "move")
    EyeRefSetMoveOneWindow(static_cast<s16>(n[0]), static_cast<s16>(n[1]), static_cast<s16>(n[2]),
                           static_cast<s16>(n[3]));
  else if (a.what == "split") {
    w.split_num = n[0];
    w.di_flg |= EYE_DI_SPLIT;
  } else if (a.what == "nosplit") w.di_flg &= ~EYE_DI_SPLIT;
  else if (a.what == "wipe")
    EyeRefSetColorChangeAnime(n[1], static_cast<u8>(n[2]), static_cast<u8>(n[3]), static_cast<u8>(n[4]),
                              static_cast<char>(n[0]));
  else if (a.what == "dual") EyeRefSetDefaultDualScreen(2);
  else if (a.what == "flip") EyeRefChangeDualScreen(a.f);
  else if (a.what == "filter") EyeRefSetFilter(n[0], n[1], n[2], n[3]);
  else if (a.what == "frost") {
    if (!g_frost) {
      g_frost = EyeRegGetEffectWork();
      EyeRefSetEffect(g_frost, EyeEffFrostFunc);
    }
    EyeEffFrostSetFrostSpeed(g_frost, n[0]);
    g_frost->code = 2;
  } else if (a.what == "frostend" && g_frost) {
    g_frost->code = 3;
  } else if (a.what == "fluct") {
    if (!g_fluct) {
      g_fluct = EyeRegGetEffectWork();
      EyeRefSetEffect(g_fluct, EyeEffFluctFunc);
      g_fluct->code = 2;
    }
    EyeEffFluctDispStart(g_fluct);
  }
}

bool shoot(long long field) {
  std::vector<u8> rgba = spec_draw_picture();
  char name[32];
  std::snprintf(name, sizeof name, "/%06lld.png", field);
  std::string err;
  if (host_png_write((g_t.shots + name).c_str(), rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &err)) return true;
  std::fprintf(stderr, "camtrace: %s\n", err.c_str());
  g_t.status = 74;
  return false;
}

void trace(void*) {
  spec_draw_boot();
  tex_clear_all();
  vram_reset();
  SaveData.eyetoy_option.depth = 2;
  SaveData.eyetoy_option.bright = static_cast<u8>(g_t.bright);
  EyeSystemCreate();
  for (const Action& a : g_t.actions)
    if (a.field == 0 && a.what == "dual") act(a);
  if (g_t.ring) EyeRefSetDefaultOldPictNum(g_t.ring);
  EyeSystemInit();
  if (g_t.filter >= 0)
    EyeRefSetFilter(0, g_t.filter, g_t.grey ? 1 : 0, g_t.strength >= 0 ? g_t.strength : default_strength(g_t.filter));
  std::printf("# field st step sub ring alpha dual |");
  for (size_t i = 0; i < g_t.areas.size(); i++) std::printf(" rect%zu", i);
  for (size_t i = 0; i < g_t.circles.size(); i++) std::printf(" circ%zu", i);
  std::printf("\n");
  bool started = false;
  for (long long f = 0; f < g_t.frames && g_t.status == 0; f++) {
    for (const Action& a : g_t.actions)
      if (a.field == f && !(f == 0 && a.what == "dual")) act(a);
    if (g_t.auto_start && !started && EyeRegGetSystemStatus() == 4) {
      EYETOYW->code = EYE_CODE_START;
      started = true;
    }
    spec_draw_frame_with([] {
      tex_frame_reset();
      EyeSystemFunc();
    });
    const _EYETOY_W& w = *EYETOYW;
    std::printf("%7llu %2d %4d %3d %4d %5d %4d |", static_cast<unsigned long long>(host_vblank_count()),
                EyeRegGetSystemStatus(), w.step[0], w.step[1], w.imagenum,
                w.alpha, w.dual_alpha);
    for (const auto& r : g_t.areas) std::printf(" %5d", EyeRefGetCheckStrike(r[0], r[1], r[2], r[3], 0));
    for (const auto& c : g_t.circles) std::printf(" %5d", EyeRefGetCircleCheckStrike(c[0], c[1], c[2], 0));
    std::printf("%s\n", (w.status & EYE_ST_LOST) ? " lost" : "");
    if (!g_t.shots.empty() && f % g_t.every == 0 && !shoot(static_cast<long long>(host_vblank_count()))) break;
    sceGsSyncV(0);
  }
  EyeSystemReset();
  host_kernel_request_exit(g_t.status);
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{"Runs the camera system on the synthetic camera over a camera script on the virtual clock and "
               "prints, frame by frame, the status, step, sub-step, ring index, alpha, cross-fade alpha and the "
               "strike of each hit area; writes the frames as PNGs on request.",
               "camtrace"};
  cli_setup(app);
  cli_number(app, "--frames", g_t.frames, "frames to trace (default 300)", 1, 100000);
  std::vector<std::string> dos, areas, circles;
  app.add_option("--do", dos, "an action at a field: FIELD:ACTION[:ARGS] (repeatable; see the head of camtrace.cpp)")
      ->type_name("FIELD:ACTION")
      ->allow_extra_args(false);
  app.add_option("--area", areas, "a hit rectangle X,Y,W,H in screen units (repeatable)")->type_name("X,Y,W,H")->allow_extra_args(false);
  app.add_option("--circle", circles, "a hit circle X,Y,R in screen units (repeatable)")->type_name("X,Y,R")->allow_extra_args(false);
  cli_number(app, "--bright", g_t.bright, "the saved camera brightness (default 128, the camera's neutral)", 0, 255);
  cli_number(app, "--ring", g_t.ring, "frames in the camera's ring (4..30; default 4)", 4, 30);
  cli_number(app, "--filter", g_t.filter, "filter kind of screen 0 from field 0 (0..14)", 0, 14);
  cli_number(app, "--strength", g_t.strength, "the filter's passes, delay or cell size (default: one per kind)", 0,
             320);
  app.add_flag("--grey", g_t.grey, "the filter works in grey, not colour");
  app.add_option("--shots", g_t.shots, "write the frames as DIR/FIELD.png")->type_name("DIR");
  cli_number(app, "--every", g_t.every, "write every N-th frame (default 1)", 1, 100000);
  app.add_option("SCRIPT", g_t.script, "the camera script (default: the built-in dance)");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::string why;
  for (const std::string& d : dos) {
    Action a;
    if (!parse_action(d, &a, &why)) return cli_refuse(app, why);
    if (a.what == "start") g_t.auto_start = false;
    g_t.actions.push_back(a);
  }
  for (const std::string& s : areas) {
    std::vector<int> n;
    if (!parse_numbers(s, 4, &n)) return cli_refuse(app, "--area is X,Y,W,H, not \"" + s + "\"");
    g_t.areas.push_back(n);
  }
  for (const std::string& s : circles) {
    std::vector<int> n;
    if (!parse_numbers(s, 3, &n)) return cli_refuse(app, "--circle is X,Y,R, not \"" + s + "\"");
    g_t.circles.push_back(n);
  }
  if (!g_t.shots.empty()) mkdir(g_t.shots.c_str(), 0777);
  HostCamScript* script = nullptr;
  if (!g_t.script.empty()) {
    std::vector<std::string> errors;
    script = host_cam_script_load(g_t.script, &errors);
    if (!errors.empty()) {
      for (const std::string& e : errors) std::fprintf(stderr, "camtrace: %s\n", e.c_str());
      host_cam_script_free(script);
      return 2;
    }
  }
  const HostCamSource* src = host_cam_synth_source(script, 1);
  host_eyetoy_set_source(src);
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  int status = host_kernel_run(config, trace, nullptr);
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(src);
  host_cam_script_free(script);
  return status;
}
