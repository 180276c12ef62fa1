/*
 * Reads optional fields out of a request, turning a wrong type into a bad request that names the
 * key. RequestObject needs to come first: on JSON that is no object a lookup finds nothing, and
 * each field would merely seem absent. A missing field gives no value, and for all readers but
 * NameOrNullField a null means the same.
 */
#include "app/designer/request_fields.h"

#include <limits>

#include "app/designer/design_error.h"

namespace sf::app::designer {

namespace {

[[noreturn]] void WrongType(const char* key, const char* what) {
  Refuse(Refusal::BadRequest, std::string("\"") + key + "\" must be " + what);
}

}  // namespace

const Json& RequestObject(const Json& request) {
  if (!request.is_object()) Refuse(Refusal::BadRequest, "the request must be a JSON object");
  return request;
}

std::optional<int32_t> WholeField(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end() || it->is_null()) return std::nullopt;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  // Unsigned is tested first because the library counts it as an integer too, and a large one
  // would wrap when read as int64_t. 1.0 is a float and is refused.
  const bool fits = it->is_number_unsigned()  ? it->get<uint64_t>() <= uint64_t{kHigh}
                    : it->is_number_integer() ? it->get<int64_t>() >= kLow && it->get<int64_t>() <= kHigh
                                              : false;
  if (!fits) WrongType(key, "a whole number from -2147483648 to 2147483647");
  return static_cast<int32_t>(it->get<int64_t>());
}

std::optional<std::string> TextField(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) WrongType(key, "a string");
  return it->get<std::string>();
}

std::optional<bool> FlagField(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) WrongType(key, "true or false");
  return it->get<bool>();
}

std::optional<std::string> NameOrNullField(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end()) return std::nullopt;
  // Null is an answer here and must stay apart from an absent field.
  if (it->is_null()) return std::string();
  if (!it->is_string()) WrongType(key, "a control's name or null");
  return it->get<std::string>();
}

}  // namespace sf::app::designer
