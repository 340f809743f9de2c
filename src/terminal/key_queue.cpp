/*
 * Bytes fed in become keys handed out oldest first, and the time of the last read decides when a
 * half-received key is settled.
 */
#include "terminal/key_queue.h"

#include <algorithm>
#include <utility>

namespace zorix {

void KeyQueue::feed(std::string_view bytes) {
    decoder_.feed(bytes, decoded_);
    // The clock only matters while the rest of a key is awaited.
    if (decoder_.incomplete()) last_byte_ = Clock::now();
}

void KeyQueue::take_overdue() {
    const auto wait = decoder_.wait();
    if (wait && Clock::now() - last_byte_ >= *wait) decoder_.timeout(decoded_);
}

int KeyQueue::wait_timeout_ms() const {
    const auto wait = decoder_.wait();
    if (!wait) return -1;
    // Rounded up: 0.4 ms left gives 1, where 0 would have the caller polling repeatedly before the
    // key is overdue.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(last_byte_ + *wait - Clock::now());
    return int(std::max<long long>(left.count(), 0));
}

Key KeyQueue::take() {
    // A copy, since clear() below destroys the element.
    const Key key = decoded_.keys[given_++];
    if (given_ == decoded_.keys.size()) {
        decoded_.keys.clear();
        given_ = 0;
    }
    return key;
}

bool KeyQueue::take_beeps() {
    return std::exchange(decoded_.beeps, 0) > 0;
}

} // namespace zorix
