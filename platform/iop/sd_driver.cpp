// The sound driver's server: the start call that loads the bank from the
// disc, the per-frame call that runs the request list and answers the
// status block, and the clock that keeps the mix in step with the video
// fields (44,100 frames a second against 59.94 fields, taken from the
// field's time each time so nothing drifts).
//
// Needs: the SIF layer (server registration), the disc (the bank), the
// kernel's clock. The IOP's module loading starts the driver ("SDRDRV");
// the host adds its clock before the run.
#include "platform/iop/sound_driver.h"

#include "platform/cdvd/cdvd.h"          // host_cdvd_file_size, host_cdvd_read_part
#include "platform/iop/sd_internal.h"    // mixer, stream, requests
#include "platform/kernel/host_kernel.h" // host_time_now, host_field_time, host_vblank_listen
#include "platform/sif/sif.h"            // host_sif_register_server

#include <cstdarg>       // va_list
#include <cstdio>        // vfprintf
#include <cstring>       // memcpy, memset
#include <string>        // the bank's path
#include <unordered_map> // sounds by kind and id
#include <vector>        // the bank

namespace {

// How often a missing bank is reported again, in calls (about 5 s).
constexpr u32 BANK_RETRY_REPORT = 300;
// The driver's sound memory: the largest bank it takes.
constexpr u64 SD_SOUND_MEMORY_BYTES = 32u << 20;

struct DriverWork {
  bool started;                        // function 0xF010 has been called
  bool bank_ok;
  std::string bank_path;
  u32 bank_attempts;
  std::vector<u8> bank;                // the sound memory
  std::vector<SdBankSound> sounds;
  std::unordered_map<u32, int> index;  // kind << 16 | id -> sound
  u32 ack;
  HostAudioSink* sink;
  bool powered;                        // host_sd_reset has run
} g_drv;

// Output frame at time `ns` on the clock.
u64 frame_at(s64 ns) { return ns <= 0 ? 0 : static_cast<u64>(ns) * SD_OUTPUT_RATE / 1000000000ull; }

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// Reads the bank as far as it can be checked: its size against the sound
// memory, then its header, then its entry table against the file, and only
// then the rest, once. A bank refused on the way has cost no more than its
// header and table, however large or damaged the file.
bool read_bank(std::vector<u8>* bytes, std::vector<SdBankSound>* sounds, std::string* error) {
  const char* path = g_drv.bank_path.c_str();
  u64 size = 0;
  if (!host_cdvd_file_size(path, &size)) return refuse(error, "not on the disc");
  if (size > SD_SOUND_MEMORY_BYTES)
    return refuse(error, "the file is " + std::to_string(size) + " bytes; the sound memory holds " +
                             std::to_string(SD_SOUND_MEMORY_BYTES));
  std::vector<u8> head, table;
  if (!host_cdvd_read_part(path, 0, SD_BANK_HEADER_BYTES, &head)) return refuse(error, "the file cannot be read");
  SdBankHeader h;
  if (!sd_bank_header_check(head.data(), head.size() < SD_BANK_HEADER_BYTES ? 0 : size, &h, error)) return false;
  size_t table_bytes = static_cast<size_t>(h.count) * SD_BANK_ENTRY_BYTES;
  if (!host_cdvd_read_part(path, h.table, table_bytes, &table) || table.size() != table_bytes)
    return refuse(error, "its entry table cannot be read");
  if (!sd_bank_entries_parse(table.data(), h.count, size, sounds, error)) return false;
  size_t rest = static_cast<size_t>(size) - SD_BANK_HEADER_BYTES;
  if (!host_cdvd_read_part(path, SD_BANK_HEADER_BYTES, rest, bytes) || bytes->size() != rest)
    return refuse(error, "the file cannot be read");
  bytes->insert(bytes->begin(), head.begin(), head.end());
  return true;
}

void try_load_bank() {
  g_drv.bank_attempts++;
  std::vector<u8> bytes;
  std::vector<SdBankSound> sounds;
  std::string error;
  if (read_bank(&bytes, &sounds, &error)) {
    g_drv.bank = std::move(bytes);
    g_drv.sounds = std::move(sounds);
    g_drv.index.clear();
    for (size_t i = 0; i < g_drv.sounds.size(); i++)
      g_drv.index[(static_cast<u32>(g_drv.sounds[i].kind) << 16) | g_drv.sounds[i].id] = static_cast<int>(i);
    g_drv.bank_ok = true;
    if (g_drv.bank_attempts > 1) sd_log("sd: sound bank %s loaded\n", g_drv.bank_path.c_str());
    return;
  }
  if (g_drv.bank_attempts == 1 || g_drv.bank_attempts % BANK_RETRY_REPORT == 0)
    sd_log("sd: cannot load the sound bank %s: %s; the driver does not start and tries again\n",
           g_drv.bank_path.c_str(), error.c_str());
}

// Function 0xF010: "", the bank's path, then the channel count and the
// master volume, all inside the 256-byte buffer.
void start(const u8* buf, int size) {
  if (g_drv.started) {
    sd_log("sd: second start call ignored\n");
    return;
  }
  g_drv.started = true;
  int n = size < SD_BUFFER_BYTES ? size : SD_BUFFER_BYTES;
  int at = 0;
  while (at < n && buf[at]) at++; // the leading string
  int path = at + 1, end = path;
  while (end < n && buf[end]) end++;
  if (path >= n || end >= n) {
    sd_log("sd: start buffer without a bank path\n");
    return;
  }
  g_drv.bank_path.assign(reinterpret_cast<const char*>(buf + path), end - path);
  int master = end + 2 < n ? buf[end + 2] : 127;
  sd_mixer_set_master(static_cast<s32>((master > 127 ? 127 : master) * SD_UNITY / 127));
  try_load_bank();
}

void answer(u8* recv, int rsize) {
  u32 w[SD_BUFFER_BYTES / 4] = {};
  w[SD_STATUS_STATE] = (g_drv.bank_ok ? SD_STATE_READY : 0) | (sd_stream_playing() ? SD_STATE_PLAYING : 0) |
                       (sd_stream_pending() ? SD_STATE_STREAMING : 0);
  sd_stream_status(w);
  w[SD_STATUS_PENDING] = sd_stream_pending();
  w[SD_STATUS_BUFFER] = g_drv.bank_ok ? SD_STREAM_BUF_ADDR : 0;
  w[SD_STATUS_ACK] = g_drv.ack;
  int n = rsize < SD_BUFFER_BYTES ? rsize : SD_BUFFER_BYTES;
  for (int i = 0; i < n; i++) recv[i] = static_cast<u8>(w[i / 4] >> (8 * (i % 4)));
}

HostSdRequestTrace g_trace;
void* g_trace_ctx;

void frame_call(const u8* send, int ssize) {
  if (!g_drv.bank_ok && g_drv.started) try_load_bank();
  int words = (ssize < SD_BUFFER_BYTES ? ssize : SD_BUFFER_BYTES) / 4;
  for (int i = 0; i < words; i++) {
    u32 code = send[4 * i] | (send[4 * i + 1] << 8) | (send[4 * i + 2] << 16) | (static_cast<u32>(send[4 * i + 3]) << 24);
    if (code == 0) break;
    if (!g_drv.bank_ok && code != SD_CODE_ASK_PENDING && code != SD_CODE_ASK_ACK) {
      sd_log("sd: request 0x%08X refused: the driver has no sound bank\n", code);
      continue;
    }
    if (g_trace) g_trace(code, g_trace_ctx);
    if (sd_request_run(code) == SD_REQ_DONE) g_drv.ack++;
  }
  sd_request_end_of_list();
}

int server(void*, u32 fno, const void* send, int ssize, void* recv, int rsize) {
  sd_mixer_render_to(frame_at(host_time_now()));
  const u8* in = static_cast<const u8*>(send);
  if (fno == SD_FUNC_START) {
    start(in, in ? ssize : 0);
    // The start counts as the driver's first command.
    g_drv.ack++;
    return 0;
  }
  if (fno != SD_FUNC_FRAME) {
    sd_log("sd: unknown function 0x%X called\n", fno);
    return 0;
  }
  if (in) frame_call(in, ssize);
  if (recv) answer(static_cast<u8*>(recv), rsize);
  return rsize;
}

void on_vblank(u64 count, void*) { sd_mixer_render_to(frame_at(host_field_time(count))); }

} // namespace

void sd_log(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}

const SdBankSound* sd_bank_find(int kind, u16 id) {
  auto it = g_drv.index.find((static_cast<u32>(kind) << 16) | id);
  return it == g_drv.index.end() ? nullptr : &g_drv.sounds[it->second];
}

const u8* sd_bank_data(const SdBankSound& s) { return g_drv.bank.data() + s.offset; }

void host_sd_install() {
  if (!g_drv.powered) host_sd_reset();
  host_sif_register_server(SD_SERVER_ID, server, nullptr);
  host_vblank_listen(on_vblank, nullptr);
}

int sdrdrv_module_start() {
  host_sd_reset();
  host_sif_register_server(SD_SERVER_ID, server, nullptr);
  return 0;
}

void host_sd_set_sink(HostAudioSink* sink) {
  g_drv.sink = sink;
  sd_mixer_set_sink(sink);
}

void host_sd_reset() {
  HostAudioSink* sink = g_drv.sink;
  g_drv = DriverWork{};
  g_drv.sink = sink;
  g_drv.powered = true;
  sd_mixer_reset();
  sd_mixer_set_sink(sink);
  sd_stream_reset();
  sd_request_reset();
}

int host_sd_voices_playing() { return sd_mixer_active_voices(); }
u64 host_sd_frames_mixed() { return sd_mixer_frames(); }

void host_sd_set_request_trace(HostSdRequestTrace trace, void* ctx) {
  g_trace = trace;
  g_trace_ctx = ctx;
}
