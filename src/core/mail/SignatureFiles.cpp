/*
 * Writes the signature html with its companion files, and the template file, after preparing their
 * paths. The html first passes through WithCharsetDeclaration. The signature then tries up to
 * three targets in order: the given path, the same path on the system drive, and a dialog's
 * choice, each preceded by MakePathWritable. The first target that saves is recorded in MailPaths,
 * and only then are the .txt, .rtf and .zorb files written beside it.
 */
#include "core/mail/SignatureFiles.h"

#include <cctype>

#include <filesystem>
#include <optional>

#include "core/mail/MailFiles.h"
#include "core/mail/MailPaths.h"
#include "core/mail/SignatureProducer.h"
#include "core/mail/SignatureSaveDialog.h"

namespace kelvo {

namespace {

namespace fs = std::filesystem;

// This platform's system drive is the root itself.
constexpr std::string_view kSystemDrive = "";

bool saveWritable(const std::string &path, std::string_view bytes) {
  if (path.empty())
    return false;
  // The folders above the file are made writable before the attempt. SaveTextFile's error text is
  // discarded; only success counts.
  MakePathWritable(path);
  std::string error;
  return SaveTextFile(path, bytes, error);
}

// The first of the three places where the signature could be saved.
std::optional<std::string> saveSignature(const std::string &path, std::string_view html,
                                         SignatureSaveDialog *dialog) {
  if (saveWritable(path, html))
    return path;
  const std::string moved = OnSystemDrive(path);
  // The second attempt is skipped when OnSystemDrive leaves the path unchanged, since it would be
  // the same file.
  if (moved != path && saveWritable(moved, html))
    return moved;
  if (dialog == nullptr)
    return std::nullopt;
  // The dialog gets a default-constructed request, and its choice is saved the same way as the
  // other targets.
  const auto chosen = dialog->askSignatureFile(SignatureSaveRequest{});
  if (chosen && saveWritable(*chosen, html))
    return *chosen;
  return std::nullopt;
}

} // namespace

void MakePathWritable(const std::string &filePath) {
  const std::string folder = FolderOf(filePath);
  // Each prefix of the signature's folder that ends just before a "/".
  for (std::size_t slash = folder.find(kPathSeparator); slash != std::string::npos;
       slash = folder.find(kPathSeparator, slash + 1)) {
    // Example for a folder "/a/b/c/": the slashes at 0, 2, 4 and 6 give "/a" and "/a/b". Position
    // 0 is skipped, and position 6 is the last byte, so the loop stops there.
    if (slash + 1 >= folder.size())
      break; // the file's own folder is left as it is
    if (slash == 0)
      continue; // the root, where the drive would be
    const fs::path ancestor(folder.substr(0, slash));
    std::error_code ec;
    if (!fs::is_directory(ancestor, ec))
      continue;
    const auto status = fs::status(ancestor, ec);
    // Only owner_write is added, and only when it is missing. Other bits stay as they are, and any
    // error is left in `ec`.
    if (!ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
      fs::permissions(ancestor, fs::perms::owner_write, fs::perm_options::add, ec);
  }
}

std::string OnSystemDrive(const std::string &path) {
  // Only a leading drive ("d:") is one; elsewhere ":" is part of a name here.
  const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!hasDrive)
    return path;
  // The two bytes of the drive are dropped and kSystemDrive takes their place; the rest of the
  // path, separators included, is kept.
  return std::string(kSystemDrive) + path.substr(2);
}

std::string WithCharsetDeclaration(std::string_view html) {
  // The files are written in UTF-8, as every text inside the program is.
  static constexpr std::string_view kDeclaration = "<meta charset=\"utf-8\">";
  // toupper works byte for byte, so positions found in `upper` are also valid in `html`.
  std::string upper(html);
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "charset" anywhere in the text, in any case, leaves it unchanged, even outside a meta tag.
  if (upper.find("CHARSET") != std::string::npos)
    return std::string(html);
  const std::size_t tag = upper.find("<HTML");
  const std::size_t end = tag == std::string::npos ? std::string::npos : upper.find('>', tag);
  std::string out(html);
  // Example: "<html lang=x><body>" becomes "<html lang=x>\r\n<meta charset=\"utf-8\"><body>". A
  // text without "<html" gets the declaration and CR LF in front.
  if (end == std::string::npos)
    out.insert(0, std::string(kDeclaration) + "\r\n");
  else
    out.insert(end + 1, "\r\n" + std::string(kDeclaration));
  return out;
}

bool WriteSignatureFiles(MailPaths &paths, std::string_view html, SignatureSaveDialog *dialog,
                         std::vector<std::string> *written) {
  const auto saved = saveSignature(WithExtension(paths.signatureFilePath, ".html"), WithCharsetDeclaration(html), dialog);
  if (!saved)
    return false;
  // The path is updated before the companions are written, so it stays set even when a companion
  // then fails.
  paths.signatureFilePath = *saved;
  if (written)
    written->push_back(*saved);

  // The .txt is empty. Companions go straight to SaveTextFile with no fallback, and the first
  // failure stops the rest, leaving `written` with the files saved so far.
  const std::pair<const char *, std::string> companions[] = {
      {".txt", std::string()}, {".rtf", RtfStub()}, {".zorb", SignatureMarkFileText()}};
  for (const auto &[extension, bytes] : companions) {
    const std::string path = WithExtension(*saved, extension);
    std::string error;
    if (!SaveTextFile(path, bytes, error))
      return false;
    if (written)
      written->push_back(path);
  }
  return true;
}

bool WriteTemplateFile(const MailPaths &paths, std::string_view html,
                       std::vector<std::string> *written) {
  std::string error;
  if (!SaveTextFile(paths.templateFilePath, WithCharsetDeclaration(html), error))
    return false;
  if (written)
    written->push_back(paths.templateFilePath);
  return true;
}

} // namespace kelvo
