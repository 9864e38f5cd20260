// Band threads: a large primitive's rows are shared among worker threads in
// bands of eight rows (band b of n threads takes the rows whose y / 8 is b
// modulo n), and the call returns when every band is drawn. A primitive is
// split only when its rows cannot touch each other's memory (frame, depth
// and texture in pages apart, rows inside their buffers' width), so the
// pixels are those of one thread whatever the count, and every run is as
// repeatable as with one.
//
// Needs: the drawing state (read only while the bands run).
// Leaves out: splitting small primitives (the hand-over costs more than
// they take).
#include "platform/gs/gs_int.h"

#include <condition_variable> // condition_variable
#include <mutex>              // mutex, unique_lock
#include <thread>             // thread
#include <vector>             // the pool

int g_gs_band_threads = 1;

namespace {

struct BandWork {
  std::vector<std::thread> pool;
  std::mutex m;
  std::condition_variable start, done;
  u64 job = 0;      // counts the jobs handed out
  int pending = 0;  // workers still on the current job
  bool quit = false;
  GsBandFn fn = nullptr;
  void* ctx = nullptr;
};
BandWork g_band;

// A worker takes every job handed out after `seen`, the count when it starts.
void worker(int band, u64 seen) {
  for (;;) {
    GsBandFn fn;
    void* ctx;
    {
      std::unique_lock<std::mutex> lock(g_band.m);
      g_band.start.wait(lock, [&] { return g_band.quit || g_band.job != seen; });
      if (g_band.quit) return;
      seen = g_band.job;
      fn = g_band.fn, ctx = g_band.ctx;
    }
    fn(ctx, band, g_gs_band_threads);
    std::lock_guard<std::mutex> lock(g_band.m);
    if (--g_band.pending == 0) g_band.done.notify_one();
  }
}

void stop_pool() {
  {
    std::lock_guard<std::mutex> lock(g_band.m);
    g_band.quit = true;
  }
  g_band.start.notify_all();
  for (std::thread& t : g_band.pool) t.join();
  g_band.pool.clear();
  g_band.quit = false;
}

struct PoolOwner {
  ~PoolOwner() { stop_pool(); }
};
PoolOwner g_owner;

} // namespace

void host_gs_set_threads(int n) {
  n = std::min(std::max(n, 1), 64);
  if (n == g_gs_band_threads) return;
  stop_pool();
  g_gs_band_threads = n;
  for (int b = 1; b < n; b++) g_band.pool.emplace_back(worker, b, g_band.job);
}

void gs_bands_run(GsBandFn fn, void* ctx) {
  {
    std::lock_guard<std::mutex> lock(g_band.m);
    g_band.fn = fn, g_band.ctx = ctx;
    g_band.pending = g_gs_band_threads - 1;
    g_band.job++;
  }
  g_band.start.notify_all();
  fn(ctx, 0, g_gs_band_threads);
  std::unique_lock<std::mutex> lock(g_band.m);
  g_band.done.wait(lock, [] { return g_band.pending == 0; });
}
