// The driver's request codes (SdCode, sound_driver.h, where each is
// described), one at a time: effects, voices and music tracks of the bank,
// the group levels (once all three are set the driver sounds its start-up
// cue), the output modes, the music stops and cues, and the song stream's
// codes (sd_stream.cpp). A pan code applies to the effect or voice that
// follows it in the same list. Anything else, a value out of range, or a
// sound the bank lacks is refused with a line on the console.
#include "platform/iop/sd_internal.h"

#include "platform/iop/sound_driver.h" // SdCode

namespace {

// The start-up cue has the driver start's number.
constexpr u16 CUE_START_UP = SD_CODE_START;
// The form of a code: its top byte, where the id and volume fields are not.
constexpr u32 FORM_MASK = 0xFF000000;

struct RequestWork {
  int next_pan;      // from 0x0D, for the next effect or voice; -1 none
  bool group_set[SD_GROUPS];
  bool started_up;   // the start-up cue has sounded
  int music_id;      // the music track playing, -1 none
  int music_pair;    // which pair of music voices it plays on (0 or 1)
} g_rq;

int music_voice(int c) { return SD_MUSIC_VOICE + 2 * g_rq.music_pair + c; }

s32 volume_gain(int bank_volume, int request_volume) {
  return static_cast<s32>(static_cast<s64>(bank_volume) * request_volume * SD_UNITY / (127 * 127));
}

// Releases every voice of the shared range that `match` picks.
template <typename F> void release_where(F match, u32 frames = 0) {
  for (int i = SD_FIRST_FREE_VOICE; i < SD_VOICES; i++) {
    SdVoice* v = sd_voice(i);
    if (v->on && !v->releasing && match(*v)) sd_voice_release(i, frames);
  }
}

// Plays a one- or two-channel bank sound on voices of the shared range.
bool play_sound(const SdBankSound& s, int group, int request_volume, int pan) {
  if (s.flags & SD_SOUND_SPEECH) {
    release_where([](const SdVoice& v) {
      const SdBankSound* o = sd_bank_find(v.kind, v.id);
      return o && (o->flags & SD_SOUND_SPEECH);
    });
  }
  if (s.limit) {
    // At the limit the oldest instance of the same sound gives way.
    for (;;) {
      int count = 0, oldest = -1;
      for (int i = SD_FIRST_FREE_VOICE; i < SD_VOICES; i++) {
        SdVoice* v = sd_voice(i);
        if (!v->on || v->releasing || v->kind != s.kind || v->id != s.id) continue;
        count++;
        if (oldest < 0 || v->serial < sd_voice(oldest)->serial) oldest = i;
      }
      if (count < s.limit * s.channels) break;
      sd_voice_release(oldest);
    }
  }
  s32 vol = volume_gain(s.volume, request_volume);
  int use_pan = pan > 0 ? pan : s.pan;
  for (int c = 0; c < s.channels; c++) {
    int p = s.channels == 1 ? use_pan : (c == 0 ? 0 : 255);
    sd_voice_start(sd_voice_alloc(), s, sd_bank_data(s), c, group, vol, p);
  }
  return true;
}

bool refuse(u32 code, const char* why) {
  sd_log("sd: request 0x%08X refused: %s\n", code, why);
  return false;
}

bool play_effect(u32 code, u16 id, int volume) {
  const SdBankSound* s = sd_bank_find(SD_KIND_EFFECT, id);
  if (!s) return refuse(code, "no such effect in the bank");
  return play_sound(*s, SD_GROUP_EFFECT, volume, g_rq.next_pan);
}

bool play_voice(u32 code, u16 id, int volume) {
  const SdBankSound* s = sd_bank_find(SD_KIND_VOICE, id);
  if (!s) return refuse(code, "no such voice in the bank");
  return play_sound(*s, SD_GROUP_VOICE, volume, g_rq.next_pan);
}

void music_stop(u32 frames) {
  for (int c = 0; c < 4; c++) sd_voice_release(SD_MUSIC_VOICE + c, frames);
  g_rq.music_id = -1;
}

bool play_music(u32 code, u16 id, int volume, bool once) {
  const SdBankSound* s = sd_bank_find(SD_KIND_MUSIC, id);
  if (!s) return refuse(code, "no such music track in the bank");
  s32 vol = volume_gain(s->volume, volume);
  if (g_rq.music_id == id && sd_voice(music_voice(0))->on && !sd_voice(music_voice(0))->releasing) {
    // The same track again: only its volume changes.
    for (int c = 0; c < s->channels; c++)
      sd_voice_set_gain(music_voice(c), vol, s->channels == 1 ? s->pan : (c == 0 ? 0 : 255));
    return true;
  }
  music_stop(0);
  g_rq.music_pair ^= 1;
  for (int c = 0; c < s->channels; c++)
    sd_voice_start(music_voice(c), *s, sd_bank_data(*s), c, SD_GROUP_MUSIC, vol,
                   s->channels == 1 ? s->pan : (c == 0 ? 0 : 255), once);
  g_rq.music_id = id;
  return true;
}

bool set_group(u32 code) {
  int group = static_cast<int>(code >> 24) - 1;
  u32 level = code & 0x00FFFFFF;
  if (level > 31) return refuse(code, "group level above 31");
  sd_mixer_set_group(group, static_cast<s32>(level * SD_UNITY / 31));
  g_rq.group_set[group] = true;
  if (!g_rq.started_up && g_rq.group_set[0] && g_rq.group_set[1] && g_rq.group_set[2]) {
    g_rq.started_up = true;
    sd_cue_play(CUE_START_UP);
  }
  return true;
}

bool system_code(u32 code) {
  switch (code) {
    case SD_CODE_SONG_STOP: sd_stream_stop(); return true;
    case SD_CODE_OUT_STEREO: sd_mixer_set_output(SD_OUT_STEREO); return true;
    case SD_CODE_OUT_MONO: sd_mixer_set_output(SD_OUT_MONO); return true;
    case SD_CODE_OUT_WIDE: sd_mixer_set_output(SD_OUT_WIDE); return true;
    case SD_CODE_STOP_MUSIC:
      music_stop(SD_STOP_FRAMES);
      sd_stream_stop(SD_STOP_FRAMES);
      return true;
    case SD_CODE_FADE_MUSIC:
      music_stop(SD_FADE_FRAMES);
      sd_stream_stop(SD_FADE_FRAMES);
      return true;
    case SD_CODE_STOP_WITH_CUE:
      music_stop(SD_STOP_FRAMES);
      sd_stream_stop(SD_STOP_FRAMES);
      return sd_cue_play(SD_CODE_STOP_WITH_CUE) || refuse(code, "no stop cue in the bank");
    case SD_CODE_CUE_SCREEN:
    case SD_CODE_CUE_DECIDE: return sd_cue_play(static_cast<u16>(code)) || refuse(code, "no such cue in the bank");
    case SD_CODE_SPEECH_STOP:
      release_where([](const SdVoice& v) {
        const SdBankSound* o = sd_bank_find(v.kind, v.id);
        return o && (o->flags & SD_SOUND_SPEECH);
      });
      return true;
    case SD_CODE_STREAM_START: sd_stream_first_block(); return true;
    case SD_CODE_BLOCK_DONE: sd_stream_block_done(); return true;
    case SD_CODE_STREAM_PREPARE: sd_stream_prepare(); return true;
    default: break;
  }
  if (code >= 1 && code <= SD_CODE_EFFECT_LAST) return play_effect(code, static_cast<u16>(code), 127);
  return refuse(code, "unknown request");
}

bool run(u32 code) {
  u32 form = code & FORM_MASK;
  u32 param = (code >> 16) & 0xFF;
  u16 id = static_cast<u16>(code);
  switch (form) {
    case 0: return system_code(code);
    case SD_CODE_LEVEL_EFFECT:
    case SD_CODE_LEVEL_VOICE:
    case SD_CODE_LEVEL_MUSIC: return set_group(code);
    case SD_CODE_VOICE:
      if (param > 127) return refuse(code, "volume above 127");
      return play_voice(code, id, static_cast<int>(param));
    case SD_CODE_MUSIC_LOOP:
    case SD_CODE_MUSIC_ONCE:
      if (param > 127) return refuse(code, "volume above 127");
      return play_music(code, id, static_cast<int>(param), form == SD_CODE_MUSIC_ONCE);
    case SD_CODE_FLAG:
      if (param) return refuse(code, "unknown request");
      release_where([id](const SdVoice& v) { return v.kind == SD_KIND_EFFECT && v.id == id; });
      return true;
    case SD_CODE_SONG_LEVEL: sd_stream_set_level(static_cast<int>(param), code & 0xFFFF); return true;
    case SD_CODE_SONG_RATE: sd_stream_set_rate(code & ~FORM_MASK); return true;
    default: return refuse(code, "unknown request");
  }
}

} // namespace

void sd_request_end_of_list() { g_rq.next_pan = -1; }

void sd_request_reset() {
  g_rq = {};
  g_rq.next_pan = -1;
  g_rq.music_id = -1;
}

bool sd_cue_play(u16 id) {
  const SdBankSound* s = sd_bank_find(SD_KIND_CUE, id);
  if (!s) return false;
  return play_sound(*s, SD_GROUP_EFFECT, 127, -1);
}

SdRequestResult sd_request_run(u32 code) {
  if (code == SD_CODE_ASK_PENDING || code == SD_CODE_ASK_ACK) return SD_REQ_QUERY;
  if ((code & FORM_MASK) == SD_CODE_PAN) {
    if (code & 0x00FFFE00) {
      refuse(code, "pan above 9 bits");
      return SD_REQ_REFUSED;
    }
    u32 p = code & 0x1FF;
    g_rq.next_pan = p == 0 ? -1 : (p > 255 ? 255 : static_cast<int>(p));
    return SD_REQ_QUERY;
  }
  bool ok = run(code);
  g_rq.next_pan = -1;
  return ok ? SD_REQ_DONE : SD_REQ_REFUSED;
}
