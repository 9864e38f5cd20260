// Colour reduction by median cut: the picture's colours (weighted by how
// many pixels use them) are split along their widest channel at the
// weighted median until there are as many groups as colours allowed; each
// group becomes its weighted mean. Fully transparent pixels share entry 0.
#include "tools/pic/pic.h"

#include <algorithm>     // sort, max, clamp
#include <unordered_map> // colour counts, nearest-colour cache

namespace {

// One distinct colour and the number of pixels that use it.
struct Tally {
  u32 colour;
  u32 count;
};

// Byte k of a packed colour, counted from the lowest; k = 3 is alpha.
int channel(u32 c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); }

// A group of colours that ends up as one palette entry. widest, range and weight are derived from
// items, so measure() must run again after items changes.
struct Box {
  std::vector<Tally> items;
  int widest = 0, range = 0;
  u64 weight = 0;
  void measure() {
    // Starting at -1 lets channel 0 be taken even when its spread is 0; on a tie the lower channel
    // stays.
    range = -1;
    weight = 0;
    for (const Tally& t : items) weight += t.count;
    for (int k = 0; k < 4; k++) {
      int lo = 255, hi = 0;
      for (const Tally& t : items) lo = std::min(lo, channel(t.colour, k)), hi = std::max(hi, channel(t.colour, k));
      if (hi - lo > range) range = hi - lo, widest = k;
    }
  }
};

// Weighted mean per channel, rounded to nearest by adding n / 2. For values 10 (one pixel) and 20
// (two pixels) the sum is 50 and n is 3, so (50 + 1) / 3 gives 17.
u32 mean(const Box& b) {
  u64 sum[4] = {}, n = 0;
  for (const Tally& t : b.items) {
    for (int k = 0; k < 4; k++) sum[k] += static_cast<u64>(channel(t.colour, k)) * t.count;
    n += t.count;
  }
  if (!n) return 0;
  return pic_rgba(static_cast<u32>((sum[0] + n / 2) / n), static_cast<u32>((sum[1] + n / 2) / n),
                  static_cast<u32>((sum[2] + n / 2) / n), static_cast<u32>((sum[3] + n / 2) / n));
}

// Squared distance with alpha counted double. The largest result is 5 * 255 * 255 = 325,125, well
// below the 1 << 30 that pic_map_to starts from.
int distance(u32 a, u32 b) {
  int d = 0;
  for (int k = 0; k < 4; k++) {
    int e = channel(a, k) - channel(b, k);
    d += e * e * (k == 3 ? 2 : 1);
  }
  return d;
}

// Folds every colour of alpha 0 into the single key 0, whatever its other channels hold.
u32 key_of(u32 c) { return pic_a(c) ? c : 0; }

} // namespace

// Gives each pixel the nearest palette entry. Indices are bytes, so the palette may hold at most
// 256 entries.
PicIndexed pic_map_to(const Pic& p, const std::vector<u32>& palette) {
  PicIndexed out;
  out.w = p.w;
  out.h = p.h;
  out.palette = palette;
  out.index.resize(p.px.size());
  // The palette is searched once per distinct colour; repeated pixels take the cached answer.
  std::unordered_map<u32, u8> cache;
  for (size_t i = 0; i < p.px.size(); i++) {
    u32 c = key_of(p.px[i]);
    auto it = cache.find(c);
    if (it == cache.end()) {
      int best = 0, best_d = 1 << 30;
      for (size_t k = 0; k < palette.size(); k++) {
        int d = distance(c, palette[k]);
        // The strict comparison gives a tie to the lower entry.
        if (d < best_d) best_d = d, best = static_cast<int>(k);
      }
      it = cache.emplace(c, static_cast<u8>(best)).first;
    }
    out.index[i] = it->second;
  }
  return out;
}

PicIndexed pic_shade_indexed(const Pic& grey, const std::vector<u32>& palette) {
  PicIndexed ix;
  ix.w = grey.w, ix.h = grey.h;
  ix.palette = palette;
  ix.index.resize(grey.px.size());
  for (size_t i = 0; i < grey.px.size(); i++) {
    u32 c = grey.px[i];
    // Entry 0 is for alpha below 100 and entry 1 for red below 40; the other channels are not
    // read. The rest spreads over 2 to 15: red 40 gives 2, red 148 gives 2 + 108 * 14 / 216 = 9,
    // and red 255 gives 15.
    if (pic_a(c) < 100) ix.index[i] = 0;
    else if (pic_r(c) < 40) ix.index[i] = 1;
    else ix.index[i] = static_cast<u8>(std::clamp(2 + static_cast<int>(pic_r(c) - 40) * 14 / 216, 2, 15));
  }
  return ix;
}

PicIndexed pic_quantise(const Pic& p, int n) {
  std::unordered_map<u32, u32> counts;
  for (u32 c : p.px) counts[key_of(c)]++;
  bool clear = counts.count(0) != 0;
  std::vector<u32> palette;
  if (clear) palette.push_back(0);
  std::vector<Tally> all;
  for (const auto& [c, k] : counts)
    if (c) all.push_back({c, k});
  // The hash map's order is unspecified, so ties in count are settled by colour value to keep the
  // palette the same from run to run.
  std::sort(all.begin(), all.end(), [](const Tally& a, const Tally& b) {
    return a.count != b.count ? a.count > b.count : a.colour < b.colour;
  });
  int room = n - static_cast<int>(palette.size());
  // When the colours already fit they are kept exactly, the most used first.
  if (static_cast<int>(all.size()) <= room) {
    for (const Tally& t : all) palette.push_back(t.colour);
  } else {
    std::vector<Box> boxes(1);
    boxes[0].items = all;
    boxes[0].measure();
    while (static_cast<int>(boxes.size()) < room) {
      int pick = -1;
      double best = 0;
      for (size_t i = 0; i < boxes.size(); i++) {
        // Wide groups with many pixels are split first. A group of one colour cannot be split, and
        // when only such groups remain the loop ends early.
        double score = static_cast<double>(boxes[i].range) * std::max<u64>(1, boxes[i].weight);
        if (boxes[i].items.size() > 1 && score > best) best = score, pick = static_cast<int>(i);
      }
      if (pick < 0) break;
      Box& b = boxes[pick];
      int k = b.widest;
      std::sort(b.items.begin(), b.items.end(),
                [k](const Tally& a, const Tally& c) { return channel(a.colour, k) < channel(c.colour, k); });
      u64 half = b.weight / 2, run = 0;
      // The cut stays between 1 and size - 1, so both halves keep at least one colour. With counts
      // 5, 3, 2 the half is 5, reached after the first colour: the groups are {5} and {3, 2}.
      size_t cut = 1;
      for (; cut < b.items.size() - 1; cut++) {
        run += b.items[cut - 1].count;
        if (run >= half) break;
      }
      Box other;
      other.items.assign(b.items.begin() + static_cast<long>(cut), b.items.end());
      b.items.resize(cut);
      b.measure();
      other.measure();
      // The push may move the boxes in memory, so b must not be used after it.
      boxes.push_back(std::move(other));
    }
    for (const Box& b : boxes) palette.push_back(mean(b));
  }
  if (palette.empty()) palette.push_back(0);
  // Pixels go to the nearest entry of the finished palette, which need not be the mean of the
  // group their colour was in.
  return pic_map_to(p, palette);
}
