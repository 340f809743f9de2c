#include "paper/national_sets.h"

#include <optional>

#include "charset/cp437.h"

namespace zorix::paper {

namespace {

constexpr std::string_view replaced_codes = "#$@[\\]^`{|}~";

// What each set prints for the replaced codes, in their order (the printers' manuals' table).
constexpr std::array<std::string_view, national_set_count> national_characters{
    "#$@[\\]^`{|}~", // USA
    "#$à°ç§^`éùè¨",  // France
    "#$§ÄÖÜ^`äöüß",  // Germany
    "£$@[\\]^`{|}~", // UK
    "#$@ÆØÅ^`æøå~",  // Denmark I
    "#¤ÉÄÖÅÜéäöåü",  // Sweden
    "#$@°\\é^ùàòèì", // Italy
    "₧$@¡Ñ¿^`¨ñ}~",  // Spain I
    "#$@[¥]^`{|}~",  // Japan
    "#¤ÉÆØÅÜéæøåü",  // Norway
    "#$ÉÆØÅÜéæøåü",  // Denmark II
    "#$á¡Ñ¿é`íñóú",  // Spain II
    "#$á¡Ñ¿éüíñóú",  // Latin America
};

// The glyph of one character: a printable code of code page 437, else one of the PC's own
// characters below 32, else an extra glyph.
std::optional<GlyphCode> glyph_of(std::string_view character) {
    for (const auto& [first, end] : {std::pair{32, 256}, std::pair{1, 32}})
        for (int code = first; code < end; ++code)
            if (cp437_glyph(std::uint8_t(code)) == character) return GlyphCode(code);
    for (std::size_t extra = 0; extra < extra_characters.size(); ++extra)
        if (extra_characters[extra] == character) return GlyphCode(first_extra_glyph + extra);
    return std::nullopt;
}

using SetGlyphs = std::array<std::array<GlyphCode, replaced_codes.size()>, national_set_count>;

SetGlyphs resolve_sets() {
    SetGlyphs sets{};
    for (int set = 0; set < national_set_count; ++set) {
        std::string_view rest = national_characters[set];
        for (GlyphCode& glyph : sets[set]) {
            // A character is its lead byte and the continuation bytes after it.
            std::size_t length = 1;
            while (length < rest.size() && (rest[length] & 0xC0) == 0x80)
                ++length;
            glyph = glyph_of(rest.substr(0, length)).value_or(GlyphCode('?'));
            rest.remove_prefix(length);
        }
    }
    return sets;
}

} // namespace

GlyphCode national_glyph(int set, std::uint8_t code) {
    if (set == 0) return code;
    static const SetGlyphs sets = resolve_sets();
    const std::size_t replaced = replaced_codes.find(char(code));
    return replaced == std::string_view::npos ? code : sets[set][replaced];
}

std::string_view glyph_text(GlyphCode glyph) {
    if (glyph < first_extra_glyph) return cp437_glyph(std::uint8_t(glyph));
    return extra_characters[glyph - first_extra_glyph];
}

} // namespace zorix::paper
