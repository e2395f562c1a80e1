#include "server/HttpServer.h"

#include "server/Service.h"
#include "server/Store.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace kelvo::server {

namespace {

std::filesystem::path defaultDataDir() {
  if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "kelvo-server";
  if (const char *home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/kelvo-server";
  return "kelvo-server-data";
}

std::string timestamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::mutex logMutex;

void logLine(const std::string &line) {
  std::lock_guard lock(logMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Keeps a log value on one line and free of anything odd.
std::string clean(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80))
    out.push_back(static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ? '?' : c);
  return out;
}

} // namespace

std::string ServerUsage() {
  return "Usage: kelvo-server [--listen ADDRESS] [--port N] [--data DIR] [--public-url URL]\n"
         "                    [--threads N] [--quiet]\n"
         "  --listen ADDRESS   address to listen on (default 127.0.0.1)\n"
         "  --port N           TCP port (default 8642; 0 picks a free one)\n"
         "  --data DIR         data folder holding kelvo.sqlite3 (default\n"
         "                     $XDG_DATA_HOME/kelvo-server or ~/.local/share/kelvo-server)\n"
         "  --public-url URL   base URL the service is reached at, ending in /\n"
         "                     (default http://ADDRESS:PORT/)\n"
         "  --threads N        connections served at once (default 256)\n"
         "  --quiet            no log line per request\n";
}

bool ParseServerArgs(int argc, char **argv, ServerConfig &config, std::string &message, bool &help) {
  help = false;
  config.dataDir = defaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string &out) {
      if (i + 1 >= argc) {
        message = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](int &out, int low, int high) {
      std::string v;
      if (!value(v))
        return false;
      char *end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < low || n > high) {
        message = arg + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      out = static_cast<int>(n);
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    } else if (arg == "--listen") {
      if (!value(config.listen))
        return false;
    } else if (arg == "--port") {
      if (!number(config.port, 0, 65535))
        return false;
    } else if (arg == "--data") {
      if (!value(text))
        return false;
      config.dataDir = text;
    } else if (arg == "--public-url") {
      if (!value(config.publicUrl))
        return false;
      if (config.publicUrl.rfind("http://", 0) != 0 && config.publicUrl.rfind("https://", 0) != 0) {
        message = "--public-url must start with http:// or https://";
        return false;
      }
      if (config.publicUrl.back() != '/')
        config.publicUrl += '/';
    } else if (arg == "--threads") {
      if (!number(config.threads, 1, 4096))
        return false;
    } else if (arg == "--quiet") {
      config.quiet = true;
    } else {
      message = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

int RunServer(const ServerConfig &config) {
  // SIGTERM and SIGINT are taken by one waiting thread, so every other
  // thread (the connection pool included) must block them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Store store;
  std::string error;
  if (!store.open(config.dataDir, error)) {
    std::fprintf(stderr, "kelvo-server: %s\n", error.c_str());
    return 1;
  }

  httplib::Server http;
  const int threads = config.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_tcp_nodelay(true);
  http.set_keep_alive_max_count(10000);
  http.set_keep_alive_timeout(5);
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  http.set_payload_max_length(kMaxBodyBytes);

  int port = config.port;
  if (port == 0)
    port = http.bind_to_any_port(config.listen);
  else if (!http.bind_to_port(config.listen, port))
    port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "kelvo-server: cannot listen on %s:%d\n", config.listen.c_str(), config.port);
    return 1;
  }

  ServiceOptions options;
  options.publicUrl = config.publicUrl.empty()
                          ? "http://" + config.listen + ":" + std::to_string(port) + "/"
                          : config.publicUrl;
  Service service(store, options);
  const bool quiet = config.quiet;

  auto respond = [&service, quiet](const httplib::Request &req, httplib::Response &res, std::string body,
                                   std::chrono::steady_clock::time_point start) {
    Request request;
    request.method = req.method;
    request.target = req.target;
    request.body = std::move(body);
    request.ifNoneMatch = req.get_header_value("If-None-Match");
    request.headerCount = req.headers.size();
    Response response;
    try {
      response = service.handle(request);
    } catch (const std::exception &) {
      response.status = 500;
      response.contentType = "text/plain";
      response.body = "-ERROR: internal error";
      response.note = "internal error";
    }
    res.status = response.status;
    for (const auto &[name, value] : response.headers)
      res.set_header(name.c_str(), value);
    if (response.status != 304)
      res.set_content(std::move(response.body), response.contentType.c_str());
    if (!quiet) {
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      char buf[64];
      std::snprintf(buf, sizeof buf, " %d %zu %.1fms", response.status, res.body.size(), ms);
      logLine(timestamp() + " " + clean(req.remote_addr) + " " + clean(req.method) + " " +
              (response.command.empty() ? "-" : clean(response.command)) + " " +
              (response.user.empty() ? "-" : clean(response.user)) + buf +
              (response.note.empty() ? "" : " " + clean(response.note)) + "\n");
    }
  };
  auto handler = [respond](const httplib::Request &req, httplib::Response &res) {
    respond(req, res, std::string(), std::chrono::steady_clock::now());
  };
  // The library's own body reading parses form-encoded bodies as a query and
  // refuses them above 8 KB; the program sends binary bodies with that
  // content type, so bodies are read here, with the service's own limit.
  auto withBody = [respond](const httplib::Request &req, httplib::Response &res,
                            const httplib::ContentReader &reader) {
    const auto start = std::chrono::steady_clock::now();
    std::string body;
    bool tooLarge = false;
    reader([&](const char *data, std::size_t length) {
      if (body.size() + length > kMaxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (tooLarge)
      body.assign(kMaxBodyBytes + 1, '\0'); // the service answers 413
    respond(req, res, std::move(body), start);
  };
  http.Get(".*", handler);
  http.Options(".*", handler);
  http.Delete(".*", handler);
  http.Post(".*", withBody);
  http.Put(".*", withBody);
  http.Patch(".*", withBody);

  std::thread stopper([&http, stopSignals] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    logLine(timestamp() + " stopping on signal " + std::to_string(signalNumber) + "\n");
    http.stop();
  });

  logLine(timestamp() + " kelvo-server listening on " + config.listen + ":" + std::to_string(port) +
          ", public URL " + options.publicUrl + ", data " + config.dataDir.string() + "\n");
  const bool ok = http.listen_after_bind();
  // listen_after_bind also returns when the socket fails; make the stopper
  // thread return in every case.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  logLine(timestamp() + " kelvo-server stopped\n");
  return ok ? 0 : 1;
}

} // namespace kelvo::server
