#include "app/cli/panel_values.h"

#include "app/cli/command.h"
#include "app/forms/value_codec.h"

namespace sf::app {

std::string DescribeEvent(DISPID id, std::span<const Variant> args) {
  for (const typelib::MemberInfo& event : typelib::SheenframeEvents().members) {
    if (event.id != id || event.kind != typelib::MemberKind::Method) continue;
    std::string text = "Event " + std::string(event.name);
    for (size_t i = 0; i < event.params.size() && i < args.size(); ++i)
      text += ' ' + std::string(event.params[i].name) + '=' + FormatMemberValue(event.params[i].type, args[i]);
    return text;
  }
  return "Event " + std::to_string(id);
}

Variant ParseMemberValue(const typelib::MemberInfo& member, std::string_view text, PictureStore* pictures) {
  try {
    return ParseValue(SpellingOf(member.type), text, PictureSource{{}, pictures, {}});
  } catch (const ValueError& e) {
    throw UsageError(std::string(member.name) + ": " + e.what());
  }
}

std::string FormatMemberValue(const typelib::TypeRef& type, const Variant& value) {
  return ShowValue(SpellingOf(type), value);
}

}  // namespace sf::app
