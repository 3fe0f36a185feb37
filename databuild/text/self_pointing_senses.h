// Senses of cnchar-data that do nothing but point at their own headword, which are dropped,
// and the senses left, numbered again.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Rule names in the report.
inline constexpr char kSelfPointingSense[] = "sense pointing only at its own headword, dropped";
inline constexpr char kSelfPointingEntry[] = "entry left with nothing after its self-pointing senses";

// True when a sense line («1.见"一目了然"。», «同“X”。», «亦作"X"。») does nothing but point
// at `headword` itself; the source pointed at a traditional form that simplification made
// the same word.
bool PointsOnlyAtItself(std::u16string_view headword, std::u16string_view line);

// The lines with the senses numbered "1." "2." … at their starts numbered again from 1, in
// order, after some were dropped.
void NumberSensesAgain(std::vector<std::u16string>& lines);

}  // namespace databuild
