/*
 * Packs messages into bytes and cuts an incoming byte stream back into messages. encode_status
 * puts the error number before the rest of the body and leaves the framing to encode;
 * decode_status undoes the first step. MessageReader keeps arrived bytes in pending_, with start_
 * marking the first one not handed out yet.
 */
#include "render_protocol/render_protocol.h"

#include <cerrno>

namespace zorix::render_protocol {

namespace {

constexpr std::size_t header_size = 5;
constexpr std::size_t status_size = 4;

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Needs at least 4 bytes. The last is the highest: 2C 01 00 00 gives 300. Without the unsigned
// cast, a byte from 0x80 up could be sign-extended over the others.
std::uint32_t get_u32(std::string_view in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[std::size_t(i)]);
    return value;
}

} // namespace

std::string encode(Kind kind, std::string_view body) {
    std::string out;
    out.reserve(header_size + body.size());
    out.push_back(static_cast<char>(kind));
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    out.append(body);
    return out;
}

std::string encode_status(Kind kind, int error, std::string_view rest) {
    std::string body;
    put_u32(body, static_cast<std::uint32_t>(error));
    body.append(rest);
    return encode(kind, body);
}

// `rest` is a view into `body`, which must outlive the Status.
Status decode_status(std::string_view body) {
    if (body.size() < status_size) return {EPROTO, "a broken answer from zorix-render"};
    return {static_cast<int>(get_u32(body)), body.substr(status_size)};
}

std::optional<Header> MessageReader::header() const {
    const std::string_view waiting = std::string_view(pending_).substr(start_);
    if (waiting.size() < header_size) return std::nullopt;
    return Header{static_cast<Kind>(waiting[0]), get_u32(waiting.substr(1))};
}

// A message still incomplete stays in the buffer, and the call can be repeated after more bytes
// are taken.
std::optional<Message> MessageReader::next() {
    const auto next_header = header();
    if (!next_header) return std::nullopt;
    const std::string_view waiting = std::string_view(pending_).substr(start_);
    if (waiting.size() < header_size + next_header->length) return std::nullopt;
    Message message{next_header->kind,
                    std::string(waiting.substr(header_size, next_header->length))};
    start_ += header_size + next_header->length;
    // Drop what has been handed out once it is most of the buffer.
    if (start_ > pending_.size() / 2) {
        // Waiting until then means fewer bytes are moved than dropped: of 100, 40 handed out stay,
        // but 60 are erased and 40 moved.
        pending_.erase(0, start_);
        start_ = 0;
    }
    return message;
}

} // namespace zorix::render_protocol
