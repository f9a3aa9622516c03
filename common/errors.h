#pragma once

#include <string>

namespace brenvola {

// An error that escapes an event handler or a start-up step and reaches the
// last-resort error display. The message is kept as UTF-16 so that any text
// quoted from a field survives unchanged.
class Exception {
public:
    explicit Exception(std::u16string message);
    virtual ~Exception();

    const std::u16string& Message() const { return message_; }

private:
    std::u16string message_;
};

// Raised by the integer conversion when a text is not a signed 32-bit integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace brenvola
