/*
 * Answers the HTTP requests of the card service: handle() parses the target and sends sign-in
 * words to signInCommand(), upload words to uploadCommand() and the rest to page(). An upload is
 * checked before its body comes (BodyRuleOf() gives the reader its limit and asks for a check,
 * admitUpload() runs the refusals) and again once it has come, before it is validated and stored.
 * Files are looked up in a memory cache of blobs, a cache of parsed layouts, an optional disk
 * cache and then the store. forget() drops a user's entries from the caches and bumps generation_,
 * which readers compare before caching so that a read that raced a change is not kept.
 */
#include "server/Service.h"

#include "core/service/Hex.h"
#include "core/service/ProfileBlockWriter.h"
#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"
#include "server/Gallery.h"
#include "server/GifCheck.h"
#include "server/Html.h"
#include "server/Icon.h"
#include "server/MarkCheck.h"
#include "server/Pages.h"
#include "server/VCard.h"

#include <sodium.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <mutex>
#include <string_view>

namespace kelvo::server {

namespace {

// Entries of a banner layout: destination, "not used" flag, scheme choice.
constexpr int kBannerDestinationEntry = 907;
constexpr int kBannerNotUsedEntry = 908;
constexpr int kBannerSchemeEntry = 909;
// Layouts are held parsed; their memory is estimated from the bytes they
// were read from. They get this share of the cache budget, files the rest.
constexpr std::size_t kLayoutBytesPerByte = 4;
// Added to each layout's estimate; see cachedLayout().
constexpr std::size_t kLayoutOverhead = 4096;
// With cacheBytes of 64 MiB, layouts get 16 MiB and files the other 48 MiB, less the disk cache's
// index when there is one.
constexpr std::size_t kLayoutBudgetShare = 4; // one part in four

std::string refusal(const std::string &reason) { return "-REFUSED: " + reason; }

std::string date(std::int64_t seconds) {
  // Zero stands for no date, as for an account that was not found, and gives an empty string.
  if (seconds <= 0)
    return {};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // The date is taken in UTC; "YYYY-MM-DD" is 10 characters plus the terminator, within the 16
  // bytes.
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// The cache key of a user's file, written into `into` (whose room is kept
// from call to call: the callers pass a buffer of their thread).
const std::string &key(std::string &into, const std::string &user, BlobKind kind, int slot) {
  // Sixteen characters hold any int in decimal. The key is the user, 0x01, the kind as a number,
  // 0x01, the slot; the 0x01 after the user lets forget() erase one user's keys by prefix without
  // touching a longer name that starts with the same letters.
  char number[16];
  into.assign(user);
  into += '\x01';
  into.append(number, std::to_chars(number, number + sizeof number, static_cast<int>(kind)).ptr);
  into += '\x01';
  into.append(number, std::to_chars(number, number + sizeof number, slot).ptr);
  return into;
}

// Whether an Accept header names an HTML page among what it takes.
bool AcceptsHtml(std::string_view accept) {
  static constexpr std::string_view kHtml = "text/html";
  for (std::size_t at = 0; at + kHtml.size() <= accept.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < kHtml.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(accept[at + i])) == kHtml[i];
    if (same)
      return true;
  }
  return false;
}

Response html(Response r, int status, std::string body) {
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  r.body = std::move(body);
  // Pages are answered with no-cache, so a browser asks again each time.
  r.headers.emplace_back("Cache-Control", "no-cache");
  return r;
}

Response message(Response r, int status, const std::string &title, const std::string &text) {
  r.note = text;
  return html(std::move(r), status, MessagePage(status, title, text));
}

Response text(Response r, std::string body) {
  // Text answers go to the client program and are neither cached nor sent as HTML.
  r.contentType = "text/plain; charset=windows-1252";
  r.body = std::move(body);
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// The user of a page address. A banner inside a link with ISMAP appends
// "?x,y" to the link's address, so anything from a "?" on is dropped.
std::optional<std::string> pageUser(const std::string &value) {
  // "Ann?12,34" keeps "Ann" before it is normalized; the result must be within the name length
  // limits and letters and digits only.
  const std::string user = NormalizeUserName(value.substr(0, value.find('?')));
  if (user.size() < kMinUserNameLength || user.size() > kMaxUserNameLength || !IsLettersAndDigits(user))
    return std::nullopt;
  return user;
}

// One upload command: the word, what is stored, whether the body must be a GIF, and whether it
// must carry the mark line.
struct UploadKind {
  const char *word;
  BlobKind kind;
  bool gif;
  bool marked; // the bottom row must carry the user's mark line
};
constexpr UploadKind kUploads[] = {
    {"gifimage", BlobKind::Card, true, true},
    {"gifinfo", BlobKind::CardLayout, false, false},
    {"bannerimage", BlobKind::Banner, true, false},
    {"bannerinfo", BlobKind::BannerLayout, false, false},
    {"tpimage", BlobKind::TemplateImage, true, true},
    {"tpinfo", BlobKind::TemplateDesign, false, false},
};

// The upload a command word names, with its highlight slot; false for a
// word that is no upload. `error` is set for a highlight number that is not.
bool resolveUpload(const std::string &word, UploadKind &upload, int &slot, std::string &error) {
  // Slot 0 for every upload but a highlight.
  slot = 0;
  for (const auto &u : kUploads)
    if (word == u.word) {
      upload = u;
      return true;
    }
  // A word must be "hlight" followed by at least one character to name a highlight.
  if (word.rfind("hlight", 0) != 0 || word.size() <= 6)
    return false;
  upload = {"hlight", BlobKind::Highlight, true, false};
  const std::string digits = word.substr(6);
  // At most four digits, so stoi() cannot overflow. A malformed number still returns true, so the
  // word is handled as an upload and refused as an unknown command.
  if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
    error = "unknown command";
    return true;
  }
  // A number that LinkOfHighlightNumber() maps to 0 names no slot.
  slot = LinkOfHighlightNumber(std::stoi(digits));
  if (slot == 0)
    error = "no such highlight number";
  return true;
}

} // namespace

// Files get what is left after the layouts' quarter and, with a disk cache, its index; with
// cacheBytes 4000, layouts get 1000 and files 3000 minus DiskIndexBytes(4000).
Service::Service(Store &store, ServiceOptions options)
    : store_(store), accounts_(store, options.accounts), options_(std::move(options)),
      blobs_(options_.cacheBytes - options_.cacheBytes / kLayoutBudgetShare -
             (options_.diskCache ? ServiceOptions::DiskIndexBytes(options_.cacheBytes) : 0)),
      layouts_(options_.cacheBytes / kLayoutBudgetShare), disk_(options_.diskCache) {
  // Other nodes sharing the database change files this one may hold.
  store_.watchChanges([this](const std::string &user) { forget(user); });
}

// Removes the callback, so the store no longer calls forget() on a destroyed service.
Service::~Service() { store_.watchChanges(nullptr); }

std::string Service::EtagOf(std::string_view bytes) {
  // A 16-byte generic hash (BLAKE2b) of the bytes, written as 32 uppercase hex digits in quotes,
  // as an ETag is sent.
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(bytes.data()),
                     bytes.size(), nullptr, 0);
  return "\"" + ToUpperHex(std::string_view(reinterpret_cast<const char *>(digest), sizeof digest)) + "\"";
}

BodyRule Service::BodyRuleOf(std::string_view target) {
  Query q;
  std::string error;
  // Any target that names no upload gets the default rule.
  if (!ParseTarget(target, q, error) || q.path != "/" || q.empty())
    return {};
  UploadKind upload{};
  int slot = 0;
  if (!resolveUpload(q.pairs.front().name, upload, slot, error))
    return {};
  // Images have their own limit, layouts and template designs theirs; every upload is held at
  // CheckBody until admitUpload() has run.
  if (upload.gif)
    return {kMaxImageBody, true};
  return {upload.kind == BlobKind::TemplateDesign ? kMaxTemplateBody : kMaxLayoutBody, true};
}

Response Service::handle(const Request &request) {
  Response r;
  if (request.headerCount > kMaxHeaderCount)
    return message(std::move(r), 400, "Bad Request", "too many header lines");
  // The same limit the reader applied, applied again here to the body that was received.
  if (request.body.size() > BodyRuleOf(request.target).maxBody)
    return message(std::move(r), 413, "Payload Too Large", "request body too large");
  Query q;
  std::string error;
  if (!ParseTarget(request.target, q, error))
    return message(std::move(r), 400, "Bad Request", error);
  if (q.path != "/")
    return message(std::move(r), 404, "Not Found", "no such page");
  if (q.empty())
    return html(std::move(r), 200, HomePage());
  const std::string word = q.pairs.front().name;
  r.command = word;
  // The first pair's name is the command and its value the user name; the password goes in "id".
  if (word == "register" || word == "opaccnow")
    return signInCommand(request, q, word, std::move(r));
  UploadKind upload{};
  int slot = 0;
  // resolveUpload() is also true for a malformed highlight word, which uploadCommand() then
  // refuses.
  if (resolveUpload(word, upload, slot, error))
    return uploadCommand(request, q, word, std::move(r));
  return page(request, q, word, std::move(r));
}

// Run while the reader waits at CheckBody: nullopt admits the body; a response refuses the request
// before its body is read.
std::optional<Response> Service::admitUpload(const Request &request) {
  Response r;
  Query q;
  std::string error;
  if (!ParseTarget(request.target, q, error))
    return message(std::move(r), 400, "Bad Request", error);
  if (q.path != "/" || q.empty())
    return message(std::move(r), 404, "Not Found", "no such page");
  r.command = q.pairs.front().name;
  return uploadRefusal(request, q, r.command, r);
}

std::string Service::profileAnswer(const std::string &user) {
  const auto account = store_.account(user);
  // A missing account gives an empty creation date; the last deployed date is that of the card
  // image.
  ProfileRecords records = {
      {kProfileCreated, date(account ? account->created : 0)},
      {kProfileUserName, user},
      {kProfileServiceUrl, options_.publicUrl},
      {kProfileLastDeployed, date(store_.lastUpdate(user, BlobKind::Card))},
  };
  // The answer is the user name followed by the profile block in uppercase hex.
  return user + ToUpperHex(BuildProfileBlock(records));
}

Response Service::signInCommand(const Request &request, const Query &q, const std::string &word, Response r) {
  const std::string user = NormalizeUserName(q.pairs.front().value);
  r.user = user;
  const std::string scrambled = q.value("id").value_or("");
  if (word == "register") {
    switch (accounts_.registerAccount(user, scrambled, request.client)) {
    case RegisterResult::Registered: r.note = "registered"; return text(std::move(r), profileAnswer(user));
    case RegisterResult::Throttled:
      r.note = "too many registrations";
      return text(std::move(r), refusal("too many new accounts from this address; try again later"));
    case RegisterResult::Taken: r.note = "name taken"; return text(std::move(r), std::string(kRefusalAnswer));
    case RegisterResult::Invalid:
      r.note = "invalid name or password";
      return text(std::move(r), refusal("user names and passwords are letters and digits, "
                                        "at least 3 and 6 characters"));
    // Falls out of the switch into the 500 answer below.
    case RegisterResult::Failed: break;
    }
    r.status = 500;
    r.note = "store failure";
    return text(std::move(r), refusal("the account could not be stored"));
  }
  switch (accounts_.signIn(user, scrambled, request.client)) {
  case SignInResult::Accepted: r.note = "signed in"; return text(std::move(r), profileAnswer(user));
  // A lock, a wrong password and a failure all give the same answer with the default status; only
  // the note that is logged differs.
  case SignInResult::Locked: r.note = "locked after failures"; break;
  case SignInResult::Refused: r.note = "wrong combination"; break;
  case SignInResult::Failed: r.note = "failure"; break;
  }
  return text(std::move(r), std::string(kRefusalAnswer));
}

std::optional<Response> Service::uploadRefusal(const Request &request, const Query &q, const std::string &word,
                                               Response &r) {
  r.user = NormalizeUserName(q.pairs.front().value);
  UploadKind upload{};
  int slot = 0;
  std::string error;
  // A word that names no upload, or a highlight word with a malformed number, is a bad request; a
  // valid number that names no highlight is refused in text below.
  if (!resolveUpload(word, upload, slot, error) || error == "unknown command")
    return message(std::move(r), 400, "Bad Request", "unknown command");
  if (!error.empty())
    return text(std::move(r), refusal(error));
  if (request.method != "POST")
    return text(std::move(r), refusal("uploads are sent as POST"));
  // The sign-in is checked with each upload's own user name and password.
  if (accounts_.signIn(r.user, q.value("id").value_or(""), request.client) != SignInResult::Accepted) {
    r.note = "sign-in refused";
    return text(std::move(r), std::string(kRefusalAnswer));
  }
  return std::nullopt;
}

Response Service::uploadCommand(const Request &request, const Query &q, const std::string &word, Response r) {
  // Run again on the whole request, since the refusals checked in admitUpload() are not carried
  // over to this call.
  if (auto refused = uploadRefusal(request, q, word, r))
    return std::move(*refused);
  const std::string &user = r.user;
  UploadKind upload{};
  int slot = 0;
  std::string error;
  // Called again only for the kind and slot; the errors were ruled out above.
  resolveUpload(word, upload, slot, error);
  // What is stored: the body as sent, or for a template what the filter kept.
  std::string filtered;
  const std::string *body = &request.body;
  if (upload.gif) {
    GifInfo info;
    // A marked image must carry the user's own mark line in its bottom row, or it is refused.
    if (!CheckGif(request.body, info, error) ||
        (upload.marked && !CheckMarkLine(request.body, user, error))) {
      r.note = error;
      return text(std::move(r), refusal(error));
    }
  } else if (upload.kind == BlobKind::TemplateDesign) {
    // Whatever was sent, only what a template may hold is kept.
    filtered = CardLayout::FilterTemplate(request.body, error);
    // An empty result means nothing a template may hold was kept, and the upload is refused with
    // the filter's reason.
    if (filtered.empty()) {
      r.note = error;
      return text(std::move(r), refusal(error));
    }
    body = &filtered;
  } else if (!CardLayout::Read(request.body, error)) {
    r.note = error;
    return text(std::move(r), refusal(error));
  }
  // A new card layout starts a new set of highlight images.
  const std::optional<BlobKind> clear =
      upload.kind == BlobKind::CardLayout ? std::optional(BlobKind::Highlight) : std::nullopt;
  // The ETag is computed over the bytes stored, which for a template are the filtered ones.
  if (!store_.putBlob(user, upload.kind, slot, *body, EtagOf(*body), clear)) {
    r.status = 500;
    r.note = "store failure";
    return text(std::move(r), refusal("the upload could not be stored"));
  }
  // Dropped after storing, so no cache keeps serving the old file.
  forget(user);
  r.note = std::to_string(body->size()) + " bytes stored";
  const std::string answer = user;
  // On success the client gets back just the user name.
  return text(std::move(r), answer);
}

void Service::forget(const std::string &user) {
  // Bumped before erasing: a read that began earlier sees another generation and does not put its
  // older file back into a cache.
  ++generation_;
  // An empty user gives an empty prefix, which every key begins with.
  const std::string prefix = user.empty() ? std::string() : user + '\x01';
  blobs_.eraseByPrefix(prefix);
  layouts_.eraseByPrefix(prefix);
  if (disk_)
    disk_->eraseGroup(user);
}

Service::CachedPtr Service::galleryFile(std::size_t index, bool preview) {
  // Built once: the starter set is part of the program.
  static const std::vector<std::pair<CachedPtr, CachedPtr>> files = [] {
    std::vector<std::pair<CachedPtr, CachedPtr>> all;
    auto cached = [](std::string_view bytes) {
      return MakeCached(std::string(bytes), EtagOf(bytes));
    };
    for (const GalleryTemplate &t : StarterTemplates())
      all.emplace_back(cached(t.design), cached(t.image));
    return all;
  }();
  // at() throws for an index outside the starter set.
  return preview ? files.at(index).second : files.at(index).first;
}

Service::CachedPtr Service::cachedBlob(const std::string &user, BlobKind kind, int slot) {
  // One buffer per thread, reused from call to call so a key costs no new allocation.
  thread_local std::string buffer;
  const std::string &k = key(buffer, user, kind, slot);
  if (auto hit = blobs_.get(k))
    return hit;
  return readStored(k, user, kind, slot, false);
}

Service::Served Service::servedBlob(const std::string &user, BlobKind kind, int slot) {
  thread_local std::string buffer;
  const std::string &k = key(buffer, user, kind, slot);
  if (auto hit = blobs_.get(k))
    return {std::move(hit), std::nullopt};
  // A disk hit is sent from disk and not put back into memory.
  if (disk_)
    if (auto hit = disk_->get(k))
      return {nullptr, std::move(hit)};
  return {readStored(k, user, kind, slot, true), std::nullopt};
}

Service::CachedPtr Service::readStored(const std::string &k, const std::string &user, BlobKind kind, int slot,
                                       bool sent) {
  // Taken before the store is read, so a forget() during the read is noticed below.
  const std::uint64_t generation = generation_;
  auto blob = store_.blob(user, kind, slot);
  if (!blob)
    return nullptr;
  if (kind == BlobKind::TemplateDesign) {
    // Templates stored before they were filtered on arrival are filtered
    // when shown.
    std::string error;
    // An empty result is handled as no file.
    std::string filtered = CardLayout::FilterTemplate(blob->data, error);
    if (filtered.empty())
      return nullptr;
    // The ETag is computed again only when filtering changed the bytes.
    if (filtered != blob->data) {
      blob->etag = EtagOf(filtered);
      blob->data = std::move(filtered);
    }
  }
  // The cost is counted before the strings are moved.
  const std::size_t bytes = blob->data.size() + blob->etag.size();
  // The bytes read from the store are moved, not copied, into what the
  // cache and the response share.
  auto cached = MakeCached(std::move(blob->data), std::move(blob->etag));
  // Both caches let a file in when it is asked for again; disk holds many
  // more, and keeps them after memory has dropped them for others. Only
  // files sent as they are go to disk: the others are read by the pages.
  if (generation == generation_) {
    blobs_.offer(k, cached, bytes);
    if (disk_ && sent)
      disk_->offer(k, cached->data, cached->etag, generation_, generation);
  }
  return cached;
}

std::shared_ptr<const CardLayout> Service::cachedLayout(const std::string &user, BlobKind kind) {
  // Its own buffer: cachedBlob() below writes the one of files.
  thread_local std::string buffer;
  const std::string &k = key(buffer, user, kind, 0);
  if (auto hit = layouts_.get(k))
    return hit;
  const std::uint64_t generation = generation_;
  const auto blob = cachedBlob(user, kind, 0);
  if (!blob)
    return nullptr;
  std::string error;
  // The pages and the vCard show only what the card shows.
  std::shared_ptr<const CardLayout> layout = kind == BlobKind::CardLayout ? CardLayout::ReadShown(blob->data, error)
                                                                           : CardLayout::Read(blob->data, error);
  if (!layout)
    return nullptr;
  if (generation == generation_)
    layouts_.offer(k, layout, blob->data.size() * kLayoutBytesPerByte + kLayoutOverhead);
  return layout;
}

Service::BannerSettings Service::bannerSettings(const std::string &user) {
  BannerSettings s;
  const auto layout = cachedLayout(user, BlobKind::BannerLayout);
  if (!layout)
    return s;
  const TUserInfo &doc = layout->doc();
  // The banner is used unless its "not used" entry is "1"; a destination that BannerDestination()
  // rejects leaves it empty.
  s.used = doc.GetEntry(kBannerNotUsedEntry) != "1";
  s.destination = BannerDestination(doc.GetEntry(kBannerDestinationEntry),
                                    doc.GetEntry(kBannerSchemeEntry) == "1")
                      .value_or("");
  return s;
}

Response Service::image(const Request &request, const Served &blob, Response r) {
  // A Served holds either a file in memory or one on disk; the caller passes one that holds a
  // file.
  const std::string &etag = blob.file ? blob.file->etag : blob.onDisk->etag;
  r.headers.reserve(2);
  r.headers.emplace_back("Cache-Control", "no-cache");
  r.headers.emplace_back("ETag", etag);
  // Unchanged when the ETag equals If-None-Match, its weak form, or appears anywhere in a list of
  // them; a 304 carries no body or type.
  if (!request.ifNoneMatch.empty() &&
      (request.ifNoneMatch == etag || request.ifNoneMatch == "W/" + etag ||
       request.ifNoneMatch.find(etag) != std::string::npos)) {
    r.status = 304;
    r.contentType.clear();
    return r;
  }
  r.contentType = "image/gif";
  // A memory file's body is shared with the cache; a disk file is sent from its file.
  if (blob.file)
    r.sharedBody = BodyOf(blob.file);
  else
    r.fileBody = blob.onDisk->body;
  return r;
}

Response Service::page(const Request &request, const Query &q, const std::string &word, Response r) {
  if (word == "page") {
    const std::string which = q.pairs.front().value;
    // Only the starter set: a private template is shown on its owner's
    // page alone.
    if (which == "1200")
      return html(std::move(r), 200, TemplateGalleryPage(StarterTemplates()));
    if (which == "1409")
      return html(std::move(r), 200, LearnMorePage());
    return message(std::move(r), 404, "Not Found", "no such page");
  }
  if (word == "galleryimage" || word == "gallerytemplate") {
    const GalleryTemplate *t = FindStarterTemplate(q.pairs.front().value);
    if (!t)
      return message(std::move(r), 404, "Not Found", "no such template");
    const bool preview = word == "galleryimage";
    // The index is the template's position in StarterTemplates(), as galleryFile() numbers them.
    const CachedPtr file = galleryFile(static_cast<std::size_t>(t - StarterTemplates().data()), preview);
    if (preview)
      return image(request, {file, std::nullopt}, std::move(r));
    // A download the browser hands to the program registered for templates.
    r.contentType = std::string(kTemplateMimeType);
    r.sharedBody = BodyOf(file);
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + std::string(t->name) + ".kt\"");
    r.headers.emplace_back("ETag", file->etag);
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
  }
  static const char *const kUserPages[] = {"bizcard", "icon",     "banner",   "click",    "card",
                                           "info",    "vcard",    "hlimage",  "tplimage", "template",
                                           "templateinfo"};
  bool known = false;
  for (const char *p : kUserPages)
    known = known || word == p;
  // Words outside this list are bad requests, checked before the user name.
  if (!known)
    return message(std::move(r), 400, "Bad Request", "unknown request");
  const auto user = pageUser(q.pairs.front().value);
  if (!user)
    return message(std::move(r), 400, "Bad Request", "malformed user name");
  r.user = *user;
  if (word == "icon") {
    // The same icon for every user, but only for a user whose account exists.
    static const auto icon = MakeCached(std::string(CardIconGif()), EtagOf(CardIconGif()));
    if (!store_.account(*user))
      return message(std::move(r), 404, "Not Found", "no such account");
    return image(request, {icon, std::nullopt}, std::move(r));
  }
  if (word == "banner") {
    static const auto blank = MakeCached(std::string(TransparentGif()), EtagOf(TransparentGif()));
    auto banner = servedBlob(*user, BlobKind::Banner, 0);
    // Without a banner, or with one marked not used, a transparent GIF is sent, so the address
    // always answers with an image.
    if (!banner || !bannerSettings(*user).used)
      banner = {blank, std::nullopt};
    return image(request, banner, std::move(r));
  }
  if (word == "bizcard" || word == "tplimage" || word == "hlimage") {
    int slot = 0;
    if (word == "hlimage") {
      const auto n = q.value("n").value_or("");
      // Here the number is used as the slot itself, one to four digits.
      if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos)
        return message(std::move(r), 400, "Bad Request", "malformed highlight number");
      slot = std::stoi(n);
    }
    const BlobKind kind = word == "bizcard" ? BlobKind::Card
                          : word == "tplimage" ? BlobKind::TemplateImage
                                               : BlobKind::Highlight;
    const auto blob = servedBlob(*user, kind, slot);
    if (!blob)
      return message(std::move(r), 404, "Not Found", "no such image");
    return image(request, blob, std::move(r));
  }
  if (word == "click") {
    const auto s = bannerSettings(*user);
    const std::string target = !s.destination.empty() && s.used
                                   ? s.destination
                                   : options_.publicUrl + "?info=" + *user;
    r.status = 302;
    r.headers.emplace_back("Location", target);
    r.headers.emplace_back("Cache-Control", "no-cache");
    r.contentType = "text/html; charset=utf-8";
    // A link for clients that do not follow the redirect, with the address escaped for HTML.
    r.body = "<a href=\"" + EscapeHtml(target) + "\">continue</a>\n";
    return r;
  }
  if (word == "card") {
    // One address, two answers: a browser that navigates to it asks for
    // text/html and gets the test page; a mail program or an <img> asks for
    // an image and gets the card, as "?bizcard=" gives it.
    r.headers.emplace_back("Vary", "Accept");
    const auto card = servedBlob(*user, BlobKind::Card, 0);
    if (!AcceptsHtml(request.accept)) {
      if (!card)
        return message(std::move(r), 404, "Not Found", "no such image");
      return image(request, card, std::move(r));
    }
    // The test page is told whether a card image exists.
    return html(std::move(r), 200, CardTestPage(*user, static_cast<bool>(card)));
  }
  if (word == "info") {
    if (!store_.account(*user))
      return message(std::move(r), 404, "Not Found", "no such account");
    const auto layout = cachedLayout(*user, BlobKind::CardLayout);
    InfoPageInput in;
    in.user = *user;
    in.layout = layout ? &layout->doc() : nullptr;
    in.hasCard = cachedBlob(*user, BlobKind::Card, 0) != nullptr;
    in.mapSite = options_.mapSite;
    // Counts 1 through kEmailWebLinkCount, then jumps to kFirstAddressLink and on to
    // kLastAddressLink, listing each link that has a highlight image.
    for (int link = 1; link <= kLastAddressLink; link = link == kEmailWebLinkCount ? kFirstAddressLink : link + 1)
      if (cachedBlob(*user, BlobKind::Highlight, link))
        in.highlightLinks.push_back(link);
    return html(std::move(r), 200, InfoPage(in));
  }
  if (word == "vcard") {
    const auto layout = cachedLayout(*user, BlobKind::CardLayout);
    // A vCard is offered only when the card layout allows it.
    if (!layout || !layout->doc().clickPermissions[kClickVCard])
      return message(std::move(r), 404, "Not Found", "no vCard for this account");
    r.contentType = "text/vcard; charset=utf-8";
    r.body = BuildVCard(layout->doc(), *user);
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + *user + ".vcf\"");
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
  }
  if (word == "template") {
    const auto blob = cachedBlob(*user, BlobKind::TemplateDesign, 0);
    if (!blob)
      return message(std::move(r), 404, "Not Found", "no private template");
    r.contentType = std::string(kTemplateMimeType);
    r.sharedBody = BodyOf(blob);
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + *user + ".kt\"");
    r.headers.emplace_back("ETag", blob->etag);
    r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
  }
  // templateinfo
  return html(std::move(r), 200,
              TemplateInfoPage(*user, cachedBlob(*user, BlobKind::TemplateDesign, 0) != nullptr));
}

} // namespace kelvo::server
