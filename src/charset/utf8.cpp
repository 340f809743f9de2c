#include "charset/utf8.h"

namespace zorix {

namespace {

// The length of the UTF-8 character starting with `lead`, 0 for a byte that cannot start one,
// and the range its second byte must lie in (no overlong forms, surrogates or beyond U+10FFFF).
struct Utf8Lead {
    std::size_t length;
    unsigned char second_low, second_high;
};

Utf8Lead utf8_lead(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

} // namespace

Utf8Character read_utf8(std::string_view bytes, std::size_t at, bool at_end) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const Utf8Lead form = utf8_lead(lead);
    if (form.length == 0) return {1, std::nullopt};
    if (form.length == 1) return {1, char32_t(lead)};
    char32_t character = lead & (0x7F >> form.length);
    for (std::size_t i = 1; i < form.length; ++i) {
        if (at + i == bytes.size()) return {at_end ? i : 0, std::nullopt};
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        const unsigned char low = i == 1 ? form.second_low : 0x80;
        const unsigned char high = i == 1 ? form.second_high : 0xBF;
        if (next < low || next > high) return {i, std::nullopt};
        character = (character << 6) | (next & 0x3F);
    }
    return {form.length, character};
}

} // namespace zorix
