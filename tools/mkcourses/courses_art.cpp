// The course pictures: name plates and banners in the music select's look
// (dark glass panels, a bright rim, white lettering), each course's colours
// taken from its theme so neighbouring courses differ.
#include "tools/mkcourses/courses.h"

#include <cmath>
#include <cstdio>

namespace {

// A course's hue: lives courses warm, nonstop cool, workout green, order
// courses violet; the id turns it within its family.
float course_hue(const CourseDef& c) {
  if (c.kind.rfind("order-", 0) == 0) return 275.0f + 12.0f * static_cast<float>(c.id % 3);
  if (c.kind == "nonstop") return 185.0f + 9.0f * static_cast<float>((c.id * 5) % 12);
  if (c.kind == "workout") return 115.0f;
  return std::fmod(350.0f + 11.0f * static_cast<float>((c.id * 7) % 12), 360.0f);
}

void plate_into(Pic* p, const std::string& name, float hue, int w) {
  u32 top = pic_hsv(hue, 0.55f, 0.55f), bottom = pic_hsv(hue, 0.75f, 0.18f);
  pic_panel(p, 0.5f, 0.5f, static_cast<float>(w) - 1.0f, 31.0f, 6.0f, top, bottom, pic_hsv(hue, 0.25f, 1.0f));
  pic_gradient(p, 4, 3, w - 8, 6, pic_rgba(255, 255, 255, 70), pic_rgba(255, 255, 255, 0));
  int size = pic_fit_size(PIC_SANS_BOLD, name, w - 16, 22, 18);
  pic_text_outlined(p, PIC_SANS_BOLD, size, static_cast<float>(w) / 2.0f, 16.0f + static_cast<float>(size) * 0.36f,
                    name, pic_rgba(255, 255, 255), pic_hsv(hue, 0.8f, 0.12f), 2, PIC_CENTRE);
}

void banner_back(Pic* p, float hue, int pattern) {
  pic_gradient(p, 0, 0, 256, 80, pic_hsv(hue, 0.7f, 0.62f), pic_hsv(std::fmod(hue + 30.0f, 360.0f), 0.85f, 0.16f));
  // A pattern of the theme: rising bars, rings or diagonal streaks.
  for (int i = 0; i < 9; i++) {
    float f = static_cast<float>(i);
    u32 c = pic_hsv(std::fmod(hue + 15.0f * f, 360.0f), 0.5f, 1.0f, 46);
    switch (pattern % 3) {
      case 0: pic_fill_rect(p, 150 + 12 * i, 70 - 6 * i, 8, 6 * i + 10, c); break;
      case 1: pic_ring(p, 200.0f, 40.0f, 8.0f + 7.0f * f, 2.5f, c); break;
      default: pic_line(p, 120.0f + 18.0f * f, 82.0f, 170.0f + 18.0f * f, -2.0f, 5.0f, c); break;
    }
  }
  pic_frame_rect(p, 0, 0, 256, 80, 2, pic_hsv(hue, 0.2f, 1.0f, 220));
}

} // namespace

Pic course_plate(const CourseDef& c) {
  Pic p = pic_new(162, 32);
  plate_into(&p, c.name, course_hue(c), 162);
  return p;
}

Pic course_banner(const CourseDef& c) {
  Pic p = pic_new(256, 80);
  float hue = course_hue(c);
  banner_back(&p, hue, c.id);
  const std::string& name = c.name.empty() ? std::string("COURSE") : c.name;
  int size = pic_fit_size(PIC_SANS_BOLD, name, 236, 30, 26);
  pic_text_outlined(&p, PIC_SANS_BOLD, size, 12.0f, 34.0f, name, pic_rgba(255, 255, 255), pic_hsv(hue, 0.9f, 0.1f), 2);
  if (!c.theme.empty()) {
    int ts = pic_fit_size(PIC_SANS, c.theme, 232, 16, 13);
    pic_text_outlined(&p, PIC_SANS, ts, 12.0f, 54.0f, c.theme, pic_rgba(235, 240, 255), pic_rgba(0, 0, 0), 1);
  }
  // One lamp per stage (a course of more than ten shows ten), and the lives.
  int stages = static_cast<int>(c.stages.size());
  int shown = stages > 10 ? 10 : stages;
  for (int i = 0; i < shown; i++)
    pic_circle(&p, 18.0f + 13.0f * static_cast<float>(i), 68.0f, 4.5f,
               pic_hsv(std::fmod(hue + 8.0f * static_cast<float>(i), 360.0f), 0.35f, 1.0f));
  char label[24];
  if (c.kind.rfind("order-", 0) == 0)
    std::snprintf(label, sizeof label, "EDIT");
  else
    std::snprintf(label, sizeof label, "%d STAGES", stages);
  pic_text_outlined(&p, PIC_SANS_BOLD, 11, 244.0f, 72.0f, label, pic_rgba(255, 250, 200), pic_rgba(0, 0, 0), 1,
                    PIC_RIGHT);
  return p;
}

Pic course_random_plate(const std::string& kind) {
  Pic p = pic_new(256, 32);
  float hue = kind == "nonstop" ? 200.0f : kind == "workout" ? 120.0f : 20.0f;
  // Question marks scattered in the spare columns past the plate, so the
  // picture tiles without a seam.
  plate_into(&p, "? RANDOM ?", std::fmod(hue + 180.0f, 360.0f), 162);
  for (int i = 0; i < 4; i++)
    pic_text_outlined(&p, PIC_SANS_BOLD, 20, 176.0f + 22.0f * static_cast<float>(i), 24.0f, "?",
                      pic_hsv(std::fmod(hue + 40.0f * static_cast<float>(i), 360.0f), 0.6f, 1.0f), pic_rgba(0, 0, 0),
                      1);
  return p;
}

Pic course_random_banner(const std::string& kind) {
  Pic p = pic_new(256, 80);
  float hue = kind == "nonstop" ? 200.0f : kind == "workout" ? 120.0f : 20.0f;
  pic_gradient(&p, 0, 0, 256, 80, pic_rgba(40, 20, 70), pic_rgba(10, 5, 25));
  // Dice faces tumbling across the banner.
  for (int i = 0; i < 5; i++) {
    float x = 20.0f + 48.0f * static_cast<float>(i), y = 14.0f + static_cast<float>((i * 13) % 20);
    u32 face = pic_hsv(std::fmod(hue + 50.0f * static_cast<float>(i), 360.0f), 0.55f, 0.95f);
    pic_round_rect(&p, x, y, 34.0f, 34.0f, 6.0f, face);
    pic_round_frame(&p, x, y, 34.0f, 34.0f, 6.0f, 2.0f, pic_rgba(255, 255, 255));
    int pips = i % 6 + 1;
    static const float spots[6][6][2] = {
        {{17, 17}}, {{9, 9}, {25, 25}}, {{9, 9}, {17, 17}, {25, 25}},
        {{9, 9}, {25, 9}, {9, 25}, {25, 25}}, {{9, 9}, {25, 9}, {17, 17}, {9, 25}, {25, 25}},
        {{9, 8}, {25, 8}, {9, 17}, {25, 17}, {9, 26}, {25, 26}},
    };
    for (int s = 0; s < pips; s++)
      pic_circle(&p, x + spots[pips - 1][s][0], y + spots[pips - 1][s][1], 3.2f, pic_rgba(30, 20, 50));
  }
  pic_text_outlined(&p, PIC_SANS_BOLD, 22, 128.0f, 74.0f, "RANDOM COURSE", pic_rgba(255, 255, 255),
                    pic_rgba(60, 0, 90), 2, PIC_CENTRE);
  pic_frame_rect(&p, 0, 0, 256, 80, 2, pic_rgba(220, 200, 255));
  return p;
}
