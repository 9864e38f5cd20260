// The score check code. Each round multiplies the score by the month's
// multiplier twice and gathers the upper half of the first product and a
// middle field of the second; the number of rounds is the number of
// characters of the score written in decimal. The sum is folded, paired
// with its complement and mixed with the tag, whose top byte carries the
// complement of its byte sum.
//
// Needs the console's clock for the month, and the date hook. The
// multipliers and the field position are this system's constants: a code
// is reproduced only with the same ones.
#include "data/score_check.h"

#include "core/hooks.h" // date_read_zero

#include "platform/cdvd/cdvd.h" // sceCdReadClock
#include "platform/scf/scf.h"   // sceScfGetLocalTimefromRTC

#include <cstdio>  // snprintf
#include <cstring> // memset

namespace {

// Bit position of the field taken from the second product of a round.
constexpr int k_field_shift = 8;
constexpr u32 k_month_last = 99;

const u32 score_check_multipliers[100] = {
    0x937335D3, 0xE38CFB2D, 0xAB0A363D, 0x1D166BCB, 0xFB428387, 0x61FA50EF,
    0xEB0F0191, 0x4C788087, 0xE090BE77, 0xAEB9ED0D, 0xCC8C7115, 0x205AC0D1,
    0xCE9CA7E3, 0x6A53EA91, 0x0BF9CC47, 0x44F60205, 0xCC7D43BF, 0x63013795,
    0x1E5A0687, 0xFAD12BCB, 0x0300CDED, 0x5EF9E199, 0x38FAA661, 0x6EC23E67,
    0x7F6F6977, 0x454EB86D, 0xACDF98CD, 0x03A9B8C3, 0x7705E683, 0xEF87FFF7,
    0x10AFD5E7, 0xD572A69D, 0x5D44599F, 0x7398AC55, 0x1F69725B, 0x5E00CB11,
    0x05A44699, 0xA5ACE8E3, 0x0FDDF593, 0x31CEC943, 0x99279327, 0x8D59D0E1,
    0x7BF9E355, 0x3CACE2DF, 0xF6668413, 0xBBFB092D, 0xD4F73B0B, 0x0B62F053,
    0x17EE9AB1, 0xFB80BC81, 0xF278FAC7, 0x3562E835, 0x45951A85, 0xA356A121,
    0xD43D43D3, 0xE81676E3, 0xC2AC6031, 0x5BD495E1, 0x0076B4BD, 0xFF206585,
    0x34DB859F, 0xCEAEDF2F, 0xF5259D6F, 0x87117BE7, 0xC2264BA7, 0xFF439227,
    0x0849675F, 0x586903DF, 0x141F11EB, 0xFE1BA4EB, 0xC65282AF, 0xAD998353,
    0x5C712A43, 0xC5A0E793, 0xED755291, 0xDED6CB3F, 0xB401DFED, 0xE942BA33,
    0xAA037543, 0xA4F14B37, 0xD65BA4BB, 0x528F3067, 0x6A14B6D9, 0x427421BF,
    0x00F478F7, 0x5226E451, 0xF5C16FC7, 0xF0769683, 0x6B5B7EA3, 0x7B5A9053,
    0x3E1EC17D, 0x7F244475, 0x7482E03D, 0x4A72918D, 0x7F3D6A1D, 0xD111F3BD,
    0x5FFF9DFF, 0x9B244CA3, 0xEA43ED0B, 0xD6F3FD55,
};

int from_bcd(u8 v) { return (v >> 4) * 10 + (v & 15); }

} // namespace

u32 score_check_month_index(const struct tm& date) {
  u32 index = static_cast<u32>(date.tm_mon + (date.tm_year + 1900 - 2001) * 12);
  return index < k_month_last ? index : k_month_last;
}

// The date hook fills nothing, so the console's clock gives the date, in
// local time; a clock that cannot be read gives the workout calendar's
// fallback date, 1 January 2002.
void score_check_today(struct tm* date) {
  std::memset(date, 0, sizeof *date);
  date_read_zero(date);
  sceCdCLOCK clock;
  if (sceCdReadClock(&clock) && clock.stat == 0) {
    sceScfGetLocalTimefromRTC(&clock);
    date->tm_year = 2000 + from_bcd(clock.year) - 1900;
    date->tm_mon = from_bcd(clock.month) - 1;
    date->tm_mday = from_bcd(clock.day);
    date->tm_hour = from_bcd(clock.hour);
    date->tm_min = from_bcd(clock.minute);
    date->tm_sec = from_bcd(clock.second);
  } else {
    date->tm_year = 2002 - 1900;
    date->tm_mon = 0;
    date->tm_mday = 1;
  }
}

int score_check_code_month(u32 score, u32 tag, u32 month_index, u32* out_fold, u32* out_low,
                           u32* out_high) {
  u32 m = score_check_multipliers[month_index < k_month_last ? month_index : k_month_last];
  char text[16];
  int rounds = std::snprintf(text, sizeof text, "%d", static_cast<s32>(score));

  u32 r = score;
  u32 acc = 0;
  for (int i = 0; i < rounds; i++) {
    r *= m;
    u32 hi = r & 0xFFFF0000u;
    r *= m;
    u32 lo = (r >> k_field_shift) & 0xFFFFu;
    acc += hi | lo;
  }
  *out_fold = (acc >> 16) ^ (acc & 0xFFFFu);

  u32 l = acc & 0xFFFFu;
  u32 c = l | ((~l & 0xFFFFu) << 16);
  u32 s = (tag & 0xFF) + ((tag >> 8) & 0xFF) + ((tag >> 16) & 0xFF);
  u32 t = tag | ((~s & 0xFFu) << 24);
  u32 w = c ^ t;
  *out_high = w >> 16;
  *out_low = w & 0xFFFFu;
  return 0;
}

int score_check_code(u32 score, u32 tag, u32* out_fold, u32* out_low, u32* out_high) {
  struct tm today;
  score_check_today(&today);
  return score_check_code_month(score, tag, score_check_month_index(today), out_fold, out_low,
                                out_high);
}
