// The 21-points match against Tix with cards from a scripted source: who
// takes a game, when Tix draws and stands, the five-game match, the rematch
// reset, the table's arrival.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "story/card_game.h"

namespace {

// Ranks by value, for reading the cases.
int rank_of(int value) {
  for (int r = 0; r < 9; ++r)
    if (CardGame::rank_value(r) == value) return r;
  ADD_FAILURE() << "no rank is worth " << value;
  return 0;
}

struct Table {
  CardGame g;
  std::deque<int> ranks;  // in the order the cards are dealt
  std::deque<int> coins;  // Tix's coin after each of his draws
  int sounds65 = 0, sounds66 = 0;

  Table() {
    g.init(0);
    g.irandom = [this](long n) -> long {
      if (n == 8) {
        if (ranks.empty()) return 5;  // a 2 when the case runs out of cards
        const int r = ranks.front();
        ranks.pop_front();
        return r;
      }
      if (n == 1) {
        if (coins.empty()) return 0;
        const int c = coins.front();
        coins.pop_front();
        return c;
      }
      return 0;
    };
    g.sound = [this](int s) { (s == 65 ? sounds65 : sounds66) += 1; };
  }

  bool frame(bool draw = false, bool stand = false) {
    const bool over = g.play(draw, stand);
    g.animate(8);
    return over;
  }

  // The deal, one more card for the player, his stand: the frames until Tix's next card.
  int frames_to_his_second_card() {
    frame();
    frame(true);
    frame(false, true);
    int frames = 0;
    while (g.c[CardGame::tix] < 2 && frames < 1000) {
      frame();
      ++frames;
    }
    return frames;
  }

  // One game: the player takes `mine` (values) and stands, Tix's cards
  // come as `his`. Returns the frames Tix's turn took.
  int game(const std::vector<int>& mine, const std::vector<int>& his, std::deque<int> his_coins = {}) {
    ranks.push_back(rank_of(his.at(0)));
    ranks.push_back(rank_of(mine.at(0)));
    for (size_t i = 1; i < mine.size(); ++i) ranks.push_back(rank_of(mine[i]));
    for (size_t i = 1; i < his.size(); ++i) ranks.push_back(rank_of(his[i]));
    coins = std::move(his_coins);
    frame();  // the deal
    for (size_t i = 1; i < mine.size(); ++i) frame(true);
    frame(false, true);
    EXPECT_EQ(g.enough, 1);
    int turn = 0;
    while (g.enough == 1 && turn < 5000) {
      frame();
      ++turn;
    }
    EXPECT_EQ(g.enough, 2) << "Tix's turn never ended";
    for (int i = 0; i < 100 && g.enough == 2; ++i) frame();
    return turn;
  }
};

TEST(CardGame, WhoTakesAGame) {
  struct Case {
    double b, t;
    int winner;
  } cases[] = {
      {20, 21, CardGame::tix},    {20, 20, CardGame::tix},    {20, 19, CardGame::player},
      {21, 21, CardGame::tix},    {21, 20, CardGame::player}, {2, 2, CardGame::tix},
      {22, 21, CardGame::tix},    {25, 4, CardGame::tix},     {4, 25, CardGame::player},
      {21, 22, CardGame::player}, {22, 22, -1},               {30, 23, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CardGame::winner(c.b, c.t), c.winner) << c.b << " against " << c.t;
  const int values[9] = {6, 7, 8, 9, 10, 2, 3, 4, 11};
  for (int r = 0; r < 9; ++r) EXPECT_EQ(CardGame::rank_value(r), values[r]);
}

TEST(CardGame, DealDrawsAndStanding) {
  Table t;
  t.ranks = {rank_of(10), rank_of(2)};
  t.frame();
  EXPECT_EQ(t.g.c[CardGame::tix], 1);
  EXPECT_EQ(t.g.c[CardGame::player], 1);
  EXPECT_EQ(t.g.b_score, 2);
  EXPECT_EQ(t.g.t_score, 10);
  t.frame(false, true);  // one card: standing is refused
  EXPECT_EQ(t.g.enough, 0);
  for (int i = 0; i < 8; ++i) t.frame(true);  // no sixth card, and no limit at 21
  EXPECT_EQ(t.g.c[CardGame::player], 5);
  EXPECT_EQ(t.g.b_score, 10);
  EXPECT_EQ(t.sounds65, 6);
  t.frame(false, true);
  EXPECT_EQ(t.g.enough, 1);
}

TEST(CardGame, TixDrawsWhileLowAndStopsOnHisCoin) {
  // 6 + 4 = 10: he draws whatever his coin says; at 13 coin 1 goes on, coin 0 stops.
  Table t;
  t.game({10, 8}, {6, 4, 3, 2}, {0, 1, 0});
  EXPECT_TRUE(t.ranks.empty());  // he took the 2 as well
  EXPECT_EQ(t.g.bw, 1);          // 18 against 15

  Table u;
  u.game({10, 8}, {6, 4, 3, 2}, {0, 0});
  EXPECT_EQ(u.ranks.size(), 1u);  // he stood at 13
  EXPECT_EQ(u.g.bw, 1);
}

TEST(CardGame, TixWaitsAHundredFramesForEachCard) {
  Table t;
  t.ranks = {rank_of(9), rank_of(9), rank_of(9), rank_of(9)};
  t.coins = {0};
  const int frames = t.frames_to_his_second_card();
  // The hand goes down first (about 46 frames), then his 100-frame clock.
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 160);
  // 9 + 9 = 18 with coin 0: he stands at once.
  t.frame();
  EXPECT_EQ(t.g.enough, 2);
}

TEST(CardGame, FacingTwentyOneTixStandsAfterFiftyFramesWithOneCard) {
  for (const std::vector<int>& mine : {std::vector<int>{11, 10}, std::vector<int>{11, 10, 4}}) {
    Table t;
    t.ranks = {rank_of(7)};
    for (int v : mine) t.ranks.push_back(rank_of(v));
    t.frame();
    for (size_t i = 1; i < mine.size(); ++i) t.frame(true);
    t.frame(false, true);
    int frames = 0;
    while (t.g.enough == 1 && frames < 1000) {
      t.frame();
      ++frames;
    }
    EXPECT_EQ(t.g.c[CardGame::tix], 1);
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 110);
    for (int i = 0; i < 40; ++i) t.frame();
    // At 21 the player takes it; over 21 Tix does with his 7.
    if (mine.size() == 2) {
      EXPECT_EQ(t.g.bw, 1);
    } else {
      EXPECT_EQ(t.g.tw, 1);
    }
  }
}

TEST(CardGame, FiveLowCardsEndTixsTurn) {
  Table t;
  t.game({10, 4}, {2, 2, 2, 2, 3}, {1, 1, 1, 1, 1});
  EXPECT_EQ(t.g.bw, 1);  // 14 against his 11
  EXPECT_EQ(t.g.game, 2);
}

TEST(CardGame, AMatchIsFiveGames) {
  Table t;
  // Three wins for the player do not end the match.
  for (int i = 0; i < 3; ++i) t.game({10, 10}, {10, 8}, {0});
  EXPECT_EQ(t.g.bw, 3);
  EXPECT_EQ(t.g.game, 4);
  EXPECT_EQ(t.g.enough, 0);
  t.game({10, 4}, {10, 8}, {0});
  t.game({10, 4}, {10, 8}, {0});
  EXPECT_EQ(t.g.enough, 3);
  EXPECT_FALSE(t.g.lost());
  EXPECT_EQ(t.g.s_b[0], 1);
  EXPECT_EQ(t.g.s_t[1], 2);

  struct Match {
    std::vector<int> results;  // 0 the player takes the game, 1 Tix
    bool lost;
  } matches[] = {{{1, 0, 1, 0, 0}, false}, {{1, 1, 1, 0, 0}, true}, {{0, 1, 1, 0, 1}, true}};
  for (const Match& m : matches) {
    Table u;
    for (int r : m.results) {
      if (r == 0) u.game({10, 10}, {10, 8}, {0});
      if (r == 1) u.game({10, 4}, {10, 8}, {0});
    }
    EXPECT_EQ(u.g.enough, 3);
    EXPECT_EQ(u.g.lost(), m.lost);
  }
}

TEST(CardGame, ARematchStartsOver) {
  Table t;
  for (int i = 0; i < 5; ++i) t.game({10, 4}, {10, 8}, {0});
  ASSERT_TRUE(t.g.lost());
  for (int i = 0; i < 20; ++i) t.g.animate(8);
  t.g.new_match();
  EXPECT_EQ(t.g.bw, 0);
  EXPECT_EQ(t.g.tw, 0);
  EXPECT_EQ(t.g.game, 1);
  EXPECT_EQ(t.g.enough, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.g.s_t[i], 0);
    EXPECT_EQ(t.g.xs_t[i], 1);
  }
  // Tix's first card of the new match again waits his full clock.
  t.ranks = {rank_of(10), rank_of(10), rank_of(10), rank_of(4)};
  const int frames = t.frames_to_his_second_card();
  EXPECT_GE(frames, 100);
}

TEST(CardGame, TheTableSlidesInAndOut) {
  CardGame g;
  g.init(0);
  int frames = 0;
  while (!g.slid_in() && frames < 1000) {
    g.animate(7);
    ++frames;
  }
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 160);
  for (int i = 0; i < 200; ++i) g.animate(10);
  EXPECT_NEAR(g.tpb, -102, 0.001);
  EXPECT_NEAR(g.tpt, 395, 0.001);
  EXPECT_LE(g.lp, -70);
  EXPECT_LE(g.tpc, -25);

  CardGame wide;
  wide.init(53);
  EXPECT_EQ(wide.lp, -123);
  EXPECT_EQ(wide.tpt, 448);
}

}  // namespace
