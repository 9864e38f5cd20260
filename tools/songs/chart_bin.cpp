// Writer and reader of the compiled chart chain.
#include "tools/songs/chart_bin.h"

#include "platform/le.h" // le_append16, le_append32, le_get16

namespace {

// Turns a song source into a chain of chunks and reads such a chain back. Each chunk pairs an
// ascending list of beats with entry bytes at the same indexes, so the two lists must grow
// together. The writer appends the tempo map, the marks, a step chunk for each chart found and
// then the end; the parser walks the chain by chunk size and relies on the same entry layout.
// Freeze ends travel as zero arrow bytes whose words follow the byte entries, matched purely by
// order.
u32 tick_units(s64 tick) { return static_cast<u32>(tick * SONG_BEAT_UNITS / SONG_TPB); }

} // namespace

// A pair chart gets one fixed key and its level is not read. Otherwise the level indexes the
// table, so it must be a valid ChartLevel: single beginner passes 4, 1, 4 and double challenge 6,
// 1, 8.
u16 chart_key_param(int style, int level) {
  static const int k_difficulty[CL_LEVELS] = {4, 1, 2, 3, 6};
  if (style == CS_PAIR) return chart_steps_param(16, 2, 4);
  int panels = style == CS_DOUBLE ? 8 : 4;
  return chart_steps_param(static_cast<u32>(k_difficulty[level]), 1, static_cast<u32>(panels));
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
    le_append32(&entries, static_cast<u32>(map.mc[i]));
  }
  chart_chunk_append(&o, CHART_CHUNK_TEMPO, CHART_TIME_BASE, beats, entries);

  // The five marks: begin and the edit origin at the start, go, finish, END.
  beats = {0, 0, tick_units(song_go_tick(h)), tick_units(song_finish_tick(h)), tick_units(song_end_tick(h))};
  // Two bytes a mark, group then code, in the order of the five beats above.
  entries = {CHART_EV_GROUP, CHART_EV_BEGIN, CHART_EV_GROUP, CHART_EV_ORIGIN, CHART_EV_GROUP,
             CHART_EV_GO,    CHART_EV_GROUP, CHART_EV_FINISH, CHART_EV_GROUP, CHART_EV_END};
  chart_chunk_append(&o, CHART_CHUNK_EVENTS, 0, beats, entries);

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
      // A row with both arrows and tails becomes two entries at one beat, the arrows first. The
      // zero byte marks the second as a freeze end.
      if (r.tails) {
        beats.push_back(tick_units(r.tick));
        entries.push_back(0);
        words.push_back(static_cast<u16>(CHART_FREEZE_WORD | r.tails));
      }
    }
    // Pads the bytes so the words start at an even offset: three entries put the first word at
    // byte 4. The parser works out the same offset from the count.
    if (entries.size() % 2) entries.push_back(0);
    for (u16 w : words) le_append16(&entries, w);
    chart_chunk_append(&o, CHART_CHUNK_STEPS, chart_key_param(c->style, c->level), beats, entries);
  }
  chart_end_append(&o);
  return o;
}

bool chart_parse(const u8* data, size_t size, ParsedItem* out, std::string* err) {
  *out = ParsedItem();
  if (size > 0xFFFFFFFFu) {
    *err = "an item past 4 GiB";
    return false;
  }
  u32 len = static_cast<u32>(size);
  bool tempo = false, events = false;
  ChartChunk c;
  for (u32 pos = 0;; pos += c.size) {
    ChartRead r = chart_chunk_read(data, len, pos, &c);
    if (r == CHART_READ_END) break;
    if (r != CHART_READ_CHUNK) {
      *err = chart_read_name(r);
      return false;
    }
    // Equal beats pass, since a step and a freeze end may share one.
    for (u32 i = 1; i < c.count; i++)
      if (chart_beat(c, i) < chart_beat(c, i - 1)) {
        *err = "beats out of order";
        return false;
      }
    const u8* ent = c.entries;
    size_t room = c.entry_bytes;
    switch (c.type) {
    case CHART_CHUNK_TEMPO:
      if (room < 4 * static_cast<size_t>(c.count)) {
        *err = "tempo entries past the chunk";
        return false;
      }
      // The first tempo chunk fills the result; a later one is still checked for size.
      if (!tempo) {
        out->time_base = static_cast<u16>(c.param);
        for (u32 i = 0; i < c.count; i++) {
          out->tempo_beat.push_back(chart_beat(c, i));
          out->tempo_time.push_back(le_get32(ent + 4 * i));
        }
      }
      tempo = true;
      break;
    case CHART_CHUNK_EVENTS:
      if (room < 2 * static_cast<size_t>(c.count)) {
        *err = "event entries past the chunk";
        return false;
      }
      if (!events)
        for (u32 i = 0; i < c.count; i++) out->events.push_back({chart_beat(c, i), ent[2 * i], ent[2 * i + 1]});
      events = true;
      break;
    case CHART_CHUNK_STEPS: {
      size_t words_at = c.count + (c.count & 1);
      if (room < words_at) {
        *err = "step entries past the chunk";
        return false;
      }
      ParsedChart pc;
      pc.param = static_cast<u16>(c.param);
      size_t w = 0;
      for (u32 i = 0; i < c.count; i++) {
        ParsedStep st = {chart_beat(c, i), ent[i], 0};
        if (st.arrows == 0) {
          // With three entries the words start at byte 4, so the first marker needs six bytes of
          // room.
          if (words_at + 2 * w + 2 > room) {
            *err = "a freeze marker without its word";
            return false;
          }
          st.freeze = le_get16(ent + words_at + 2 * w);
          w++;
        }
        pc.steps.push_back(st);
      }
      out->charts.push_back(pc);
      break;
    }
    default: break;
    }
  }
  if (!tempo || !events) {
    *err = "no tempo map or no events";
    return false;
  }
  return true;
}
