// The recorded camera: a YUV4MPEG2 clip of 4:2:0 pictures of any even size,
// cropped and scaled to the camera's picture as a webcam's are, and played
// at the clip's rate counted in delivered frames, looped. Parameter 4
// scales the luminance (128 neutral). Also the writer of the clips that
// --camera-record makes.
//
// A clip is outside input: the header's sizes and rate and every frame's
// marker and length are checked against the file before a byte is used.
#include "platform/eyetoy/eyetoy.h"
#include "platform/eyetoy/eyetoy_int.h"

#include "platform/hostio/host_file.h" // host_file_read

#include <cstdlib> // strtoll
#include <cstring> // memcmp

namespace {

constexpr int MAX_SIDE = 4096;
constexpr size_t MAX_FRAMES = 100000;

struct ClipInfo {
  int w = 0, h = 0;
  s64 rate_num = 30, rate_den = 1;
  size_t frame_bytes = 0;
  std::vector<size_t> frames; // offsets of the pictures
};

// A decimal number of at most 9 digits at s[i...], stopping at `stop`.
bool dec(const std::string& s, size_t* i, s64* out) {
  size_t j = *i;
  s64 v = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - *i < 9) v = v * 10 + (s[j++] - '0');
  if (j == *i || (j < s.size() && s[j] >= '0' && s[j] <= '9')) return false;
  *i = j;
  *out = v;
  return true;
}

bool parse(const u8* data, size_t size, ClipInfo* c, std::string* error) {
  static const char k_magic[] = "YUV4MPEG2 ";
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (size < sizeof k_magic - 1 || std::memcmp(data, k_magic, sizeof k_magic - 1) != 0)
    return fail("not a YUV4MPEG2 clip");
  size_t end = sizeof k_magic - 1;
  while (end < size && data[end] != '\n' && end < 1024) end++;
  if (end >= size || data[end] != '\n') return fail("the clip's header line does not end");
  std::string head(reinterpret_cast<const char*>(data) + sizeof k_magic - 1, end - (sizeof k_magic - 1));
  size_t i = 0;
  while (i < head.size()) {
    while (i < head.size() && head[i] == ' ') i++;
    if (i >= head.size()) break;
    char tag = head[i++];
    size_t word_end = head.find(' ', i);
    if (word_end == std::string::npos) word_end = head.size();
    std::string word = head.substr(i, word_end - i);
    size_t k = 0;
    s64 a, b;
    switch (tag) {
      case 'W':
      case 'H':
        if (!dec(word, &k, &a) || k != word.size() || a < 2 || a > MAX_SIDE || (a & 1))
          return fail("the clip's picture size must be even, 2.." + std::to_string(MAX_SIDE));
        (tag == 'W' ? c->w : c->h) = static_cast<int>(a);
        break;
      case 'F':
        if (!dec(word, &k, &a) || k >= word.size() || word[k++] != ':' || !dec(word, &k, &b) || k != word.size() ||
            a < 1 || b < 1 || a > 1000 * b)
          return fail("the clip's rate must be N:D, at most 1000 a second");
        c->rate_num = a;
        c->rate_den = b;
        break;
      case 'C':
        if (word.rfind("420", 0) != 0) return fail("the clip must be 4:2:0 (C" + word + ")");
        break;
      case 'I':
        if (word != "p" && word != "?") return fail("the clip must be progressive");
        break;
      default: break; // aspect, comments and the rest say nothing we use
    }
    i = word_end;
  }
  if (!c->w || !c->h) return fail("the clip gives no picture size");
  c->frame_bytes = static_cast<size_t>(c->w) * c->h * 3 / 2;
  size_t p = end + 1;
  while (p < size) {
    if (size - p < 5 || std::memcmp(data + p, "FRAME", 5) != 0)
      return fail("frame " + std::to_string(c->frames.size() + 1) + " has no FRAME marker");
    size_t q = p + 5;
    while (q < size && data[q] != '\n' && q - p < 1024) q++;
    if (q >= size || data[q] != '\n') return fail("frame " + std::to_string(c->frames.size() + 1) + " header does not end");
    q++;
    if (size - q < c->frame_bytes) return fail("frame " + std::to_string(c->frames.size() + 1) + " is cut short");
    if (c->frames.size() >= MAX_FRAMES) return fail("the clip has more than " + std::to_string(MAX_FRAMES) + " frames");
    c->frames.push_back(q);
    p = q + c->frame_bytes;
  }
  if (c->frames.empty()) return fail("the clip has no frames");
  return true;
}

struct Clip {
  std::vector<u8> data;
  ClipInfo info;
  int gain = 128;
  bool opened = false;
  u64 last_field = 0, fields = 0; // fields counted since the camera opened
  u32 sequence = 0;
  size_t shown = static_cast<size_t>(-1);
  HostCamSource source;
};

bool clip_plugged(void*, u64) { return true; }
bool clip_open(void* ctx) {
  auto* c = static_cast<Clip*>(ctx);
  c->opened = true;
  c->fields = 0;
  c->shown = static_cast<size_t>(-1);
  return true;
}
void clip_close(void* ctx) { static_cast<Clip*>(ctx)->opened = false; }

u32 clip_frame(void* ctx, u64 field, HostCamPicture* pic, bool* damaged) {
  auto* c = static_cast<Clip*>(ctx);
  *damaged = false;
  if (c->sequence && field != c->last_field) c->fields++;
  c->last_field = field;
  // The clip's frame after `fields` camera frames of 1/59.94 s each.
  u64 n = c->info.frames.size();
  u64 at = static_cast<u64>(c->fields) * static_cast<u64>(c->info.rate_num) * 1001 /
           (static_cast<u64>(c->info.rate_den) * 60000) % n;
  if (at != c->shown || !c->sequence) {
    size_t off = c->info.frames[at];
    host_cam_convert_i420(c->data.data() + off, c->data.size() - off, c->info.w, c->info.h, false, pic);
    host_cam_apply_gain(pic, c->gain);
    c->shown = at;
    c->sequence++;
  }
  return c->sequence;
}

void clip_param(void* ctx, int param, int value) {
  if (param == EYETOY_PARAM_BRIGHTNESS) static_cast<Clip*>(ctx)->gain = value < 0 ? 0 : value > 255 ? 255 : value;
}
void clip_release(void* ctx) { delete static_cast<Clip*>(ctx); }

} // namespace

int host_cam_clip_parse(const u8* data, size_t size, std::string* error) {
  ClipInfo c;
  if (!parse(data, size, &c, error)) return -1;
  return static_cast<int>(c.frames.size());
}

const HostCamSource* host_cam_clip_open(const std::string& path, std::string* error) {
  auto* c = new Clip;
  std::string why;
  if (!host_file_read(path, &c->data)) why = "cannot read it";
  else if (!parse(c->data.data(), c->data.size(), &c->info, &why)) {
  }
  if (!why.empty()) {
    if (error) *error = "camera clip " + path + ": " + why;
    delete c;
    return nullptr;
  }
  c->source = {clip_plugged, clip_open, clip_close, clip_frame, clip_param, clip_release, c};
  return &c->source;
}

bool cam_clip_write_head(FILE* f) {
  return std::fputs("YUV4MPEG2 W320 H240 F60000:1001 Ip A1:1 C420jpeg\n", f) >= 0;
}

bool cam_clip_write_frame(FILE* f, const HostCamPicture& pic) {
  return std::fputs("FRAME\n", f) >= 0 && std::fwrite(pic.y, sizeof pic.y, 1, f) == 1 &&
         std::fwrite(pic.cb, sizeof pic.cb, 1, f) == 1 && std::fwrite(pic.cr, sizeof pic.cr, 1, f) == 1;
}
