// The automation error: a run-time error number with its description.
//
// Inside the system it travels as a C++ exception; the dispatch boundary
// turns it into an error result (no exception crosses that boundary).
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/base_api.h"

namespace sf {

inline constexpr int32_t kErrInvalidProcedureCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrSubscriptOutOfRange = 9;
inline constexpr int32_t kErrDivisionByZero = 11;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrObjectNotSet = 91;
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrPropertyIsReadOnly = 383;
inline constexpr int32_t kErrNotAnObject = 424;
inline constexpr int32_t kErrMemberNotFound = 438;
inline constexpr int32_t kErrArgumentNotOptional = 449;
inline constexpr int32_t kErrWrongArgumentCount = 450;
inline constexpr int32_t kErrInvalidPicture = 481;

// The run time's standard description for an error number, or
// "Application-defined or object-defined error" for a number it does not know.
SF_BASE_API std::string_view StandardErrorDescription(int32_t number);

class SF_BASE_API AutomationError : public std::runtime_error {
 public:
  // An error with the standard description of its number.
  explicit AutomationError(int32_t number);
  AutomationError(int32_t number, std::string description, std::string source = {});

  int32_t Number() const { return number_; }
  const std::string& Description() const { return description_; }
  const std::string& Source() const { return source_; }

 private:
  int32_t number_;
  std::string description_;
  std::string source_;
};

// Runs a step whose failure the caller passes over, and says whether it
// completed. Only automation errors count as the step failing; anything
// else still reaches the caller.
template <class Step>
bool Guarded(Step&& step) {
  try {
    std::invoke(std::forward<Step>(step));
    return true;
  } catch (const AutomationError&) {
    return false;
  }
}

// As Guarded, for a step that also passes over running out of memory.
template <class Step>
bool GuardedOrOutOfMemory(Step&& step) {
  try {
    return Guarded(std::forward<Step>(step));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace sf
