// The conversation between a printer port in zorix and `zorix-render --serve`: requests on
// the renderer's standard input, answers on its standard output. A message is its kind (one
// byte), the length of its body (4 bytes, little-endian) and the body.
//
//   renderer  Ready    status       started, and the target can be written
//   port      Bytes    bytes        printer bytes, in order (no answer)
//   port      Write    -            write the target now with everything printed so far
//   renderer  Written  status
//   port      Job      -            the PDF of what was printed since the last Job
//   renderer  JobPdf   status PDF
//   port      Check    -            how many printed lines fell outside their labels so far
//   renderer  Checked  status count  the count in decimal digits, 0 on plain stock
//
// A status is an errno value (4 bytes, little-endian; 0 for success), then after a failure
// the reason in words, after a Job the PDF, after a Check the count. Answers come in the
// order of the requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorix::render_protocol {

enum class Kind : char {
    Ready = 'R',
    Bytes = 'B',
    Write = 'W',
    Written = 'w',
    Job = 'J',
    JobPdf = 'j',
    Check = 'C',
    Checked = 'c',
};

struct Message {
    Kind kind;
    std::string body;
};

std::string encode(Kind kind, std::string_view body);
// A message whose body is a status: `error` (0 for success) and `rest`.
std::string encode_status(Kind kind, int error, std::string_view rest = {});

struct Status {
    int error = 0;
    std::string_view rest; // the reason, the PDF or the count
};
// The status in an answer's body; a body too short for one reads as EPROTO.
Status decode_status(std::string_view body);

// The start of a message: its kind and the length of its body.
struct Header {
    Kind kind;
    std::size_t length;
};

// Collects bytes as they arrive and hands out whole messages.
class MessageReader {
  public:
    void take(std::string_view bytes) { pending_.append(bytes); }
    // The next message's header once it has come, so that a reader can refuse a message
    // before its body is collected.
    std::optional<Header> header() const;
    std::optional<Message> next();

  private:
    std::string pending_;
    std::size_t start_ = 0;
};

} // namespace zorix::render_protocol
