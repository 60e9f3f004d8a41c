/*
 * Plays a match of five games to 21 and moves and draws its table. init() sets everything up;
 * after that play() steps the rules through the turn states in enough, while animate() moves the
 * panels, hands and marks, and render() draws them without changing the object. Rules and table
 * meet in a few shared values: draw_card() starts a flying card, score_game() sets the marks that
 * animate() turns over, and Tix's turn waits until animate() has lowered the player's hand.
 */
#include "story/card_game.h"

#include <cmath>
#include <string>

#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "dialogue/obj_face.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/pausemenu_draw.h"

namespace {

// Positions and alphas are built up from steps such as 0.1, which do not add up exactly, so
// comparisons allow this much slack.
constexpr double eps = 0.00001;
bool ge(double a, double b) { return a >= b - eps; }
bool le(double a, double b) { return a <= b + eps; }

// Indexed by rank. The last rank is always worth 11 and never drops to a lower value, so two of
// them make 22 and are over.
constexpr std::array<int, 9> values = {6, 7, 8, 9, 10, 2, 3, 4, 11};
const int green = eng::make_colour_rgb(34, 177, 76);

}  // namespace

int CardGame::rank_value(int rank) { return rank >= 0 && rank < 9 ? values[static_cast<size_t>(rank)] : 0; }

int CardGame::winner(double b, double t) {
  // Tix is tested first and wins ties: 20 against 20 goes to him. 20 against 18 goes to the
  // player, and 23 against 25 to nobody.
  if ((b > 21 && t <= 21) || (t >= b && t <= 21)) return tix;
  if ((t > 21 && b <= 21) || (b > t && b <= 21 && t < 21)) return player;
  return -1;
}

long CardGame::roll(long n) const {
  if (irandom) return irandom(n);
  return static_cast<long>(eng::engine().random().irandom(n));
}

void CardGame::init(double wide_shift) {
  ws = wide_shift;
  // The start places lie further out by ws, as do the targets in animate(), so the distances to
  // travel are the same in both modes.
  lp = -70 - ws;
  tpb = -102 - ws;
  tpt = 395 + ws;
  tpc = -25;
  bp = 350;
  dg = Flying{};
  ug = Flying{};
  suit = {};
  card = {};
  c = {};
  b_score = t_score = 0;
  t_cont = 0;
  enough = 0;
  new_match();
}

// Leaves hands and totals alone; play() has already cleared them when a match is over. Setting
// enough to 0 is what lets play() start again.
void CardGame::new_match() {
  for (int i = 0; i < games_per_match; ++i) {
    s_b[i] = s_t[i] = 0;
    xs_b[i] = xs_t[i] = 1;
    sp_b[i] = sp_t[i] = 0;
  }
  bw = tw = 0;
  game = 1;
  enough = 0;
  t2 = 0;
}

void CardGame::draw_card(int side) {
  const int n = c[side];
  // A full hand makes this a silent no-op, which also keeps n inside the arrays.
  if (n >= max_cards) return;
  if (sound) sound(65);
  // Suit and rank are rolled independently of what has been dealt, so the same card can turn up
  // twice.
  suit[side][n] = suit_sprites[static_cast<size_t>(roll(3))];
  card[side][n] = static_cast<int>(roll(8));
  (side == player ? b_score : t_score) += rank_value(card[side][n]);
  (side == player ? dg : ug).active = true;
  c[side] = n + 1;
}

void CardGame::stand() {
  enough = 2;
  // t2 times both Tix's turn and the reveal, so the reveal has to start it from 0.
  t2 = 0;
}

void CardGame::score_game() {
  const int w = winner(b_score, t_score);
  if (w == tix) {
    global.fe = 1;
    if (sound) sound(66);
    // Marks fill from index 0 on each side. When both are over 21 no mark is set, yet the game
    // still counts towards the five.
    s_t[static_cast<size_t>(tw)] = 2;
    tw += 1;
  } else if (w == player) {
    if (sound) sound(66);
    s_b[static_cast<size_t>(bw)] = 1;
    bw += 1;
  }
}

bool CardGame::play(bool draw_pressed, bool stand_pressed) {
  if (enough == 0) {
    // Each side gets one opening card. The player needs a second before standing, and his turn
    // ends only when he stands, even with a total above 21.
    if (c[tix] == 0) draw_card(tix);
    if (c[player] == 0) draw_card(player);
    global.fe = 0;
    global.bc = 1;
    if (draw_pressed) draw_card(player);
    if (stand_pressed && c[player] >= 2) enough = 1;
  } else if (enough == 1) {
    // Nothing happens until the player's hand has slid back down.
    if (ge(bp, 350)) {
      global.fe = 4;
      // Tix draws after a wait of 100 frames, then tosses the coin. Say he goes from 9 to 13: on 0
      // he stands in the next frame, on 1 he waits and draws again. At 11 or less he goes on
      // whatever the coin says.
      if (t2 >= 100 && b_score <= 21) {
        draw_card(tix);
        t_cont = static_cast<double>(roll(1));
        t2 = 0;
      } else {
        t2 += 1;
        // Five cards end his turn too: five low ones would never reach his stand rule.
        if ((t_score > 11 && t_cont == 0) || t_score >= 21 || c[tix] >= max_cards) stand();
      }
      // With the player at 21 or more the turn ends after 50 frames, before the wait of 100 could
      // let Tix draw.
      if (enough == 1 && b_score >= 21 && t2 >= 50) stand();
    }
  } else if (enough == 2) {
    t2 += 1;
    // The winner is marked at frame 40 and the table cleared at 100, which leaves 60 frames to see
    // the marks turn.
    if (t2 == 40) score_game();
    if (t2 == 100) {
      b_score = t_score = 0;
      t_cont = 0;
      suit = {};
      card = {};
      c = {};
      if (game < games_per_match) {
        game += 1;
        enough = 0;
      } else {
        enough = 3;
      }
      t2 = 0;
    }
  }
  // Stays true on every later call until new_match() or init() resets enough.
  return enough == 3;
}

// The left panel only nears 24 - ws, so 23 - ws is enough for it. The right panel has to close a
// gap of 129 to within eps at a tenth per frame, about 156 frames, and so arrives last.
bool CardGame::slid_in() const { return ge(tpb, 23 - ws) && le(tpt, 266 + ws) && ge(lp, 42 - ws) && ge(tpc, 25); }

void CardGame::animate(double con) {
  if (dg.active) {
    dg.x += 1;
    dg.y += 6;
    dg.xs += 0.1;
    dg.ys += 0.1;
    dg.r -= 6;
    dg.a -= 0.1;
    // Ten steps of 0.1 bring the alpha to zero give or take rounding; the reset readies the flight
    // for the next card.
    if (le(dg.a, 0)) dg = Flying{};
  }
  if (ug.active) {
    ug.x += 6;
    ug.y -= 12;
    ug.xs -= 0.05;
    ug.ys -= 0.05;
    ug.r += 6;
    ug.a -= 0.1;
    if (le(ug.a, 0)) ug = Flying{};
  }
  if (con >= 7 && con <= 9) {
    tpb += (24 - ws - tpb) / 10;
    tpt += (266 + ws - tpt) / 10;
    // The deck sets off only once the left panel is in place, and needs 28 steps of 4.
    if (ge(tpb, 23 - ws) && lp < 42 - ws - eps) lp += 4;
    if (tpc < 25 - eps) tpc += 2;
  } else if (con >= 10 && con <= 11) {
    tpb += (-102 - ws - tpb) / 10;
    tpt += (395 + ws - tpt) / 10;
    if (lp > -70 - ws + eps) lp -= 4;
    if (tpc > -25 + eps) tpc -= 2;
  }
  if (con == 8 && enough == 0) {
    // The hand closes 30 percent of the gap each frame: 350, 320, 299 and on towards 250.
    if (bp > 250 + eps) bp += (250 - bp) * 0.3;
  } else if (bp < 350 - eps) {
    bp += (350 - bp) * 0.3;
  }
  for (int i = 0; i < games_per_match; ++i) {
    // A mark turns by shrinking its width from 1 to -1 over ten frames; render() shows the face
    // from 0 downwards. sp marks the turn as done.
    if (s_b[i] != 0 && sp_b[i] == 0) {
      xs_b[i] -= 0.2;
      if (le(xs_b[i], -1)) xs_b[i] = -1, sp_b[i] = 1;
    }
    if (s_t[i] != 0 && sp_t[i] == 0) {
      xs_t[i] -= 0.2;
      if (le(xs_t[i], -1)) xs_t[i] = -1, sp_t[i] = 1;
    }
  }
}

void CardGame::render(double con, double view_x) const {
  if (con < 7 || con > 11) return;
  eng::Engine& e = eng::engine();
  const int colour = eng::draw_get_colour();
  const double alpha = eng::draw_get_alpha();
  const int font = eng::draw_get_font();
  const int back = eng::sprite_find("spr_cards_heart");
  // The table's places are those of a view at (-ws, 0); follow the view where it stands.
  const double ox = e.view.x + ws, oy = e.view.y;

  if (con == 8) {
    // The frame is the number of cards held less one, hence the test for an empty hand.
    if (c[tix] > 0) eng::draw_sprite(eng::sprite_find("spr_cards_back"), c[tix] - 1, ox + 202, oy + 116);
    // His body goes over his cards, where the talk scene put his portrait.
    if (const auto* face = e.first<obj_face>(); face && global.fc == 4)
      eng::draw_sprite(eng::sprite_find("spr_tix_ts_body"), global.bc, face->x, face->y);
  }

  // The player's hand, fanned, card 0 on top.
  struct Fan {
    double dy, xscale, angle;
  };
  // Offset, mirroring and angle by slot: the first card upright, later ones alternating between
  // the two sides.
  static constexpr std::array<Fan, 5> fan = {{{0, 1, 0}, {10, 1, 30}, {10, -1, -30}, {20, 1, 50}, {20, -1, -50}}};
  for (int i = max_cards - 1; i >= 0; --i) {
    if (suit[player][i] == 0) continue;
    const Fan& f = fan[static_cast<size_t>(i)];
    eng::draw_sprite_ext(suit[player][i], card[player][i], ox + 160, oy + bp + f.dy, f.xscale, 1, f.angle, eng::c_white, 1);
  }

  if (con == 8 && enough == 0) {
    scr_lang_draw_set_font("main");
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_colour(eng::c_white);
    const std::string text = scr_lang_get_string("obj_tix_cutscene3_15");
    if (pausemenu::gamepad_connected()) {
      draw_text_outline(view_x + 12, oy + 193, scr_get_subst_string(text, "0 ", "0 "), eng::c_black);
      eng::draw_sprite(static_cast<int>(getbuttonsprite(global.input_g[JUMP], 0)), 0, view_x + 12, oy + 193);
      eng::draw_sprite(static_cast<int>(getbuttonsprite(global.input_g[ACTION], 0)), 0, view_x + 12, oy + 209);
    } else {
      const std::string draw_key = "[" + pausemenu::bound_key_caption(global.input_k[JUMP]) + "]";
      const std::string stand_key = "[" + pausemenu::bound_key_caption(global.input_k[ACTION]) + "]";
      draw_text_outline(view_x + 12, oy + 193, scr_get_subst_string(text, draw_key, stand_key), eng::c_black);
    }
  }

  // The deck and the cards in flight.
  eng::draw_sprite(back, 9, ox + lp, oy + 166);
  if (dg.active) eng::draw_sprite_ext(back, 9, ox + dg.x, oy + dg.y, dg.xs, dg.ys, dg.r, eng::c_white, dg.a);
  if (ug.active) eng::draw_sprite_ext(back, 9, ox + ug.x, oy + ug.y, ug.xs, ug.ys, ug.r, eng::c_white, ug.a);

  // The panels with the two icons.
  draw_window_charbox(ox + 3 + tpb, oy + 15, ox + 30 + tpb, oy + 42, eng::c_black, eng::c_black, green, green, 1);
  draw_window_charbox(ox + 3 + tpt, oy + 15, ox + 30 + tpt, oy + 42, eng::c_black, eng::c_black, green, green, 1);
  eng::draw_sprite(eng::sprite_find("spr_bon_battleicon"), 0, ox + 4 + tpb, oy + 11);
  eng::draw_sprite(eng::sprite_find("spr_tix_battleicon"), 0, ox + 4 + tpt, oy + 11);

  // The score marks: face down they shiver a little.
  const int marks = eng::sprite_find("spr_score_cards");
  // The shiver takes numbers from the engine's generator, the one roll() uses by default, so
  // drawing affects which cards come next.
  for (int i = 0; i < games_per_match; ++i) {
    const double xb = ox + tpb + 36 + 12 * i, xt = ox + tpt - 4 - 12 * i, my = oy + 42;
    if (xs_b[i] > 0)
      eng::draw_sprite_ext(marks, 0, xb + e.random().random(1), my + e.random().random(1), xs_b[i], 1, 0,
                           eng::c_white, 1);
    else
      eng::draw_sprite_ext(marks, s_b[i], xb, my, -xs_b[i], 1, 0, eng::c_white, 1);
    if (xs_t[i] > 0)
      eng::draw_sprite_ext(marks, 0, xt + e.random().random(1), my + e.random().random(1), xs_t[i], 1, 0,
                           eng::c_white, 1);
    else
      eng::draw_sprite_ext(marks, s_t[i], xt, my, -xs_t[i], 1, 0, eng::c_white, 1);
  }

  if (enough == 2) {
    scr_lang_draw_set_font("main");
    eng::draw_set_colour(eng::c_white);
    draw_text_outline(ox + 33 - ws, oy + tpc + 18, eng::format_number(b_score), eng::c_blue);
    draw_text_outline(ox + 275 + ws, oy + tpc + 18, eng::format_number(t_score), eng::c_blue);
  }
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
  eng::draw_set_font(font);
}
