// The console's clock, as the disc library reads it: date and time in BCD.
//
// The stand-in reads the host's local date and time, or the date and time
// the host or a test set, which then stands still for the run, so a run on
// the virtual clock reads the same date every time. It keeps local time,
// so the console's time zone is the clock's own (see sceScfGetLocalTimefromRTC).
//
// Needs: the C library's local time. Leaves out: setting the clock from
// the game (the system never does).
#include "platform/cdvd/cdvd.h"

#include <cctype> // isdigit
#include <ctime>  // time, localtime_r

namespace {

struct ClockWork {
  bool fixed = false; // the host or a test set the date and time
  struct tm set = {};
  int fail_count = 0; // reads still to fail
};

ClockWork g_clock;

u8 bcd(int v) { return static_cast<u8>((v / 10) << 4 | (v % 10)); }

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_days(int y, int m) {
  static const int k_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : k_days[m - 1];
}

// A date and time the clock can hold: the years 2000 to 2099.
bool holdable(const struct tm& t) {
  int y = t.tm_year + 1900, m = t.tm_mon + 1;
  return y >= 2000 && y <= 2099 && m >= 1 && m <= 12 && t.tm_mday >= 1 && t.tm_mday <= month_days(y, m) &&
         t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_min >= 0 && t.tm_min <= 59 && t.tm_sec >= 0 && t.tm_sec <= 59;
}

} // namespace

int sceCdReadClock(sceCdCLOCK* clock) {
  if (!clock) return 0;
  *clock = sceCdCLOCK{};
  if (g_clock.fail_count > 0) {
    g_clock.fail_count--;
    clock->stat = SCECdClockUnread;
    return 0;
  }
  struct tm t = g_clock.set;
  if (!g_clock.fixed) {
    std::time_t now = std::time(nullptr);
    if (!localtime_r(&now, &t)) t = {};
  }
  if (!holdable(t)) {
    clock->stat = SCECdClockUnread;
    return 1;
  }
  clock->second = bcd(t.tm_sec);
  clock->minute = bcd(t.tm_min);
  clock->hour = bcd(t.tm_hour);
  clock->day = bcd(t.tm_mday);
  clock->month = bcd(t.tm_mon + 1);
  clock->year = bcd(t.tm_year + 1900 - 2000);
  return 1;
}

bool host_cdvd_clock_parse(const char* text, struct tm* out) {
  // YYYY-MM-DDTHH:MM:SS, digits exactly where the pattern has them.
  static const char k_pattern[] = "dddd-dd-ddTdd:dd:dd";
  if (!text) return false;
  for (int i = 0; i < 20; i++) {
    char want = k_pattern[i], c = text[i];
    if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != want) return false;
  }
  auto num = [&](int at, int len) {
    int v = 0;
    for (int i = 0; i < len; i++) v = v * 10 + (text[at + i] - '0');
    return v;
  };
  struct tm t = {};
  t.tm_year = num(0, 4) - 1900;
  t.tm_mon = num(5, 2) - 1;
  t.tm_mday = num(8, 2);
  t.tm_hour = num(11, 2);
  t.tm_min = num(14, 2);
  t.tm_sec = num(17, 2);
  if (!holdable(t)) return false;
  *out = t;
  return true;
}

bool host_cdvd_clock_set(const struct tm& local) {
  if (!holdable(local)) return false;
  g_clock.fixed = true;
  g_clock.set = local;
  return true;
}

void host_cdvd_clock_host() { g_clock.fixed = false; }

void host_cdvd_clock_fail(int count) { g_clock.fail_count = count > 0 ? count : 0; }
