// A repeatable sample of words for a person to read: the same words and seed draw the same
// sample on every machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// `count` of `words` (all of them when there are fewer), in the order drawn. The words are put
// in code-point order first, so their order as given does not matter; the draw takes
// std::mt19937's outputs directly (the standard fixes them, unlike its distributions).
std::vector<std::u16string> DrawWords(std::vector<std::u16string> words, uint32_t seed,
                                      size_t count);

// The seed a seed file holds: its first line that is neither blank nor a '#' comment, a
// decimal number below 2³²; nullopt when there is none or it is something else.
std::optional<uint32_t> SeedOf(std::string_view file_text);

}  // namespace databuild
