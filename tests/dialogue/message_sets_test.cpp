// The message-set table: which slots each branch writes, layering over
// what earlier sets left, the effects, and the user name of set 61.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "core/global.h"
#include "core/lang.h"
#include "dialogue/markup.h"
#include "dialogue/message_sets.h"
#include "engine/runtime/platform.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace {

using namespace dialogue_test;

// Marks a slot that no set has written. The tests fill the buffer with it first, so a write shows
// as a changed slot; it works only while no message text equals it.
const std::string untouched = "·";

// Every key text is the key with its two name slots visible, so the
// expectations can say which names went in.
std::string text_of(const std::string& key) { return key + "[~1|~2]"; }

// Builds the portrait message for a speaker: face("Avery", 11) has face letter A and expression
// letter B. Kofcy has no branch of his own and gets K from the final fallback, which the name list
// in expect's portrait pattern keeps to him.
std::string face(const std::string& who, int expression) {
  std::string letter = who == "Avery" ? "A" : who == "Roui" ? "R" : who == "Melphis" ? "M" : who == "Tix" ? "T"
                       : who == "Andriano"                     ? "D"
                                                               : "K";
  return "\\TX \\F" + letter + " \\E" + dlg::expression_char(expression) + " \\F1 \\T" + letter + " %";
}

// Expected slots, written as the set table writes them:
//   "0=Avery:11"  "1..5=obj_avery_firstmeeting1_3..7"  "6=HOLD"  "0=%%"  "9=DOTS"
//   "1=key{2}" (~1 is charname[2])  "1=key{5,1}"  "2=key+%"
std::map<int, std::string> expect(const std::string& wanted, LangMap& lang) {
  // Returns the wanted slots and also fills lang with a text for each key it meets. The caller has
  // to load lang into the game before running the set, and has to set global.charname before
  // calling, since the expected names are put in here.
  std::map<int, std::string> out;
  std::istringstream in(wanted);
  std::string tok;
  // The key prefix is matched lazily on purpose. For "firstmeeting1_10..15" it stops after the
  // underscore and first is 10; a greedy match would take the 1 into the prefix and leave first at
  // 0.
  static const std::regex range(R"((\d+)\.\.(\d+)=(.*?)(\d+)\.\.(\d+))");
  static const std::regex one(R"((\d+)=(.*))");
  static const std::regex portrait(R"((Avery|Roui|Melphis|Tix|Andriano|Kofcy):(\d+))");
  static const std::regex named(R"(([^{+]+)(\{(\d)(,(\d))?\})?(\+%)?)");
  std::smatch m;
  // Tokens are split at white space, so a slot text that contains spaces can't be written out in
  // an expectation. That is why words such as HOLD and DOTS exist.
  while (in >> tok) {
    if (std::regex_match(tok, m, range)) {
      int a = std::stoi(m[1]), b = std::stoi(m[2]), first = std::stoi(m[4]), last = std::stoi(m[5]);
      // Both ranges must have the same length, as each slot takes the next key: 1..5 with keys
      // 3..7 puts key 3 in slot 1 and key 7 in slot 5.
      EXPECT_EQ(b - a, last - first) << "bad range in the expectation " << tok;
      for (int s = a; s <= b; ++s) {
        std::string key = m[3].str() + std::to_string(first + s - a);
        lang[key] = text_of(key);
        out[s] = text_of(key);
      }
      continue;
    }
    if (!std::regex_match(tok, m, one)) {
      ADD_FAILURE() << "bad expectation " << tok;
      continue;
    }
    const int slot = std::stoi(m[1]);
    // The match object p keeps iterators into this string, so it must be a named copy that lives
    // as long as p is read.
    const std::string what = m[2];
    std::smatch p;
    if (what == "HOLD") {
      out[slot] = " ";
    } else if (what == "%%") {
      out[slot] = "%%";
    } else if (what == "DOTS") {
      out[slot] = "&&   ...\\C1";
    } else if (what == "SAME") {
      out[slot] = untouched;
    } else if (std::regex_match(what, p, portrait)) {
      out[slot] = face(p[1], std::stoi(p[2]));
    } else if (std::regex_match(what, p, named)) {
      const std::string key = p[1];
      lang[key] = text_of(key);
      std::string t = text_of(key);
      if (p[3].matched) t = scr_get_subst_string(t, global.charname[std::stoi(p[3])]);
      // With two names the text is built again from the raw key, replacing the one-name result
      // above. Under the names that check sets, {5,1} puts Tix in the first place and Bon in the
      // second.
      if (p[5].matched) t = scr_get_subst_string(key + "[~1|~2]", global.charname[std::stoi(p[3])],
                                                 global.charname[std::stoi(p[5])]);
      if (p[6].matched) t += "%";
      out[slot] = t;
    }
  }
  return out;
}

// One call of scr_text with the state it depends on. The set number is a double because half
// numbers such as 3.5 name sets of their own.
struct SetCase {
  const char* what;
  double set;
  double choice;
  std::map<int, double> flags;
  std::vector<double> party;  // companions in slots 1 and 2
  std::string slots;          // expected; every other slot stays untouched
};

class MessageSets : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    global.msg.fill(untouched);
  }
  // Runs one row from a fresh game, so flags and party from the row before can't leak in. The
  // order matters: scr_initgame comes first because it resets the state, the names come before
  // expect reads them, and the language table is filled before scr_text looks the keys up.
  void check(const SetCase& c) {
    SCOPED_TRACE(c.what);
    scr_initgame();
    global.lang_map.clear();
    global.charname = {"--------", "Bon", "Avery", "Roui", "Melphis", "Tix"};
    global.msg.fill(untouched);
    global.choice = c.choice;
    for (auto [i, v] : c.flags) global.flag[i] = v;
    // Slot 0 of char_ is left as the new game sets it. A party of {4, 2} becomes char_[1] = 4 and
    // char_[2] = 2, the same numbers that index Melphis and Avery in charname above.
    for (size_t i = 0; i < c.party.size(); ++i) global.char_[i + 1] = c.party[i];
    LangMap lang;
    auto want = expect(c.slots, lang);
    for (auto& [k, v] : lang) global.lang_map[k] = v;
    scr_text(c.set);
    // The whole buffer is compared, so a set that writes one slot too many fails as surely as one
    // that writes a wrong text.
    for (int s = 0; s < msg_count; ++s) {
      std::string expected = want.count(s) ? want[s] : untouched;
      EXPECT_EQ(global.msg[s], expected) << "slot " << s;
    }
  }
};

TEST_F(MessageSets, BranchesWriteTheirSlots) {
  // Choices count from 0, so the second option is 1 and the third is 2. In the row "4 met before",
  // flag 3 is 2: slot 1 greets the player by name, slots 2 to 5 come from the firstmeeting2 keys,
  // 6 to 8 return to firstmeeting1 and 9 closes with the dots. The two rolls for set 58 sit on
  // either side of the limit: 49.9 takes the shorter scene, while exactly 50 already takes the
  // longer one.
  const SetCase cases[] = {
      {"1 before the weapon", 1, -1, {{1, 0}}, {}, "0=obj_readable1_0"},
      {"1 after it", 1, -1, {{1, 1}}, {}, "0=obj_readable1_1"},
      {"2 second option", 2, 1, {}, {}, "0=%%"},
      {"3 to its hold", 3, -1, {}, {}, "0=Avery:0 1..5=obj_avery_firstmeeting1_3..7 6=HOLD"},
      {"3.5 names Avery", 3.5, -1, {}, {}, "0=Avery:0 1=obj_avery_firstmeeting1_8{2} 2=HOLD"},
      {"4 new player", 4, -1, {{3, 0}}, {},
       "0=Avery:0 1=obj_avery_firstmeeting1_9{1} 2..7=obj_avery_firstmeeting1_10..15"},
      {"4 met before", 4, -1, {{3, 2}}, {},
       "0=Avery:0 1=obj_avery_firstmeeting1_9{1} 2..5=obj_avery_firstmeeting2_10..13 "
       "6..8=obj_avery_firstmeeting1_20..22 9=DOTS"},
      {"6", 6, 0, {}, {}, "0=Avery:11 1..11=obj_avery_firstmeeting1_17..27 12=DOTS"},
      {"7", 7, 0, {}, {}, "0=Avery:0 1..2=obj_avery_firstmeeting1_28..29 3=obj_avery_firstmeeting1_30{1} "
                          "4=obj_avery_firstmeeting1_31"},
      {"19 writes only slot 1", 19, -1, {}, {}, "1=obj_bus17"},
      {"21 from slot 5", 21, -1, {}, {}, "5..11=obj_transition1_0..6"},
      {"28 both counts 0", 28, -1, {{181, 0}, {40, 0}}, {},
       "1=Andriano:1 2..3=obj_dante_cutscene1_0..1 4..6=obj_dante_cutscene1_3..5"},
      {"28 Falter defeats", 28, -1, {{181, 2}, {40, 5}}, {},
       "1=Andriano:1 2..3=obj_dante_cutscene1_0..1 4=obj_dante_cutscene1_2"},
      {"28 other defeats", 28, -1, {{181, 0}, {40, 5}}, {},
       "1=Andriano:1 2..3=obj_dante_cutscene1_0..1 4=obj_dante_cutscene1_3 5=obj_dante_cutscene1_5"},
      {"31 with kills", 31, -1, {{44, 1}}, {},
       "0=Tix:5 1..4=obj_tix_cutscene2_0..3 5=obj_tix_cutscene2_3a 6=obj_tix_cutscene2_3b "
       "7=obj_tix_cutscene2_3c 8=obj_tix_cutscene2_3d 9..23=obj_tix_cutscene2_5..19 24=obj_tix_cutscene2_20{1}"},
      {"33 first option opens the card game", 33, 0, {}, {},
       "0=Tix:1 1=obj_tix_cutscene3_0 2=HOLD 3=obj_tix_cutscene3_16 4=obj_tix_cutscene4_0"},
      {"35 second option writes nothing", 35, 1, {}, {}, ""},
      {"38.5 alone", 38.5, -1, {}, {}, "0=Tix:0 1=obj_tix_cutscene4_38{5,1} 2=obj_tix_cutscene4_39+%"},
      {"38.5 with Avery", 38.5, -1, {}, {2}, "0=Tix:0 1=obj_tix_cutscene4_38{5,1} 2..3=obj_tix_cutscene4_39..40"},
      {"41 alone, met before", 41, -1, {{3, 1}}, {4},
       "0=Melphis:2 1=obj_transition6_13 2..3=obj_transition6_18..19 4..5=obj_transition6_16..17"},
      {"41 alone, murderer", 41, -1, {{3, 1}, {44, 1}}, {4},
       "0=Melphis:2 1..4=obj_transition6_20..23 5=obj_transition6_17"},
      {"41 with Avery", 41, -1, {}, {4, 2}, "0=Avery:1 1..4=obj_transition5_26..29"},
      {"43 met before closes", 43, 0, {{3, 1}}, {}, "0=Avery:6 1..2=obj_transition5_39..40 3=%%"},
      {"43 asks again", 43, 1, {{3, 2}}, {}, "0=Avery:1 1..2=obj_transition5_41..42 3=obj_transition5_43"},
      {"47 third option", 47, 2, {}, {}, "0=Avery:5 1=obj_transition5_63"},
      {"48 murderer", 48, -1, {{44, 3}}, {}, "0=obj_transition6_35C"},
      {"48 gentle", 48, -1, {{40, 0}}, {}, "0=obj_transition6_35A{2} 1=obj_transition6_35D"},
      {"52 alone", 52, -1, {}, {4},
       "0=Melphis:0 1=obj_room_event_newskills1_0 2=obj_room_event_newskills0_4 3=obj_room_event_newskills0_5+%"},
      {"53 with Melphis only closes", 53, -1, {}, {4}, "0=Melphis:0 1=%%"},
      {"53 alone closes", 53, -1, {}, {}, "0=%%"},
      {"53 with Avery", 53, -1, {}, {2}, "0=Avery:0 1..8=obj_forest_rest_cutscene0_1..8"},
      {"58 roll below 50", 58, 2, {{6147, 49.9}}, {}, "0=Avery:0 1..16=obj_forest_rest_cutscene7_0..15"},
      {"58 roll 50", 58, 2, {{6147, 50}}, {},
       "0=Avery:0 1..18=obj_forest_rest_cutscene7_17..34 19=obj_forest_rest_cutscene7_15"},
      {"64 no portrait", 64, -1, {}, {}, "0..1=obj_avery_npc23..24"},
      {"67 declined", 67, 1, {}, {}, "0=%%"},
      {"67 accepted", 67, 0, {}, {}, "0=obj_shopkeeper2_3"},
  };
  for (const SetCase& c : cases) check(c);
}

TEST_F(MessageSets, NumbersThatNameNoSetWriteNothing) {
  // The list probes the lookup itself: gaps between sets, halves and quarters next to real
  // numbers, a negative, one far beyond the range of a 32-bit int, and 12.5001, which must not be
  // rounded to the existing 12.5.
  for (double set : {0.0, 9.0, 10.0, 13.0, 63.0, 68.0, 2.5, 3.25, -1.0, 1e12, 12.5001}) {
    global.msg.fill(untouched);
    scr_text(set);
    for (const auto& m : global.msg) EXPECT_EQ(m, untouched) << set;
  }
  // None of these calls stores its number; msc still has the value of a new game.
  EXPECT_EQ(global.msc, 0);
}

TEST_F(MessageSets, EveryNamedSetWritesAndNoOtherDoes) {
  int named = 0;
  // Counting in halves visits -1, -0.5, 0 and so on up to 70, and halves are exact in a double, so
  // no set is missed through rounding.
  for (int twice = -2; twice <= 140; ++twice) {
    scr_initgame();
    global.msg.fill(untouched);
    // The choice has to be 0 here: set 35 writes nothing on choice 1 and would look like a number
    // without a set.
    global.choice = 0;
    scr_text(twice / 2.0);
    bool wrote = false;
    for (const auto& m : global.msg) wrote |= m != untouched;
    EXPECT_EQ(message_set_exists(twice / 2.0), wrote) << twice / 2.0;
    named += wrote;
  }
  // The total is fixed on purpose: when a set is added or removed, message_set_exists and this
  // number must change with the table.
  EXPECT_EQ(named, 66);
}

TEST_F(MessageSets, SetThirtyFiveRepeatsTheExplanation) {
  global.msc = 35;
  global.choice = 1;
  scr_text(35);
  // On choice 1 the set acts only through msc, which goes from 35 to 33; the buffer is left as it
  // was.
  EXPECT_EQ(global.msc, 33);
  for (const auto& m : global.msg) EXPECT_EQ(m, untouched);
}

TEST_F(MessageSets, LayeringKeepsWhatEarlierSetsLeft) {
  // 36 over the card-game opening of 35: slots 3 and 4 stay.
  global.choice = 0;
  scr_text(35);
  // Copies, taken before set 36 runs. If scr_text cleared the buffer at its start, the slots 36
  // doesn't write would lose these lines.
  const std::string rematch = global.msg[3], closing = global.msg[4];
  scr_text(36);
  EXPECT_EQ(global.msg[2], " ");
  EXPECT_EQ(global.msg[3], rematch);
  EXPECT_EQ(global.msg[4], closing);
  // 19 over 18: Roui's expression 8 from slot 0.
  scr_text(18);
  scr_text(19);
  // Set 19 writes just slot 1, so the portrait shown with its line is the one set 18 left in slot
  // 0.
  EXPECT_EQ(global.msg[0], face("Roui", 8));
  // 28 keeps the caller's line in slot 0.
  global.msg[0] = "caller";
  scr_text(28);
  EXPECT_EQ(global.msg[0], "caller");
}

TEST_F(MessageSets, NameTestOfSetTwelveAndAHalf) {
  // The Russian table is active: its default name passes, the English one not.
  global.lang_map = {{"global_name_char1", "Кость"}, {"obj_posters_cutscene46", "P46"},
                     {"obj_posters_cutscene46_1", "P46_1"}};
  struct Case {
    std::string name;
    bool passes;
  };
  // The comparison heeds case, as Skully passes and skully does not. A name that passes gets P46
  // in slot 7 and has slot 23 written too; Bon gets P46_1, and slot 23 keeps the filler.
  for (const Case& c : {Case{"Skully", true}, Case{"skully", false}, Case{"Кость", true}, Case{"Бонни", true},
                        Case{"Bon", false}, Case{"Костя", true}}) {
    global.msg.fill(untouched);
    global.charname[1] = c.name;
    scr_text(12.5);
    EXPECT_EQ(global.msg[7], c.passes ? "P46" : "P46_1") << c.name;
    EXPECT_EQ(global.msg[23] != untouched, c.passes) << c.name;
  }
}

TEST_F(MessageSets, SetTwoGivesTheStickAndPlucksTheBush) {
  int plucked = 0;
  // The hook table outlives this test while the lambda refers to a local counter, so the hook is
  // cleared again at the end.
  message_set_hooks().pluck_sapling = [&] { ++plucked; };
  global.choice = 0;
  scr_text(2);
  EXPECT_EQ(global.flag[1], 1);
  EXPECT_EQ(global.weapon[0], 1);
  EXPECT_EQ(plucked, 1);
  // A full weapon list: the same message, no weapon.
  global.weapon = {4, 4, 4, 4, 0, 0};
  global.msg[0] = untouched;
  scr_text(2);
  // The language table is empty in this test, so the lookup yields the placeholder text; seeing it
  // in the slot still proves that the message was written.
  EXPECT_EQ(global.msg[0], "-missingno-/%");
  EXPECT_EQ(global.weapon[0], 4);
  // The second option changes nothing.
  global.flag[1] = 0;
  global.choice = 1;
  scr_text(2);
  EXPECT_EQ(global.flag[1], 0);
  // Two of the three calls accepted the stick, the one with the full list included, so the count
  // stays at 2 after the refusal.
  EXPECT_EQ(plucked, 2);
  message_set_hooks().pluck_sapling = nullptr;
}

TEST_F(MessageSets, ShopCounterAnswer) {
  std::vector<double> modes;
  message_set_hooks().shop_answer = [&](double mode) { modes.push_back(mode); };
  global.choice = 1;
  scr_text(67);
  global.choice = 0;
  scr_text(67);
  // The modes appear in call order: the refusal, choice 1, sends 1, and the acceptance, choice 0,
  // sends 2.
  EXPECT_EQ(modes, (std::vector<double>{1, 2}));
  message_set_hooks().shop_answer = nullptr;
  // Clearing the hook drops the reference to the local list, and this call then shows that the set
  // checks for a hook before using it.
  scr_text(67);  // no counter: only the message
}

TEST_F(MessageSets, EffectsOnFlagsBeforeTheNextSet) {
  global.choice = 2;
  scr_text(54);
  // The third answer has an entry of its own; the pit state is untouched.
  EXPECT_EQ(global.flag[26], 0);
  EXPECT_EQ(global.flag[28], 1);
  global.msg.fill(untouched);
  scr_text(55);
  // The placeholder for an absent key already ends in "/%"; the set adds one more "%", and slot 2
  // stays unwritten.
  EXPECT_EQ(global.msg[1], "-missingno-/%%");  // the closing "%" added
  EXPECT_EQ(global.msg[2], untouched);
  global.choice = 0;
  scr_text(58);
  EXPECT_EQ(global.flag[27], 1);
}

class NamedUser : public eng::Platform {
 public:
  explicit NamedUser(std::string n) : name_(std::move(n)) {}
  std::string user_name() const override { return name_; }

 private:
  std::string name_;
};

TEST_F(MessageSets, UserNameIsShownAsPlainLetters) {
  // An empty user name leaves just the dots and the "/" of the line.
  eng::set_platform(std::make_unique<NamedUser>(""));
  scr_text(61);
  EXPECT_EQ(global.msg[14], ".../");

  const std::string hostile = "a%b\\C2/&^1|*~" + std::string(60, 'z') + "\n";
  eng::set_platform(std::make_unique<NamedUser>(hostile));
  scr_text(61);
  const std::u32string shown = dlg::utf32(global.msg[14]);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(dlg::utf8(shown.substr(shown.size() - 4)), ".../");
  // The name is cut to 28 characters: the 13 mixed ones at the front and 15 of the 60 z. The
  // newline at the end falls to the cut.
  EXPECT_EQ(shown.size() - 4, 28u);
  std::u32string letters;
  // The buffer holds substitutes for the markup characters, and shown_as turns each into the
  // letter that is drawn. The name therefore reads as typed, while the writer finds no code in it.
  for (char32_t c : shown.substr(0, shown.size() - 4)) letters.push_back(dlg::shown_as(c));
  EXPECT_EQ(dlg::utf8(letters), "a%b\\C2/&^1|*~" + std::string(15, 'z'));
  // None of them is a markup character any more.
  for (char32_t c : shown.substr(0, shown.size() - 4))
    EXPECT_EQ(std::u32string(U"/%&\\^|*~").find(c), std::u32string::npos);
  // Cyrillic passes through. The three characters after it give two question marks, so the result
  // is one character shorter than the input.
  EXPECT_EQ(safe_user_name("Ёлка\x01日本"), "Ёлка??");
  // The platform is shared by the whole program; left in place, the made-up user would carry over
  // into later tests.
  eng::set_platform(nullptr);
}

// The strings are spelled out here, whereas face() relies on dlg::expression_char, so a slip in
// that function can't hide behind the helper. The first argument is the slot and the second the
// expression: 11 becomes B, 23 becomes N and 0 stays a digit.
TEST_F(MessageSets, FaceScripts) {
  scr_aveface(3, 11);
  EXPECT_EQ(global.msg[3], "\\TX \\FA \\EB \\F1 \\TA %");
  scr_kofface(0, 23);
  EXPECT_EQ(global.msg[0], "\\TX \\FK \\EN \\F1 \\TK %");
  scr_andface(1, 0);
  EXPECT_EQ(global.msg[1], "\\TX \\FD \\E0 \\F1 \\TD %");
}

}  // namespace
