// What the guidance says of each manoeuvre, near and far.
#include <gtest/gtest.h>

#include "game/driving/turn_words.h"

namespace ll {
namespace {

// Runs one table of manoeuvres through TurnWords and compares each sentence whole, so the cases
// fix the wording as well as the distances: a turn 57 m off is announced as 60 m, while one 12 m
// off drops the distance. The graph holds a single named street, and a street of -1 leaves out the
// "into" part.
TEST(TurnWordsTextTest, EachManoeuvreNearAndFar) {
  RoadGraph g;
  const int a = g.AddNode({0, 0, 0}), b = g.AddNode({0, 0, 100});
  g.Connect(a, b);
  const int harbour = g.AddStreet("Harbour Road", {a, b});
  const struct {
    ManoeuvreKind kind;
    Side side;
    int street;
    float metres;
    const char* words;
  } cases[] = {
      {ManoeuvreKind::Turn, Side::Right, harbour, 57, "In 60 m turn right into Harbour Road"},
      {ManoeuvreKind::Turn, Side::Left, harbour, 12, "Turn left into Harbour Road"},
      {ManoeuvreKind::Turn, Side::Left, -1, 140, "In 140 m turn left"},
      {ManoeuvreKind::TurnAtEnd, Side::Left, harbour, 80, "At the end, turn left into Harbour Road"},
      {ManoeuvreKind::TurnAtEnd, Side::Right, -1, 10, "At the end, turn right"},
      {ManoeuvreKind::TurnRound, Side::Right, harbour, 5, "Turn round when you can"},
      {ManoeuvreKind::Arrive, Side::Left, harbour, 230, "In 230 m destination on the left"},
      {ManoeuvreKind::Arrive, Side::Right, harbour, 40, "Destination on the right: 14 Harbour Road"},
  };
  for (const auto& c : cases) {
    Manoeuvre m;
    m.kind = c.kind;
    m.side = c.side;
    m.street = c.street;
    EXPECT_EQ(TurnWords(g, m, c.metres, "14 Harbour Road"), c.words);
  }
  // A Manoeuvre left at its defaults has to read as an arrival on the right, and an empty address
  // takes the colon away with it.
  Manoeuvre arrive;
  EXPECT_EQ(TurnWords(g, arrive, 0, ""), "Destination on the right") << "no address to give";
}

}  // namespace
}  // namespace ll
