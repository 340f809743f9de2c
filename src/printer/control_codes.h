// The printer's control codes: the bytes the channel counts and the mode switches the
// jobs send, as the printer's command language names them.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorix::control {

inline constexpr std::uint8_t bs = 8;
inline constexpr std::uint8_t ht = 9;
inline constexpr std::uint8_t lf = 10;
inline constexpr std::uint8_t ff = 12;
inline constexpr std::uint8_t cr = 13;
inline constexpr std::uint8_t so = 14;
inline constexpr std::uint8_t si = 15;
inline constexpr std::uint8_t dc1 = 17;
inline constexpr std::uint8_t dc2 = 18;
inline constexpr std::uint8_t dc3 = 19;
inline constexpr std::uint8_t dc4 = 20;
inline constexpr std::uint8_t can = 24;
inline constexpr std::uint8_t esc = 27;
inline constexpr std::uint8_t blank = 32;

// The mode switches, each sent as a printer line of its own.
inline constexpr std::string_view double_width_on = "\x1BW1";
inline constexpr std::string_view double_width_off = "\x1BW0";
inline constexpr std::string_view condensed_on = "\x1B\x0F";
inline constexpr std::string_view condensed_off = "\x12";

} // namespace zorix::control
