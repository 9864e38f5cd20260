// The pad script: a text file of field numbers and button changes that
// feeds a port, for tests, demos and repeatable runs.
//
// Needs nothing but the standard library. A script is outside input: every
// line is checked, a bad one is reported with its line number and left out.
// The commands are listed in pad.h.
#include "platform/pad/pad.h"

#include "platform/hostio/host_file.h" // host_file_read

#include <algorithm> // stable_sort
#include <cctype>    // isdigit, toupper
#include <sstream>   // words of a line

namespace {

// A tap has no operation of its own: parse_command turns it into a press and a later release, so
// playback only ever deals with plain state changes.
enum Op { OP_PRESS, OP_RELEASE, OP_STICK, OP_PLUG, OP_UNPLUG };

struct Event {
  u64 field;
  Op op;
  u16 bits;         // press, release
  int axis;         // stick
  u8 value;         // stick
  HostPadKind kind; // plug
};

// Longest field number and tap length a script may give.
constexpr u64 MAX_FIELD = 1000000000ull;
constexpr u64 MAX_TAP = 1000000ull;

struct ButtonName {
  const char* name;
  u16 bit;
};

const ButtonName BUTTONS[] = {
    {"L2", 0x0001},       {"R2", 0x0002},     {"L1", 0x0004},    {"R1", 0x0008},
    {"TRIANGLE", 0x0010}, {"CIRCLE", 0x0020}, {"CROSS", 0x0040}, {"SQUARE", 0x0080},
    {"SELECT", 0x0100},   {"L3", 0x0200},     {"R3", 0x0400},    {"START", 0x0800},
    {"UP", 0x1000},       {"RIGHT", 0x2000},  {"DOWN", 0x4000},  {"LEFT", 0x8000},
};

// Stick names in the order of the controller's stick bytes.
const char* const AXES[4] = {"RX", "RY", "LX", "LY"};

const struct {
  const char* name;
  HostPadKind kind;
} KINDS[] = {
    {"digital", HOST_PAD_DIGITAL},
    {"analog", HOST_PAD_ANALOG},
    {"analog-digital", HOST_PAD_ANALOG_DIGITAL},
    {"other", HOST_PAD_OTHER},
};

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A whole decimal number no larger than max.
bool parse_number(const std::string& s, u64 max, u64* out) {
  // Twelve digits at most keep the sum far below the u64 limit, so it cannot wrap before the check
  // against max. Leading zeros count towards the twelve, and a sign fails the digit test.
  if (s.empty() || s.size() > 12) return false;
  u64 v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + static_cast<u64>(c - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

} // namespace

struct HostPadScript {
  std::vector<Event> events; // by field, then in the order written
  u64 last_field = 0;
  // Playback.
  HostPadSource source;
  // Index of the first event not yet played; the effect of the earlier ones is already in now.
  size_t next = 0;
  bool started = false;
  u64 at = 0; // the field last played
  HostPadInput now;
};

namespace {

// Rewinds to the state before the first event. The field last played is left alone, since
// script_poll sets it right after.
void script_reset(HostPadScript* s) {
  s->next = 0;
  s->started = true;
  s->now = HostPadInput{};
  s->now.present = true;
  s->now.kind = HOST_PAD_DIGITAL;
}

// Plays forward from the last field, so asking for the same field again changes nothing and a
// smaller field replays the script from its start.
void script_poll(void* ctx, u64 field, HostPadInput* in) {
  HostPadScript* s = static_cast<HostPadScript*>(ctx);
  if (!s->started || field < s->at) script_reset(s);
  s->at = field;
  // Fields the caller skipped are caught up here: going from 5 to 9 applies the events of 6 to 9
  // in order, and a tap that lies wholly inside the gap leaves no trace.
  while (s->next < s->events.size() && s->events[s->next].field <= field) {
    const Event& e = s->events[s->next++];
    switch (e.op) {
      case OP_PRESS: s->now.buttons |= e.bits; break;
      case OP_RELEASE: s->now.buttons &= static_cast<u16>(~e.bits); break;
      case OP_STICK: s->now.stick[e.axis] = e.value; break;
      case OP_PLUG:
        s->now.present = true;
        s->now.kind = e.kind;
        break;
      case OP_UNPLUG: s->now.present = false; break;
    }
  }
  *in = s->now;
  // Only the copy handed out is cleared. The script's own state keeps its held buttons, so they
  // are down again after a later plug unless a release came between.
  if (!in->present) in->buttons = 0;
}

// Parses one line's words after the field; "" on success, else the message.
std::string parse_command(const std::vector<std::string>& w, u64 field, std::vector<Event>* out) {
  std::string cmd = upper(w[1]);
  // These defaults stand for whatever a command does not set; a plug without a kind takes its
  // digital controller from here.
  Event e{field, OP_PRESS, 0, 0, 0, HOST_PAD_DIGITAL};
  if (cmd == "PRESS" || cmd == "RELEASE" || cmd == "TAP") {
    size_t end = w.size();
    u64 length = 1;
    // No button name starts with a digit, so a last word that does is the length. It counts only
    // after at least one button: "tap 5" is reported as an unknown button.
    if (cmd == "TAP" && end > 3 && !w[end - 1].empty() && std::isdigit(static_cast<unsigned char>(w[end - 1][0]))) {
      if (!parse_number(w[end - 1], MAX_TAP, &length) || length == 0)
        return "tap length \"" + w[end - 1] + "\" is not 1.." + std::to_string(MAX_TAP);
      end--;
    }
    if (end < 3) return w[1] + " needs a button";
    u16 bits = 0;
    for (size_t i = 2; i < end; i++) {
      // The remaining words are still checked, so a misspelt button beside "all" rejects the line.
      if (cmd == "RELEASE" && upper(w[i]) == "ALL") {
        bits = 0xFFFF;
        continue;
      }
      u16 b = host_pad_button_bit(w[i].c_str());
      if (!b) return "unknown button \"" + w[i] + "\"";
      bits |= b;
    }
    e.bits = bits;
    e.op = cmd == "RELEASE" ? OP_RELEASE : OP_PRESS;
    // Events are added only once the whole line has passed, so a rejected line leaves nothing
    // behind.
    out->push_back(e);
    if (cmd == "TAP") {
      e.op = OP_RELEASE;
      // The release falls on the first field after the tap: "10 tap UP 3" presses at 10 and
      // releases at 13, so UP is down for fields 10, 11 and 12.
      e.field = field + length;
      out->push_back(e);
    }
    return "";
  }
  if (cmd == "STICK") {
    if (w.size() != 4) return "stick takes an axis (LX LY RX RY) and a value 0..255";
    int axis = -1;
    for (int i = 0; i < 4; i++)
      if (upper(w[2]) == AXES[i]) axis = i;
    if (axis < 0) return "unknown stick axis \"" + w[2] + "\"";
    u64 v = 0;
    if (!parse_number(w[3], 255, &v)) return "stick value \"" + w[3] + "\" is not 0..255";
    e.op = OP_STICK;
    e.axis = axis;
    e.value = static_cast<u8>(v);
    out->push_back(e);
    return "";
  }
  if (cmd == "PLUG") {
    if (w.size() > 3) return "plug takes at most a controller kind";
    e.op = OP_PLUG;
    if (w.size() == 3) {
      bool found = false;
      for (const auto& k : KINDS)
        if (upper(w[2]) == upper(k.name)) {
          e.kind = k.kind;
          found = true;
        }
      if (!found) return "unknown controller kind \"" + w[2] + "\" (digital, analog, analog-digital, other)";
    }
    out->push_back(e);
    return "";
  }
  if (cmd == "UNPLUG") {
    if (w.size() != 2) return "unplug takes nothing more";
    e.op = OP_UNPLUG;
    out->push_back(e);
    return "";
  }
  return "unknown command \"" + w[1] + "\"";
}

} // namespace

u16 host_pad_button_bit(const char* name) {
  std::string u = upper(name);
  for (const ButtonName& b : BUTTONS)
    if (u == b.name) return b.bit;
  // No button has the value 0, so it can mean an unknown name.
  return 0;
}

HostPadScript* host_pad_script_parse(const std::string& text, const std::string& name,
                                     std::vector<std::string>* errors) {
  HostPadScript* s = new HostPadScript;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the reported number matches the text.
    number++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    std::string message;
    u64 field = 0;
    if (!parse_number(w[0], MAX_FIELD, &field))
      message = "\"" + w[0] + "\" is not a field number 0.." + std::to_string(MAX_FIELD);
    else if (w.size() < 2)
      message = "a command must follow the field number";
    else
      message = parse_command(w, field, &s->events);
    if (!message.empty() && errors) errors->push_back(name + ":" + std::to_string(number) + ": " + message);
  }
  // Playback needs rising fields, but lines may come in any order and a tap's release lies ahead
  // of its line. Equal fields must keep their written order: after "10 tap UP 3", a later line "13
  // press UP" plays after the release and UP stays down.
  std::stable_sort(s->events.begin(), s->events.end(),
                   [](const Event& a, const Event& b) { return a.field < b.field; });
  // Releases made by taps count, so this can be later than any field number written in the text.
  s->last_field = s->events.empty() ? 0 : s->events.back().field;
  // The context points back at the script itself, so the source works only while this object
  // exists at this address.
  s->source = HostPadSource{script_poll, nullptr, s};
  return s;
}

HostPadScript* host_pad_script_load(const std::string& path, std::vector<std::string>* errors) {
  // A folder opens as a stream but reads as nothing: only a file's bytes
  // make a script.
  std::vector<u8> bytes;
  if (!host_file_read(path, &bytes)) {
    if (errors) errors->push_back(path + ": cannot read the pad script");
    // The caller still gets a usable script, with no events and a digital controller plugged in
    // throughout.
    return host_pad_script_parse("", path, nullptr);
  }
  return host_pad_script_parse(std::string(bytes.begin(), bytes.end()), path, errors);
}

// The source is part of the script, so a port still using it must be given another source first.
void host_pad_script_free(HostPadScript* script) { delete script; }

const HostPadSource* host_pad_script_source(HostPadScript* script) { return &script->source; }

u64 host_pad_script_last_field(const HostPadScript* script) { return script->last_field; }
