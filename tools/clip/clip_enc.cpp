// The clip encoder: colour conversion and 4:2:0 subsampling, the forward
// DCT, quantisation with the decoder's own matrix and scales, run/level
// coding with the shared tables, the clip file's layout and rate control.
#include "tools/clip/clip_enc.h"

#include "platform/ipu/ipu.h"      // host_ipu_decode, IPU_CTRL and IDEC fields
#include "platform/ipu/ipu_clip.h" // the clip file's layout
#include "platform/ipu/ipu_vlc.h"  // the code tables
#include "platform/le.h"

#include <algorithm> // min
#include <atomic>
#include <cmath>   // cos, sqrt, log10, floor
#include <cstring> // strlen
#include <thread>

namespace {

// Collects bits, highest first, into bytes. Whole bytes leave acc at once, so between calls it
// holds at most 7 bits, and those reach out only when later bits complete the byte.
struct BitWriter {
  std::vector<u8> out;
  u64 acc = 0;
  int n = 0; // bits in acc
  // Writes the low len bits of v and ignores the higher ones: put(5, 3) gives 1, 0, 1. A len of 0
  // writes nothing.
  void put(u32 v, int len) {
    for (int i = len - 1; i >= 0; i--) {
      acc = acc << 1 | ((v >> i) & 1);
      if (++n == 8) out.push_back(static_cast<u8>(acc)), acc = 0, n = 0;
    }
  }
  void code(const char* bits) {
    for (const char* b = bits; *b; b++) put(*b == '1', 1);
  }
  // Zero bits: at least `min`, then to a multiple of `align` bytes.
  void pad(int min, size_t align) {
    // The bit loop has to finish before the byte loop, which pushes straight into out and would
    // overtake bits still in acc. With 3 bits pending and a min of 32, four bytes go out, 3 bits
    // remain, and 5 more zeros complete the byte.
    put(0, min);
    while (n) put(0, 1);
    while (out.size() % align) out.push_back(0);
  }
};

// A null pointer marks a run and level pair with no code of its own, which put_ac then writes as
// an escape.
struct AcCode {
  const char* bits = nullptr;
};
struct AcMap {
  // Runs 0 to 31 and levels 0 to 40; put_ac tests the same limits before it indexes, so the two
  // must change together.
  AcCode code[32][41]; // [run][level]
  const char* eob = nullptr;
  const char* escape = nullptr;
};

// Turns the decoder's list of codes into a lookup by run and level. The end and escape entries are
// marked in the run field, so they are picked out before that field serves as an index. The map
// keeps pointers into the table and copies no strings.
AcMap make_map(const IpuCode* codes, int count) {
  AcMap m;
  for (int i = 0; i < count; i++) {
    const IpuCode& c = codes[i];
    if (c.a == IPU_AC_EOB) m.eob = c.bits;
    else if (c.a == IPU_AC_ESCAPE) m.escape = c.bits;
    else m.code[c.a][c.b].bits = c.bits;
  }
  return m;
}

// Both maps are built at the first call. The language builds a function's static once even if
// several encoder threads arrive together, and afterwards they are just read.
const AcMap& ac_map(int format) {
  static const AcMap maps[2] = {make_map(k_ipu_ac0, k_ipu_ac0_count), make_map(k_ipu_ac1, k_ipu_ac1_count)};
  return maps[format ? 1 : 0];
}

// c(k) / 2 × cos((2n + 1) k π / 16).
struct DctBasis {
  // Indexed by frequency, then by sample. The smaller factor for frequency 0 gives all rows the
  // same length, so the transform keeps the scale the inverse expects.
  double b[8][8];
  DctBasis() {
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 8; k++)
      for (int n = 0; n < 8; n++) b[k][n] = (k ? 1.0 : 1.0 / std::sqrt(2.0)) / 2 * std::cos((2 * n + 1) * k * pi / 16);
  }
};
const DctBasis& basis() {
  static const DctBasis d;
  return d;
}

// Transforms the rows into tmp, then the columns, which costs 1024 products where the direct sum
// takes 4096. A flat block of value 100 gives 800 at index 0 and, rounding aside, zeros elsewhere:
// the first coefficient is 8 times the mean.
void fdct(const double in[64], double out[64]) {
  const DctBasis& d = basis();
  double tmp[64];
  for (int y = 0; y < 8; y++)
    for (int u = 0; u < 8; u++) {
      double s = 0;
      for (int x = 0; x < 8; x++) s += d.b[u][x] * in[y * 8 + x];
      tmp[y * 8 + u] = s;
    }
  for (int u = 0; u < 8; u++)
    for (int v = 0; v < 8; v++) {
      double s = 0;
      for (int y = 0; y < 8; y++) s += d.b[v][y] * tmp[y * 8 + u];
      out[v * 8 + u] = s;
    }
}

// The picture's blocks as DCT coefficients, macroblock by macroblock: four
// luma blocks (frame or field order) and Cb, Cr.
std::vector<double> transform(const ClipPicture& p, bool field) {
  // Integer division counts whole macroblocks, so a strip of fewer than 16 pixels at the right or
  // bottom edge is not coded.
  int cols = p.w / 16, rows = p.h / 16;
  std::vector<double> coef(static_cast<size_t>(cols) * rows * 6 * 64);
  double y[256], cb[64], cr[64], blk[64];
  for (int my = 0; my < rows; my++)
    for (int mx = 0; mx < cols; mx++) {
      for (int i = 0; i < 64; i++) cb[i] = cr[i] = 0;
      for (int py = 0; py < 16; py++)
        for (int px = 0; px < 16; px++) {
          const u8* s = &p.rgba[(static_cast<size_t>(my * 16 + py) * p.w + mx * 16 + px) * 4];
          double r = s[0], g = s[1], b = s[2];
          y[py * 16 + px] = 0.299 * r + 0.587 * g + 0.114 * b;
          // Four pixels share one chroma sample, and each adds a quarter of its value, so the sum
          // is their mean. Pixel row 5, column 9 goes to index 2 * 8 + 4 = 20.
          int c = (py / 2) * 8 + px / 2;
          cb[c] += (128 - 0.168736 * r - 0.331264 * g + 0.5 * b) / 4;
          cr[c] += (128 + 0.5 * r - 0.418688 * g - 0.081312 * b) / 4;
        }
      double* o = &coef[(static_cast<size_t>(my) * cols + mx) * 6 * 64];
      for (int k = 0; k < 4; k++) {
        for (int r = 0; r < 8; r++)
          for (int x = 0; x < 8; x++) {
            int line = field ? r * 2 + (k >> 1) : (k >> 1) * 8 + r;
            blk[r * 8 + x] = y[line * 16 + (k & 1) * 8 + x];
          }
        fdct(blk, o + k * 64);
      }
      fdct(cb, o + 4 * 64);
      fdct(cr, o + 5 * 64);
    }
  return coef;
}

// Rounds halves away from zero, so that 2.5 gives 3 and -2.5 gives -3.
long lround_half(double v) { return static_cast<long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Writes the number of bits the difference needs, then the bits. A negative one is shifted so that
// its top bit is 0: 5 has size 3 and is written 101, -5 becomes -5 + 8 - 1 = 2 and is written 010.
// A difference of 0 is the size code alone.
void put_dc(BitWriter& w, int cc, int diff) {
  int a = diff < 0 ? -diff : diff;
  int size = 0;
  while (a >> size) size++;
  w.code((cc ? k_ipu_dc_chroma : k_ipu_dc_luma)[size].bits);
  if (size) w.put(static_cast<u32>(diff < 0 ? diff + (1 << size) - 1 : diff), size);
}

// Uses the short code plus a sign bit where the table has one, otherwise the escape code, a 6-bit
// run and the level in full. The level must not be 0; the caller counts zeros into the run
// instead.
void put_ac(BitWriter& w, const AcMap& m, bool mpeg1, int run, int level) {
  int a = level < 0 ? -level : level;
  if (run < 32 && a <= 40 && m.code[run][a].bits) {
    w.code(m.code[run][a].bits);
    w.put(level < 0, 1);
    return;
  }
  w.code(m.escape);
  w.put(static_cast<u32>(run), 6);
  if (!mpeg1) {
    // Two's complement in 12 bits: -3 is written as 0xFFD.
    w.put(static_cast<u32>(level) & 0xFFF, 12);
  } else if (a < 128) {
    w.put(static_cast<u32>(level) & 0xFF, 8);
  } else {
    // Larger MPEG-1 levels take two bytes, the first telling the sign: 200 is 0x00 0xC8, and -200
    // is 0x80 0x38.
    w.put(level < 0 ? 0x80 : 0, 8);
    w.put(static_cast<u32>(level < 0 ? level + 256 : level) & 0xFF, 8);
  }
}

// Quantises and codes one frame. The coefficients do not depend on the scale code, so the rate
// search calls this repeatedly on a single transform.
std::vector<u8> code_frame(const std::vector<double>& coef, size_t mbs, const ClipCoding& c) {
  bool mpeg1 = (c.flags & CLIP_FLAG_MP1) != 0;
  // MPEG-1 coding overrides the flags for DC precision, scan, AC table and scale type, here and in
  // the lines below.
  int idp = mpeg1 ? 0 : c.flags & CLIP_FLAG_IDP_MASK;
  bool alt = !mpeg1 && (c.flags & CLIP_FLAG_AS);
  bool dtd = (c.flags & CLIP_FLAG_DTD) != 0;
  const AcMap& m = ac_map(!mpeg1 && (c.flags & CLIP_FLAG_IVF));
  int qs = ipu_qscale(c.qsc, !mpeg1 && (c.flags & CLIP_FLAG_QST), mpeg1);
  // The divisor, the limit and the starting prediction all follow the DC precision. The flat block
  // of 100, with coefficient 800, codes as 100 at precision 0 and as 200 at precision 1, where the
  // limit is 511 and the prediction starts at 256.
  int dc_div = mpeg1 ? 8 : 8 >> idp;
  int dc_max = (256 << idp) - 1;
  int max_level = mpeg1 ? 255 : 2047;
  const u8* scan = k_ipu_scan[alt ? 1 : 0];
  BitWriter w;
  // The flags byte leads the frame; clip_decode_frame takes it off again to set up the decoder.
  w.put(c.flags, 8);
  int pred[3] = {128 << idp, 128 << idp, 128 << idp};
  for (size_t mb = 0; mb < mbs; mb++) {
    w.put(1, 1); // address increment 1
    // The scale code is written once, with the first macroblock, and holds for the rest. A scale
    // of 1 is left out because decoding starts from 1, as the command in clip_decode_frame sets
    // it.
    if (mb == 0 && c.qsc != 1) {
      w.code("01"); // intra with quantiser scale
      w.put(static_cast<u32>(c.qsc), 5);
    } else {
      w.put(1, 1);
    }
    if (dtd) w.put(c.field ? 1 : 0, 1);
    for (int k = 0; k < 6; k++) {
      const double* f = &coef[(mb * 6 + k) * 64];
      // Blocks 0 to 3 share the luma prediction; block 4 uses slot 1 and block 5 slot 2.
      int cc = k < 4 ? 0 : k - 3;
      long dc = lround_half(f[0] / dc_div);
      dc = dc < 0 ? 0 : dc > dc_max ? dc_max : dc;
      put_dc(w, cc, static_cast<int>(dc) - pred[cc]);
      // The prediction is the clamped value that was coded, not the exact one, so it stays equal
      // to what the decoder holds.
      pred[cc] = static_cast<int>(dc);
      int run = 0;
      for (int i = 1; i < 64; i++) {
        int z = scan[i];
        // The decoder rebuilds level × W × qs / 16 (MPEG-1: / 8); rounding a little
        // towards zero saves bits on the smallest levels.
        double x = f[z] * (mpeg1 ? 8.0 : 16.0) / (k_ipu_intra_matrix[z] * qs);
        // Works on the magnitude, and the sign returns in the put_ac call: 0.59 becomes 0 and 0.61
        // becomes 1.
        long lv = static_cast<long>(std::floor((x < 0 ? -x : x) + 0.4));
        // The limit is the largest level the escape form can carry.
        if (lv > max_level) lv = max_level;
        if (lv == 0) {
          run++;
          continue;
        }
        put_ac(w, m, mpeg1, run, static_cast<int>(x < 0 ? -lv : lv));
        run = 0;
      }
      // Zeros after the last coded level are never written; the end code stands for them.
      w.code(m.eob);
    }
  }
  // Whole multiples of CLIP_ALIGN let clip_file_build lay frames end to end without moving the
  // next one off its alignment.
  w.pad(32, CLIP_ALIGN);
  return w.out;
}

size_t mbs_of(int w, int h) { return static_cast<size_t>(w / 16) * (h / 16); }

} // namespace

// Field order needs the DTD flag as well, because code_frame writes the bit that announces it only
// under that flag.
std::vector<u8> clip_encode_frame(const ClipPicture& p, const ClipCoding& c) {
  return code_frame(transform(p, c.field && (c.flags & CLIP_FLAG_DTD)), mbs_of(p.w, p.h), c);
}

bool clip_decode_frame(const u8* frame, size_t size, int w, int h, ClipPicture* out) {
  if (size < 1 || w <= 0 || h <= 0 || w % 16 || h % 16) return false;
  u32 mbs = static_cast<u32>(mbs_of(w, h));
  std::vector<u8> mb(static_cast<size_t>(mbs) * CLIP_MB_BYTES);
  u8 flag = frame[0];
  // The DTD flag travels in the command, the other flags in the control word.
  u32 ctrl = static_cast<u32>(flag & ~CLIP_FLAG_DTD) << 16;
  u32 cmd = 1u << IPU_CMD_QSC_SHIFT | (flag & CLIP_FLAG_DTD ? IPU_CMD_DTD : 0);
  if (host_ipu_decode(frame + 1, size - 1, ctrl, cmd, mb.data(), mbs) != mbs) return false;
  out->w = w;
  out->h = h;
  out->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  int cols = w / 16;
  for (u32 i = 0; i < mbs; i++)
    for (int y = 0; y < 16; y++) {
      // The decoder delivers each macroblock as 16 lines of 16 pixels, which are spread over the
      // picture's rows here. At a width of 64, macroblock 5 is row 1, column 1 and starts at pixel
      // 16 * 64 + 16 = 1040.
      size_t row = static_cast<size_t>((i / cols) * 16 + y) * w + (i % cols) * 16;
      std::memcpy(&out->rgba[row * 4], &mb[i * CLIP_MB_BYTES + y * 64], 64);
    }
  return true;
}

// Compares the colour bytes and skips alpha. Equal or empty pictures give 99, which also avoids a
// division by zero; a mean squared error of 1 gives about 48.1 dB.
double clip_psnr(const ClipPicture& a, const ClipPicture& b) {
  double se = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i++) {
    if (i % 4 == 3) continue;
    double d = static_cast<double>(a.rgba[i]) - b.rgba[i];
    se += d * d;
    n++;
  }
  if (n == 0 || se == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 / (se / n));
}

std::vector<u8> clip_file_build(int w, int h, const std::vector<std::vector<u8>>& frames) {
  u32 n = static_cast<u32>(frames.size());
  // The table has one entry more than there are frames, its last offset marking the end of the
  // last frame. The stream starts at the next multiple of CLIP_ALIGN.
  u32 so = (CLIP_FRAME_TABLE + (n + 1) * CLIP_FRAME_ENTRY + CLIP_ALIGN - 1) / CLIP_ALIGN * CLIP_ALIGN;
  std::vector<u8> f(so + IPU_STREAM_HEADER, 0);
  le_put32(&f[CLIP_STREAM_OFFSET], so);
  le_put16(&f[so + IPU_STREAM_WIDTH], static_cast<u16>(w));
  le_put16(&f[so + IPU_STREAM_HEIGHT], static_cast<u16>(h));
  le_put32(&f[so + IPU_STREAM_FRAMES], n);
  // Offsets count from the start of the stream, not of the file, so the first frame lies just past
  // the stream header.
  u32 off = IPU_STREAM_HEADER;
  for (u32 i = 0; i <= n; i++) {
    le_put32(&f[CLIP_FRAME_TABLE + i * CLIP_FRAME_ENTRY], off);
    le_put32(&f[CLIP_FRAME_TABLE + i * CLIP_FRAME_ENTRY + 4], ipu_cmd(IPU_CMD_BCLR, 0));
    if (i < n) {
      f.insert(f.end(), frames[i].begin(), frames[i].end());
      off += static_cast<u32>(frames[i].size());
    }
  }
  f.resize(f.size() + CLIP_FEED_PAST, 0); // what the last frame's feed reads past it
  return f;
}

// Checks a file and reads its layout. The result is gathered in a local and copied out at the end,
// so a failure sets error and leaves out as it was.
bool clip_file_parse(const std::vector<u8>& file, ClipInfo* out, std::string* error) {
  auto fail = [&](const char* what) {
    *error = what;
    return false;
  };
  if (file.size() < CLIP_FRAME_TABLE) return fail("shorter than its header");
  ClipInfo c;
  c.stream = le_get32(&file[CLIP_STREAM_OFFSET]);
  // The order matters: the sizes are unsigned, and the subtraction is reached only when the offset
  // is within the file.
  if (c.stream % CLIP_ALIGN || c.stream < CLIP_FRAME_TABLE || c.stream > file.size() ||
      file.size() - c.stream < IPU_STREAM_HEADER)
    return fail("stream offset outside the file");
  const u8* s = &file[c.stream];
  c.w = le_get16(s + IPU_STREAM_WIDTH);
  c.h = le_get16(s + IPU_STREAM_HEIGHT);
  c.frames = le_get32(s + IPU_STREAM_FRAMES);
  if (c.w == 0 || c.h == 0 || c.w % 16 || c.h % 16 || c.w > static_cast<int>(CLIP_MAX_WIDTH) ||
      c.h > static_cast<int>(CLIP_MAX_HEIGHT))
    return fail("picture size out of range");
  if (c.frames == 0 || (c.stream - CLIP_FRAME_TABLE) / CLIP_FRAME_ENTRY < c.frames + 1)
    return fail("frame table does not fit before the stream");
  size_t room = file.size() - c.stream;
  for (u32 i = 0; i <= c.frames; i++) {
    const u8* e = &file[CLIP_FRAME_TABLE + i * CLIP_FRAME_ENTRY];
    u32 off = le_get32(e);
    // Offsets must grow strictly, so an empty frame is refused, and each must leave CLIP_FEED_PAST
    // bytes after it. The first one has no predecessor and is held against the header size
    // instead.
    if (off % CLIP_ALIGN || (i == 0 ? off < IPU_STREAM_HEADER : off <= c.offset.back()) || off > room ||
        room - off < CLIP_FEED_PAST)
      return fail("frame offsets out of order or outside the file");
    c.offset.push_back(off);
    c.command.push_back(le_get32(e + 4));
  }
  *out = c;
  return true;
}

// Everything in the file except the frames themselves. It repeats the layout arithmetic of
// clip_file_build and has to change with it, or the budget would be shared out wrongly.
size_t clip_file_overhead(size_t n) {
  return (CLIP_FRAME_TABLE + (n + 1) * CLIP_FRAME_ENTRY + CLIP_ALIGN - 1) / CLIP_ALIGN * CLIP_ALIGN + IPU_STREAM_HEADER +
         CLIP_FEED_PAST;
}

// Gives every frame an equal share of the budget and picks a scale for each on its own. With more
// than one thread, picture is called from several at once and must allow that.
bool clip_encode_frames(int n, size_t budget, const std::function<ClipPicture(int)>& picture, int threads,
                        std::vector<std::vector<u8>>* frames, ClipStats* stats) {
  size_t overhead = clip_file_overhead(static_cast<size_t>(n));
  if (n <= 0 || budget <= overhead) return false;
  // Rounded down to CLIP_ALIGN, since frame sizes come in such steps; n full shares plus the
  // overhead never exceed the budget.
  size_t share = (budget - overhead) / static_cast<size_t>(n) / CLIP_ALIGN * CLIP_ALIGN;
  frames->assign(static_cast<size_t>(n), {});
  std::vector<double> psnr(static_cast<size_t>(n), 0);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // The shared counter hands each index to one thread, so the threads write to separate elements
    // and need no lock. A failure elsewhere stops the others before their next frame.
    for (int i; (i = next++) < n && !failed;) {
      ClipPicture pic = picture(i);
      std::vector<double> coef = transform(pic, false);
      size_t mbs = mbs_of(pic.w, pic.h);
      // The finest scale code whose frame fits the share.
      ClipCoding c;
      // Halving search that takes a coarser scale to give a smaller frame. If 9 is the finest that
      // fits, it tries 16, 8, 12, 10 and 9; each fit replaces best, so the last one kept is the
      // finest found.
      int lo = 1, hi = 31;
      std::vector<u8> best;
      while (lo <= hi) {
        c.qsc = (lo + hi) / 2;
        std::vector<u8> f = code_frame(coef, mbs, c);
        if (f.size() <= share) best = std::move(f), hi = c.qsc - 1;
        else lo = c.qsc + 1;
      }
      // Not even scale 31 fitted, and one such frame fails the whole clip.
      if (best.empty()) {
        failed = true;
        return;
      }
      if (stats) {
        ClipPicture back;
        if (!clip_decode_frame(best.data(), best.size(), pic.w, pic.h, &back)) {
          failed = true;
          return;
        }
        psnr[static_cast<size_t>(i)] = clip_psnr(pic, back);
      }
      (*frames)[static_cast<size_t>(i)] = std::move(best);
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; with threads at 1 no other is started.
  for (int k = 1; k < threads; k++) pool.emplace_back(work);
  work();
  // All threads must have ended before the failure flag and the results are read below.
  for (std::thread& t : pool) t.join();
  if (failed) return false;
  if (stats) {
    double sum = 0, lo = 1e9;
    size_t bytes = overhead;
    for (int i = 0; i < n; i++) {
      sum += psnr[static_cast<size_t>(i)];
      lo = std::min(lo, psnr[static_cast<size_t>(i)]);
      bytes += (*frames)[static_cast<size_t>(i)].size();
    }
    *stats = {lo, sum / n, bytes};
  }
  return true;
}

// Encodes on the calling thread alone. The file's picture size is taken from the first picture, so
// all of them must share it.
bool clip_encode_clip(const std::vector<ClipPicture>& pics, size_t budget, std::vector<u8>* file, ClipStats* stats) {
  if (pics.empty()) return false;
  std::vector<std::vector<u8>> frames;
  if (!clip_encode_frames(static_cast<int>(pics.size()), budget, [&](int i) { return pics[static_cast<size_t>(i)]; }, 1,
                          &frames, stats))
    return false;
  *file = clip_file_build(pics[0].w, pics[0].h, frames);
  return file->size() <= budget;
}
