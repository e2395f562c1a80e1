#pragma once
// The service's request handling, independent of the HTTP library: one
// request in (method, target, body), one response out. Commands of the
// program answer plain text (the user name and a payload on acceptance);
// pages answer HTML, images GIF with an ETag.

#include "core/online/ServiceBaseUrl.h"
#include "server/Accounts.h"
#include "server/ByteBudgetCache.h"
#include "server/DiskCache.h"
#include "server/Layout.h"
#include "server/Query.h"
#include "server/Store.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::server {

inline constexpr std::size_t kMaxHeaderCount = 64;
// The most body bytes each kind of request may carry: an image (card,
// banner, highlight or template picture), a layout block, a template design
// file, and anything else (which needs no body).
inline constexpr std::size_t kMaxImageBody = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxLayoutBody = kMaxLayoutBytes;
inline constexpr std::size_t kMaxTemplateBody = kMaxTemplateBytes;
inline constexpr std::size_t kMaxOtherBody = 16 * 1024;
inline constexpr int kGalleryLimit = 200;
inline constexpr std::size_t kDefaultCacheBytes = 64 * 1024 * 1024;

struct ServiceOptions {
  std::string publicUrl = "http://127.0.0.1:8642/"; // ends in "/"
  std::string mapSite = std::string(kDefaultMapSiteUrl); // street addresses on the personal page
  AccountLimits accounts;
  // Memory for files and layouts kept between requests, all together
  // (with a disk cache, its index too).
  std::size_t cacheBytes = kDefaultCacheBytes;
  // Files kept on disk behind the memory cache; none when null. Its index
  // is given DiskIndexBytes(cacheBytes) when it is opened.
  std::shared_ptr<DiskCache> diskCache;
  static std::size_t DiskIndexBytes(std::size_t cacheBytes) { return cacheBytes / 4; }
};

// How much body a request may carry, and whether its credentials are
// checked before any of it is read.
struct BodyRule {
  std::size_t maxBody = kMaxOtherBody;
  bool upload = false;
};

struct Request {
  std::string method;
  std::string target;
  std::string body;
  std::string ifNoneMatch;
  std::string accept; // the Accept header: "?card=" answers a page only to text/html
  std::size_t headerCount = 0;
  std::string client; // the address the request came from
};

struct Response {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  // Set instead of `body` for files served from the cache: shared, not
  // copied, or sent from the disk cache's file.
  std::shared_ptr<const std::string> sharedBody;
  FileBody fileBody;
  std::vector<std::pair<std::string, std::string>> headers;
  // For the log line: the command word and the user; never the H value.
  std::string command;
  std::string user;
  std::string note;
};

class Service {
public:
  Service(Store &store, ServiceOptions options);
  ~Service();
  Service(const Service &) = delete;
  Service &operator=(const Service &) = delete;
  Response handle(const Request &request);
  // The body rule of a request target, read from its command word alone.
  static BodyRule BodyRuleOf(std::string_view target);
  // The check of an upload before its body is read (`request` holds no
  // body yet): the command, the user and the scrambled password of the
  // query. Nothing when the body may come; otherwise the answer to send.
  std::optional<Response> admitUpload(const Request &request);
  // The size of a response's body, wherever it is held.
  static std::size_t BodySize(const Response &response) {
    return response.fileBody.fd >= 0 ? response.fileBody.size
           : response.sharedBody     ? response.sharedBody->size()
                                     : response.body.size();
  }
  // The bytes of a response's body, wherever they are held (a copy).
  static std::string BodyBytes(const Response &response) {
    return response.fileBody.fd >= 0 ? response.fileBody.read()
           : response.sharedBody     ? *response.sharedBody
                                     : response.body;
  }
  // Set once before serving starts (the port may be known only then).
  void setPublicUrl(std::string url) { options_.publicUrl = std::move(url); }
  const std::string &publicUrl() const { return options_.publicUrl; }

  // The ETag of a file's bytes (quoted).
  static std::string EtagOf(std::string_view bytes);

private:
  struct Cached {
    std::string data;
    std::string etag;
  };
  using CachedPtr = std::shared_ptr<const Cached>;
  static CachedPtr MakeCached(std::string data, std::string etag) {
    return std::make_shared<const Cached>(Cached{std::move(data), std::move(etag)});
  }
  // A response body sharing the cached file: the file's bytes are kept
  // alive by the cache entry they belong to, not copied.
  static std::shared_ptr<const std::string> BodyOf(const CachedPtr &file) { return {file, &file->data}; }
  struct BannerSettings {
    bool used = true;
    std::string destination; // empty: go to the personal page
  };

  Response signInCommand(const Request &request, const Query &q, const std::string &word, Response r);
  Response uploadCommand(const Request &request, const Query &q, const std::string &word, Response r);
  // The answer refusing an upload before its body is looked at (an unknown
  // highlight number, not a POST, or credentials that are not accepted);
  // nothing when it may go on. Sets r.user.
  std::optional<Response> uploadRefusal(const Request &request, const Query &q, const std::string &word,
                                        Response &r);
  Response page(const Request &request, const Query &q, const std::string &word, Response r);

  // A stored file to answer with: in memory, or in the disk cache.
  struct Served {
    CachedPtr file;
    std::optional<DiskCache::Hit> onDisk;
    explicit operator bool() const { return file || onDisk; }
  };
  // A stored file's bytes: from memory, else from the store.
  CachedPtr cachedBlob(const std::string &user, BlobKind kind, int slot);
  // A stored file to send: from memory, else from the disk cache, else
  // from the store.
  Served servedBlob(const std::string &user, BlobKind kind, int slot);
  // Reads a file from the store and offers it to the caches under `key`
  // (to the disk cache only when it is `sent` as it is).
  CachedPtr readStored(const std::string &key, const std::string &user, BlobKind kind, int slot, bool sent);
  // A starter template's design file or preview image.
  static CachedPtr galleryFile(std::size_t index, bool preview);
  // Drops what the caches hold of a user ("": of everyone).
  void forget(const std::string &user);
  std::shared_ptr<const CardLayout> cachedLayout(const std::string &user, BlobKind kind);
  BannerSettings bannerSettings(const std::string &user);
  std::string profileAnswer(const std::string &user);

  Response image(const Request &request, const Served &blob, Response r);

  Store &store_;
  Accounts accounts_;
  ServiceOptions options_;
  ByteBudgetCache<Cached> blobs_;
  ByteBudgetCache<CardLayout> layouts_;
  const std::shared_ptr<DiskCache> disk_;
  // Advanced by every forget(): a value read from the store before a change
  // is not put into the cache after the change dropped it.
  std::atomic<std::uint64_t> generation_{0};
};

} // namespace kelvo::server
