// Writer and reader of the compiled chart chain.
#include "tools/songs/chart_bin.h"

#include <cstring> // memcpy

namespace {

void put16(std::vector<u8>* o, u32 v) {
  o->push_back(static_cast<u8>(v));
  o->push_back(static_cast<u8>(v >> 8));
}
void put32(std::vector<u8>* o, u32 v) {
  for (int i = 0; i < 4; i++) o->push_back(static_cast<u8>(v >> (8 * i)));
}
u32 get16(const u8* p) { return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8; }
u32 get32(const u8* p) { return get16(p) | get16(p + 2) << 16; }

// Appends one chunk: header, beats, entry bytes, padding; fixes its size.
void chunk(std::vector<u8>* o, u16 type, u16 param, const std::vector<u32>& beats, const std::vector<u8>& entries) {
  size_t start = o->size();
  put32(o, 0);
  put16(o, type);
  put16(o, param);
  put32(o, static_cast<u32>(beats.size()));
  for (u32 b : beats) put32(o, b);
  o->insert(o->end(), entries.begin(), entries.end());
  while ((o->size() - start) % 4) o->push_back(0);
  u32 size = static_cast<u32>(o->size() - start);
  for (int i = 0; i < 4; i++) (*o)[start + static_cast<size_t>(i)] = static_cast<u8>(size >> (8 * i));
}

u32 tick_units(s64 tick) { return static_cast<u32>(tick * SONG_BEAT_UNITS / SONG_TPB); }

} // namespace

u16 chart_key_param(int style, int level) {
  static const int k_difficulty[CL_LEVELS] = {4, 1, 2, 3, 6};
  if (style == CS_PAIR) return static_cast<u16>(16 << 8 | 2 << 4 | 4);
  int panels = style == CS_DOUBLE ? 8 : 4;
  return static_cast<u16>(k_difficulty[level] << 8 | 1 << 4 | panels);
}

std::vector<u8> chart_compile(const SongSource& s) {
  const SongHead& h = s.head;
  std::vector<u8> o;
  TempoMap map;
  tempo_map_build(h, &map);
  std::vector<u32> beats;
  std::vector<u8> entries;
  for (size_t i = 0; i < map.beat.size(); i++) {
    beats.push_back(static_cast<u32>(map.beat[i]));
    put32(&entries, static_cast<u32>(map.mc[i]));
  }
  chunk(&o, CHUNK_TEMPO, CHART_TIME_BASE, beats, entries);

  // The five marks: begin and the edit origin at the start, go, finish, END.
  beats = {0, 0, tick_units(song_go_tick(h)), tick_units(song_finish_tick(h)), tick_units(song_end_tick(h))};
  entries = {EV_GROUP, EV_BEGIN, EV_GROUP, EV_ORIGIN, EV_GROUP, EV_GO, EV_GROUP, EV_FINISH, EV_GROUP, EV_END};
  chunk(&o, CHUNK_EVENTS, 0, beats, entries);

  for (int k = 0; k < k_chart_key_count; k++) {
    const Chart* c = chart_find(s, k_chart_keys[k].style, k_chart_keys[k].level);
    if (!c) continue;
    beats.clear();
    entries.clear();
    std::vector<u16> words;
    for (const ChartRow& r : c->rows) {
      if (r.arrows) {
        beats.push_back(tick_units(r.tick));
        entries.push_back(r.arrows);
      }
      if (r.tails) {
        beats.push_back(tick_units(r.tick));
        entries.push_back(0);
        words.push_back(static_cast<u16>(CHART_FREEZE_WORD | r.tails));
      }
    }
    if (entries.size() % 2) entries.push_back(0);
    for (u16 w : words) put16(&entries, w);
    chunk(&o, CHUNK_STEPS, chart_key_param(c->style, c->level), beats, entries);
  }
  put32(&o, 0);
  return o;
}

bool chart_parse(const u8* data, size_t size, ParsedItem* out, std::string* err) {
  *out = ParsedItem();
  size_t pos = 0;
  bool tempo = false, events = false;
  for (;;) {
    if (pos + 4 > size) {
      *err = "the chain runs past the item without its end word";
      return false;
    }
    u32 csize = get32(data + pos);
    if (csize == 0) break;
    if (csize < 12 || csize > size - pos) {
      *err = "a chunk size outside the item";
      return false;
    }
    const u8* c = data + pos;
    u32 type = get16(c + 4), param = get16(c + 6), count = get32(c + 8);
    if (count > (csize - 12) / 4) {
      *err = "a count larger than its chunk";
      return false;
    }
    const u8* beats = c + 12;
    const u8* ent = beats + 4 * static_cast<size_t>(count);
    size_t room = csize - 12 - 4 * static_cast<size_t>(count);
    for (u32 i = 1; i < count; i++)
      if (get32(beats + 4 * i) < get32(beats + 4 * (i - 1))) {
        *err = "beats out of order";
        return false;
      }
    switch (type) {
    case CHUNK_TEMPO:
      if (room < 4 * static_cast<size_t>(count)) {
        *err = "tempo entries past the chunk";
        return false;
      }
      if (!tempo) {
        out->time_base = static_cast<u16>(param);
        for (u32 i = 0; i < count; i++) {
          out->tempo_beat.push_back(get32(beats + 4 * i));
          out->tempo_time.push_back(get32(ent + 4 * i));
        }
      }
      tempo = true;
      break;
    case CHUNK_EVENTS:
      if (room < 2 * static_cast<size_t>(count)) {
        *err = "event entries past the chunk";
        return false;
      }
      if (!events)
        for (u32 i = 0; i < count; i++) out->events.push_back({get32(beats + 4 * i), ent[2 * i], ent[2 * i + 1]});
      events = true;
      break;
    case CHUNK_STEPS: {
      size_t words_at = count + (count & 1);
      if (room < words_at) {
        *err = "step entries past the chunk";
        return false;
      }
      ParsedChart pc;
      pc.param = static_cast<u16>(param);
      size_t w = 0;
      for (u32 i = 0; i < count; i++) {
        ParsedStep st = {get32(beats + 4 * i), ent[i], 0};
        if (st.arrows == 0) {
          if (words_at + 2 * w + 2 > room) {
            *err = "a freeze marker without its word";
            return false;
          }
          st.freeze = static_cast<u16>(get16(ent + words_at + 2 * w));
          w++;
        }
        pc.steps.push_back(st);
      }
      out->charts.push_back(pc);
      break;
    }
    default: break;
    }
    pos += csize;
  }
  if (!tempo || !events) {
    *err = "no tempo map or no events";
    return false;
  }
  return true;
}
