// The tests' charts (chart_maker.h).
#include "tests/src/AM/q840/play/chart_maker.h"

#include "core/chart/chart.h" // the chart writer
#include "platform/le.h"      // le_append16, le_append32

// Collects tempo, events and step charts in parallel lists and turns them into chunks in bytes().
// Beats and entries must grow together, one entry a beat, while words gets one value per freeze,
// in the same order as the zero entries.
ChartMaker::Steps& ChartMaker::Steps::arrow(u32 beat, u8 panels) {
  beats.push_back(beat);
  entries.push_back(panels);
  return *this;
}

ChartMaker::Steps& ChartMaker::Steps::freeze(u32 beat, u8 panels) {
  beats.push_back(beat);
  entries.push_back(0);
  words.push_back(static_cast<u16>(CHART_FREEZE_WORD | panels));
  return *this;
}

ChartMaker ChartMaker::plain() {
  ChartMaker m;
  m.tempo_beats = {0, 200 * BEAT};
  m.tempo_times = {0, 200 * 64};
  m.event(0, CHART_EV_BEGIN).event(0, CHART_EV_ORIGIN).event(4 * BEAT, CHART_EV_GO);
  m.event(192 * BEAT, CHART_EV_FINISH).event(200 * BEAT, CHART_EV_END);
  return m;
}

ChartMaker::Steps& ChartMaker::steps(u16 param) {
  // The returned reference points into charts, so another steps() call may invalidate it; finish
  // one chart before starting the next.
  charts.push_back(Steps{param, {}, {}, {}});
  return charts.back();
}

ChartMaker& ChartMaker::event(u32 beat, u8 code) {
  event_beats.push_back(beat);
  event_codes.push_back(code);
  return *this;
}

std::vector<u8> ChartMaker::bytes() const {
  std::vector<u8> out, e;
  for (u32 t : tempo_times) le_append32(&e, t);
  chart_chunk_append(&out, CHART_CHUNK_TEMPO, time_base, tempo_beats, e);
  e.clear();
  for (u8 c : event_codes) {
    e.push_back(CHART_EV_GROUP);
    e.push_back(c);
  }
  chart_chunk_append(&out, CHART_CHUNK_EVENTS, 0, event_beats, e);
  for (const Steps& s : charts) {
    e = s.entries;
    // An odd entry count gets a zero byte, so the freeze words start on an even offset: 3 entries
    // put them at 4.
    if (e.size() % 2) e.push_back(0);
    for (u16 w : s.words) le_append16(&e, w);
    chart_chunk_append(&out, CHART_CHUNK_STEPS, s.param, s.beats, e);
  }
  chart_end_append(&out);
  return out;
}
