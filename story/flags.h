#pragma once
// The index of the story flag table and of the story counter: what each
// entry of `global.flag` means, by name, so every reader uses one number.
// Readers test the entries and `global.plot` directly; nothing wraps them.

namespace fl {

// ---- done-marks and small state machines of the story
constexpr int opening_done = 0;         // 0, 1: the wake-up in the woods has played
constexpr int sapling_weapon = 1;       // 0, 1: the first weapon taken from the sapling
constexpr int first_meeting_done = 2;   // 0, 1: Avery's first meeting, either branch
constexpr int avery_knowledge = 3;      // 0 never met and no kill remembered, 1 one of them, 2 both (distrust)
constexpr int day2 = 4;                 // 0, 1: the night at Avery's house is over
constexpr int comment_stage = 13;       // 0 none, 1 Avery's first comment given, 2 both (or Melphis's)
constexpr int boss_music = 14;          // 0, 1: the miniboss or boss track runs; 0 after every load
constexpr int tix_done = 15;            // 0, 1: the Tix scene, either branch
constexpr int menu_toggle = 24;         // 0, 1: kept by the main menu
constexpr int skill_hint_given = 25;    // 0, 1: the battle-skill hint (or a skill chosen with a companion)
constexpr int pit = 26;                 // 0 before the fall, 1 Avery lost in the pit, 2 brought back
constexpr int hug_accepted = 27;        // 0, 1: the rest talk's hug
constexpr int rest_instruments = 28;    // 0, 1: the rest talk's third answer (the instruments)

// ---- settings kept with each save
constexpr int window_colour_first = 5;   // 5-10 and 18-23: RGB of the four window corners
constexpr int box_opacity = 11;
constexpr int text_speed = 12;           // 1 fast, 2 medium, 3 slow
constexpr int music_volume = 16;
constexpr int sound_volume = 17;

// ---- battle bookkeeping and outcome records
constexpr int gild_withheld = 37;        // 1: a victory pays no gild
constexpr int violent = 40;              // count of violent defeats
constexpr int spares = 41;               // count
constexpr int kills = 44;                // count
constexpr int last_battle = 50;          // 0 cleared, 1 some enemy violent, 2 some spared
constexpr int slot_outcome = 51;         // 51-53: enemy slots 0-2, 0 open, 1 violent, 2 spared
constexpr int victory_text = 63;         // always 0
constexpr int violent_since_comment = 180;
constexpr int falter_violent = 181;      // violent defeats of Falter while plot is below 13
constexpr int avery_leaves = 182;        // 0; 1 due; 2 he has left
constexpr int artifact_comment = 183;
constexpr int chain_kills = 184;
constexpr int battle_tutorial = 185;

// ---- things of the field
constexpr int pickups_first = 100;       // 100-107: chests and pickups taken
constexpr int gate_hills8 = 200;         // 200-202: rune gate open in hills8, hills16, hills17
constexpr int gate_hills16 = 201;
constexpr int gate_hills17 = 202;
constexpr int gate_hills16_second = 203; // the hills19 button pressed
constexpr int title_cards_first = 499;   // 499, 500-505: area title cards shown
constexpr int encounter_cleared = 600;   // 600 + e, e = 1..13
constexpr int collectibles_first = 2000; // 2000-2010, 2200-2204 (2200 the gallery place), 2300, 2301
constexpr int random_roll = 6147;        // a real in [0, 100) drawn at a new game
constexpr int creature_sighted = 6660;   // 6660 and 6661: the two halves of the world

}  // namespace fl

// The story counter's values where the story tests them (0 to 18 in order of play).
namespace plot_at {
constexpr double new_game = 0;        // the opening, then Avery's first meeting
constexpr double woods9 = 1;          // Avery runs ahead
constexpr double town0 = 2;
constexpr double town2 = 3;           // the town's turn-backs stand below 4
constexpr double averyhouse0 = 4;
constexpr double evening = 5;
constexpr double night_story = 6;
constexpr double morning = 7;
constexpr double later_that_day = 8;
constexpr double next_day = 9;
constexpr double melphis_met = 10;
constexpr double hills = 11;          // 11-13: the Tix scene and the miniboss
constexpr double consequences = 13;
constexpr double act2 = 14;
constexpr double hills34 = 15;
constexpr double forest = 16;
constexpr double rest = 17;
constexpr double rested = 18;
}  // namespace plot_at
