// Thunderbird: the chosen identities of a profile get the card signature as
// their HTML signature text, and compose in HTML. Thunderbird attaches the
// images of a message unless an <img> says moz-do-not-send="true"; the
// card must stay a link to the service, so every image of the signature
// says so.

#include "core/mail/MailSetupParts.h"

#include "core/mail/PrefsJs.h"
#include "core/mail/PrefsJsEdit.h"
#include "core/mail/ThunderbirdIdentities.h"

#include <iterator>
#include <string_view>

namespace kelvo {

namespace {

constexpr std::string_view kDoNotSend = "moz-do-not-send=\"true\"";

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i])
      return false;
  }
  return true;
}

// The signature with moz-do-not-send="true" added to each <img> tag that
// does not carry it yet.
std::string linkedImages(std::string_view html) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<' || !startsWithNoCase(html, i + 1, "img"))
      continue;
    const std::size_t nameEnd = i + 4;
    if (nameEnd < html.size() && html[nameEnd] != ' ' && html[nameEnd] != '\t' &&
        html[nameEnd] != '\r' && html[nameEnd] != '\n' && html[nameEnd] != '>' && html[nameEnd] != '/')
      continue;  // another tag whose name starts with "img"
    const std::size_t close = html.find('>', nameEnd);
    const std::string_view tag = html.substr(i, close == std::string_view::npos ? html.size() - i : close - i);
    bool marked = false;
    for (std::size_t j = 0; j < tag.size() && !marked; ++j)
      marked = startsWithNoCase(tag, j, "moz-do-not-send");
    if (marked)
      continue;
    out.append(html.substr(at, nameEnd - at));
    out += ' ';
    out += kDoNotSend;
    at = nameEnd;
  }
  out.append(html.substr(at));
  return out;
}

} // namespace

MailSetupPlan planThunderbirdSetup(const MailSetupTarget &target,
                                   const std::vector<std::string> &addresses,
                                   const std::string &signatureHtml) {
  MailSetupPlan plan;
  if (thunderbirdProfileInUse(target.location)) {
    plan.error = std::string(kCloseThunderbirdText);
    return plan;
  }
  const std::string file = target.location + "/prefs.js";
  std::optional<std::string> text;
  if (!readMailSettingsForChange(file, kMaxPrefsJsSize, text, plan.error))
    return plan;
  if (!text) {
    plan.error = "no " + file + ": start Thunderbird once to make its profile";
    return plan;
  }
  std::string why;
  const auto calls = scanPrefsJs(*text, &why);
  if (!calls) {
    plan.error = notUnderstoodText(file, why);
    return plan;
  }
  PrefsJs prefs;
  for (const auto &call : *calls)
    prefs[call.name] = call.value;
  const auto found = thunderbirdIdentities(prefs);
  std::vector<MailIdentity> available;
  for (const auto &one : found)
    available.push_back(one.identity);
  const auto chosen = chooseIdentities(available, addresses, target.location, plan.error);
  if (!plan.ok())
    return plan;

  const std::string html = linkedImages(signatureHtml);
  std::vector<PrefsJsValue> values;
  for (const std::size_t i : chosen) {
    const std::string prefix = "mail.identity." + found[i].key;
    // htmlSigFormat, htmlSigText, attach_signature, compose_html
    const PrefsJsValue wanted[] = {{"", "true", false}, {"", html, true}, {"", "false", false},
                                   {"", "true", false}};
    static_assert(std::size(wanted) == std::size(kThunderbirdSignatureSuffixes));
    for (std::size_t k = 0; k < std::size(wanted); ++k)
      values.push_back({prefix + std::string(kThunderbirdSignatureSuffixes[k]), wanted[k].value,
                        wanted[k].quoted});
    plan.identities.push_back(found[i].identity);
  }
  std::string after = setPrefsJsValues(*text, *calls, values);
  if (after != *text)
    plan.changes.push_back({file, std::move(text), std::move(after)});
  return plan;
}

} // namespace kelvo
