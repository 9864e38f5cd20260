// The select screen's flat objects: the heading strip, the rules window,
// the message window with its cycle, the button guide, the turn arrows,
// the front game's title, the zoom view's buttons and the camera warning.
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_obj.h"
#include "src/CS/minigame/mg_sel_str.h"

#include "render/font.h"     // font_put_kanji, FONT_*
#include "render/gs_state.h" // font_set_*

#include <cmath> // sinf, cosf

namespace {

constexpr int FADE_FRAMES = 8;
constexpr f32 LABEL_IN = -313, LABEL_OUT = -633, LABEL_Y = -212;
constexpr f32 MES_X = -278, MES_Y = 122, LINE = 22;
constexpr int MES_XFADE = 16;

struct Button {
  f32 x, y;
  int tex;
};
// The button guide along the bottom right (the camera options in the
// rules' place in the mode select), the message window's two buttons at
// its top right, above it, and the zoom view's two in the guide's row,
// which the guide leaves while the picture is zoomed (below the message
// text).
const Button k_guide[3] = {{20, 188, MGTEX_BU_DOWN}, {120, 188, MGTEX_BU_CIRCLE}, {220, 188, MGTEX_BU_CROSS}};
const Button k_guide_option = {20, 188, MGTEX_BU_SQUARE};
const Button win_bu_info_j[2] = {{112, 86, MGTEX_BU_LEFT}, {212, 86, MGTEX_BU_RIGHT}};
const Button zoom_bu_info_j[2] = {{120, 188, MGTEX_BU_CIRCLE}, {220, 188, MGTEX_BU_CROSS}};

f32 g_label_px = LABEL_OUT; // the heading's x, shared by its phases
f32 g_label_sweep = -1;     // the sweep's x while it runs, else below 0

_MG_SELECT_W& W() { return *mg_sel_wp; }

int bri_for(int bri, int rule_alpha) { return bri - rule_alpha / 2; }

void button_disp(const Button& b, f32 ox, f32 oy, int bri, u32 z) { mgs_sprite(b.tex, ox + b.x, oy + b.y, z, bri, 128); }

// The rule pictures: buttons, the game's own pictures, and two buttons
// with their word.
int rule_pic_tex(int n) {
  if (n < 7) return MGTEX_BU_CROSS + n;
  if (n < 23) return MGTEX_RULE_PIC + (n - 7);
  return n == 23 ? MGTEX_BU_CIRCLE : MGTEX_BU_CROSS;
}

// The round button at the left of a button picture, without the guide's
// word beside it (BU_FACE x BU_FACE).
constexpr f32 BU_FACE = 24;

// A button's round face alone at (x, y), followed by `word` when given.
void button_face(int tex, f32 x, f32 y, u32 z, int alpha, const char* word) {
  mgs_sprite_part(tex, x, y, 0, 0, BU_FACE, BU_FACE, BU_FACE, BU_FACE, z, 128, alpha);
  if (!word) return;
  font_set_z(static_cast<s32>(z));
  font_set_rgba(128, 128, 128, static_cast<u32>(alpha));
  font_set_alpha(static_cast<u32>(alpha));
  font_put_kanji(word, FONT_Z | FONT_ALPHA | FONT_COLOUR, x + BU_FACE + 6, y + 1);
}

void ms_rule_pic_disp(int id, f32 ox, f32 oy, u32 z, int alpha) {
  const u8* blk = W().str_ad;
  for (u32 i = 0; i < mg_sel_str_pictures(blk, id); i++) {
    MgSelPic p = mg_sel_str_picture(blk, id, i);
    f32 x = ox + static_cast<f32>(p.x), y = oy + static_cast<f32>(p.y);
    int tex = rule_pic_tex(p.no);
    if (p.no >= 7 && p.no < 23) {
      mgs_sprite(tex, x, y, z, 128, alpha);
      continue;
    }
    // A button in the rules is the button alone (the guide's words, such
    // as MODE for LEFT and RIGHT, do not belong in the rules), the last
    // two followed by their word.
    button_face(tex, x, y, z, alpha, p.no < 23 ? nullptr : (p.no == 23 ? "OK" : "BACK"));
  }
}

void ms_rule_text_disp(int id, f32 ox, f32 oy, u32 z, int alpha) {
  const u8* blk = W().str_ad;
  font_set_z(static_cast<s32>(z));
  for (u32 i = 0; i < mg_sel_str_texts(blk, id); i++) {
    MgSelText t;
    if (!mg_sel_str_text(blk, id, i, &t)) continue;
    f32 sc = t.size ? 1.1f : 1.0f;
    font_set_scale(sc, sc);
    if (t.colour)
      font_set_rgba(128, 104, 32, static_cast<u32>(alpha));
    else
      font_set_rgba(128, 128, 128, static_cast<u32>(alpha));
    font_set_alpha(static_cast<u32>(alpha));
    for (u32 l = 0; l < t.lines; l++)
      font_put_kanji(t.line[l], FONT_Z | FONT_ALPHA | FONT_COLOUR | FONT_SCALE, ox + static_cast<f32>(t.x),
                     oy + static_cast<f32>(t.y) + LINE * static_cast<f32>(l));
  }
  font_set_scale(1, 1);
}

} // namespace

// Heading.
s32 MSObj_LabelApper(MgSelObj* o) {
  if (!o->ini_f) {
    o->ini_f = 1;
    g_label_px = LABEL_OUT;
  }
  g_label_px += 20;
  if (g_label_px < LABEL_IN) return 0;
  g_label_px = LABEL_IN;
  return 1;
}

s32 MSObj_LabelExec(MgSelObj* o) {
  g_label_px = LABEL_IN;
  if (!(W().flag & MGSEL_F_ZOOM)) {
    o->timer = 0;
    g_label_sweep = -1;
    return 0;
  }
  if (g_label_sweep < 0) {
    if (++o->timer < 300) return 0;
    g_label_sweep = -50;
    return 0;
  }
  g_label_sweep += 16;
  if (g_label_sweep > 346) {
    g_label_sweep = -1;
    o->timer = 0;
  }
  return 0;
}

s32 MSObj_LabelDisap(MgSelObj*) {
  g_label_px -= 20;
  g_label_sweep = -1;
  if (g_label_px > LABEL_OUT) return 0;
  g_label_px = LABEL_OUT;
  return 1;
}

void MSObj_LabelDisp(MgSelObj*) {
  mgs_sprite(MGTEX_LABEL, g_label_px, LABEL_Y, 40960, 128, 128);
  if (g_label_sweep >= 0) {
    // A light sweeping along the strip: a bright band with soft edges.
    for (int k = 0; k < 4; k++)
      mgs_rect(g_label_px + 20 + g_label_sweep + 6.0f * k, LABEL_Y + 4, 6, 32, 40961, 255, 255, 230,
               static_cast<u8>(k == 0 || k == 3 ? 24 : 48));
  }
}

f32 mg_sel_label_x() { return g_label_px; }

// Rules window.
s32 MSObj_RuleApper(MgSelObj*) {
  int a = W().rule_alpha + 128 / FADE_FRAMES;
  W().rule_alpha = static_cast<u8>(a > 128 ? 128 : a);
  return W().rule_alpha >= 128;
}

s32 MSObj_RuleDisap(MgSelObj*) {
  int a = W().rule_alpha - 128 / FADE_FRAMES;
  W().rule_alpha = static_cast<u8>(a < 0 ? 0 : a);
  return W().rule_alpha == 0;
}

void MSObj_RuleDisp(MgSelObj*) {
  int id = mg_sel_rule_id(), alpha = W().rule_alpha;
  s32 w, h;
  if (!mg_sel_str_size(W().str_ad, id, &w, &h)) return;
  f32 cy = id == 9 ? 3.0f : (id == 10 ? 0.0f : -35.0f);
  f32 x0 = -static_cast<f32>(w) / 2, y0 = cy - static_cast<f32>(h) / 2;
  ms_win_disp(0, cy, static_cast<f32>(w), static_cast<f32>(h), 49152, alpha);
  ms_rule_pic_disp(id, x0, y0, 49153, alpha);
  ms_rule_text_disp(id, x0, y0, 49154, alpha);
  // The rules mark and the way back at the lower right, inside the frame.
  f32 bw, bh, iw, ih;
  mgs_tex_size(MGTEX_BU_CROSS, &bw, &bh);
  mgs_tex_size(MGTEX_RULE_ICON, &iw, &ih);
  f32 bx = x0 + static_cast<f32>(w) - 16 - bw, by = y0 + static_cast<f32>(h) - 14 - bh;
  mgs_sprite(MGTEX_BU_CROSS, bx, by, 49153, 128, alpha);
  mgs_sprite(MGTEX_RULE_ICON, bx - 6 - iw, by + (bh - ih) / 2, 49153, 128, alpha);
}

// Message window. mes_w.step: 0 still, 1 the cycle's pause, 2 fading out,
// 3 fading in; obj.alpha the cycle's alpha, obj.timer its pause.
void MgSel_MesIdSet(int game, int mode) {
  MgSelMes& m = W().mes_w;
  MgSelObj* o = mg_sel_obj(MSOBJ_MES);
  if (mode == 0) {
    int id = game ? mg_sel_rule_id() : mode_str_id[W().mode ? 1 : 0];
    m.old_id = m.id;
    m.id = static_cast<u8>(id < 0 ? 0 : id);
    m.timer = 0;
    // The old text fades out only when it was on the screen.
    m.otimer = o->step != MSOBJ_OFF ? MES_XFADE : 0;
    o->alpha = 128;
    return;
  }
  m.step = 1;
  m.flag = mode == 2 ? 1 : 0;
  o->timer = 0;
  o->alpha = 128;
}

s32 MSObj_MesExec(MgSelObj* o) {
  MgSelMes& m = W().mes_w;
  if (m.timer < MES_XFADE) m.timer += 1;
  if (m.otimer > 0) m.otimer -= 1;
  switch (m.step) {
    case 1:
      if (++o->timer < (m.flag ? 18 : 12)) break;
      m.step = 2;
      break;
    case 2:
      o->alpha = static_cast<u8>(o->alpha > 8 ? o->alpha - 8 : 0);
      if (o->alpha) break;
      // The change: the game's message and the mode's take turns.
      {
        bool game_shown = m.id != mode_str_id[W().mode ? 1 : 0];
        int id = game_shown || !(W().flag & MGSEL_F_MODE) ? mode_str_id[W().mode ? 1 : 0] : mg_sel_rule_id();
        m.old_id = m.id = static_cast<u8>(id < 0 ? 0 : id);
        m.timer = MES_XFADE;
        m.otimer = 0;
      }
      m.step = 3;
      break;
    case 3:
      o->alpha = static_cast<u8>(o->alpha + 8 < 128 ? o->alpha + 8 : 128);
      if (o->alpha < 128) break;
      m.step = W().flag & MGSEL_F_MODE ? 1 : 0;
      o->timer = 0;
      break;
  }
  return 0;
}

void MSObj_MesDisp(MgSelObj* o) {
  const MgSelMes& m = W().mes_w;
  f32 scale = static_cast<f32>(o->alpha) / 128.0f;
  int a_new = static_cast<int>(8 * m.timer * scale), a_old = static_cast<int>(8 * m.otimer * scale);
  if (m.otimer > 0 && m.old_id != m.id) MgSel_WinStrDisp(m.old_id, MES_X, MES_Y, LINE, false, 36864, a_old);
  MgSel_WinStrDisp(m.id, MES_X, MES_Y, LINE, false, 36865, a_new);
  // The message window's own two buttons, LEFT and RIGHT choosing the
  // mode: shown with the mode icons (the carousel has its own arrows).
  if (mg_sel_obj(MSOBJ_MICON)->step == MSOBJ_OFF) return;
  int bri = bri_for(128, W().rule_alpha);
  for (const Button& b : win_bu_info_j) button_disp(b, 0, 0, bri, 36866);
}

// Button guide: the rules, start and back in the game select; in the mode
// select, which has no rules, the camera options take the rules' place.
void MSObj_ButtonDisp(MgSelObj*) {
  if (W().flag & MGSEL_F_ZOOM) return;
  int bri = bri_for(128, W().rule_alpha);
  // The mode select's guide from its fade-in to its leave, while the mode
  // icons stand.
  int st = W().step;
  bool modes = mg_sel_obj(MSOBJ_MICON)->step != MSOBJ_OFF &&
               (st == MGSEL_MODE || st == MGSEL_FADE_IN || (st == MGSEL_LEAVE && !W().from));
  for (int i = 0; i < 3; i++) {
    const Button& b = i == 0 && modes ? k_guide_option : k_guide[i];
    button_disp(b, 0, 0, i == 1 && mg_sel_camera_blocked() ? 64 : bri, 45056);
  }
}

// Turn arrows. arrow[].step: 0 idle, 2 turning, 3 back to idle.
void MgSel_ArrowStepSet(int dir, int step) {
  for (int i = 0; i < 2; i++) {
    MgSelArrow& a = W().arrow[i];
    if (step == 3) {
      a.step = 0;
      a.timer = 0;
      a.bri = 128;
      a.dx = 0;
    } else if (i == (dir ? 1 : 0)) {
      a.step = static_cast<u8>(step);
      a.timer = 0;
    }
  }
}

s32 MSObj_ArrowApper(MgSelObj* o) {
  if (!o->ini_f) {
    o->ini_f = 1;
    o->timer = 0;
    MgSel_ArrowStepSet(0, 3);
  }
  o->timer += 1;
  f32 t = o->timer;
  for (MgSelArrow& a : W().arrow) {
    a.alpha = static_cast<u8>(128 * t / FADE_FRAMES);
    a.dx = 60 * cosf(MGS_PI * t / 16);
  }
  if (o->timer < FADE_FRAMES) return 0;
  for (MgSelArrow& a : W().arrow) a.dx = 0, a.alpha = 128;
  o->timer = 0;
  return 1;
}

s32 MSObj_ArrowExec(MgSelObj* o) {
  o->timer += 1;
  for (MgSelArrow& a : W().arrow) {
    if (a.step == 2) {
      a.timer += 1;
      f32 s = sinf(MGS_PI * a.timer / 16);
      a.bri = static_cast<u8>(128 + 127 * (s < 0 ? -s : s));
      a.dx = 4 * s;
    } else {
      int t = static_cast<int>(o->timer) % 100;
      a.bri = 128;
      a.dx = t < 50 ? 6 - 6 * cosf(2 * MGS_PI * static_cast<f32>(t) / 50) : 0;
    }
  }
  return 0;
}

s32 MSObj_ArrowDisap(MgSelObj* o) {
  if (!o->ini_f) {
    o->ini_f = 1;
    o->timer = 0;
  }
  o->timer += 1;
  for (MgSelArrow& a : W().arrow) a.alpha = static_cast<u8>(128 - 128 * o->timer / FADE_FRAMES);
  return o->timer >= FADE_FRAMES;
}

void MSObj_ArrowDisp(MgSelObj*) {
  constexpr f32 X = 232, Y = -64;
  const MgSelArrow& l = W().arrow[0];
  const MgSelArrow& r = W().arrow[1];
  f32 w, h;
  mgs_tex_size(MGTEX_ARROW_L, &w, &h);
  mgs_sprite(MGTEX_ARROW_L, -X - w / 2 - l.dx, Y - h / 2, 40960, l.bri, l.alpha);
  mgs_tex_size(MGTEX_ARROW_R, &w, &h);
  mgs_sprite(MGTEX_ARROW_R, X - w / 2 + r.dx, Y - h / 2, 40960, r.bri, r.alpha);
}

// Title. obj.timer counts the phase; title.step 1 plays the wave.
namespace {
constexpr f32 TITLE_Y = 62; // a plate over the front card's lower edge
constexpr int TITLE_PARTS = 5;
f32 g_title_rise;  // the rise's offset
f32 g_title_swing; // the swing's frames run (0 none)
f32 g_title_scale = 1;

int title_tex() {
  int n = W().tmp_no;
  if (W().mode) return n < MG_WITH_GAMES ? with_mg_tex_id[n] : -1;
  return n < MG_WITHOUT_GAMES ? without_mg_tex_id[n] : -1;
}
} // namespace

s32 MSObj_TitleApper(MgSelObj* o) {
  if (!o->ini_f) {
    o->ini_f = 1;
    o->timer = 0;
    W().title.alpha = 0;
    W().title.step = 0;
    g_title_rise = 0;
    g_title_swing = 0;
  }
  f32 delay = o->iw == 0 ? 36.0f : (o->iw == 1 ? 16.0f : 0.0f);
  o->timer += 1;
  f32 t = o->timer - delay;
  if (t <= 0) return 0;
  W().title.alpha = static_cast<u8>(t >= 4 ? 128 : 32 * t);
  if (o->iw == 2) return t >= 4;
  if (t <= 8) g_title_rise = -46 + 20 * t - 1.25f * t * t;
  g_title_swing = t - 8 > 0 ? t - 8 : 0;
  if (g_title_swing < 12) return 0;
  g_title_rise = 0;
  g_title_swing = 0;
  return 1;
}

s32 MSObj_TitleExec(MgSelObj* o) {
  MgSelTitle& t = W().title;
  W().title.alpha = 128;
  if (t.step != 1) {
    t.timer = 0;
    g_title_scale = 1;
    return 0;
  }
  t.timer += 1;
  g_title_scale = 1 + 0.25f * sinf(MGS_PI * t.timer / 20);
  // Part 4 leads, each lower part one frame later; 16 frames each.
  if (t.timer >= 16 + TITLE_PARTS - 1 && t.timer >= 20) {
    t.step = 0;
    g_title_scale = 1;
  }
  (void)o;
  return 0;
}

s32 MSObj_TitleDisap(MgSelObj* o) {
  if (!o->ini_f) {
    o->ini_f = 1;
    o->timer = 0;
  }
  o->timer += 1;
  W().title.alpha = static_cast<u8>(o->timer >= 4 ? 0 : 128 - 32 * o->timer);
  return o->timer >= 4;
}

// The offset of title part k: the entry swing, or the chosen game's wave.
f32 mg_sel_title_part_dy(int k) {
  const MgSelTitle& t = W().title;
  if (t.step == 1) {
    f32 ph = t.timer - static_cast<f32>(TITLE_PARTS - 1 - k);
    if (ph <= 0 || ph >= 16) return 0;
    return -(16 + 0.5f * k) * sinf(MGS_PI * ph / 16);
  }
  if (g_title_swing > 0 && g_title_swing < 12) {
    f32 phase = -MGS_PI / 2 + MGS_PI / 4 * k + MGS_PI / 8 * g_title_swing;
    return 16 * (1 - g_title_swing / 12) * sinf(phase);
  }
  return 0;
}

void MSObj_TitleDisp(MgSelObj*) {
  int tex = title_tex();
  f32 w, h;
  if (tex < 0) return;
  mgs_tex_size(tex, &w, &h);
  if (w <= 0) return;
  f32 sw = w * g_title_scale, sh = h * g_title_scale;
  f32 x0 = -sw / 2, y0 = TITLE_Y - sh / 2 - g_title_rise;
  f32 part = w / TITLE_PARTS;
  for (int k = 0; k < TITLE_PARTS; k++)
    mgs_sprite_part(tex, x0 + part * g_title_scale * k, y0 + mg_sel_title_part_dy(k), part * k, 0, part, h,
                    part * g_title_scale, sh, 40960, 128, W().title.alpha);
}

// Zoom view's buttons.
void MSObj_ZoombuttonDisp(MgSelObj*) {
  for (int i = 0; i < 2; i++)
    button_disp(zoom_bu_info_j[i], 0, 0, i == 0 && !MgSel_IsEyeToyOk() ? 64 : 128, 53248);
}

// Camera warning.
s32 MSObj_WarnExec(MgSelObj* o) {
  o->alpha = 128;
  return 0;
}

s32 MSObj_Disap(MgSelObj* o) {
  int a = o->alpha - 128 / FADE_FRAMES;
  o->alpha = static_cast<u8>(a < 0 ? 0 : a);
  return o->alpha == 0;
}

void MSObj_WarnDisp(MgSelObj* o) {
  mgs_rect(-320, -224, 640, 448, 57344, 0, 0, 0, o->alpha);
  s32 w, h;
  if (!mg_sel_str_size(W().str_ad, MGSEL_STR_WARN, &w, &h)) return;
  ms_win_disp(0, 36, static_cast<f32>(w), static_cast<f32>(h), 57345, o->alpha);
  MgSelText t;
  if (!mg_sel_str_message(W().str_ad, MGSEL_STR_WARN, &t)) return;
  f32 y = 36 - 12.0f * static_cast<f32>(t.lines) - 12;
  MgSel_WinStrDisp(MGSEL_STR_WARN, 0, y, 24, true, 61440, o->alpha);
  // CIRCLE and its word under the lines (the guide's word, START, is not
  // what it does here).
  button_face(MGTEX_BU_CIRCLE, -26, y + 24.0f * static_cast<f32>(t.lines) + 4, 61440, o->alpha, "OK");
}
