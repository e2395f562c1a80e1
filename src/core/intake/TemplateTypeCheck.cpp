/*
 * Checks the template type's DDE registration. It reads the default values of the Application and
 * Topic keys under the classes root and compares them with the intake's service and topic. A
 * missing key or value counts as not registered.
 */
#include "core/intake/TemplateTypeCheck.h"

#include "core/intake/TemplateMacro.h"
#include "core/platform/RegistryKey.h"

namespace kelvo {

namespace {
bool defaultValueIs(Registry &registry, const std::string &path, std::string_view expected) {
  const auto key = RegistryKey::openRead(registry, RegistryRoot::ClassesRoot, path);
  if (!key)
    return false;
  const auto value = key->readString("");
  return value && *value == expected;
}
} // namespace

bool IsTemplateTypeRegistered(Registry &registry, const std::string &productTitle) {
  std::string identifier = productTitle;
  // Blanks become dots: a title "My Cards" puts the keys under
  // \My.Cards.Template\shell\open\ddeexec.
  for (char &c : identifier)
    if (c == ' ')
      c = '.';
  const std::string ddeexec = "\\" + identifier + ".Template\\shell\\open\\ddeexec\\";
  return defaultValueIs(registry, ddeexec + "Application", kIntakeService) &&
         defaultValueIs(registry, ddeexec + "Topic", kIntakeTopic);
}

} // namespace kelvo
