// The demo movies: one player for both, driven by each movie's table of
// chunks, buffers and music.
//
// Every chunk and music file is checked against the room of its buffer
// before it is read; a chunk that cannot be read ends the movie through
// its closing fade when it is due. The decoder is configured for the
// chunk's frame count + 1 table entries, the room its frame table needs.
#include "src/AM/q840/disp/movie_demo.h"

#include "src/AM/q840/disp/clip_player.h" // clip_quad
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_play.h" // MOVIE_VRAM

#include "core/file.h"            // file_read, file_read_wait, file_read_busy, disc_file
#include "core/song.h"            // SdSetSongInfo, SdSongStart, SdFadeOut
#include "platform/graph/graph.h" // sceGsSyncPath
#include "render/gs_pkt.h"        // GS_TARGET_CH0
#include "render/gs_prim.h"       // gs_rect
#include "render/tex.h"           // tex_clear_all

#include <utility> // swap

namespace {

const DemoChunk k_title[] = {{470, 60}, {471, 60}, {473, 60}, {474, 10}};
const DemoChunk k_camera[] = {{454, 60}, {455, 60}, {457, 60}, {458, 60}, {459, 60}, {460, 60}, {461, 60},
                              {462, 60}, {463, 60}, {465, 60}, {466, 60}, {467, 60}, {468, 30}};

struct DemoDef {
  const DemoChunk* chunks;
  int count;
  u32 buf[2];
  u32 work;
  bool white_end;
};
const DemoDef k_title_def = {k_title, 4, {TITLE_DEMO_BUF0, TITLE_DEMO_BUF1}, TITLE_DEMO_WORK, true};
const DemoDef k_camera_def = {k_camera, 13, {CAMERA_DEMO_BUF0, CAMERA_DEMO_BUF1}, CAMERA_DEMO_WORK, false};

DemoMovie g_title, g_camera;
DemoBank g_title_bank, g_camera_bank;
s32 g_vag_step;

// Starts reading a pack file into room bytes at dst: 1 started, 0 refused
// by the reader (try again), -1 missing or too large for the room.
int start_read(u32 file, u32 dst, u32 room) {
  const DiscFileEntry* e = disc_file(file);
  if (!e || disc_entry_length(*e) * DISC_SECTOR_SIZE > room) return -1;
  return file_read(e, dst) ? 1 : 0;
}

void bank_init(DemoBank* b, const DemoDef& d) {
  *b = DemoBank{};
  b->bank[0] = b->bank[1] = -1;
  b->addr[0] = d.buf[0];
  b->addr[1] = d.buf[1];
}

// Reads chunk 0 into buffer 0 from bank step `first`; 1 when done.
int first_chunk(DemoBank* b, const DemoDef& d, int first) {
  if (b->step == first) {
    int r = start_read(d.chunks[0].file, b->addr[0], DEMO_BUFFER_ROOM);
    if (r != 0) b->step = r > 0 ? first + 1 : first + 2; // a chunk that cannot be read stays out
  } else if (b->step == first + 1) {
    if (file_read_wait()) {
      b->bank[0] = 0;
      b->step = first + 2;
    }
  } else if (b->step == first + 2) {
    return 1;
  }
  return 0;
}

// Reads the music into its room from `step` on; 1 when it is the song.
int music(s32* step, u32 file, u32 addr, u32 room) {
  if (*step == 0) {
    int r = start_read(file, addr, room);
    if (r != 0) *step = r > 0 ? 1 : 2;
  } else if (*step == 1) {
    if (file_read_wait()) {
      SdSetSongInfo(addr);
      *step = 2;
    }
  } else {
    return 1;
  }
  return 0;
}

void poll_read(DemoMovie* m, DemoBank* b, const DemoDef& d) {
  switch (m->rstep) {
  case 0:
    m->rok = 1;
    break;
  case 1: {
    m->rok = 0;
    int next = b->bank[m->play_bank_id] + 1;
    int r = next < d.count ? start_read(d.chunks[next].file, b->addr[m->read_bank_id], DEMO_BUFFER_ROOM) : -1;
    if (r > 0) m->rstep = 2;
    if (r < 0) m->rstep = 3;
    break;
  }
  case 2:
    if (file_read_wait()) {
      b->bank[m->read_bank_id] = b->bank[m->play_bank_id] + 1;
      m->rok = 1;
      m->rstep = 0;
    }
    break;
  default:
    break;
  }
}

void draw_frame() {
  const ipu_ctx* x = ipu_get_ctx(0);
  if (!x) return;
  ipu_send_image(0);
  sceGsSyncPath(0, 0);
  float tw = static_cast<float>(1u << x->lw), th = static_cast<float>(1u << x->lh);
  clip_quad(0, static_cast<int>(x->width), static_cast<int>(x->height), -320, -224, 320, 224, 0.01f, 0.01f,
            512 / tw, 384 / th, 128);
}

void draw_white() {
  gs_rect_rec r{};
  r.x0.fd = -320;
  r.y0.fd = -224;
  r.z0 = 4096;
  r.w = 640;
  r.h = 448;
  r.r0 = r.g0 = r.b0 = 255;
  r.a0 = 128;
  r.flg = GS_TARGET_CH0;
  gs_rect(&r);
}

void movie_init_rec(DemoMovie* m) {
  *m = DemoMovie{};
  m->play_bank_id = 0;
  m->read_bank_id = 1;
  tex_clear_all();
}

int movie_main(DemoMovie* m, DemoBank* b, const DemoDef& d) {
  poll_read(m, b, d);
  bool drawn = false;
  if (m->step == 0) {
    SdSongStart(0, 30, 0, 1.0f);
    m->step = 1;
  }
  if (m->step == 1) {
    int held = b->bank[m->play_bank_id];
    if (held < 0) {
      m->step = 3; // the chunk never arrived
    } else {
      m->data = &d.chunks[held];
      m->frame = 0;
      ipu_set_config(DEMO_BUFFER_ROOM, static_cast<u32>(m->data->nframe) + 1, 1, 512, 384);
      ipu_init_work(d.work);
      ipu_open(b->addr[m->play_bank_id], 0, MOVIE_VRAM, DEMO_BUFFER_ROOM);
      ipu_make_dma_chain(0);
      ipu_make_upload_packet(0);
      if (m->num < d.count - 1) m->rstep = 1;
      m->step = 2;
    }
  }
  if (m->step == 2) {
    ipu_set_frame(0, m->frame);
    if (ipu_decode(0) < 0) {
      m->step = 3;
    } else {
      m->counter++;
      if (m->counter & 1) m->frame++;
      drawn = true;
      if (m->frame >= m->data->nframe) {
        m->num++;
        if (m->num >= d.count || m->rstep == 3) {
          m->step = 3;
        } else if (m->rok == 1) {
          std::swap(m->play_bank_id, m->read_bank_id);
          m->step = 1;
        } else {
          m->num--;
          m->frame = m->data->nframe - 1; // the last frame again until the read is in
        }
      }
    }
  } else if (m->step == 3) {
    SdFadeOut(30);
    m->fo_counter = 0;
    m->step = 4;
  } else if (m->step == 4) {
    if (++m->fo_counter >= 31) m->step = 5;
  } else if (m->step == 5) {
    if (file_read_busy() != 1 || file_read_wait() == 1) return 1;
  }
  if (drawn) draw_frame();
  if (d.white_end && m->step >= 3) draw_white();
  return 0;
}

} // namespace

void title_demo_1st_data_init() { bank_init(&g_title_bank, k_title_def); }

int title_demo_1st_data_main() {
  DemoBank& b = g_title_bank;
  if (b.step < 2) {
    music(&b.step, 469, TITLE_DEMO_MUSIC_ADDR, TITLE_DEMO_BUF0 - TITLE_DEMO_MUSIC_ADDR);
    return 0;
  }
  return first_chunk(&b, k_title_def, 2);
}

void title_demo_init() { movie_init_rec(&g_title); }
int title_demo_main() { return movie_main(&g_title, &g_title_bank, k_title_def); }

void eyetoy_demo_1st_data_init() { bank_init(&g_camera_bank, k_camera_def); }
int eyetoy_demo_1st_data_main() { return first_chunk(&g_camera_bank, k_camera_def, 0); }
void eyetoy_demo_vag_init() { g_vag_step = 0; }
int eyetoy_demo_vag_main() {
  return music(&g_vag_step, 453, CAMERA_DEMO_MUSIC_ADDR, CAMERA_DEMO_WORK - CAMERA_DEMO_MUSIC_ADDR);
}
void eyetoy_demo_init() { movie_init_rec(&g_camera); }
int eyetoy_demo_main() { return movie_main(&g_camera, &g_camera_bank, k_camera_def); }

const DemoMovie* title_demo_get() { return &g_title; }
const DemoBank* title_demo_bank_get() { return &g_title_bank; }
const DemoMovie* eyetoy_demo_get() { return &g_camera; }
