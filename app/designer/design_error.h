// Why the designer refused a request. The kind tells the HTTP layer which
// status to answer with; the message says what was wrong in words a person
// reads beside the thing they tried.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sf::app::designer {

enum class Refusal : uint8_t {
  BadRequest,  // malformed or impossible: nothing was changed
  Forbidden,   // a file outside the designer's folder
  NotFound,    // no control of that name
  Conflict,    // a name already taken, no file to save to
  Failed,      // the request was sound but could not be carried out (a save)
};

class DesignError : public std::runtime_error {
 public:
  DesignError(Refusal kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Refusal Kind() const { return kind_; }

 private:
  Refusal kind_;
};

[[noreturn]] inline void Refuse(Refusal kind, const std::string& message) { throw DesignError(kind, message); }

}  // namespace sf::app::designer
