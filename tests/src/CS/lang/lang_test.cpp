// The language names and the workout strings by language.
#include "data/savedata.h"
#include "src/CS/diet/wkout_lang/wkout_lang.h"
#include "src/CS/lang/lang.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first argument chooses the language the answer is written in, the second the language being
// named: 5, 1 gives English as Spanish spells it. A second argument of 9 names no language in the
// table and falls back to the name for English.
TEST(Lang, NamesByLanguageOfTheText) {
  struct Case {
    int text, named;
    const char* want;
  };
  const Case k_cases[] = {
      {5, 1, "INGL\xC9S"}, {7, 2, "FRENCH"}, {0, 0, "NIHON-GO"}, {3, 2, "FRANZ\xD6SISCH"}, {2, 9, "ANGLAIS"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.text << ", " << c.named);
    EXPECT_EQ(std::string(mesGetLanguage01(c.text, c.named)), c.want);
  }
}

TEST(Lang, WorkoutStringsFollowTheSavedLanguage) {
  struct Case {
    int lang, n;
    const char* want;
  };
  // The literal for language 2 is split before its last E because a hex escape takes in every hex
  // digit after it.
  const Case k_cases[] = {
      {1, WKOUT_STR_ERASE, "ERASE"},       {2, WKOUT_STR_NO_DATA, "PAS DONN\xC9" "E"},
      {5, WKOUT_STR_OK, "\xBFVale?"},      {4, WKOUT_STR_YES, "S\xCC"},
      {3, WKOUT_STR_CLEARED, "Gel\xF6scht."}, {0, WKOUT_STR_EXIT, ""},
      {1, WKOUT_STR_COUNT, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "language " << c.lang << ", string " << c.n);
    sys_set_language(c.lang);
    EXPECT_EQ(std::string(WkoutGetString4Lang(c.n)), c.want);
  }
}

} // namespace
