// A call's stages in their order, with a real patient condition: nothing is loaded before the
// call is accepted nor delivered before the patient is on board, an offer lapses only once its
// time is up, and a call dropped on the way ends the condition it started.
#include "game/shift/call_life.h"

#include <gtest/gtest.h>

#include "game/missions/patient_condition.h"

namespace ll {
namespace {

Call Urgent() {
  Call call;
  call.complaint = "Man collapsed in the street";
  call.address = "24 North Street";
  call.urgent = true;
  call.startCondition = 70;
  call.lossPerMinute = 9;
  call.toPatientMetres = 434;
  return call;
}

TEST(CallLifeTest, StagesRunInOrderOnTheConditionOfTheCall) {
  PatientCondition condition;
  CallLife life;
  EXPECT_FALSE(life.Accept(&condition));
  life.Offer(Urgent(), 45);
  EXPECT_EQ(life.number(), 1);
  EXPECT_FALSE(life.Load(&condition)) << "loaded before the call was accepted";
  EXPECT_EQ(life.Deliver(&condition), 0) << "delivered before the patient was on board";
  EXPECT_FALSE(life.OfferLapses(44.9f));
  ASSERT_TRUE(life.Accept(&condition));
  EXPECT_EQ(condition.phase(), PatientCondition::kToPatient);
  EXPECT_EQ(condition.condition(), 70);
  EXPECT_EQ(life.GuideLabel(), "Urgent call: patient at 24 North Street");
  EXPECT_FALSE(life.OfferLapses(100)) << "an accepted call lapsed";
  ASSERT_TRUE(life.Load(&condition));
  EXPECT_EQ(condition.phase(), PatientCondition::kToHospital);
  EXPECT_EQ(life.Deliver(&condition), 5);
  EXPECT_EQ(condition.phase(), PatientCondition::kNone);
  EXPECT_EQ(life.stage(), CallLife::Stage::None);
  EXPECT_EQ(life.GuideLabel(), "");
}

TEST(CallLifeTest, OffersLapseAndDroppedCallsEndTheirCondition) {
  PatientCondition condition;
  CallLife life;
  life.Offer(Urgent(), 45);
  EXPECT_EQ(life.OfferText(false),
            "URGENT call: lights and siren\nMan collapsed in the street\n24 North Street, 430 m");
  EXPECT_EQ(life.OfferText(true).substr(life.OfferText(false).size()), "\nFinish the board job to take calls");
  EXPECT_TRUE(life.OfferLapses(45));
  EXPECT_FALSE(life.Accept(&condition)) << "a lapsed offer was taken";
  life.Offer(Urgent(), 45);
  EXPECT_EQ(life.number(), 2);
  ASSERT_TRUE(life.Accept(&condition));
  life.Drop(&condition);
  EXPECT_EQ(condition.phase(), PatientCondition::kNone);
  EXPECT_FALSE(life.running());
  EXPECT_EQ(life.Deliver(&condition), 0);
}

}  // namespace
}  // namespace ll
