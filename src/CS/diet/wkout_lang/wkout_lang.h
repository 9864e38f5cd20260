// The workout screens' strings in the European languages, for the current
// language of the system save data.
#pragma once

enum {
  WKOUT_STR_ERASE,
  WKOUT_STR_EXIT,
  WKOUT_STR_NO_DATA,
  WKOUT_STR_CLEAR_1P,
  WKOUT_STR_CLEAR_2P,
  WKOUT_STR_OK,
  WKOUT_STR_YES,
  WKOUT_STR_NO,
  WKOUT_STR_CLEARED,
  WKOUT_STR_COUNT,
};

// String `n` in the current language (ISO 8859-1); empty for Japanese,
// whose screens draw their text another way, and for a number outside the
// table.
const char* WkoutGetString4Lang(int n);
