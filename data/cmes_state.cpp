// The card message window's record and its plain setters: the prompts'
// flags and counters, the window size, the message mode, process and
// space variant, the language, and the status-to-message map of the
// system-data jobs. Kept apart from the drawing so the save data's
// language setting reaches the window without the pads and the sound.
#include "data/cmes.h"

namespace {

_tag_cCmes g_cmes = {};
int g_window_slot = 0;

bool english() { return g_cmes.language != 0; }

} // namespace

_tag_cCmes* const pCmes = &g_cmes;

void cmes_set_window_slot(int slot) { g_window_slot = slot; }
int cmes_window_slot() { return g_window_slot; }

int cmes_message_for_status(int status) {
  int m = g_cmes.msg_mode, p = g_cmes.msg_process, v = g_cmes.msg_no_space;
  bool m_ok = m >= 0 && m <= 2, p_ok = p >= 0 && p <= 1, v_ok = v >= 0 && v <= 2;
  switch (status) {
    case 0: return m_ok ? 34 + m : -1;
    case 1: return m_ok ? 47 + m : -1;
    case 2: return 0;
    case 3: return m_ok ? 1 + m : -1;
    case 4: case 5: case 6: case 7: return status;
    case 8: return p_ok ? 8 + p : -1;
    case 9: return p_ok ? 10 + p : -1;
    case 10: return v_ok ? 12 + 3 * v : -1;
    case 11: return m_ok && p_ok ? 21 + 2 * m + p : -1;
    case 12: return p_ok ? 27 + p : -1;
    case 13: case 14: case 15: case 16: case 17: return status + 16;
    case 18: return 37;
    case 19: return m_ok ? 38 + m : -1;
    case 20: return m_ok ? 41 + m : -1;
    case 21: return m_ok ? 44 + m : -1;
    case 22: return 60;
    case 23: return 50;
    case 24: return m_ok ? 51 + m : -1;
    case 25: return m_ok ? 54 + m : -1;
    case 26: return m_ok ? 57 + m : -1;
  }
  return -1;
}

void cmes_ask_yesno(int yes_default) {
  g_cmes.yesno = yes_default == 1 ? 1 : 0;
  g_cmes.yesno_draw = 1;
  g_cmes.yesno_count = 0;
  g_cmes.yesno_result = -1;
}

void cmes_clear_yesno() { g_cmes.yesno_draw = 0; }
void cmes_yesno_tick() { g_cmes.yesno_count++; }

void cmes_ok_set(int time1, int time2, int draw) {
  g_cmes.ok_count = 0;
  g_cmes.ok_time1 = time1;
  g_cmes.ok_time2 = time2;
  g_cmes.ok_draw = draw;
}

void cmes_clear_ok() { g_cmes.ok_draw = 0; }
void cmes_ok_tick() { g_cmes.ok_count++; }

void cmes_set_window_size(int w, int h) {
  g_cmes.genwnd_w = w >= 1 ? w : (english() ? 620 : 600);
  g_cmes.genwnd_h = h >= 1 ? h : (english() ? 220 : 200);
}

void cmes_set_msg_mode(int mode) { g_cmes.msg_mode = mode; }
void cmes_set_msg_process(int process) { g_cmes.msg_process = process; }
int cmes_get_msg_process() { return g_cmes.msg_process; }
void cmes_set_msg_no_space(int v) { g_cmes.msg_no_space = v; }
int cmes_get_msg_no_space() { return g_cmes.msg_no_space; }
void cmes_set_support_message(int set) { g_cmes.support_message_flag = set; }
void cmes_set_language(int language) { g_cmes.language = language; }
