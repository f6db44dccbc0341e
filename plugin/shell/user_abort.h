// Raised when the user cancels a question that ends the whole import; the
// import's entry catches it and returns as after a completed import.
#pragma once

#include <stdexcept>

class UserAbortException : public std::runtime_error {
public:
    UserAbortException() : std::runtime_error("import cancelled by the user") {}
};
