#include "core/global.h"

#include "core/items.h"


Global global;

namespace {

// Window colours are blue-green-red integers built from an RGB triple of flags.
double colour_from_flags(int first) {
  const auto& f = global.flag;
  return f[first] + f[first + 1] * 256 + f[first + 2] * 65536;
}

}  // namespace

void scr_initgame() {
  GameState& g = global;
  // Every scalar default is in the declaration; zeroed tables stay zero.
  g = GameState{};

  // Party: the player character alone.
  g.char_ = {1, 0, 0};
  g.charname = {"--------", "??????", "Avery", "Roui", "Melphis", "Tix"};
  g.max_hp = {0, 30, 25, 40, 35, 40};
  g.hp = g.max_hp;
  g.atk = {0, 8, 7, 10, 8, 7};
  g.def = {0, 0, 0, 6, 2, 3};
  g.mag = {0, 3, 0, 0, 0, 0};
  g.skill[1][0] = 1;  // Talk
  g.skill[2][0] = 3;  // Charisma
  g.skill[3][0] = 4;  // Glide
  // Each character's battle skill is its first skill place, so this follows the skills.
  for (int id = 0; id < character_count; ++id) g.battleskill[id] = g.skill[id][0];

  g.charweapon = {0, 0, 1, 0, 3, 0};
  g.item_key[0] = 1;
  g.armor[0] = 1;

  // The settings go in after the whole table is zeroed, and the window
  // colours are built from them.
  g.flag[5] = 72, g.flag[6] = 71, g.flag[7] = 125;
  g.flag[8] = 72, g.flag[9] = 71, g.flag[10] = 125;
  g.flag[18] = 0, g.flag[19] = 0, g.flag[20] = 34;
  g.flag[21] = 0, g.flag[22] = 0, g.flag[23] = 34;
  g.flag[11] = 0.75;  // window opacity
  g.flag[12] = 2;     // text speed
  g.flag[16] = 1;     // music volume
  g.flag[17] = 1;     // sound volume
  g.window_col = colour_from_flags(5);
  g.window_col2 = colour_from_flags(8);
  g.window_col3 = colour_from_flags(18);
  g.window_col4 = colour_from_flags(21);

  g.msg.fill("%%");
  g.voi.fill(50);
  g.writersnd.fill(38);
  g.writerimg.fill(268);

  g.charmove.fill(1);
  g.einstance.fill(eng::noone);
  g.enemyname.fill(" ");
  // border_alpha is 0 again, so the border fades in after every load.

  // The worn weapons count from the start, not from the first menu visit.
  refresh_equipment_bonuses();
}

double scr_murderer() { return global.flag[44] > 0 || global.flag[184] > 0 ? 1 : 0; }

nlohmann::json dump_globals() {
  const Global& g = global;
  nlohmann::json j;
#define QM_DUMP(NAME) j[#NAME] = g.NAME
  // shell values
  QM_DUMP(chapter);
  QM_DUMP(lang);
  QM_DUMP(lang_map);
  QM_DUMP(border_enabled);
  QM_DUMP(gamescale);
  QM_DUMP(filter);
  QM_DUMP(damagefont);
  QM_DUMP(hpfont);
  QM_DUMP(input_k);
  QM_DUMP(input_g);
  QM_DUMP(button0);
  QM_DUMP(button1);
  QM_DUMP(button2);
  QM_DUMP(asc_def);
  QM_DUMP(window_scale);
  // game state
  QM_DUMP(filechoice);
  QM_DUMP(time);
  j["char"] = g.char_;
  QM_DUMP(xp);
  QM_DUMP(lvl);
  QM_DUMP(mana);
  QM_DUMP(maxmana);
  QM_DUMP(gild);
  QM_DUMP(charname);
  QM_DUMP(hp);
  QM_DUMP(max_hp);
  QM_DUMP(atk);
  QM_DUMP(def);
  QM_DUMP(mag);
  QM_DUMP(skill);
  QM_DUMP(battleskill);
  QM_DUMP(charweapon);
  QM_DUMP(chararmor);
  QM_DUMP(itematk);
  QM_DUMP(itemdef);
  QM_DUMP(itemmag);
  QM_DUMP(item);
  QM_DUMP(item_key);
  QM_DUMP(weapon);
  QM_DUMP(armor);
  QM_DUMP(dir);
  QM_DUMP(entrance);
  QM_DUMP(interact);
  QM_DUMP(charselect);
  QM_DUMP(inv);
  QM_DUMP(invc);
  QM_DUMP(plot);
  QM_DUMP(flag);
  QM_DUMP(window_col);
  QM_DUMP(window_col2);
  QM_DUMP(window_col3);
  QM_DUMP(window_col4);
  QM_DUMP(msg);
  QM_DUMP(voi);
  QM_DUMP(msc);
  QM_DUMP(typer);
  QM_DUMP(fc);
  QM_DUMP(fe);
  QM_DUMP(bc);
  QM_DUMP(choice);
  QM_DUMP(writersnd);
  QM_DUMP(writerimg);
  QM_DUMP(battle);
  QM_DUMP(specialbattle);
  QM_DUMP(encounter);
  QM_DUMP(turntimer);
  QM_DUMP(turntimer_max);
  QM_DUMP(charturn);
  QM_DUMP(myfight);
  QM_DUMP(mnfight);
  QM_DUMP(bmenuno);
  QM_DUMP(bmenucoord);
  QM_DUMP(charauto);
  QM_DUMP(charmove);
  QM_DUMP(charcantarget);
  QM_DUMP(chardead);
  QM_DUMP(charaction);
  QM_DUMP(faceaction);
  QM_DUMP(einstance);
  QM_DUMP(enemy_type);
  QM_DUMP(enemy);
  QM_DUMP(enemyatk);
  QM_DUMP(enemydef);
  QM_DUMP(enemyhp);
  QM_DUMP(enemymaxhp);
  QM_DUMP(hittarget);
  QM_DUMP(mercymod);
  QM_DUMP(mercymax);
  QM_DUMP(enemyname);
  QM_DUMP(enemygild);
  QM_DUMP(enemyxp);
  QM_DUMP(enemyitem);
  QM_DUMP(currentsong);
  QM_DUMP(batmusic);
  QM_DUMP(border_alpha);
  QM_DUMP(input_pressed);
  QM_DUMP(input_held);
  QM_DUMP(input_released);
  // set by their owners
  QM_DUMP(currentroom);
  QM_DUMP(cinstance);
  QM_DUMP(screenshot);
  QM_DUMP(itemname);
  QM_DUMP(itemheal);
  QM_DUMP(itemallparty);
  QM_DUMP(itemgild);
  QM_DUMP(skillname);
  QM_DUMP(skilltype);
  QM_DUMP(skilldescription);
  QM_DUMP(skillcost);
  QM_DUMP(char0x);
  QM_DUMP(char0y);
  QM_DUMP(battledef);
  QM_DUMP(charspecial);
  QM_DUMP(targeted);
#undef QM_DUMP
  return j;
}
