#include "common/errors.h"

#include <utility>

Exception::Exception(std::u16string message) : message_(std::move(message)) {}

Exception::~Exception() = default;
