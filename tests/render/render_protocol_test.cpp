// The messages between a printer port and zorix-render.
#include "render_protocol/render_protocol.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace zorix::render_protocol {
namespace {

// The first body has a zero byte inside, so it is built with its length of 6; from the literal
// alone the string would end after W1.
TEST(RenderProtocol, MessagesComeWholeHoweverTheBytesArrive) {
    const std::string stream = encode(Kind::Bytes, std::string("\x1BW1\0\r\n", 6)) +
                               encode(Kind::Write, {}) +
                               encode_status(Kind::Written, ENOSPC, "full");
    // Pieces of one byte split every message, pieces of three cut at shifting places, and the last
    // size brings the whole stream at once.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), stream.size()}) {
        SCOPED_TRACE(piece);
        MessageReader reader;
        std::vector<Message> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.take(std::string_view(stream).substr(at, piece));
            // One piece can complete several messages, as the whole stream does with three, so the
            // reader is emptied before it takes more.
            while (auto message = reader.next())
                messages.push_back(*message);
        }
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0].kind, Kind::Bytes);
        EXPECT_EQ(messages[0].body, std::string("\x1BW1\0\r\n", 6));
        EXPECT_EQ(messages[1].kind, Kind::Write);
        EXPECT_EQ(messages[1].body, "");
        EXPECT_EQ(messages[2].kind, Kind::Written);
        const Status status = decode_status(messages[2].body);
        EXPECT_EQ(status.error, ENOSPC);
        EXPECT_EQ(status.rest, "full");
    }
}

TEST(RenderProtocol, AnAnswerTooShortForAStatusIsBroken) {
    // Two bytes are too few for the error number, which gives EPROTO; four zero bytes are enough
    // and mean no error.
    EXPECT_EQ(decode_status("ab").error, EPROTO);
    EXPECT_EQ(decode_status(std::string(4, '\0')).error, 0);
}

} // namespace
} // namespace zorix::render_protocol
