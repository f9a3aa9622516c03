/*
 * Takes ownership of the message by move; the destructor is defined out of line.
 */
#include "common/errors.h"

#include <utility>

namespace brenvola {

Exception::Exception(std::u16string message) : message_(std::move(message)) {}

Exception::~Exception() = default;

} // namespace brenvola
