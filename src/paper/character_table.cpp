/*
 * Turns a setting's text into a table by exact, case-sensitive comparison, so "Italic" is refused.
 */
#include "paper/character_table.h"

namespace zorix::paper {

std::optional<CharacterTable> parse_character_table(std::string_view setting) {
    if (setting.empty() || setting == "graphics") return CharacterTable::Graphics;
    if (setting == "italic") return CharacterTable::Italic;
    return std::nullopt;
}

} // namespace zorix::paper
