// The card's art, drawn with the picture toolkit: the message window's
// frame, the icons' faces, and the icon.sys images and packs around them.
#include "tools/mkcardart/card_art.h"

#include "platform/le.h" // le_put32

#include <cstring> // memcpy

namespace {

constexpr u32 ICON_SYS_BYTES = 964;

void put_f32(u8* p, float f) {
  u32 u;
  std::memcpy(&u, &f, 4);
  le_put32(p, u);
}

// Four step arrows in a row across the top of a face.
void arrow_row(Pic* p, float y, float size) {
  const u32 fill[4] = {pic_rgba(255, 80, 150), pic_rgba(80, 200, 255), pic_rgba(80, 200, 255),
                       pic_rgba(255, 80, 150)};
  const int dirs[4] = {0, 1, 2, 3};
  float gap = (static_cast<float>(p->w) - 4 * size) / 5;
  for (int i = 0; i < 4; i++)
    pic_arrow(p, gap + i * (size + gap), y, size, dirs[i], fill[i], pic_rgba(255, 255, 255));
}

} // namespace

Pic card_window_art() {
  Pic p = pic_new(48, 190, 0);
  // The body: a deep blue that the game lays over the screen, lighter at
  // the top, framed by a light line and an inner highlight.
  pic_panel(&p, 1, 1, 46, 188, 10, pic_rgba(46, 70, 150, 232), pic_rgba(16, 24, 70, 232),
            pic_rgba(170, 220, 255, 255));
  pic_round_frame(&p, 4, 4, 40, 182, 7, 1.2f, pic_rgba(90, 140, 230, 200));
  return p;
}

Pic card_system_face() {
  Pic p = pic_new(128, 96, pic_rgba(20, 16, 60));
  pic_gradient(&p, 0, 0, 128, 96, pic_rgba(86, 36, 150), pic_rgba(16, 20, 70));
  for (int i = 0; i < 6; i++) pic_line(&p, -20.0f + 30 * i, 96, 20.0f + 30 * i, 0, 6, pic_rgba(255, 255, 255, 18));
  arrow_row(&p, 6, 22);
  pic_text_outlined(&p, PIC_SANS_BOLD, 22, 64, 58, "VORLANTE", pic_rgba(255, 236, 120), pic_rgba(40, 10, 60), 2,
                    PIC_CENTRE);
  pic_round_rect(&p, 10, 68, 108, 20, 6, pic_rgba(255, 255, 255, 220));
  pic_text(&p, PIC_SANS_BOLD, 13, 64, 83, "SYSTEM DATA", pic_rgba(60, 30, 120), PIC_CENTRE);
  pic_frame_rect(&p, 0, 0, 128, 96, 2, pic_rgba(200, 220, 255));
  return p;
}

Pic card_workout_face() {
  Pic p = pic_new(128, 96, pic_rgba(10, 60, 50));
  pic_gradient(&p, 0, 0, 128, 96, pic_rgba(30, 150, 110), pic_rgba(8, 50, 60));
  // A heart beside the figures.
  const u32 red = pic_rgba(255, 70, 90);
  pic_circle(&p, 27, 24, 11, red);
  pic_circle(&p, 45, 24, 11, red);
  const float tip[6] = {17, 29, 55, 29, 36, 50};
  pic_polygon(&p, tip, 3, red);
  pic_circle(&p, 24, 20, 4, pic_rgba(255, 200, 210, 200));
  pic_text_outlined(&p, PIC_SANS_BOLD, 18, 92, 26, "kcal", pic_rgba(255, 255, 255), pic_rgba(10, 40, 40), 2,
                    PIC_CENTRE);
  pic_line(&p, 66, 40, 118, 40, 2, pic_rgba(200, 255, 230));
  pic_text_outlined(&p, PIC_SANS_BOLD, 20, 64, 70, "WORKOUT", pic_rgba(255, 250, 180), pic_rgba(10, 40, 30), 2,
                    PIC_CENTRE);
  pic_text(&p, PIC_SANS_BOLD, 12, 64, 88, "VORLANTE", pic_rgba(210, 255, 235), PIC_CENTRE);
  pic_frame_rect(&p, 0, 0, 128, 96, 2, pic_rgba(200, 255, 230));
  return p;
}

std::vector<u8> card_icon_sys(const std::string& line1, const std::string& line2, const std::string& icon_name) {
  std::vector<u8> s(ICON_SYS_BYTES, 0);
  std::memcpy(s.data(), "PS2D", 4);
  s[6] = static_cast<u8>(line1.size());
  le_put32(&s[12], 0x40); // the background half transparent
  // Background corners: deep blue at the top, violet at the bottom.
  const u32 corner[4][3] = {{10, 20, 90}, {10, 20, 90}, {70, 20, 100}, {70, 20, 100}};
  for (int c = 0; c < 4; c++)
    for (int k = 0; k < 3; k++) le_put32(&s[16 + 16 * c + 4 * k], corner[c][k]);
  // Three lights: from the upper left, the upper right and below.
  const float dir[3][3] = {{0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.0f, -0.7f, 0.3f}};
  const float col[3][3] = {{0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.4f}, {0.2f, 0.2f, 0.2f}};
  for (int l = 0; l < 3; l++)
    for (int k = 0; k < 3; k++) {
      put_f32(&s[80 + 16 * l + 4 * k], dir[l][k]);
      put_f32(&s[128 + 16 * l + 4 * k], col[l][k]);
    }
  for (int k = 0; k < 3; k++) put_f32(&s[176 + 4 * k], 0.35f);
  std::string title = line1 + line2;
  std::memcpy(&s[192], title.data(), title.size() < 67 ? title.size() : 67);
  for (u32 at : {260u, 324u, 388u}) std::memcpy(&s[at], icon_name.data(), icon_name.size() < 63 ? icon_name.size() : 63);
  return s;
}

std::vector<u8> card_system_pack(const std::vector<u8>& icon_sys, const std::vector<u8>& icon) {
  u32 sys_at = 16, ico_at = (sys_at + static_cast<u32>(icon_sys.size()) + 15) & ~15u;
  std::vector<u8> pack(ico_at + icon.size(), 0);
  le_put32(&pack[0], sys_at);
  le_put32(&pack[4], static_cast<u32>(icon_sys.size()));
  le_put32(&pack[8], ico_at);
  le_put32(&pack[12], static_cast<u32>(icon.size()));
  std::memcpy(&pack[sys_at], icon_sys.data(), icon_sys.size());
  std::memcpy(&pack[ico_at], icon.data(), icon.size());
  return pack;
}
