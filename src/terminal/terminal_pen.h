// The colours in effect on the terminal as the screen writer sets them (its pen), and the
// SGR sequences that change them: only what differs from the pen in effect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorix {

class TerminalPen {
  public:
    // `in_effect`: the attribute whose colours the terminal has, when known.
    TerminalPen(bool truecolor, std::optional<std::uint8_t> in_effect)
        : truecolor_(truecolor), attribute_(in_effect) {}

    // The cell attribute whose colours are in effect; nothing when unknown.
    std::optional<std::uint8_t> attribute() const { return attribute_; }

    // Appends what gives the colours of `attribute`; nothing when they are in effect.
    void set(std::uint8_t attribute, std::string& out) {
        if (attribute_ != attribute) change(attribute, out);
    }
    // Appends what gives the border colour `border` as the background, everything else
    // reset: the pen is then no cell attribute's.
    void set_border(std::uint8_t border, std::string& out);

  private:
    void change(std::uint8_t attribute, std::string& out);

    bool truecolor_; // the exact VGA palette instead of the 16 ANSI colours
    std::optional<std::uint8_t> attribute_;
};

} // namespace zorix
