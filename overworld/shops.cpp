/*
 * Runs the shop counters, from the key presses that walk their menus to the window drawn over the
 * view. User event 0 sets global.interact to 1; while it stays 1, a counter's on_update passes
 * keys to shop_keys and its on_draw_end calls scr_draw_shop. Both work from the same menu,
 * per-page cursors and ware arrays, which on_create fills before read_wares looks up the texts.
 * Money and belongings live in global, where a slot holding 0 is empty. The trader puts a dialogue
 * in front of this and opens the window only once shopmode is 1.
 */
#include "overworld/shops.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "engine/gfx/draw.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_shopcounter);
QM_REGISTER_KIND(obj_shopkeeper1);
QM_REGISTER_KIND(obj_cashregister);
QM_REGISTER_KIND(obj_shopkeeper2);

namespace {

eng::Engine& E() { return eng::engine(); }
std::string text(const std::string& key) { return scr_lang_get_string(key); }
// Rounds to a whole number first, because std::to_string on a double would print 20 as 20.000000.
std::string num(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

bool confirm() { return control_pressed(JUMP) != 0 || control_pressed(MAGIC) != 0; }
bool back_key() { return control_pressed(ACTION) != 0 || control_pressed(ENTER) != 0; }

// Filled slots of the first `n` entries of a list.
template <size_t N>
double filled(const std::array<double, N>& list, size_t n) {
  double c = 0;
  for (size_t i = 0; i < n && i < N; ++i)
    if (list[i] != 0) c += 1;
  return c;
}

// The two shop rooms whose buy-only counter says it cannot buy.
bool notice_room() {
  const std::string& r = E().room_name();
  return r == "room_town_minimarket" || r == "room_hills27_shop";
}

// `last` is the highest valid row, not the row count. With last = 2, down from 2 goes to 0 and up
// from 0 goes to 2; both keys in one frame cancel out.
void wrap_cursor(double& c, double last) {
  if (control_pressed(DOWN)) c = c >= last ? 0 : c + 1;
  if (control_pressed(UP)) c = c <= 0 ? last : c - 1;
}

}  // namespace

// ---------------------------------------------------------------- the counter

void obj_shopcounter::on_user_event(int n) {
  if (n != 0) return;
  // Opens only when a leader exists and its grounded is 1; otherwise interact is left as it was.
  if (auto* leader = E().first<obj_mainchar>(); leader && leader->grounded == 1) global.interact = 1;
}

// Needs item and itemtype set beforehand. Whatever is not "armor" is looked up as an item, so ids
// are separate per type: item 1 and armor 1 are different wares.
void obj_shopcounter::read_wares() {
  for (int w = 0; w < 3; ++w) {
    const double id = item[static_cast<size_t>(w)];
    if (itemtype[static_cast<size_t>(w)] == "armor") {
      // armor_info leaves its result in this counter's itemname, itemdescription and itemdef, so
      // they are copied out before the next ware overwrites them.
      armor_info(*this, id);
      shopitemname[static_cast<size_t>(w)] = itemname;
      shopdesc[static_cast<size_t>(w)] = itemdescription;
      shopdef[static_cast<size_t>(w)] = itemdef;
    } else {
      shopitemname[static_cast<size_t>(w)] = text("item_name_" + num(id));
      shopdesc[static_cast<size_t>(w)] = text("item_desc_" + num(id));
      shopdef[static_cast<size_t>(w)] = 0;
    }
  }
}

void obj_shopcounter::close_shop() { global.interact = 0; }

// Sells one ware if the gild covers the price and a slot is free: 4 slots for armour, 10 for
// items. Having exactly the price is enough. A refusal changes nothing but plays sound 43 and
// returns false.
bool shop_buy(obj_shopcounter& self, int ware) {
  const size_t w = static_cast<size_t>(ware);
  const bool armour = self.itemtype[w] == "armor";
  const double space = armour ? filled(global.armor, 4) : filled(global.item, 10);
  const double limit = armour ? 4 : 10;
  if (global.gild >= self.buyvalue[w] && space < limit) {
    if (armour)
      scr_armorget(self, self.item[w]);
    else
      scr_itemget(self, self.item[w]);
    global.gild -= self.buyvalue[w];
    snd_play(59);
    return true;
  }
  snd_play(43);
  return false;
}

void obj_shopcounter::shop_keys() {
  const size_t page = static_cast<size_t>(menu);
  // Bound to the page open at entry. Each page keeps its own cursor, and changing menu further
  // down does not redirect this reference.
  double& c = menuc[page];
  // Tested before confirm, so it wins when both come in one frame. On the top page it does
  // nothing; leaving the shop goes through the third row.
  if (back_key()) {
    if (menu != top) {
      menu = top;
      back = 0;
      debounce();
    }
    return;
  }
  if (menu == top) {
    wrap_cursor(c, 2);
    if (confirm()) {
      if (c == 0) menu = buy;
      else if (c == 1) menu = sell;
      else close_shop();
    }
  } else if (menu == buy) {
    // Row itemtotal is the way back, just past the wares, so the cursor may rest there and
    // shop_buy is never called with it.
    wrap_cursor(c, itemtotal);
    back = c == itemtotal ? 1 : 0;
    if (confirm()) {
      if (c == itemtotal) {
        menu = top;
        back = 0;
      } else {
        shop_buy(*this, static_cast<int>(c));
      }
    }
  } else if (menu == sell) {
    // A counter that does not buy reacts to nothing here but the back key, which was handled
    // above.
    if (!buys()) return;
    wrap_cursor(c, 2);
    if (confirm()) {
      if (c == 0) menu = item_sale;
      else if (c == 1) menu = equipment_sale;
      else menu = top;
      debounce();
    }
  } else if (menu == item_sale) {
    wrap_cursor(c, 9);
    if (confirm()) {
      // Refreshes global.itemgild so that the price read below belongs to what the slot holds now.
      scr_itemvalue();
      const size_t s = static_cast<size_t>(c);
      if (global.item[s] != 0) {
        // Paid before the shift, while slot s still holds the sold item and its price.
        global.gild += global.itemgild[s];
        scr_itemshift(c, 0);
        scr_itemname();
        snd_play(59);
      } else {
        snd_play(43);
      }
      debounce();
    }
  } else if (menu == equipment_sale) {
    wrap_cursor(c, 3);
    // There are two pages, weapons (0) and armour (1), so left and right both flip to the other
    // one. The row stays the same.
    if (control_pressed(LEFT) || control_pressed(RIGHT)) menu4_page = menu4_page == 0 ? 1 : 0;
    if (confirm()) {
      const size_t s = static_cast<size_t>(c);
      // A reference, so clearing the slot below changes the global list itself.
      auto& list = menu4_page == 0 ? global.weapon : global.armor;
      if (list[s] != 0) {
        weapon_info_all(*this);
        armor_info_all(*this);
        global.gild += menu4_page == 0 ? weapongild[s] : armorgild[s];
        // The slot is emptied in place and the others do not move up, unlike the item list.
        list[s] = 0;
        snd_play(59);
      } else {
        snd_play(43);
      }
      debounce();
    }
  }
}

// ---------------------------------------------------------------- the window

namespace {

// Positions from the view's top-left, moved right in the wide mode.
struct At {
  double ox, oy;
  double x(double v) const { return ox + v; }
  double y(double v) const { return oy + v; }
};

void shadow_text(const At& at, double x, double y, const std::string& s) { draw_text_shadow(at.x(x), at.y(y), s, 1); }

}  // namespace

void scr_draw_shop(obj_shopcounter& self) {
  if (global.interact != 1) return;
  auto& e = E();
  // The wide mode shifts the window by 53 px; the strip at the bottom uses w again to stretch over
  // both sides.
  const double w = global.border_enabled == 2 ? 53 : 0;
  const At at{e.view.x + w, e.view.y};
  // Colour, alpha, font and alignment are saved here and put back at the end, so other drawing
  // does not inherit the shop's settings.
  const int colour = eng::draw_get_colour();
  const double alpha = eng::draw_get_alpha();
  const int font = eng::draw_get_font();
  const int halign = eng::draw_get_halign();
  scr_lang_draw_set_font("main");
  eng::draw_set_colour(eng::c_white);
  eng::draw_set_halign(eng::fa_left);

  const int cursor = field::sprite("spr_cursor");
  const int gild_icon = field::sprite("spr_gild_icon");
  const int arrow = field::sprite("spr_nextpage_arrow");
  // The cursor changes frame every 10 draws; b swings between -1 and 1 and makes the arrows bob.
  const double cursor_frame = std::floor(self.cur_shine / 10);
  const double b = std::sin(self.cur_shine / 20);

  scr_dbox(0);
  eng::draw_set_alpha(1);
  eng::draw_set_colour(eng::c_white);
  eng::draw_rectangle(at.x(198), at.y(6), at.x(199), at.y(78), false);

  // figures of the space line
  const size_t c = static_cast<size_t>(self.menuc[static_cast<size_t>(self.menu)]);
  // On the way-back row (c = 3) there is no ware to judge by, so the figures of the last ware
  // stay.
  if (self.menu == obj_shopcounter::buy && c < 3) {
    const bool armour = self.itemtype[c] == "armor";
    self.itemspace = armour ? filled(global.armor, 4) : filled(global.item, 10);
    self.maxspace = armour ? 4 : 10;
  } else if (self.menu == obj_shopcounter::item_sale) {
    self.itemspace = filled(global.item, 10);
    self.maxspace = 10;
  } else if (self.menu == obj_shopcounter::equipment_sale) {
    self.itemspace = self.menu4_page == 0 ? filled(global.weapon, 4) : filled(global.armor, 4);
    self.maxspace = 4;
  }

  // the right panel
  eng::draw_sprite(gild_icon, 0, at.x(210), at.y(21));
  eng::draw_text(at.x(220), at.y(20), num(global.gild));
  if (self.menu != obj_shopcounter::top)
    eng::draw_text(at.x(220), at.y(36),
                   text("misc_space") + ": " + num(self.itemspace) + "/" + num(self.maxspace));

  std::string description;
  bool strip = false;
  // List rows: 16 px apart from y 11; the equipment sale page keeps its top
  // band for the caption, its four rows 15 px apart from y 16.
  const bool captioned = self.menu == obj_shopcounter::equipment_sale;
  const double row0 = captioned ? 16 : 11, step = captioned ? 15 : 16;
  auto list_row = [&](int r, const std::string& name, double value, bool empty) {
    const double y = row0 + step * r;
    if (empty) {
      shadow_text(at, 46, y, "___");
      return;
    }
    shadow_text(at, 46, y, name);
    // Prices end at x 164 whatever their length; the alignment must return to left for the text
    // that follows.
    eng::draw_set_halign(eng::fa_right);
    shadow_text(at, 164, y, num(value));
    eng::draw_set_halign(eng::fa_left);
    eng::draw_sprite(gild_icon, 0, at.x(171), at.y(y + 1));
  };

  if (self.menu == obj_shopcounter::top) {
    shadow_text(at, 46, 27, text("misc_buy"));
    shadow_text(at, 46, 43, text("misc_sell"));
    shadow_text(at, 46, 59, text("misc_back"));
    eng::draw_sprite(cursor, cursor_frame, at.x(32), at.y(28 + 16 * c));
  } else if (self.menu == obj_shopcounter::sell) {
    if (notice_room()) {
      shadow_text(at, 46, 27, text("misc_cantsell"));
    } else if (obj_shopkeeper2* trader = dynamic_cast<obj_shopkeeper2*>(&self)) {
      (void)trader;
      shadow_text(at, 46, 27, text("misc_sell_items"));
      shadow_text(at, 46, 43, text("misc_sell_equipment"));
      shadow_text(at, 46, 59, text("misc_back"));
      eng::draw_sprite(cursor, cursor_frame, at.x(32), at.y(28 + 16 * c));
    }
  } else if (self.menu == obj_shopcounter::buy) {
    for (int r = 0; r < 3; ++r)
      list_row(r, self.shopitemname[static_cast<size_t>(r)], self.buyvalue[static_cast<size_t>(r)], false);
    shadow_text(at, 46, 59, text("misc_back"));
    eng::draw_sprite(cursor, cursor_frame, at.x(32), at.y(12 + 16 * c));
    if (c < 3) {
      description = self.shopdesc[c];
      strip = true;
      if (self.itemtype[c] == "armor") {
        draw_item_icon(at.x(210), at.y(54), 1);
        eng::draw_text(at.x(220), at.y(52), "= " + num(self.shopdef[c]));
      }
    }
  } else if (self.menu == obj_shopcounter::item_sale) {
    scr_itemname();
    scr_itemdesc(self);
    scr_itemvalue();
    // Integer division gives the first slot of the cursor's group of four: c = 6 gives 4, showing
    // slots 4 to 7, and c = 9 gives 8, where the bound of 10 leaves two rows.
    const size_t first = c / 4 * 4;
    for (size_t s = first; s < first + 4 && s < 10; ++s)
      list_row(static_cast<int>(s - first), global.itemname[s], global.itemgild[s], global.item[s] == 0);
    eng::draw_sprite(cursor, cursor_frame, at.x(32), at.y(12 + 16 * static_cast<double>(c - first)));
    // The middle group (first = 4) shows both arrows; the upper one is the same sprite flipped by
    // a y scale of -1.
    if (first < 8) eng::draw_sprite(arrow, 0, at.x(190), at.y(70 + b));
    if (first > 0) eng::draw_sprite_ext(arrow, 0, at.x(190), at.y(68 - b), 1, -1, 0, eng::c_white, 1);
    if (global.item[c] != 0) {
      description = self.itemdesc[c];
      strip = true;
    }
  } else if (self.menu == obj_shopcounter::equipment_sale) {
    weapon_info_all(self);
    armor_info_all(self);
    weapon_info_mine(self);
    armor_info_mine(self);
    const bool weapons = self.menu4_page == 0;
    eng::draw_sprite(static_cast<int>(scr_lang_set_sprite("spr_menu_captions")), weapons ? 0 : 1, at.x(80),
                     at.y(6));
    // The arrows turn about their middle, left of and right of the caption
    // (from x 70 and 155), level with its words below the window's top edge.
    const double ay = eng::sprite_get_yoffset(arrow);
    eng::draw_sprite_ext(arrow, 0, at.x(70 - ay - b), at.y(13), 1, 1, 270, eng::c_white, 1);
    eng::draw_sprite_ext(arrow, 0, at.x(155 + ay + b), at.y(13), 1, 1, 90, eng::c_white, 1);
    const auto& list = weapons ? global.weapon : global.armor;
    for (size_t s = 0; s < 4; ++s)
      list_row(static_cast<int>(s), weapons ? self.weaponname[s] : self.armorname[s],
               weapons ? self.weapongild[s] : self.armorgild[s], list[s] == 0);
    eng::draw_sprite(cursor, cursor_frame, at.x(32), at.y(row0 + 1 + step * static_cast<double>(c)));
    if (filled(list, 4) > 0) {
      description = weapons ? self.weapondesc[c] : self.armordesc[c];
      strip = true;
    }
  }

  if (strip) {
    eng::draw_set_colour(0);
    eng::draw_set_alpha(0.7);
    // With w = 53 this runs from 53 px left of the view's origin to 426 px right of it, since at.x
    // already adds w once.
    eng::draw_rectangle(at.x(-2 * w), at.y(202), at.x(320 + w), at.y(240), false);
    eng::draw_set_alpha(1);
    draw_window(at.x(-10 - 2 * w), at.y(200), at.x(340 + w), at.y(250), global.window_col, global.window_col2,
                global.window_col3, global.window_col4, 0);
    eng::draw_set_colour(eng::c_white);
    shadow_text(at, 7, 204, description);
  }

  self.cur_shine += 1;
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
  eng::draw_set_font(font);
  eng::draw_set_halign(halign);
}

// ---------------------------------------------------------------- the buy-only counters

obj_shopkeeper1::obj_shopkeeper1() {
  sprite_index = field::sprite("spr_shopkeeper1");
  image_speed = 0;
}

void obj_shopkeeper1::on_create() {
  item = {1, 4, 1, 0};
  itemtype = {"item", "item", "armor", ""};
  buyvalue = {20, 15, 30};
  read_wares();
}

void obj_shopkeeper1::on_update() {
  if (auto* leader = E().first<obj_mainchar>()) image_xscale = leader->x < x ? -1 : 1;
  // From 0 it passes 1 on update 214 and 1.025 on update 219, so the eyes' frame shows for five
  // updates. On the last one both tests hold, and the second must come later to win.
  blinkt += 0.0046875;
  if (blinkt >= 1) image_index = 1;
  if (blinkt >= 1.025) {
    image_index = 0;
    blinkt = 0;
  }
  if (global.interact == 1) shop_keys();
}

void obj_shopkeeper1::on_draw_end() { scr_draw_shop(*this); }

obj_cashregister::obj_cashregister() {
  sprite_index = field::sprite("spr_cashregister");
  image_speed = 0;
}

void obj_cashregister::on_create() {
  item = {1, 2, 1, 0};
  itemtype = {"item", "item", "armor", ""};
  buyvalue = {20, 20, 50};
  read_wares();
  // Must follow read_wares, which would overwrite the substituted text.
  shopdesc[1] = scr_get_subst_string(shopdesc[1], global.charname[2]);
}

void obj_cashregister::on_update() {
  if (global.interact == 1) shop_keys();
}

void obj_cashregister::on_draw_end() { scr_draw_shop(*this); }

// ---------------------------------------------------------------- the trader

obj_shopkeeper2::obj_shopkeeper2() {
  sprite_index = field::sprite("spr_shopkeeper2");
  image_speed = 0.05;
}

void obj_shopkeeper2::on_create() {
  // The hook captures no instance but finds the traders when the answer arrives, so it does not
  // depend on this one still existing.
  message_set_hooks().shop_answer = [](double mode) {
    E().with<obj_shopkeeper2>([mode](obj_shopkeeper2& t) {
      t.shopmode = mode;
      t.onebuffer = 2;
    });
  };
  item = {5, 3, 3, 0};
  itemtype = {"item", "item", "armor", ""};
  buyvalue = {50, 40, 80};
  read_wares();
}

void obj_shopkeeper2::close_shop() {
  global.interact = 0;
  // Back to 0 so that the next talk starts with the greeting again.
  shopmode = 0;
}

// shopmode 0 plays the greeting, -1 waits on the dialogue, 1 is the open shop and 2 ends the talk.
// The hook set in on_create delivers the answer.
void obj_shopkeeper2::on_update() {
  // the greeting's animation
  if (global.interact == 0) {
    image_speed = 0.05;
    // Idle loops over frames 0 and 1. Once interact is 1 this wrap stops, and the animation runs
    // on to frame 5, where the dialogue starts.
    if (image_index >= 2) image_index = 0;
  }
  if (global.interact == 1 && shopmode == 0) {
    if (image_index >= 5) {
      image_speed = 0;
      image_index = 5;
      if (d_ex() == 0) {
        global.msc = 66;
        global.msg[0] = text("obj_shopkeeper2_0");
        global.msg[1] = text("obj_shopkeeper2_1");
        global.msg[2] = text("obj_shopkeeper2_2");
        E().create<obj_dialoguer>(0, 0);
        // Leaves state 0 at once, otherwise another dialoguer could be created on a later update.
        shopmode = -1;
      }
    } else {
      image_speed = 0.05;
    }
  } else if (shopmode == 2 || shopmode == -1) {
    if (d_ex() == 0) {
      shopmode = 0;
      // Reached when the dialogue is over without the answer having set 1; control goes back to
      // the field.
      global.interact = 0;
    }
  } else if (shopmode == 1 && onebuffer < 0) {
    shop_keys();
  }
  // Only frames 3 to 5 are mirrored, by the sign of global.dir; the idle frames keep their normal
  // side.
  image_xscale = image_index >= 3 && image_index < 6 ? (global.dir < 0 ? -1 : 1) : 1;
}

void obj_shopkeeper2::on_end_update() { onebuffer -= 1; }

void obj_shopkeeper2::on_draw_end() {
  if (shopmode == 1) scr_draw_shop(*this);
}
