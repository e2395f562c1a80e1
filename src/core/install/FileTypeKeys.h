#pragma once
// The file-type registration in HKEY_CLASSES_ROOT as data: the keys and
// values Install writes, in order, and the keys UninstallAll deletes.

#include <string>
#include <vector>

namespace kelvo::install {

struct InstallNames;

struct ClassKeyValue {
  std::string key;
  // Value name ("" is the key's default value); the key is only created
  // when hasValue is false.
  std::string name;
  std::string value;
  bool hasValue = true;
};

// Every key and value of the three design file types, their program and
// template identifiers, MIME entries and the template's DDE command.
std::vector<ClassKeyValue> FileTypeKeys(const InstallNames &names);

// The keys removed, each with its subkeys.
std::vector<std::string> FileTypeRootKeys(const InstallNames &names);

} // namespace kelvo::install
