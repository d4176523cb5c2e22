// The chain table on rows of its own: a chain's first scene, what follows each step in its own
// complaint's chain, a scene opened without its complaint, and the ends of chains.
#include "game/clinic/ChainTable.h"

#include <gtest/gtest.h>

namespace {

using clinic::Chain;
using clinic::ChainTable;
using clinic::Complaint;
using clinic::kit::SceneKind;

// Kinds are only looked at by id here; nothing is built.
const SceneKind kTemperature{"temperature", nullptr};
const SceneKind kDrip{"hand_drip", nullptr};
const SceneKind kBlood{"arm_blood", nullptr};
const SceneKind kExtra{"stand_in", nullptr};
const SceneKind kResult{"result", nullptr};

const ChainTable kTable({
    {Complaint::Cold, {&kTemperature, &kDrip, &kResult}},
    {Complaint::Diarrhoea, {&kBlood, &kExtra, &kDrip, &kResult}},
    {Complaint::Splinter, {}},
});

std::string idOf(const SceneKind* kind) { return kind ? std::string(kind->id) : "none"; }

TEST(ChainTable, FirstScenesAndWhatFollowsEachStep)
{
    EXPECT_EQ(idOf(kTable.first(Complaint::Cold)), "temperature");
    EXPECT_EQ(idOf(kTable.first(Complaint::Diarrhoea)), "arm_blood");
    EXPECT_EQ(idOf(kTable.first(Complaint::Splinter)), "none") << "an empty row has no first scene";
    EXPECT_EQ(idOf(kTable.first(Complaint::DogBite)), "none") << "no row";

    const struct {
        Complaint complaint;
        const char* step;
        const char* next;
    } cases[] = {
        {Complaint::Cold, "temperature", "hand_drip"},
        {Complaint::Cold, "hand_drip", "result"},
        {Complaint::Diarrhoea, "arm_blood", "stand_in"},
        {Complaint::Diarrhoea, "stand_in", "hand_drip"},
        {Complaint::Diarrhoea, "hand_drip", "result"},
        {Complaint::Cold, "result", "none"},             // the end of the chain
        // Not in the complaint's own chain: as in the first row that holds the scene.
        {Complaint::None, "hand_drip", "result"},
        {Complaint::Cold, "arm_blood", "stand_in"},
        {Complaint::DogBite, "stand_in", "hand_drip"},
        {Complaint::Cold, "microscope", "none"},         // in no row
    };
    for (const auto& c : cases)
        EXPECT_EQ(idOf(kTable.after(c.complaint, c.step)), c.next)
            << "after " << c.step << " for complaint " << clinic::complaintNumber(c.complaint);
}

TEST(ChainTable, ComplaintsKeepTheirStoredNumbers)
{
    for (int n = -1; n <= 5; ++n) {
        Complaint c = clinic::complaintFromNumber(n);
        EXPECT_EQ(clinic::complaintNumber(c), n >= 1 && n <= 4 ? n : 0) << n;
    }
    EXPECT_EQ(clinic::complaintFromNumber(2), Complaint::Splinter);
    EXPECT_EQ(clinic::complaintFromNumber(4), Complaint::Diarrhoea);
}

} // namespace
