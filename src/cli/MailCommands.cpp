// Mail commands: produce the signature HTML, and set a mail program up in a
// registry file (KELVO_REGISTRY, else the program's own) with the signature
// files in the folders that registry and the environment name.
//
// The signature is printed as the bytes the program writes into Card_N.html
// (Windows-1252, CR LF between lines, no line end after the last line), so
// `kelvo-cli signature ... > Card_1.html` gives the same file. The setup
// prints what it changed, in UTF-8.

#include "cli/Command.h"
#include "core/mail/MailDiscovery.h"
#include "core/mail/MailProgramSetup.h"
#include "core/mail/MailSession.h"
#include "core/mail/SignatureProducer.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/text/TLang.h"

#include <cstdlib>
#include <optional>

namespace kelvo::cli {

namespace {

// Used when neither --server nor a non-empty KELVO_SERVICE_URL is given.
constexpr const char *kDefaultServerUrl = "http://127.0.0.1:8642/";

// The service base URL always ends in "/": every request appends a query to it.
std::string baseUrl(std::string url) {
  if (url.empty() || url.back() != '/')
    url += '/';
  return url;
}

std::string defaultServerUrl() {
  // An empty variable counts as unset.
  if (const char *env = std::getenv("KELVO_SERVICE_URL"); env != nullptr && *env != '\0')
    return env;
  return kDefaultServerUrl;
}

// Reports only the first leftover. Words starting with "--" are called unknown options, anything
// else an unexpected argument. It returns 0 when nothing is left, so callers treat non-zero as the
// exit code.
int rejectLeftovers(const Args &rest) {
  for (const auto &a : rest)
    return usageError(a.rfind("--", 0) == 0 ? "unknown option '" + a + "'"
                                            : "unexpected argument '" + a + "'");
  return 0;
}

// One side of "WxH": 1 to kSignatureLargestSide decimal, digits only.
bool parseSide(std::string_view text, int &side) {
  // Five characters at most, so value stays below 100000 and cannot overflow int. Leading zeros
  // are allowed: "0640" gives 640.
  if (text.empty() || text.size() > 5)
    return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kSignatureLargestSide)
    return false;
  side = value;
  return true;
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "64x4x8" fails because the height is
// not all digits.
bool parseCardSize(const std::string &text, int &width, int &height) {
  const auto x = text.find('x');
  return x != std::string::npos && parseSide(std::string_view(text).substr(0, x), width) &&
         parseSide(std::string_view(text).substr(x + 1), height);
}

// Takes the options that shape a signature; returns 0 or an exit code.
int takeSignatureOptions(Args &args, SignatureOptions &options, bool serverRequired) {
  bool missing = false;
  const auto server = takeOption(args, "--server", missing);
  const auto user = takeOption(args, "--user", missing);
  const auto description = takeOption(args, "--description", missing);
  const auto cardSize = takeOption(args, "--card-size", missing);
  if (missing)
    return usageError("an option is missing its value");
  if (cardSize && !parseCardSize(*cardSize, options.cardWidth, options.cardHeight))
    return usageError("--card-size wants WIDTHxHEIGHT in pixels, each 1 to " +
                      std::to_string(kSignatureLargestSide));
  if (!server && serverRequired)
    return usageError("--server is required");
  if (!user)
    return usageError("--user is required");
  options.serverUrl = baseUrl(server ? *server : defaultServerUrl());
  options.userName = *user;
  options.description = description ? *description : std::string();
  options.showCard = !takeFlag(args, "--icon");
  options.fromBannerMenu = takeFlag(args, "--banner-menu");
  return 0;
}

TLang builtInTable() {
  TLang lang;
  lang.LoadBuiltInTable();
  return lang;
}

void printChanges(const MailSession &mail) {
  for (const auto &line : mail.lastChanges())
    writeOut(line + "\n");
}

// Prints the four paths ResetMailPaths returns for the registry file.
int mailPaths(Args rest) {
  if (int rc = rejectLeftovers(rest))
    return rc;
  const Environment environment = Environment::fromProcess();
  RegistryHive registry(RegistryHive::defaultPath(environment));
  const MailPaths paths = ResetMailPaths(registry, environment);
  writeOut("mail program: " + std::to_string(paths.mailProgramChoice) + "\n");
  writeOut("template file: " + paths.templateFilePath + "\n");
  writeOut("signature folder: " + paths.signatureFolder + "\n");
  writeOut("signature file: " + paths.signatureFilePath + "\n");
  return 0;
}

// Names and addresses come from the user's files: a control character in one
// is shown as "?" so that every identity stays on its own line.
std::string printable(std::string text) {
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
      c = '?';
  return text;
}

int mailList(Args rest) {
  if (int rc = rejectLeftovers(rest))
    return rc;
  const MailDiscovery found = discoverMailPrograms(Environment::fromProcess());
  if (found.programs.empty())
    writeOut("no mail program found\n");
  for (const auto &program : found.programs) {
    writeOut(program.program + "  " + printable(program.location) + "\n");
    if (program.identities.empty())
      writeOut("  (no identities)\n");
    for (const auto &identity : program.identities) {
      const std::string name = printable(identity.name);
      // An identity with no name prints as just "<address>".
      writeOut("  " + (name.empty() ? std::string() : name + " ") + "<" +
               printable(identity.address) + ">\n");
    }
  }
  for (const auto &file : found.notUnderstood)
    writeOut("not understood: " + printable(file.path) + ": " + printable(file.reason) + "\n");
  return 0;
}

// The targets of a desktop mail program: the one named by --profile, else
// every place the program was found. Empty with a message when none.
std::vector<MailSetupTarget> desktopTargets(MailProgramKind program,
                                            const std::optional<std::string> &profile,
                                            const Environment &environment, std::string &error) {
  if (profile)
    return {mailSetupTarget(program, *profile, environment)};
  auto targets = foundMailSetupTargets(discoverMailPrograms(environment), program, environment);
  if (targets.empty())
    error = mailProgramName(program) + " was not found; name its settings with --profile";
  return targets;
}

// Prints every plan's changes once all of them are fine, then writes them
// (not with --dry-run).
int applyPlans(const std::vector<MailSetupPlan> &plans, bool dryRun) {
  for (const auto &plan : plans)
    if (!plan.ok())
      return failure(plan.error);
  for (const auto &plan : plans) {
    if (plan.changes.empty())
      writeOut("nothing to change in " + printable(plan.target.location) + "\n");
    for (const auto &change : plan.changes)
      writeOut(mailChangeDiff(change));
  }
  std::string error;
  // --dry-run prints the same diffs but skips applyMailPlans.
  if (!dryRun && !applyMailPlans(plans, error))
    return failure(error);
  return 0;
}

int desktopMailSetup(MailProgramKind program, Args rest) {
  SignatureOptions options;
  if (int rc = takeSignatureOptions(rest, options, false))
    return rc;
  bool missing = false;
  const auto profile = takeOption(rest, "--profile", missing);
  std::vector<std::string> addresses;
  // Repeated --identity options are taken one by one until none is left, keeping their order.
  while (const auto address = takeOption(rest, "--identity", missing))
    addresses.push_back(*address);
  const bool dryRun = takeFlag(rest, "--dry-run");
  if (missing)
    return usageError("an option is missing its value");
  if (int rc = rejectLeftovers(rest))
    return rc;

  const Environment environment = Environment::fromProcess();
  std::string error;
  const auto targets = desktopTargets(program, profile, environment, error);
  if (targets.empty())
    return failure(error);
  // The signature is produced once and shared by the plans for all targets.
  return applyPlans(planMailSetups(targets, addresses, ProduceSignature(options, builtInTable())),
                    dryRun);
}

int mailRestore(Args rest) {
  if (rest.empty())
    return usageError("mail restore needs thunderbird, evolution or kmail");
  // Only the desktop program names are accepted here.
  const auto program = mailProgramFromName(rest.front());
  if (!program)
    return usageError("unknown mail program '" + rest.front() + "'");
  rest.erase(rest.begin());
  bool missing = false;
  const auto profile = takeOption(rest, "--profile", missing);
  const bool dryRun = takeFlag(rest, "--dry-run");
  if (missing)
    return usageError("an option is missing its value");
  if (int rc = rejectLeftovers(rest))
    return rc;
  std::string error;
  const auto targets = desktopTargets(*program, profile, Environment::fromProcess(), error);
  if (targets.empty())
    return failure(error);
  std::vector<MailSetupPlan> plans;
  for (const auto &target : targets)
    plans.push_back(planMailRestore(target));
  return applyPlans(plans, dryRun);
}

int mailSetup(Args rest) {
  if (rest.empty())
    return usageError("mail setup needs outlook-express, outlook, earthlink, thunderbird, "
                      "evolution or kmail");
  const std::string program = rest.front();
  rest.erase(rest.begin());
  // Desktop program names take the desktop-file path; only the three registry programs continue
  // below.
  if (const auto desktop = mailProgramFromName(program))
    return desktopMailSetup(*desktop, std::move(rest));
  if (program != "outlook-express" && program != "outlook" && program != "earthlink")
    return usageError("unknown mail program '" + program + "'");

  SignatureOptions options;
  if (int rc = takeSignatureOptions(rest, options, false))
    return rc;
  const bool replies = takeFlag(rest, "--replies");
  bool missing = false;
  const auto identity = takeOption(rest, "--identity", missing);
  const auto signatureName = takeOption(rest, "--signature-name", missing);
  if (missing)
    return usageError("an option is missing its value");
  // Each of these options belongs to one program, and using it with any other is a usage error.
  if (identity && program != "earthlink")
    return usageError("--identity belongs to earthlink");
  if (signatureName && program != "outlook")
    return usageError("--signature-name belongs to outlook");
  if (int rc = rejectLeftovers(rest))
    return rc;

  const Environment environment = Environment::fromProcess();
  RegistryHive registry(RegistryHive::defaultPath(environment));
  const TLang lang = builtInTable();
  MailSession mail(registry, environment, lang);
  // The paths are reset before the options are stored and before any SetUp call uses them.
  mail.ResetMailPaths();
  mail.options() = options;

  bool ok = true;
  std::string error;
  // The failure text is read after the call and reported only when ok is false.
  if (program == "outlook-express") {
    ok = mail.SetUpOutlookExpress(replies);
    error = mail.TemplateFailureText();
  } else if (program == "outlook") {
    // The rename is applied before SetUpOutlook runs.
    if (signatureName)
      mail.RenameSignatureFile(*signatureName);
    ok = mail.SetUpOutlook(replies);
    error = mail.SignatureFailureText();
  } else {
    // SetUpEarthLink returns no result here, so ok stays true.
    mail.SetUpEarthLink(replies, identity ? *identity : std::string());
  }
  // The changes are printed even when the setup failed, ahead of the failure message.
  printChanges(mail);
  if (!ok)
    return failure(error);
  // The registry is flushed only after the setup succeeded; a failed write exits 1 naming the file
  // and the reason.
  if (!registry.flush())
    return failure("cannot write the registry file " + registry.file().string() + ": " +
                   registry.flushError());
  return 0;
}

} // namespace

KELVO_CLI_COMMAND(
    signatureCommand, "signature",
    "signature --server URL --user NAME [--icon] [--banner-menu] [--description TEXT] [--card-size WxH]",
    "print the signature HTML (UTF-8, CR LF, no final line end)") {
  // A copy is taken because the option helpers remove what they consume from args.
  Args rest = args;
  SignatureOptions options;
  if (int rc = takeSignatureOptions(rest, options, true))
    return rc;
  if (int rc = rejectLeftovers(rest))
    return rc;
  // The signature bytes go out as they are, with no final line end.
  writeOut(ProduceSignature(options, builtInTable()));
  return 0;
}

KELVO_CLI_COMMAND(
    mailCommand, "mail",
    "mail setup outlook-express|outlook|earthlink --user NAME [options] | "
    "mail setup thunderbird|evolution|kmail [--profile DIR] [--identity ADDRESS]... --user NAME "
    "[--server URL] [--dry-run] | mail restore thunderbird|evolution|kmail [--profile DIR] "
    "[--dry-run] | mail paths | mail list",
    "set a mail program up in the registry file (KELVO_REGISTRY) or in a desktop mail "
    "program's own files (printed as a unified diff); put those files back; "
    "list the desktop mail programs found and their identities") {
  Args rest = args;
  if (rest.empty())
    return usageError("mail needs setup, restore, paths or list");
  // The subcommand word is removed before dispatch, so each handler sees only its own arguments.
  const std::string sub = rest.front();
  rest.erase(rest.begin());
  if (sub == "setup")
    return mailSetup(std::move(rest));
  if (sub == "restore")
    return mailRestore(std::move(rest));
  if (sub == "paths")
    return mailPaths(std::move(rest));
  if (sub == "list")
    return mailList(std::move(rest));
  return usageError("unknown mail subcommand '" + sub + "'");
}

} // namespace kelvo::cli
