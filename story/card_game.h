#pragma once
// The 21-points card game Tix plays inside his talk scene: a match of five
// games, cards drawn from no deck, the table that slides in, the hands, the
// score marks and the totals. The Tix scene owns one and runs it in its
// states 7 to 11; the rules step in the scene's update, the table moves in
// its draw.
#include <array>
#include <functional>

class CardGame {
 public:
  // Sides: 0 the player character, 1 Tix.
  static constexpr int player = 0, tix = 1;
  static constexpr int max_cards = 5, games_per_match = 5;
  // The four suit sprites; a card's rank is its frame in them.
  static constexpr std::array<int, 4> suit_sprites = {394, 395, 396, 397};

  // What a rank 0-8 is worth.
  static int rank_value(int rank);
  // Who takes a game with these totals: 0 the player, 1 Tix, -1 nobody.
  static int winner(double b_score, double t_score);

  // A whole number in [0, n]; the engine's generator unless a test sets one.
  std::function<long(long)> irandom;
  // Sounds 65 (a card) and 66 (a game taken); silent unless set.
  std::function<void(int)> sound;

  // ---- rules
  std::array<std::array<int, max_cards>, 2> suit{};  // suit sprite, 0 no card
  std::array<std::array<int, max_cards>, 2> card{};  // rank
  std::array<int, 2> c{};                            // cards held
  double b_score = 0, t_score = 0;
  double t_cont = 0;  // Tix's coin: 0 stop once above 11, 1 go on
  double enough = 0;  // 0 the player's turn, 1 Tix's, 2 the reveal, 3 match over
  double game = 1;
  double bw = 0, tw = 0;
  std::array<double, games_per_match> s_b{}, s_t{};  // 0 face down, 1 the player's, 2 Tix's
  std::array<double, games_per_match> xs_b{}, xs_t{}, sp_b{}, sp_t{};
  double t2 = 0;

  // ---- the table
  double ws = 0;
  double tpb = 0, tpt = 0, lp = 0, tpc = 0, bp = 350;
  struct Flying {
    double x = 42, y = 166, xs = 1, ys = 1, r = 0, a = 1;
    bool active = false;
  };
  Flying dg, ug;  // to the player, to Tix

  // Everything as at the scene's creation; `wide_shift` is 53 in the wide mode.
  void init(double wide_shift);
  // A card for `side` (the scene's user events 1 and 2); nothing with five.
  void draw_card(int side);
  // One frame of the games (the scene's state 8). Returns true once the match is over.
  bool play(bool draw_pressed, bool stand_pressed);
  bool lost() const { return bw < tw; }
  // A new match after a lost one: marks face down, no games won, game 1.
  void new_match();
  // The table is in once every panel and the deck have arrived.
  bool slid_in() const;

  // One frame of the table's movement for scene state `con`.
  void animate(double con);
  // Draws the table for scene state `con`; `view_x` is the view's left edge.
  void render(double con, double view_x) const;

 private:
  long roll(long n) const;
  void stand();
  void score_game();
};
