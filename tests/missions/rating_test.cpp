// The rating's edges: the share of the starting condition kept decides the stars, a patient at 0
// gets one, and the finish panel's line names only what cost the patient something.
#include <gtest/gtest.h>

#include "game/missions/job_rating.h"
#include "game/missions/patient_condition.h"

namespace ll {
namespace {

TEST(RatingTest, StarsFollowTheShareOfTheConditionKept) {
  PatientCondition rules;  // the scene's tuning is the same as these defaults
  struct Case {
    float condition, start;
    int stars;
  };
  for (const Case& c : {Case{95, 95, 5},
                        {87.4f, 95, 5},
                        {87.3f, 95, 4},
                        {70, 70, 5},
                        {55, 70, 4},
                        {42, 70, 3},
                        {30, 70, 2},
                        {20, 70, 1},
                        {0, 95, 1},
                        {0.1f, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.condition) + " of " + std::to_string(c.start));
    EXPECT_EQ(rules.Stars(c.condition, c.start), c.stars);
  }
  for (auto [condition, word] : {std::pair{100.0f, "stable"},
                                 {75, "stable"},
                                 {74.9f, "weakening"},
                                 {50, "weakening"},
                                 {49.9f, "serious"},
                                 {25, "serious"},
                                 {24.9f, "critical"},
                                 {0, "critical"}})
    EXPECT_STREQ(rules.Word(condition), word) << condition;
}

TEST(RatingTest, TheFinishLineNamesTimeStarsAndWhatCost) {
  DeliveryRating r;
  r.mission = 4, r.stars = 3, r.seconds = 134.4f, r.lostWaiting = 4.4f, r.lostJolts = 0.2f, r.lostCollisions = 12.6f;
  EXPECT_EQ(JobRating::StarRow(r.stars), "\u2605\u2605\u2605\u2606\u2606");
  EXPECT_EQ(JobRating::Summary(r), "3 of 5 stars\n2:14 on the job; condition lost: waiting 4, collisions 13");
  r.stars = 5, r.seconds = 61, r.lostWaiting = 0.3f, r.lostCollisions = 0;
  EXPECT_EQ(JobRating::Summary(r), "5 of 5 stars\n1:01 on the job; the patient lost nothing");
}

}  // namespace
}  // namespace ll
