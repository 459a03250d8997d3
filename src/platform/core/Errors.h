#pragma once
// Error kinds raised by engine and framework code; the engine logs an error that escapes a hook or a
// routine as an exception and carries on with the next one.
#include <stdexcept>
#include <string>

namespace Engine {

struct NullReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct InvalidCastError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ArgumentError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
struct KeyNotFoundError : std::out_of_range {
    using std::out_of_range::out_of_range;
};
struct FormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
struct DivideByZeroError : std::domain_error {
    using std::domain_error::domain_error;
};
struct GeneralError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
