// The movie playback's loader, clip switch and frame step.
//
// A label without a file (outside 0..697, a 0 in the catalogue, or a file
// larger than a slot) is skipped by the loader; asking to play it sets the
// error flag. Label -1 selects IPU channel 1, which the play background
// never opens: its frames are not shown, and opening a clip on channel 0
// clears the selection.
#include "src/AM/q840/disp/movie_play.h"

#include "src/AM/q840/disp/clip_player.h" // clip_is_large, clip_pick_effect
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_catalogue.h"

#include "core/file.h"            // file_read, file_read_wait
#include "data/minfo.h"           // music_info
#include "platform/ee/ee.h"       // ee_addr
#include "platform/graph/graph.h" // sceGsSyncPath
#include "src/AM/q840/play/game_w.h"

#include <cstdio>  // printf
#include <cstring> // strstr

s16 movie_label_list[MOVIE_LIST] = {-1};

namespace {

movie_work g_movie_w;

u32 slot_addr(int s) { return g_movie_w.base + static_cast<u32>(s) * MOVIE_SLOT_SIZE; }

int slot_of(int label) {
  for (int s = 0; s < MOVIE_SLOTS; s++)
    if (g_movie_w.slot[s].label == label) return s;
  return -1;
}

// The label's file when it fits a slot, else null.
const DiscFileEntry* loadable(int label) {
  const DiscFileEntry* e = movie_file(label);
  if (!e || disc_entry_length(*e) * DISC_SECTOR_SIZE > MOVIE_SLOT_SIZE) return nullptr;
  return e;
}

// Starts loading a label; true when the plan may move on.
bool load(int label) {
  movie_work& w = g_movie_w;
  if (label == w.last_request) return true;
  int s = slot_of(label);
  if (s >= 0) {
    w.slot[s].use++;
    w.last_request = label;
    w.load_state = 2;
    return true;
  }
  const DiscFileEntry* e = loadable(label);
  if (!e) return true; // nothing to read: the plan goes on
  for (s = 0; s < MOVIE_SLOTS && w.slot[s].use; s++) {
  }
  if (s == MOVIE_SLOTS) {
    w.load_state = 4;
    return false;
  }
  if (!file_read(e, slot_addr(s))) {
    w.load_state = 2;
    return false;
  }
  w.loading = static_cast<u32>(s);
  w.last_request = label;
  w.slot[s] = {w.slot[s].use + 1, label, 0};
  w.load_state = 3;
  return true;
}

bool spectrum_song() {
  return g_game_w.mip && g_game_w.mip->verm_num == 0x7012 && !(g_game_w.eyetoy_flag & 1);
}

void open_clip(int label, int s) {
  movie_work& w = g_movie_w;
  if (ipu_open(slot_addr(s), 0, MOVIE_VRAM, MOVIE_SLOT_SIZE) != 0) {
    w.error = 1;
    std::printf("movie play error\n");
  }
  ipu_make_dma_chain(0);
  ipu_make_upload_packet(0);
  w.current = label;
  w.active = 1;
  w.ch1 = 0;
}

} // namespace

movie_work* movie_get_work() { return &g_movie_w; }

u32 movie_init(u32 base) {
  movie_work& w = g_movie_w;
  w = movie_work{};
  w.base = base;
  w.list = movie_label_list;
  w.current = -1;
  w.last_request = -1;
  w.load_state = 2;
  w.pending = -1;
  for (movie_slot& s : w.slot) s = {0, -1, 0};
  return MOVIE_SLOTS * MOVIE_SLOT_SIZE + static_cast<u32>(sizeof(movie_work));
}

void movie_set_work(u32 base) {
  g_movie_w.base = base;
  g_movie_w.active = 1;
  g_movie_w.error = 0;
}

void movie_ipu_setup() {
  bool large = clip_is_large();
  ipu_set_config(MOVIE_SLOT_SIZE, 81, 2, large ? 320 : 304, large ? 240 : 176);
  u32 used = ipu_init_work(ee_addr(g_game_w.last_data_addr));
  g_game_w.last_data_addr += used;
}

void movie_load_step() {
  movie_work& w = g_movie_w;
  switch (w.load_state) {
  case 2: {
    int label = w.list_pos < MOVIE_LIST ? w.list[w.list_pos] : -1;
    if (label < 0) {
      w.load_state = 5;
      break;
    }
    if (load(label)) w.list_pos++;
    break;
  }
  case 3:
    if (file_read_wait()) {
      w.slot[w.loading].loaded = 1;
      w.load_state = 2;
    }
    break;
  case 4:
    for (movie_slot& s : w.slot)
      if (s.use == 0) {
        s.loaded = 0;
        w.load_state = 2;
        break;
      }
    break;
  default:
    break;
  }
  if (w.pending >= 0) {
    int s = slot_of(w.pending);
    if (s >= 0 && w.slot[s].loaded) {
      int label = w.pending;
      w.pending = -1;
      movie_play(label);
    }
  }
}

void movie_play(int label) {
  movie_work& w = g_movie_w;
  int s = slot_of(label);
  if (label >= 0 && s < 0) {
    w.error = 1;
    std::printf("movie load error1 Label: %d\n", label);
    return;
  }
  if (label >= 0 && !w.slot[s].loaded) {
    w.error = 1;
    std::printf("movie load error\n");
    w.pending = label;
    return;
  }
  if (label < 0) {
    w.ch1 = 1;
    w.active = 1;
    return;
  }
  if (w.current < 0) {
    open_clip(label, s);
    return;
  }
  if (label == w.current) {
    if (w.ch1) open_clip(label, s);
    return;
  }
  int old = slot_of(w.current);
  if (old >= 0 && w.slot[old].use) w.slot[old].use--;
  open_clip(label, s);
  if (spectrum_song()) clip_pick_effect();
}

void movie_frame(int ch, int frame, int nocheck) {
  movie_work& w = g_movie_w;
  if (ch == 0 && !nocheck) {
    int s = slot_of(w.current);
    if (w.current < 0 || s < 0 || !w.slot[s].loaded) return;
  }
  if (!ipu_usable(ch)) return; // a channel nothing opened shows nothing
  if (frame >= 0) {
    ipu_set_frame(ch, frame);
    if (ipu_decode(ch) < 0) {
      w.error = 1;
      std::printf("movie play error\n");
      return;
    }
  }
  ipu_send_image(ch);
  sceGsSyncPath(0, 0);
}

int movie_channel() {
  if (!g_movie_w.active) return -1;
  return g_movie_w.ch1 ? 1 : 0;
}

int movie_error() { return static_cast<int>(g_movie_w.error); }

int movie_find_code(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < MOVIE_CODES && movie_code_table[i]; i++)
    if (std::strstr(movie_code_table[i], name)) return i;
  return -1;
}

int movie_find_extra_clip(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < BK_EXTRA_CLIPS && bk_extra_clip_names[i]; i++)
    if (std::strstr(bk_extra_clip_names[i], name)) return i;
  return -1;
}
