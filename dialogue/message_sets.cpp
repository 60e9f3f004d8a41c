/*
 * Fills the shared message slots in global.msg with one numbered conversation, picked by set
 * number, the last choice, story flags and who is in the party. scr_text turns the number into a
 * switch label, and run_set writes the slots through small helpers, usually a portrait message
 * first and its texts in the slots after it. Slots a set does not write keep their earlier
 * content, and some sets count on that. A few sets also change the game: they raise flags, give a
 * weapon, set msc or call a hook.
 */
#include "dialogue/message_sets.h"

#include <cmath>

#include "core/global.h"
#include "dialogue/markup.h"
#include "core/lang.h"
#include "core/items.h"
#include "core/party.h"
#include "engine/runtime/platform.h"

namespace {

// ---- what a slot receives

void key(int slot, const std::string& k) { global.msg[slot] = scr_lang_get_string(k); }

// Slots a, a+1, ... get the keys stem+first .. stem+last.
void keys(int a, const std::string& stem, int first, int last) {
  // Both ends count: keys(1, stem, 3, 7) puts texts 3 to 7 in slots 1 to 5, so the next free slot
  // is 6. With last below first nothing is written.
  for (int n = first; n <= last; ++n) key(a + n - first, stem + std::to_string(n));
}

// "~1" (and "~2") of a slot become characters' current names.
void sub(int slot, int c) { global.msg[slot] = scr_get_subst_string(global.msg[slot], global.charname[c]); }
// Reads the slot and writes it back, so the text must already be there; a key() on the same slot
// afterwards would wipe the names.
void sub(int slot, int c, int d) {
  global.msg[slot] = scr_get_subst_string(global.msg[slot], global.charname[c], global.charname[d]);
}

// A lone space holds neither "/" nor "%", so unlike close() it puts no terminator in the slot.
void hold(int slot) { global.msg[slot] = " "; }
// Replaces the whole slot, whereas then_close() appends to a text and so must come after the key()
// that loads it.
void close(int slot) { global.msg[slot] = "%%"; }
// "..." as the only answer, which goes on to the next set.
void dots(int slot) { global.msg[slot] = "&&   ...\\C1"; }
// A text that waits for confirm and then closes the conversation.
void then_close(int slot) { global.msg[slot] += "%"; }

// Party ids, which also index charname, differ from the portrait ids of the markup: Avery is 2
// here but face 1, Melphis 4 here but face 3.
bool avery() { return (scr_havechar(2) != 0); }
bool melphis() { return (scr_havechar(4) != 0); }
bool murderer() { return scr_murderer() != 0; }
double choice() { return global.choice; }

// For 'A' and expression 11 the slot becomes "\TX \FA \EB \F1 \TA %". face_of() gives -1 for "1",
// so the later \F1 leaves the face chosen by \FA in place. An expression outside 0 to 23 is
// written as "0".
void face_message(int slot, char who, int expression) {
  std::string m = "\\TX \\F";
  m += who;
  m += " \\E";
  m += dlg::expression_char(expression);
  m += " \\F1 \\T";
  m += who;
  m += " %";
  global.msg[slot] = m;
}

// Expressions written as the portrait sheets name them.
constexpr int A = 10, B = 11, C = 12, F = 15, H = 17;

// Compares the whole name, case included: "Skelly" matches, "skelly" does not. The default name is
// looked up in the current language, while the listed nicknames count in every language.
bool name_test() {
  const std::string& name = global.charname[1];
  if (name == scr_lang_get_string("global_name_char1")) return true;
  for (const char* n : {"Skelly", "Skully", "Bonesy", "Bony", "Bonnie", "Spinal", "Костя", "Костян", "Костеслав",
                        "Костислав", "Бонни"})
    if (name == n) return true;
  return false;
}

// The card game's opening: its hold is where the scene plays the match.
void card_game_opening() {
  scr_tixface(0, 1);
  key(1, "obj_tix_cutscene3_0");
  hold(2);
  // Set 36 rewrites slots 0 to 2 only and needs these two still in 3 and 4, so their positions
  // must not move.
  key(3, "obj_tix_cutscene3_16");
  key(4, "obj_tix_cutscene4_0");
}

// Sets by twice their number, so the half steps are whole too.
void run_set(int twice) {
  // A reference, because sets write flags too: with a copy, the changes to flag[1], flag[27] and
  // flag[28] would be lost on return.
  auto& flag = global.flag;
  // Label 7 is set 3.5 and label 8 is set 4. A label added or removed here needs the same change
  // in message_set_exists(), which keeps its own list.
  switch (twice) {
    // ---- opening and Avery's first meeting
    case 2:
      key(0, flag[1] == 0 ? "obj_readable1_0" : "obj_readable1_1");
      break;
    case 4:
      if (choice() == 0) {
        key(0, "obj_readable1_2");
        flag[1] = 1;
        scr_weaponget(1);
        // The hook may be unset and is then skipped; the flag and the weapon are already given by
        // that point, so they do not depend on it.
        if (auto& pluck = message_set_hooks().pluck_sapling) pluck();
      } else {
        close(0);
      }
      break;
    case 6:
      scr_aveface(0, 0);
      keys(1, "obj_avery_firstmeeting1_", 3, 7);
      hold(6);
      break;
    case 7:
      scr_aveface(0, 0);
      key(1, "obj_avery_firstmeeting1_8");
      sub(1, 2);
      hold(2);
      break;
    case 8:
      scr_aveface(0, 0);
      key(1, "obj_avery_firstmeeting1_9");
      sub(1, 1);
      if (flag[3] == 0) {
        keys(2, "obj_avery_firstmeeting1_", 10, 15);
      } else {
        // With flag[3] set, texts 10 to 13 take slots 2 to 5 and 20 to 22 take 6 to 8, which puts
        // the lone answer in 9.
        keys(2, "obj_avery_firstmeeting2_", 10, 13);
        keys(6, "obj_avery_firstmeeting1_", 20, 22);
        dots(9);
      }
      break;
    case 10:
      scr_aveface(0, 1);
      if (flag[3] == 0) {
        key(1, "obj_avery_firstmeeting1_16");
      } else {
        key(1, "obj_avery_firstmeeting2_30");
        key(2, "obj_avery_firstmeeting1_29");
        key(3, "obj_avery_firstmeeting1_31");
      }
      break;
    case 12:
      scr_aveface(0, B);
      keys(1, "obj_avery_firstmeeting1_", 17, 27);
      dots(12);
      break;
    case 14:
      scr_aveface(0, 0);
      keys(1, "obj_avery_firstmeeting1_", 28, 31);
      sub(3, 1);
      break;
    case 16:
      scr_aveface(0, 5);
      keys(1, "obj_avery_npc", 10, 22);
      break;

    // ---- town and the bus
    case 22:
      scr_melface(0, 0);
      keys(1, "obj_posters_cutscene", 0, 7);
      break;
    case 24:
      scr_melface(0, 1);
      keys(1, "obj_posters_cutscene", 8, 26);
      // Texts 8 to 26 end at slot 19, so this run, which skips 27 and 28, starts at 20 and ends at
      // 30, leaving 31 for the hold.
      keys(20, "obj_posters_cutscene", 29, 39);
      hold(31);
      break;
    case 25:
      scr_melface(0, 1);
      keys(1, "obj_posters_cutscene", 40, 45);
      sub(1, 4);
      sub(3, 2);
      sub(6, 1);
      // The name is substituted into text 51 in both branches. Here 46 to 62 start at slot 7, so
      // 51 is in slot 12; the other branch has no text 47, which moves 51 to slot 11.
      if (name_test()) {
        keys(7, "obj_posters_cutscene", 46, 62);
        sub(12, 1);
      } else {
        key(7, "obj_posters_cutscene46_1");
        keys(8, "obj_posters_cutscene", 48, 62);
        sub(11, 1);
      }
      break;
    case 28:
      scr_aveface(0, A);
      keys(1, "obj_avery_npc_misc", 0, 2);
      break;
    case 30:
      if (choice() == 0) {
        scr_aveface(0, 1);
        keys(1, "obj_avery_npc_misc", 3, 5);
      } else {
        scr_aveface(0, 0);
        key(1, "obj_avery_npc_misc5");
      }
      break;
    case 32:
      scr_aveface(0, 7);
      keys(1, "obj_posters_cutscene", 63, 75);
      sub(5, 4);
      sub(13, 1);
      break;
    case 34:
      scr_rouface(0, 0);
      keys(1, "obj_bus", 0, 11);
      break;
    case 36:
      scr_rouface(0, 8);
      keys(1, "obj_bus", 12, 16);
      break;
    case 38:
      key(1, "obj_bus17");  // under set 18's portrait message
      break;

    // ---- transition walk of act I and the miniboss
    case 40:
      scr_aveface(0, 0);
      keys(1, "obj_transition0_", 0, 3);
      break;
    case 42:
      // Starting at 5 leaves slots 0 to 4 alone, exactly those that set 20 fills with its portrait
      // and four texts. Sets 22, 23 and 29 start there too.
      keys(5, "obj_transition1_", 0, 6);
      break;
    case 44:
      keys(5, "obj_transition2_", 0, 11);
      break;
    case 46:
      keys(5, "obj_transition3_", 0, 2);
      break;
    case 48:
      scr_aveface(0, 0);
      if (choice() == 1)
        key(1, "obj_transition3_3");
      else
        keys(1, "obj_transition3_", 4, 12);
      break;
    case 50:
      if (choice() == 0) {
        scr_aveface(0, 1);
        keys(1, "obj_transition3_", 13, 21);
      } else {
        scr_aveface(0, 0);
        // This answer skips texts 13 to 17 and joins the other at 18, so the shared ending sits in
        // slots 1 to 4 instead of 6 to 9.
        keys(1, "obj_transition3_", 18, 21);
      }
      break;
    case 52:
      if (choice() == 0) {
        scr_aveface(0, H);
        keys(1, "obj_transition3_", 22, 23);
        sub(1, 1);
      } else {
        scr_aveface(0, 5);
        keys(1, "obj_transition3_", 24, 25);
      }
      break;
    case 58:
      keys(5, "obj_transition4_", 0, 5);
      sub(5, 1);
      break;
    case 54:
      // Each change of speaker takes a slot of its own for the portrait message, so the texts fall
      // in slots 1, 3, 5 to 7, 9 and 11.
      scr_andface(0, 1);
      key(1, "obj_dante_cutscene0_0");
      scr_aveface(2, 5);
      key(3, "obj_dante_cutscene0_1");
      scr_andface(4, 1);
      keys(5, "obj_dante_cutscene0_", 2, 4);
      scr_aveface(8, 5);
      key(9, "obj_dante_cutscene0_5");
      scr_andface(10, 0);
      key(11, "obj_dante_cutscene0_6");
      break;
    case 56:  // slot 0 is the caller's line
      scr_andface(1, 1);
      keys(2, "obj_dante_cutscene1_", 0, 1);
      // flag[181] is tested first and wins when both flags are set. With flag[40] alone, text 4 is
      // left out: 3 and 5 go to slots 4 and 5.
      if (flag[181] > 0) {
        key(4, "obj_dante_cutscene1_2");
      } else if (flag[40] > 0) {
        key(4, "obj_dante_cutscene1_3");
        key(5, "obj_dante_cutscene1_5");
      } else {
        keys(4, "obj_dante_cutscene1_", 3, 5);
      }
      break;

    // ---- Tix and the card game
    case 60:
      scr_melface(0, 0);
      if (avery()) {
        keys(1, "obj_tix_cutscene0_", 0, 10);
        sub(8, 1);
      } else {
        keys(1, "obj_tix_cutscene1_", 0, 7);
      }
      break;
    case 62:
      scr_tixface(0, 5);
      if (flag[44] == 0) {
        keys(1, "obj_tix_cutscene2_", 0, 20);
        sub(21, 1);
      } else {
        keys(1, "obj_tix_cutscene2_", 0, 3);
        // Four variants replace text 4, which pushes the rest three slots on. Text 20, the one
        // that takes the name, is therefore in slot 24 here and in 21 above.
        key(5, "obj_tix_cutscene2_3a");
        key(6, "obj_tix_cutscene2_3b");
        key(7, "obj_tix_cutscene2_3c");
        key(8, "obj_tix_cutscene2_3d");
        keys(9, "obj_tix_cutscene2_", 5, 20);
        sub(24, 1);
      }
      break;
    case 64:
      scr_tixface(0, 1);
      keys(1, "obj_tix_cutscene2_", 21, 23);
      break;
    case 66:
      if (choice() == 0) {
        card_game_opening();
      } else {
        scr_tixface(0, 0);
        keys(1, "obj_tix_cutscene3_", 1, 13);
      }
      break;
    case 68:
      if (choice() == 0) {
        card_game_opening();
      } else {
        scr_tixface(0, 1);
        key(1, "obj_tix_cutscene3_14");
        // The same thirteen texts as in set 33, one slot later because text 14 comes before them.
        keys(2, "obj_tix_cutscene3_", 1, 13);
      }
      break;
    case 70:
      // Declining again repeats set 34's explanation and question.
      if (choice() == 0)
        card_game_opening();
      else
        global.msc = 33;
      break;
    case 72:  // slots 3 and 4 keep the rematch prompt and the closing line
      scr_tixface(0, 1);
      key(1, "obj_tix_cutscene3_0");
      hold(2);
      break;
    case 74:
      scr_tixface(0, 5);
      keys(1, "obj_tix_cutscene4_", 1, 20);
      sub(3, 1);
      sub(9, 4);
      // Both branches end on text 26 with a name in it. Avery's lines bring it to slot 27, while
      // the shorter branch reaches it at 24, so the last sub() differs.
      if (avery()) {
        key(21, "obj_tix_cutscene4_20_b");
        keys(22, "obj_tix_cutscene4_", 21, 26);
        sub(22, 1);
        sub(27, 1);
      } else {
        key(21, "obj_tix_cutscene4_23_b");
        keys(22, "obj_tix_cutscene4_", 24, 26);
        sub(24, 1);
      }
      break;
    case 76:
      scr_tixface(0, 5);
      if (avery()) {
        // Avery's extra text 36_b pushes text 37 and the hold one slot further, to 12 and 13.
        keys(1, "obj_tix_cutscene4_", 27, 36);
        key(11, "obj_tix_cutscene4_36_b");
        key(12, "obj_tix_cutscene4_37");
        hold(13);
      } else {
        keys(1, "obj_tix_cutscene4_", 27, 37);
        hold(12);
      }
      break;
    case 77:
      scr_tixface(0, 0);
      key(1, "obj_tix_cutscene4_38");
      // One call fills both marks: "~1" gets charname[5] and "~2" gets charname[1].
      sub(1, 5, 1);
      if (avery()) {
        keys(2, "obj_tix_cutscene4_", 39, 40);
      } else {
        key(2, "obj_tix_cutscene4_39");
        // With Avery, text 40 follows this one; without her it is the last, so the closing mark is
        // added to it here.
        then_close(2);
      }
      break;
    case 78:
      scr_melface(0, 0);
      if (avery()) {
        keys(1, "obj_tix_cutscene4_", 41, 50);
        sub(2, 2);
        sub(6, 1);
        sub(10, 1);
      } else {
        keys(1, "obj_tix_cutscene4_", 51, 54);
        sub(1, 1);
        sub(4, 1);
      }
      break;

    // ---- transition walk of act II
    case 80:
      scr_melface(0, 0);
      if (avery() && flag[40] == 0) {
        keys(1, "obj_transition5_", 0, 25);
        sub(2, 1);
        sub(7, 4);
        sub(8, 5, 1);
        sub(20, 1);
        sub(25, 1);
      } else if (avery()) {
        keys(1, "obj_transition5_", 0, 5);
        sub(2, 1);
        // Two added texts, 5A and 5B, move everything from text 6 on by two slots. The
        // substitutions follow: text 6 goes from slot 7 to 9, text 19 from 20 to 22 and text 24
        // from 25 to 27.
        key(7, "obj_transition5_5A");
        sub(7, 1);
        key(8, "obj_transition5_5B");
        keys(9, "obj_transition5_", 6, 25);
        sub(9, 4);
        sub(10, 5, 1);
        sub(22, 1);
        sub(27, 1);
      } else {
        keys(1, "obj_transition6_", 0, 12);
        sub(1, 1);
      }
      break;
    case 82:
      if (avery()) {
        scr_aveface(0, 1);
        keys(1, "obj_transition5_", 26, 29);
      } else {
        scr_melface(0, 2);
        keys(1, "obj_transition6_", 13, 17);
        sub(2, 2);
        // The base texts 13 to 17 are laid down first and these two lines overwrite part of them,
        // so their order decides. flag[3] alone gives 13, 18, 19, 16, 17; for a murderer slots 1
        // to 4 become 20 to 23 whatever flag[3] did, and slot 5 keeps 17.
        if (flag[3] == 1) keys(2, "obj_transition6_", 18, 19);
        if (murderer()) keys(1, "obj_transition6_", 20, 23);
      }
      break;
    case 84:
      if (!murderer()) {
        scr_melface(0, 0);
        keys(1, "obj_transition5_", 30, 36);
        sub(5, 1);
        // Text 38 ends both versions: in slot 12 after the four added texts, otherwise directly in
        // slot 8.
        if (flag[3] == 0) {
          keys(8, "obj_transition5_37_", 1, 4);
          key(12, "obj_transition5_38");
        } else {
          key(8, "obj_transition5_38");
        }
      } else {
        scr_melface(0, 5);
        keys(1, "obj_transition6_", 24, 34);
        sub(4, 1);
      }
      break;
    case 86:
      if (choice() == 0) {
        scr_aveface(0, 6);
        keys(1, "obj_transition5_", 39, 40);
      } else {
        scr_aveface(0, 1);
        keys(1, "obj_transition5_", 41, 42);
      }
      // Both answers fill exactly slots 1 and 2, so slot 3 can be settled once for the two of
      // them.
      if (flag[3] == 1)
        close(3);
      else
        key(3, "obj_transition5_43");
      break;
    case 88:
      if (choice() == 0) {
        scr_aveface(0, 0);
        keys(1, "obj_transition5_", 45, 47);
      } else {
        scr_aveface(0, A);
        key(1, "obj_transition5_44");
      }
      break;
    case 90:
      if (choice() == 1) {
        scr_aveface(0, 7);
        keys(1, "obj_transition5_", 50, 55);
        sub(2, 2);
      } else {
        scr_aveface(0, 3);
        keys(1, "obj_transition5_", 48, 49);
        // Text 50 is left out for this answer. Text 51, which holds the name, lands in slot 3
        // instead of 2.
        keys(3, "obj_transition5_", 51, 55);
        sub(3, 2);
      }
      break;
    case 92:
      scr_aveface(0, 0);
      keys(1, "obj_transition5_", 56, 60);
      break;
    case 94:
      if (choice() == 0) {
        scr_aveface(0, 6);
        key(1, "obj_transition5_61");
      } else if (choice() == 1) {
        scr_aveface(0, C);
        key(1, "obj_transition5_62");
      } else {
        scr_aveface(0, 5);
        key(1, "obj_transition5_63");
      }
      break;
    case 96:  // no portrait
      if (murderer()) {
        key(0, "obj_transition6_35C");
      } else if (flag[40] == 0) {
        key(0, "obj_transition6_35A");
        sub(0, 2);
        key(1, "obj_transition6_35D");
      } else {
        key(0, "obj_transition6_35B");
        key(1, "obj_transition6_35D");
      }
      break;

    // ---- Kofcy's arrival, the new skills and the rest in the forest
    case 98:
      if (avery()) {
        scr_aveface(0, 7);
        keys(1, "obj_kofcy_firstmeeting0_3_", 1, 2);
        sub(1, 1);
        keys(3, "obj_kofcy_firstmeeting0_", 4, 18);
        sub(3, 1);
      } else {
        // Without Avery the scene is pieced together from both groups of texts and takes 13 text
        // slots instead of 17.
        scr_melface(0, 0);
        key(1, "obj_kofcy_firstmeeting0_3_2");
        key(2, "obj_kofcy_firstmeeting1_0");
        keys(3, "obj_kofcy_firstmeeting0_", 6, 10);
        keys(8, "obj_kofcy_firstmeeting1_", 1, 2);
        key(10, "obj_kofcy_firstmeeting0_15");
        key(11, "obj_kofcy_firstmeeting1_3");
        keys(12, "obj_kofcy_firstmeeting0_", 17, 18);
      }
      break;
    case 100:
      if (avery()) {
        scr_aveface(0, F);
        keys(1, "obj_kofcy_firstmeeting3_", 0, 11);
        sub(10, 1);
      } else {
        scr_melface(0, 1);
        keys(1, "obj_kofcy_firstmeeting3_", 24, 25);
      }
      break;
    case 102:
      scr_aveface(0, B);
      keys(1, "obj_kofcy_firstmeeting3_", 12, 23);
      sub(7, 1);
      break;
    case 104:
      if (avery()) {
        scr_aveface(0, 0);
        keys(1, "obj_room_event_newskills0_", 0, 7);
      } else {
        scr_melface(0, 0);
        key(1, "obj_room_event_newskills1_0");
        keys(2, "obj_room_event_newskills0_", 4, 5);
        // In the full version texts 6 and 7 follow text 5; here it is the last, so it has to close
        // the conversation itself.
        then_close(3);
      }
      break;
    case 106:
      if (avery()) {
        scr_aveface(0, 0);
        keys(1, "obj_forest_rest_cutscene0_", 1, 8);
      } else if (melphis()) {
        // Without Avery there is nothing to talk over: close, rather than
        // show whatever an earlier conversation left behind.
        scr_melface(0, 0);
        close(1);
      } else {
        // No portrait goes into slot 0 in this case, so the close must be there: in slot 1 it
        // would leave the old slot 0 to show first.
        close(0);
      }
      break;
    case 108:
      scr_aveface(0, 0);
      if (choice() == 0) {
        key(1, "obj_forest_rest_cutscene1_0");
        keys(2, "obj_forest_rest_cutscene1_", 2, 7);
        sub(7, 2);
      } else if (choice() == 1) {
        key(1, "obj_forest_rest_cutscene2_0");
      } else {
        keys(1, "obj_forest_rest_cutscene3_", 0, 4);
        sub(5, 2);
        flag[28] = 1;  // its own entry: the pit state stays as it is
      }
      break;
    case 110:
      scr_aveface(0, 0);
      // Set 54 raises flag[28] on its third answer. Then text 8 closes the conversation at once
      // instead of leading into the eight texts after it.
      if (flag[28] == 0) {
        keys(1, "obj_forest_rest_cutscene1_", 8, 16);
      } else {
        key(1, "obj_forest_rest_cutscene1_8");
        then_close(1);
      }
      break;
    case 112:
      scr_aveface(0, 0);
      key(1, choice() == 0 ? "obj_forest_rest_cutscene1_17" : "obj_forest_rest_cutscene1_18");
      break;
    case 114:
      scr_aveface(0, 0);
      keys(1, "obj_forest_rest_cutscene4_", 0, 3);
      key(5, "obj_forest_rest_cutscene4_3_1");
      keys(6, "obj_forest_rest_cutscene4_", 4, 7);
      break;
    case 116:
      scr_aveface(0, 0);
      if (choice() == 0) {
        key(1, "obj_forest_rest_cutscene5_0");
        flag[27] = 1;
      } else if (choice() == 1) {
        key(1, "obj_forest_rest_cutscene6_0");
      } else if (flag[6147] < 50) {
        keys(1, "obj_forest_rest_cutscene7_", 0, 15);
      } else {
        keys(1, "obj_forest_rest_cutscene7_", 17, 34);
        // Text 15 ends both versions. Texts 17 to 34 take slots 1 to 18, so it goes to 19 here and
        // to 16 in the shorter one. A value of exactly 50 already gets this longer version.
        key(19, "obj_forest_rest_cutscene7_15");
      }
      break;
    case 118:
      scr_aveface(0, 0);
      keys(1, "obj_forest_rest_cutscene5_", 1, 5);
      break;
    case 120:
      scr_melface(0, 5);
      keys(1, "obj_forest_rest_cutscene8_", 5, 41);
      sub(27, 5);
      break;
    case 122:
      scr_melface(0, 5);
      keys(1, "obj_forest_rest_cutscene8_", 42, 54);
      // The "/" is added after the name has been converted, so it stays a real terminator, while a
      // "/" inside the name is only drawn.
      global.msg[14] = safe_user_name(eng::platform().user_name()) + ".../";
      keys(15, "obj_forest_rest_cutscene8_", 55, 63);
      sub(17, 1);
      break;

    // ---- Kofcy takes Melphis, the abandoned house, the pit and the shop counter
    case 124:
      scr_kofface(0, 0);
      if (avery()) {
        keys(1, "obj_kofcy_cutscene1_", 0, 17);
      } else {
        keys(1, "obj_kofcy_cutscene1_", 0, 9);
        // Text 18 stands in for 10 and text 19 for 13 and 14. Text 17 is dropped as well, so 16
        // becomes the last text and gets the closing mark.
        key(11, "obj_kofcy_cutscene1_18");
        sub(11, 1);
        keys(12, "obj_kofcy_cutscene1_", 11, 12);
        key(14, "obj_kofcy_cutscene1_19");
        keys(15, "obj_kofcy_cutscene1_", 15, 16);
        then_close(16);
      }
      break;
    case 128:  // no portrait
      keys(0, "obj_avery_npc", 23, 24);
      break;
    case 130:
      if (choice() == 0) {
        close(0);
      } else {
        scr_aveface(0, 5);
        key(1, "obj_avery_npc25");
      }
      break;
    case 132:
      scr_aveface(0, 0);
      keys(1, "obj_firecracker_cutscene", 12, 14);
      break;
    case 134:
      if (choice() == 1)
        close(0);
      else
        key(0, "obj_shopkeeper2_3");
      // The hook receives 1 for choice 1 and 2 for any other choice, not the choice value itself.
      // Slot 0 is filled whether or not a hook is set.
      if (auto& answer = message_set_hooks().shop_answer) answer(choice() == 1 ? 1 : 2);
      break;
    default:
      break;  // names no set
  }
}

}  // namespace

namespace {
// Twice the set number, or -1 for a number that is not a whole or half step.
int twice_of(double set) {
  // The small tolerance absorbs rounding in the double: 12.5 gives 25, while 12.3 gives 24.6,
  // which is 0.4 from 25 and is refused. The range is checked before the cast because a double too
  // large for int has no defined conversion.
  const double twice = set * 2;
  const double whole = std::round(twice);
  if (std::fabs(twice - whole) > 0.00001 || whole < 0 || whole > 1000) return -1;
  return static_cast<int>(whole);
}
}  // namespace

// A number that names no set writes nothing, so global.msg still holds the previous conversation
// afterwards.
void scr_text(double set) {
  if (int t = twice_of(set); t >= 0) run_set(t);
}

bool message_set_exists(double set) {
  const int t = twice_of(set);
  if (t < 0) return false;
  // The three half steps that exist are let through here; any other odd value, such as 9 for set
  // 4.5, fails the parity test below. The whole numbers excluded there are those run_set() has no
  // label for.
  if (t == 7 || t == 25 || t == 77) return true;  // 3.5, 12.5, 38.5
  const int n = t / 2;
  return t % 2 == 0 && n >= 1 && n <= 67 && n != 9 && n != 10 && n != 13 && n != 63;
}

// The static is built on the first call and returned by reference, so a hook assigned through it
// stays in place for every later caller.
MessageSetHooks& message_set_hooks() {
  static MessageSetHooks hooks;
  return hooks;
}

// The letter serves as the parameter of both \F and \T, so face_of() and style_of() must both know
// it: 'D' gives face 5 and style 11.
void scr_aveface(int slot, int e) { face_message(slot, 'A', e); }
void scr_rouface(int slot, int e) { face_message(slot, 'R', e); }
void scr_melface(int slot, int e) { face_message(slot, 'M', e); }
void scr_tixface(int slot, int e) { face_message(slot, 'T', e); }
void scr_andface(int slot, int e) { face_message(slot, 'D', e); }
void scr_kofface(int slot, int e) { face_message(slot, 'K', e); }

// Turns a name into text that the writer draws without obeying it. An empty name gives an empty
// string.
std::string safe_user_name(const std::string& name) {
  std::u32string out;
  for (char32_t c : dlg::utf32(name)) {
    // The limit counts characters kept, not bytes, and skipped control characters do not use it
    // up.
    if (out.size() >= 28) break;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;  // control characters
    switch (c) {
      // The same eight characters as in dlg::is_markup(); one added there has to be added here, or
      // a name could carry it as a live code.
      case U'/': case U'%': case U'&': case U'\\': case U'^': case U'|': case U'*': case U'~':
        out.push_back(dlg::literal(c));
        // Goes on to the next character of the name, not just out of the switch; otherwise the
        // push below would add the raw character as well. "/" ends up as U+E02F alone.
        continue;
      default:
        break;
    }
    // Letters outside these ranges become "?", one for one. That includes private-use letters
    // already in the name, so the only literal marks in the result are those made above.
    const bool has_glyph = c < 0x7F || (c >= 0xA0 && c <= 0x24F) || (c >= 0x400 && c <= 0x4FF);
    out.push_back(has_glyph ? c : U'?');
  }
  return dlg::utf8(out);
}
