// What a patient is brought in with. The game stores and draws complaints by number (pictures
// are named "character_2_shenti_3.png"), so each value is that number.
#pragma once

namespace clinic {

enum class Complaint { None = 0, Cold = 1, Splinter = 2, DogBite = 3, Diarrhoea = 4 };

// Complaints there are (None aside), and each in the order the first games bring them.
inline constexpr int kComplaintCount = 4;
inline constexpr Complaint kComplaints[kComplaintCount] = {Complaint::Cold, Complaint::Splinter, Complaint::DogBite,
                                                           Complaint::Diarrhoea};

// The number in picture names and door tags: 1 to 4, 0 for None.
constexpr int complaintNumber(Complaint complaint) { return static_cast<int>(complaint); }
// The complaint numbered 1 to 4; None for any other number.
constexpr Complaint complaintFromNumber(int number)
{
    return number >= 1 && number <= kComplaintCount ? kComplaints[number - 1] : Complaint::None;
}

} // namespace clinic
