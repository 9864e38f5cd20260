// Camera scripts: a text file of field numbers and what the player in front
// of the synthetic camera does, for tests, demos and repeatable runs.
//
// A script is outside input: every line is checked, a bad one is reported
// with its line number and left out. The commands are listed in eyetoy.h.
// Without a script the player dances a built-in routine that loops.
#include "platform/eyetoy/eyetoy.h"

#include "platform/hostio/host_file.h" // host_file_read

#include <algorithm> // stable_sort, clamp
#include <cmath>     // sin, cos
#include <sstream>   // words of a line

namespace {

enum Op { OP_HAND, OP_WAVE, OP_REST, OP_LIGHT, OP_UNPLUG, OP_PLUG, OP_DAMAGE };

struct Event {
  u64 field;
  Op op;
  int hand;   // OP_HAND: 0 left, 1 right
  float x, y; // OP_HAND target
  u64 glide;  // OP_HAND fields
  int light;  // OP_LIGHT
};

constexpr u64 MAX_FIELD = 1000000000ull;
constexpr u64 MAX_GLIDE = 1000000ull;
constexpr float PI = 3.14159265f;
// Where the hands hang at rest, by the waist.
constexpr float REST_X[2] = {-118, 118}, REST_Y = 205;
constexpr u64 REST_FIELDS = 20;

bool number(const std::string& w, s64 lo, s64 hi, s64* out) {
  if (w.empty() || w.size() > 12) return false;
  size_t i = (w[0] == '-') ? 1 : 0;
  if (i == w.size()) return false;
  s64 v = 0;
  for (; i < w.size(); i++) {
    if (w[i] < '0' || w[i] > '9') return false;
    v = v * 10 + (w[i] - '0');
  }
  if (w[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The waving hands, `t` fields into the wave.
void wave_at(u64 t, float* x, float* y) {
  float a = std::sin(static_cast<float>(t % 48) * (2 * PI / 48));
  x[0] = -170 + 50 * a;
  y[0] = -110 + 20 * std::cos(static_cast<float>(t % 24) * (2 * PI / 24));
  x[1] = 170 + 50 * a;
  y[1] = -110 + 20 * std::cos(static_cast<float>(t % 24) * (2 * PI / 24) + PI);
}

// The built-in dance: eight moves of 30 fields, looped.
void dance_at(u64 field, HostCamPose* pose) {
  static const float k_moves[8][4] = {
      {-118, 205, 118, 205}, {-190, -60, 118, 205}, {-118, 205, 190, -60}, {-220, -150, 220, -150},
      {-60, 60, 60, 60},     {-230, 40, 230, 40},    {-150, -190, 118, 205}, {-118, 205, 150, -190},
  };
  u64 t = field % 240;
  int m = static_cast<int>(t / 30), n = (m + 1) % 8;
  float f = static_cast<float>(t % 30) / 30.0f;
  f = f < 0.5f ? 0.0f : (1 - std::cos((f - 0.5f) * 2 * PI)) / 2; // hold, then swing
  for (int h = 0; h < 2; h++) {
    pose->hand_x[h] = k_moves[m][2 * h] + (k_moves[n][2 * h] - k_moves[m][2 * h]) * f;
    pose->hand_y[h] = k_moves[m][2 * h + 1] + (k_moves[n][2 * h + 1] - k_moves[m][2 * h + 1]) * f;
  }
}

} // namespace

struct HostCamScript {
  std::vector<Event> events;
};

HostCamScript* host_cam_script_parse(const std::string& text, const std::string& name,
                                     std::vector<std::string>* errors) {
  auto* s = new HostCamScript;
  std::istringstream lines(text);
  std::string line;
  int no = 0;
  while (std::getline(lines, line)) {
    no++;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ws(line);
    std::vector<std::string> w;
    for (std::string x; ws >> x;) w.push_back(x);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      if (errors) errors->push_back(name + ":" + std::to_string(no) + ": " + why);
    };
    s64 field;
    if (!number(w[0], 0, static_cast<s64>(MAX_FIELD), &field)) {
      bad("a line starts with its field number (0.." + std::to_string(MAX_FIELD) + ")");
      continue;
    }
    if (w.size() < 2) {
      bad("no command");
      continue;
    }
    Event e{static_cast<u64>(field), OP_WAVE, 0, 0, 0, 0, 100};
    const std::string& c = w[1];
    size_t args = w.size() - 2;
    if (c == "hand") {
      s64 x, y, n = 1;
      if (args < 3 || args > 4 || (w[2] != "left" && w[2] != "right")) {
        bad("hand left|right X Y [N]");
        continue;
      }
      if (!number(w[3], -320, 320, &x) || !number(w[4], -240, 240, &y)) {
        bad("hand position outside the picture (x -320..320, y -240..240)");
        continue;
      }
      if (args == 4 && !number(w[5], 1, static_cast<s64>(MAX_GLIDE), &n)) {
        bad("glide fields 1.." + std::to_string(MAX_GLIDE));
        continue;
      }
      e.op = OP_HAND;
      e.hand = w[2] == "left" ? 0 : 1;
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
      e.glide = static_cast<u64>(n);
    } else if (c == "light") {
      s64 l;
      if (args != 1 || !number(w[2], 0, 200, &l)) {
        bad("light L (0..200 percent)");
        continue;
      }
      e.op = OP_LIGHT;
      e.light = static_cast<int>(l);
    } else if (c == "wave" || c == "rest" || c == "unplug" || c == "plug" || c == "damage") {
      if (args != 0) {
        bad(c + " takes no arguments");
        continue;
      }
      e.op = c == "wave" ? OP_WAVE : c == "rest" ? OP_REST : c == "unplug" ? OP_UNPLUG : c == "plug" ? OP_PLUG : OP_DAMAGE;
    } else {
      bad("unknown command " + c);
      continue;
    }
    s->events.push_back(e);
  }
  std::stable_sort(s->events.begin(), s->events.end(), [](const Event& a, const Event& b) { return a.field < b.field; });
  return s;
}

HostCamScript* host_cam_script_load(const std::string& path, std::vector<std::string>* errors) {
  std::string text;
  if (!host_file_read(path, &text)) {
    if (errors) errors->push_back(path + ": cannot read the camera script");
    return new HostCamScript;
  }
  return host_cam_script_parse(text, path, errors);
}

void host_cam_script_free(HostCamScript* script) { delete script; }

u64 host_cam_script_last_field(const HostCamScript* script) {
  return script && !script->events.empty() ? script->events.back().field : 0;
}

void host_cam_script_pose(const HostCamScript* script, u64 field, HostCamPose* pose) {
  pose->light = 100;
  pose->plugged = true;
  pose->damages = 0;
  if (!script) {
    dance_at(field, pose);
    return;
  }
  // Each hand's motion: a glide from `from` to `to` over [start, start + n),
  // or the wave from `start` on.
  struct Motion {
    bool wave;
    float fx, fy, tx, ty;
    u64 start, n;
  } m[2];
  for (int h = 0; h < 2; h++) m[h] = {false, REST_X[h], REST_Y, REST_X[h], REST_Y, 0, 1};
  auto at = [](const Motion& mo, int h, u64 f, float* x, float* y) {
    if (mo.wave) {
      float wx[2], wy[2];
      wave_at(f - mo.start, wx, wy);
      *x = wx[h];
      *y = wy[h];
      return;
    }
    if (f >= mo.start + mo.n) {
      *x = mo.tx;
      *y = mo.ty;
      return;
    }
    // Kept between the two ends: rounding must never carry a hand that
    // glides to the picture's edge past it.
    float k = static_cast<float>(f - mo.start) / static_cast<float>(mo.n);
    *x = std::clamp(mo.fx + (mo.tx - mo.fx) * k, std::min(mo.fx, mo.tx), std::max(mo.fx, mo.tx));
    *y = std::clamp(mo.fy + (mo.ty - mo.fy) * k, std::min(mo.fy, mo.ty), std::max(mo.fy, mo.ty));
  };
  for (const Event& e : script->events) {
    if (e.field > field) break;
    switch (e.op) {
      case OP_HAND:
      case OP_REST:
      case OP_WAVE:
        for (int h = 0; h < 2; h++) {
          if (e.op == OP_HAND && h != e.hand) continue;
          float x, y;
          at(m[h], h, e.field, &x, &y);
          if (e.op == OP_WAVE)
            m[h] = {true, x, y, x, y, e.field, 1};
          else if (e.op == OP_REST)
            m[h] = {false, x, y, REST_X[h], REST_Y, e.field, REST_FIELDS};
          else
            m[h] = {false, x, y, e.x, e.y, e.field, e.glide};
        }
        break;
      case OP_LIGHT: pose->light = e.light; break;
      case OP_UNPLUG: pose->plugged = false; break;
      case OP_PLUG: pose->plugged = true; break;
      case OP_DAMAGE: pose->damages++; break;
    }
  }
  for (int h = 0; h < 2; h++) at(m[h], h, field, &pose->hand_x[h], &pose->hand_y[h]);
}
